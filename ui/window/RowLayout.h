#pragma once
// How the result box shows stroke rows so that a learner can read them.
// Display only: the box's text stays the rows as made, and a copy out of it
// gives that text.
//  - A row too long for the box wraps under its strokes, not under the character.
//  - The stroke glyphs stand apart, so that each can be counted.
//  - "未收录" (not listed) is muted, so that it does not read as strokes.

#include <QColor>
#include <QString>
#include <QStringView>

#include "RowLook.h"

class QFont;
class QTextLayout;

// Where the strokes of a stroke row start (after the character and the 14
// spaces), or -1 when text is no stroke row (text the user typed, say).
qsizetype StrokeColumn(QStringView text);
// Whether a stroke row says the character is not listed.
bool IsNotFoundRow(QStringView text);

namespace RowLayout {

inline constexpr qreal kStrokeSpacing = rowlook::kStrokeSpacing;
inline QColor NotFoundColour() { return QColor(0x76, 0x84, 0x91); }

// Lays out layout's text as a line of the box: a row with its look, other
// text plainly, wrapped to width from x = margin; lines stacked from y = 0.
// The height of all its lines.
qreal LayOut(QTextLayout& layout, const QFont& font, qreal width, qreal margin);

}  // namespace RowLayout
