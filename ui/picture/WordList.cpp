/*
 * Shows a character's common words as a two-column grid of link-like buttons and reports a clicked
 * one through WordChosen. SetWords fills a pool of buttons that grows on demand and is reused from
 * one list to the next. What a button stands for is kept in its properties: "word" for the click,
 * "head" and "meaning" for its text. Elide builds the text from these, once when the words are set
 * and again at each resize seen by the event filter.
 */
#include "WordList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kColumns = 2;

}  // namespace

WordList::WordList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WordList"));
    // Words that read as links: no button frame, blue, underlined under the mouse.
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                 " padding: 0px 2px; font-size: 12px; color: #1a4f8b; min-height: 17px; }"
                                 "QPushButton:hover { text-decoration: underline; }"));
    title_ = new QLabel(QStringLiteral("组词"), this);
    title_->setObjectName(QStringLiteral("WordListTitle"));
    title_->setStyleSheet(QStringLiteral("font-size: 12px; color: #555;"));
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lines_ = new QGridLayout;
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setHorizontalSpacing(6);
    lines_->setVerticalSpacing(0);
    for (int column = 0; column < kColumns; ++column) lines_->setColumnStretch(column, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title_, 0, Qt::AlignTop);
    layout->addLayout(lines_, 1);
    hide();
}

void WordList::SetWords(const std::vector<stroke::CommonWord>& words) {
    shown_.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The pool grows by one at a time, so buttons_[i] exists below and a button keeps its grid
        // cell for good: index 3 sits in row 1, column 1.
        if (buttons_.size() <= i) {
            auto* button = new QPushButton(this);
            button->setObjectName(QStringLiteral("Word%1").arg(i + 1));
            button->setCursor(Qt::PointingHandCursor);
            button->setFocusPolicy(Qt::NoFocus);  // the arrow keys step the picture
            // A long meaning is cut at the column's edge (Elide), not widening the tab.
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            button->installEventFilter(this);
            // The word is read at the click, not captured here, because a later SetWords gives the
            // same button another word.
            connect(button, &QPushButton::clicked, this, [this, button] { emit WordChosen(button->property("word").toString()); });
            const int index = static_cast<int>(i);
            lines_->addWidget(button, index / kColumns, index % kColumns);
            buttons_.push_back(button);
        }
        QPushButton* button = buttons_[i];
        const QString word = QString::fromStdString(words[i].word);
        const QString pinyin = QString::fromStdString(words[i].pinyin);
        const QString gloss = QString::fromStdString(words[i].gloss);
        button->setProperty("word", word);
        // The first meaning on the line, all of them in the tooltip.
        button->setProperty("head", word + QLatin1Char(' ') + pinyin);
        button->setProperty("meaning", gloss.section(QStringLiteral("; "), 0, 0));
        // A reused button may keep its size and get no resize event, so its text is made here too.
        Elide(button);
        button->setToolTip(QStringLiteral("%1 %2\n%3\n点击查询“%1”").arg(word, pinyin, gloss));
        button->show();
        shown_ << word + QLatin1Char(' ') + pinyin + QLatin1Char(' ') + gloss;
    }
    // Buttons left over from a longer list stay in the pool, hidden.
    for (std::size_t i = words.size(); i < buttons_.size(); ++i) buttons_[i]->hide();
    setVisible(!words.empty());
}

// The cast holds because the filter is installed on the pool's buttons alone.
bool WordList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) Elide(static_cast<QPushButton*>(watched));
    return QWidget::eventFilter(watched, event);
}

void WordList::Elide(QPushButton* button) {
    const QString head = button->property("head").toString();
    const QString meaning = button->property("meaning").toString();
    // The button's width less its padding (2 px a side).
    const QFontMetrics metrics(button->font());
    // At a width of 120 with a head and space of 50, the meaning gets 66 pixels; at zero or less
    // the head stands alone, itself uncut.
    const int room = button->width() - 4 - metrics.horizontalAdvance(head + QLatin1Char(' '));
    const QString cut = room > 0 ? metrics.elidedText(meaning, Qt::ElideRight, room) : QString();
    button->setText(cut.isEmpty() ? head : head + QLatin1Char(' ') + cut);
}

QStringList WordList::Lines() const { return shown_; }

QPushButton* WordList::Button(int index) const {
    // Bounded by the words shown, not the pool, so a hidden leftover button gives null.
    return index >= 0 && index < shown_.size() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}
