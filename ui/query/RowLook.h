#pragma once
// How a stroke row looks wherever it is shown (the result box, the 笔顺图
// tab's line of the row): its stroke glyphs stand apart, so that each can be
// counted.

#include <QtGlobal>

namespace rowlook {

inline constexpr qreal kStrokeSpacing = 4;  // pixels between two stroke glyphs

}  // namespace rowlook
