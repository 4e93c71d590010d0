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
#include "stroke/RowRecords.h"

class QLabel;
class QPlainTextEdit;
class WordList;

class FactsPanel : public QWidget {
    Q_OBJECT

public:
    // Reads the facts file; throws when it cannot.
    using FactsLoader = std::function<stroke::FactsFile()>;

    explicit FactsPanel(QWidget* parent = nullptr);

    // The data files whose facts the panel shows (by default a set of its own).
    void SetDataSet(std::shared_ptr<stroke::DataSet> data);
    // Replaces the reader of the facts file. Takes effect only before the first read.
    void SetFactsLoader(FactsLoader loader);

    // Shows the facts of `character`, whose row has `strokes` strokes; a
    // character without facts shows its stroke count alone.
    void ShowCharacter(char32_t character, int strokes);

    // The text whose rows the result box holds (the last query): a
    // character's reading there is shown first. `rows` is the result box:
    // the row under its cursor tells which of a character's places in the
    // text is shown (行 in 银行行走: háng, then xíng); `records` tell which
    // of its lines are rows.
    void SetContext(const QString& text);
    QString Context() const { return context_; }
    void FollowRows(QPlainTextEdit* rows, std::shared_ptr<const stroke::RowRecords> records);
    // The reading of the character shown in the text, "" when there is none.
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
    // Which of the character's places in the text the result box's cursor
    // stands on (0 for the first), counting the rows of that character above it.
    int ShownOccurrence() const;

    std::shared_ptr<stroke::DataSet> data_;
    QString loadError_;

    QLabel* pinyin_ = nullptr;
    QString plainPinyin_;  // what pinyin_ shows, without the marks
    QLabel* detail_ = nullptr;
    QLabel* gloss_ = nullptr;
    QString fullGloss_;
    WordList* words_ = nullptr;

    char32_t character_ = 0;  // the character shown
    QString context_;
    bool contextRead_ = false;  // contextReadings_ are context_'s
    std::u32string contextCharacters_;
    std::vector<std::string> contextReadings_;
    QString contextReading_;
    QPointer<QPlainTextEdit> rows_;
    std::shared_ptr<const stroke::RowRecords> records_;
};
