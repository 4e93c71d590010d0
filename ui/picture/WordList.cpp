#include "WordList.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WordList::WordList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WordList"));
    title_ = new QLabel(QStringLiteral("组词"), this);
    title_->setObjectName(QStringLiteral("WordListTitle"));
    title_->setStyleSheet(QStringLiteral("font-size: 12px; color: #555;"));
    lines_ = new QVBoxLayout(this);
    lines_->setContentsMargins(0, 4, 0, 0);
    lines_->setSpacing(0);
    lines_->addWidget(title_);
    hide();
}

void WordList::SetWords(const std::vector<stroke::CommonWord>& words) {
    shown_.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (buttons_.size() <= i) {
            auto* button = new QPushButton(this);
            button->setObjectName(QStringLiteral("Word%1").arg(i + 1));
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            // A long meaning is cut at the panel's edge, not widening the tab.
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 1px 2px; font-size: 13px; }"));
            connect(button, &QPushButton::clicked, this, [this, button] { emit WordChosen(button->property("word").toString()); });
            lines_->addWidget(button);
            buttons_.push_back(button);
        }
        QPushButton* button = buttons_[i];
        const QString word = QString::fromStdString(words[i].word);
        const QString pinyin = QString::fromStdString(words[i].pinyin);
        const QString gloss = QString::fromStdString(words[i].gloss);
        button->setProperty("word", word);
        // The first meaning on the line, all of them in the tooltip.
        button->setText(word + QStringLiteral("  ") + pinyin + QStringLiteral("  ") + gloss.section(QStringLiteral("; "), 0, 0));
        button->setToolTip(QStringLiteral("查询“%1”\n%2").arg(word, gloss));
        button->show();
        shown_ << word + QLatin1Char(' ') + pinyin + QLatin1Char(' ') + gloss;
    }
    for (std::size_t i = words.size(); i < buttons_.size(); ++i) buttons_[i]->hide();
    setVisible(!words.empty());
}

QStringList WordList::Lines() const { return shown_; }

QPushButton* WordList::Button(int index) const {
    return index >= 0 && index < shown_.size() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}
