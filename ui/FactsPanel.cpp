#include "FactsPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>

#include "stroke/DataFiles.h"

#ifndef VELKORIN_DATA_DIR
#define VELKORIN_DATA_DIR "/usr/local/share/velkorin"
#endif

namespace {

stroke::FactsFile LoadShippedFacts() {
    return stroke::FactsFile::Load(stroke::FindDataFile("facts.dat", VELKORIN_DATA_DIR));
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

FactsPanel::FactsPanel(QWidget* parent) : QWidget(parent), loader_(LoadShippedFacts) {
    setObjectName(QStringLiteral("FactsPanel"));
    pinyin_ = NewLabel(this, QStringLiteral("FactsPinyin"), QStringLiteral("font-size: 26px;"));
    detail_ = NewLabel(this, QStringLiteral("FactsDetail"), QStringLiteral("font-size: 16px;"));
    gloss_ = NewLabel(this, QStringLiteral("FactsGloss"), QStringLiteral("font-size: 12px; color: #555;"));
    gloss_->setWordWrap(true);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(16);
    first->addWidget(pinyin_, 0, Qt::AlignBaseline);
    first->addWidget(detail_, 0, Qt::AlignBaseline);
    first->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(first);
    layout->addWidget(gloss_);
}

void FactsPanel::SetFactsLoader(FactsLoader loader) { loader_ = std::move(loader); }

bool FactsPanel::EnsureFacts() {
    if (!loadTried_) {
        loadTried_ = true;
        try {
            facts_ = loader_();
        } catch (const std::exception& e) {
            loadError_ = QStringLiteral("拼音与笔画名称不可用：") + QString::fromUtf8(e.what());
        } catch (...) {
            loadError_ = QStringLiteral("拼音与笔画名称不可用：资料文件无法读取");
        }
    }
    return facts_.has_value();
}

const stroke::CharacterFacts* FactsPanel::Facts(char32_t character) {
    return character != 0 && EnsureFacts() ? facts_->Find(character) : nullptr;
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
                            ? QStringLiteral("部首按《康熙字典》的部首（简化字用其简化形）")
                            : QString());

    const QString gloss = facts ? QString::fromStdString(facts->gloss) : QString();
    gloss_->setText(character != 0 && !loadError_.isEmpty() ? loadError_ : gloss);
    gloss_->setToolTip(gloss_->text());
    gloss_->setVisible(!gloss_->text().isEmpty());
}

QString FactsPanel::PinyinText() const { return pinyin_->text(); }

QString FactsPanel::DetailText() const { return detail_->text(); }

QString FactsPanel::GlossText() const { return gloss_->text(); }
