#pragma once
// What the sheet's own sources share: not part of the library's interface.

#include <QPageSize>
#include <QString>

#include "stroke/StrokePictures.h"


enum class SheetPaper;  // SheetOptionValues.h

namespace sheetparts {

// The character's picture, when the set has one that agrees with the row.
const stroke::CharacterPicture* PictureOf(const stroke::StrokePictures& pictures, const QString& character,
                                          int strokeCount);
// Length in code units of the character that starts at text[pos].
qsizetype CharLength(const QString& text, qsizetype pos);
// A punctuation mark (～ and · too).
bool IsMark(char32_t c);
QPageSize PageSizeOf(SheetPaper paper);

}  // namespace sheetparts
