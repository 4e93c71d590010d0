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
// strokes still to come, the grid, the mark at a new stroke's start, and a
// hinted stroke (not the red of the stroke being written or of a mistake).
inline const QColor kInk{0x1b, 0x1b, 0x1b};
inline const QColor kCurrent{0xd0, 0x1f, 0x1f};
inline const QColor kToCome{0xdd, 0xdd, 0xdd};
inline const QColor kGrid{0xc8, 0x50, 0x50};
inline const QColor kStartMark{0x12, 0x4a, 0xb8};
inline const QColor kHint{0x1e, 0x8a, 0x3c};
// The strokes of the character's radical, once written, when they are marked.
inline const QColor kRadicalInk{0x1d, 0x5f, 0xa8};

// One stroke's outline as a path in the 1024 box (y down).
QPainterPath StrokePath(const stroke::StrokeOutline& outline);

// The 田字格: the square's border and its dashed centre lines.
void DrawGrid(QPainter& painter, const QRectF& square);

// How a picture's strokes are drawn: strokes [0, written) in ink, the stroke
// `current` (if in range) in `currentColour`, drawn as far as `progress`
// along its median (0: not yet begun, 1: whole), the rest in the pale colour
// when showRest is set; with `radical`, the written strokes of the
// character's radical in their own colour.
struct StrokesLook {
    int written = 0;
    int current = -1;
    bool showRest = false;
    double progress = 1.0;
    QColor currentColour = kCurrent;
    bool radical = false;
};

void DrawStrokes(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture,
                 const StrokesLook& look);

// Only the stroke `index` of `picture`, drawn as far as `progress` along its
// median (the whole outline when it has no median), in `colour`.
void DrawStroke(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture, int index,
                double progress, const QColor& colour);

// A small mark at the start of stroke `index` (where the brush goes down),
// with a short tick the way it first goes; nothing when it has no median.
void DrawStartMark(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture, int index);

// The length of a median in units of the 1024 box.
double MedianLength(const std::vector<stroke::PicturePoint>& median);

}  // namespace picture
