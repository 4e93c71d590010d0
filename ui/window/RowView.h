#pragma once
// How the result box shows stroke rows so that a learner can read them, and
// how rows reach it. Display only: the box's text stays the rows as made, and
// a copy out of it gives that text.
//  - A row too long for the box wraps under its strokes, not under the character.
//  - The stroke glyphs stand apart, so that each can be counted.
//  - "未收录" (not listed) is muted, so that it does not read as strokes.

#include <QColor>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QString>
#include <QStringView>

#include "RowLook.h"

class QPlainTextEdit;
class QTextBlock;
class QWidget;

// Where the strokes of a stroke row start (after the character and the 14
// spaces), or -1 when text is no stroke row (text the user typed, say).
qsizetype StrokeColumn(QStringView text);
// Whether a stroke row says the character is not listed.
bool IsNotFoundRow(QStringView text);

class RowLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    static constexpr qreal kStrokeSpacing = rowlook::kStrokeSpacing;
    static QColor NotFoundColour() { return QColor(0x76, 0x84, 0x91); }

    // view: the widget whose width the text is laid out to (a box's viewport).
    RowLayout(QTextDocument* document, QWidget* view);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // The next change of the document is text put in at position, the end.
    void ExpectAppendAt(int position);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool IsLaidOutAsRow(const QTextBlock& block) const;
    void LayOut(const QTextBlock& block) const;

    QPointer<QWidget> view_;
    int appendAt_ = -1;
};

// Gives box a document laid out by RowLayout (its text is kept).
void ShowRowsReadably(QPlainTextEdit* box);

// Adds rows (one or more, joined by '\n') as new last lines of box in one
// insertion, without moving the view or the box's cursor and without an undo step.
void AppendRows(QPlainTextEdit* box, const QString& rows);
