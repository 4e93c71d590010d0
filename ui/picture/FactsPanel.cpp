#include "FactsPanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "QueryModel.h"
#include "WordList.h"
#include "stroke/SystemText.h"

namespace {

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

FactsPanel::FactsPanel(std::shared_ptr<stroke::DataSet> data, QueryModel* rows, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), model_(rows) {
    setObjectName(QStringLiteral("FactsPanel"));
    pinyin_ = NewLabel(this, QStringLiteral("FactsPinyin"), QStringLiteral("font-size: 26px;"));
    pinyin_->setTextFormat(Qt::RichText);  // the reading in the text is marked
    pinyin_->setWordWrap(true);  // 行 has four readings
    detail_ = NewLabel(this, QStringLiteral("FactsDetail"), QStringLiteral("font-size: 15px;"));
    gloss_ = NewLabel(this, QStringLiteral("FactsGloss"), QStringLiteral("font-size: 12px; color: #555;"));
    gloss_->setWordWrap(true);
    words_ = new WordList(this);
    connect(words_, &WordList::WordChosen, this, &FactsPanel::WordChosen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(pinyin_);
    layout->addWidget(detail_);
    layout->addWidget(gloss_);
    // Another row of the same character (the tab keeps its picture) may
    // stand where the text reads it otherwise.
    if (model_) {
        connect(model_, &QueryModel::CurrentChanged, this, [this] {
            if (character_ != 0) ShowReadings();
        });
        connect(model_, &QueryModel::QueryReset, this, [this] { firstRow_ = -2; });
    }
}

void FactsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowGloss();
}

void FactsPanel::ShowGloss() {
    // A long gloss takes at most about three short lines beside the picture;
    // the whole of it is in the tooltip.
    // The reason the facts are missing is shown whole, wrapped, the reason
    // first; a long path may break after any of its separators.
    if (!loadError_.isEmpty() && fullGloss_ == loadError_) {
        QString shown = fullGloss_;
        shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B")).replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
        gloss_->setText(shown);
    } else {
        const QFontMetrics metrics(gloss_->font());
        const int room = std::max(1, width()) * 5 / 2;
        gloss_->setText(metrics.elidedText(fullGloss_, Qt::ElideRight, room));
    }
    gloss_->setToolTip(fullGloss_);
    gloss_->setVisible(!fullGloss_.isEmpty());
}

void FactsPanel::SetFactsLoader(FactsLoader loader) { data_->SetFactsLoader(std::move(loader)); }

bool FactsPanel::EnsureFacts() {
    if (data_->Facts()) return true;
    // The reason first (Not a regular file), then the file: a long path
    // never pushes the reason out of sight.
    loadError_ = QStringLiteral("拼音与笔画名称不可用：") + QString::fromUtf8(data_->FactsErrorReason());
    const std::filesystem::path file = data_->FactsErrorFile();
    if (!file.empty()) {
        loadError_ += QStringLiteral("\n文件：") + QString::fromStdString(stroke::PathText(file));
    }
    return false;
}

const stroke::CharacterFacts* FactsPanel::Facts(char32_t character) {
    return character != 0 && EnsureFacts() ? data_->Facts()->Find(character) : nullptr;
}

QStringList FactsPanel::StrokeNames(char32_t character, int strokes) {
    QStringList names;
    if (const stroke::CharacterFacts* facts = Facts(character)) {
        for (const std::string& name : facts->NamesAgreeing(strokes)) names << QString::fromStdString(name);
    }
    return names;
}

QStringList FactsPanel::FormStrokeNames(char32_t character, int strokes) {
    const stroke::CharacterFacts* facts = Facts(character);
    return facts && facts->HasFormNames() ? StrokeNames(character, strokes) : QStringList();
}

qsizetype FactsPanel::ReadRow() {
    if (!model_ || character_ == 0) return -1;
    const QString character = QString::fromUcs4(&character_, 1);
    const std::u16string_view wanted(reinterpret_cast<const char16_t*>(character.utf16()),
                                     static_cast<std::size_t>(character.size()));
    const stroke::StrokeRow* current = model_->CurrentRecord();
    if (current && current->character == wanted) return model_->CurrentRow();
    // Shown for another reason than its row (none is current): its first
    // place, looked for once for the character.
    if (firstRow_ == -2) {
        firstRow_ = -1;
        const stroke::QueryRows& rows = model_->Rows();
        for (std::size_t row = 0; row < rows.Count() && firstRow_ < 0; ++row) {
            if (rows.At(row).character == wanted) firstRow_ = static_cast<qsizetype>(row);
        }
    }
    return firstRow_;
}

void FactsPanel::ShowReadings() {
    // The reading in the text: that of the character's place the current
    // row stands for.
    const qsizetype row = ReadRow();
    contextReading_ = row >= 0 ? model_->ReadingAt(row) : QString();
    const stroke::CharacterFacts* facts = Facts(character_);
    QStringList readings;
    if (!contextReading_.isEmpty()) readings << contextReading_;
    if (facts) {
        for (const std::string& reading : facts->pinyin) {
            const QString r = QString::fromStdString(reading);
            if (!readings.contains(r)) readings << r;
        }
    }
    // The reading in the text first, in red and underlined; the others after it.
    QString shown;
    for (const QString& r : readings) {
        if (!shown.isEmpty()) shown += QStringLiteral("&nbsp;&nbsp;");
        shown += r == contextReading_ ? QStringLiteral("<span style=\"color:#c62828; text-decoration: underline;\">%1</span>")
                                              .arg(r.toHtmlEscaped())
                                      : r.toHtmlEscaped();
    }
    plainPinyin_ = readings.join(QStringLiteral("  "));
    pinyin_->setText(shown);
    pinyin_->setToolTip(contextReading_.isEmpty() ? QString() : QStringLiteral("在查询的文字里读 %1").arg(contextReading_));
    pinyin_->setVisible(!readings.isEmpty());
}

void FactsPanel::ShowCharacter(char32_t character, int strokes) {
    if (character != character_) firstRow_ = -2;
    character_ = character;
    const stroke::CharacterFacts* facts = Facts(character);
    ShowReadings();
    const stroke::WordsFile* words = character != 0 ? data_->Words() : nullptr;
    words_->SetWords(words ? words->CommonWords(character) : std::vector<stroke::CommonWord>());

    QStringList details;
    if (facts && !facts->radical.empty()) details << QStringLiteral("部首 ") + QString::fromStdString(facts->radical);
    if (strokes > 0) details << QStringLiteral("%1 画").arg(strokes);
    detail_->setText(details.join(QStringLiteral("　")));
    detail_->setToolTip(facts && !facts->radical.empty() && !facts->mainlandRadical
                            ? QStringLiteral("部首按《康熙字典》，写作它在本字里的形体（池 的 氵，说 的 讠）")
                            : QString());

    const QString gloss = facts ? QString::fromStdString(facts->gloss) : QString();
    fullGloss_ = character != 0 && !loadError_.isEmpty() ? loadError_ : gloss;
    ShowGloss();
}

QString FactsPanel::PinyinText() const { return plainPinyin_; }

QString FactsPanel::DetailText() const { return detail_->text(); }

QString FactsPanel::GlossText() const { return fullGloss_; }
