#include "FactsPanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>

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

FactsPanel::FactsPanel(QWidget* parent) : QWidget(parent), data_(std::make_shared<stroke::DataSet>()) {
    setObjectName(QStringLiteral("FactsPanel"));
    pinyin_ = NewLabel(this, QStringLiteral("FactsPinyin"), QStringLiteral("font-size: 26px;"));
    pinyin_->setWordWrap(true);  // 行 has four readings
    detail_ = NewLabel(this, QStringLiteral("FactsDetail"), QStringLiteral("font-size: 15px;"));
    gloss_ = NewLabel(this, QStringLiteral("FactsGloss"), QStringLiteral("font-size: 12px; color: #555;"));
    gloss_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(pinyin_);
    layout->addWidget(detail_);
    layout->addWidget(gloss_);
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

void FactsPanel::SetDataSet(std::shared_ptr<stroke::DataSet> data) { data_ = std::move(data); }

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

void FactsPanel::ShowCharacter(char32_t character, int strokes) {
    const stroke::CharacterFacts* facts = Facts(character);
    QStringList readings;
    if (facts) {
        for (const std::string& reading : facts->pinyin) readings << QString::fromStdString(reading);
    }
    pinyin_->setText(readings.join(QStringLiteral("  ")));
    pinyin_->setVisible(!readings.isEmpty());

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

QString FactsPanel::PinyinText() const { return pinyin_->text(); }

QString FactsPanel::DetailText() const { return detail_->text(); }

QString FactsPanel::GlossText() const { return fullGloss_; }
