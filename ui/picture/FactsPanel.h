#pragma once
// What a learner reads beside a character's picture on the 笔顺图 tab: its
// readings in pinyin, large (the one it has in the query's text first and
// marked, then the others, most common first), then its radical and stroke
// count ("7 画"), an English gloss in small type, and its common words
// (组词, WordList). The facts and words files are read the first time a
// character is shown.
//
// The same facts name each stroke (横折钩) for the squares under the picture
// and for anyone else who asks (StrokeNames).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stroke/DataSet.h"

class QLabel;
class QueryModel;
class WordList;

class FactsPanel : public QWidget {
    Q_OBJECT

public:
    // Reads the facts file; throws when it cannot.
    using FactsLoader = std::function<stroke::FactsFile()>;

    // Shows the facts of `data`'s files; a character's reading in the text
    // of `rows` (none: no text) at the place of its current row.
    FactsPanel(std::shared_ptr<stroke::DataSet> data, QueryModel* rows, QWidget* parent = nullptr);

    // Replaces the reader of the facts file. Takes effect only before the first read.
    void SetFactsLoader(FactsLoader loader);

    // Shows the facts of `character`, whose row has `strokes` strokes; a
    // character without facts shows its stroke count alone.
    void ShowCharacter(char32_t character, int strokes);

    // The reading of the character shown in the text of the query (the
    // model's, the last one made), shown first: that of the place the
    // current row stands for (行 in 银行行走: háng, then xíng), else of the
    // character's first row; "" when there is none.
    QString ContextReading() const { return contextReading_; }
    // The common words of the character shown; the tab places them (under
    // the picture, where they have its width).
    WordList* Words() const { return words_; }

    // The names of the character's strokes (横, 横折钩 …), one a stroke, when
    // they agree with a row of `strokes` strokes; else an empty list.
    QStringList StrokeNames(char32_t character, int strokes);
    // The same, only where they are names of the standard's forms (not the
    // five class names that stand in where nothing names the strokes).
    QStringList FormStrokeNames(char32_t character, int strokes);

    // The character's facts (null when it has none or the file cannot be read).
    const stroke::CharacterFacts* Facts(char32_t character);

    // What the panel shows: the pinyin line (as plain text), the line with
    // radical and stroke count, and the gloss (or why the facts are missing).
    QString PinyinText() const;
    QString DetailText() const;
    QString GlossText() const;

signals:
    // A common word was clicked: it is to be looked up.
    void WordChosen(const QString& word);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool EnsureFacts();
    void ShowGloss();
    void ShowReadings();
    // The row whose reading is shown: the current one, when it is the
    // character's, else the character's first; -1 for none.
    qsizetype ReadRow();

    std::shared_ptr<stroke::DataSet> data_;
    QString loadError_;

    QLabel* pinyin_ = nullptr;
    QString plainPinyin_;  // what pinyin_ shows, without the marks
    QLabel* detail_ = nullptr;
    QLabel* gloss_ = nullptr;
    QString fullGloss_;
    WordList* words_ = nullptr;

    char32_t character_ = 0;  // the character shown
    QString contextReading_;
    QPointer<QueryModel> model_;
    qsizetype firstRow_ = -2;  // the shown character's first row, once looked for (-1: none)
};
