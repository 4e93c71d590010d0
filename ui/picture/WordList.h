#pragma once
// The common words (组词) of the character on the 笔顺图 tab: up to six, most
// frequent first, in two columns, each with its pinyin and a short English
// meaning (the first one, cut with … where the column ends; all in the
// tooltip). A click on a word asks for it
// to be looked up (WordChosen).

#include <QString>
#include <QWidget>
#include <vector>

#include "stroke/Words.h"

class QLabel;
class QPushButton;
class QGridLayout;

class WordList : public QWidget {
    Q_OBJECT

public:
    explicit WordList(QWidget* parent = nullptr);

    // Shows these words (none: the list hides).
    void SetWords(const std::vector<stroke::CommonWord>& words);
    // The words shown, as "银行 yín háng bank", one a line.
    QStringList Lines() const;
    // The button of the word shown at `index` (null past the last).
    QPushButton* Button(int index) const;

signals:
    void WordChosen(const QString& word);

protected:
    // A word's button that changes width lays out its line again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The word's line on its button, its meaning cut with "…" where the
    // column ends (the word and its pinyin stay whole).
    static void Elide(QPushButton* button);

    QLabel* title_ = nullptr;
    QGridLayout* lines_ = nullptr;
    std::vector<QPushButton*> buttons_;
    QStringList shown_;
};
