#pragma once
// Drawing stroke-order pictures: the 田字格 grid and a character's strokes,
// scaled into a square of any size.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include "stroke/StrokePictures.h"

class QPainter;

namespace picture {

// Colours of the pictures: strokes written so far, the stroke being written,
// strokes still to come, and the grid.
inline const QColor kInk{0x1b, 0x1b, 0x1b};
inline const QColor kCurrent{0xd0, 0x1f, 0x1f};
inline const QColor kToCome{0xdd, 0xdd, 0xdd};
inline const QColor kGrid{0xc8, 0x50, 0x50};

// One stroke's outline as a path in the 1024 box (y down).
QPainterPath StrokePath(const stroke::StrokeOutline& outline);

// The 田字格: the square's border and its dashed centre lines.
void DrawGrid(QPainter& painter, const QRectF& square);

// The strokes of `picture` inside `square`: strokes [0, written) in ink, the
// stroke `current` (if in range) in red, the rest in the pale colour when
// showRest is set.
void DrawStrokes(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture, int written,
                 int current, bool showRest);

}  // namespace picture
