#pragma once
// What a learner reads beside a character's picture on the 笔顺图 tab: its
// readings in pinyin, large (every reading, most common first), then its
// radical and stroke count ("7 画"), and an English gloss in small type.
// The facts file is read the first time a character is shown.
//
// The same facts name each stroke (横折钩) for the squares under the picture
// and for anyone else who asks (StrokeNames).

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "stroke/DataSet.h"

class QLabel;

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

    // The names of the character's strokes (横, 横折钩 …), one a stroke, when
    // they agree with a row of `strokes` strokes; else an empty list.
    QStringList StrokeNames(char32_t character, int strokes);

    // The character's facts (null when it has none or the file cannot be read).
    const stroke::CharacterFacts* Facts(char32_t character);

    // What the panel shows: the pinyin line, the line with radical and
    // stroke count, and the gloss (or why the facts are missing).
    QString PinyinText() const;
    QString DetailText() const;
    QString GlossText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool EnsureFacts();
    void ShowGloss();

    std::shared_ptr<stroke::DataSet> data_;
    QString loadError_;

    QLabel* pinyin_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* gloss_ = nullptr;
    QString fullGloss_;
};
