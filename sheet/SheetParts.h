#pragma once
// What the sheet's own sources share: not part of the library's interface.

#include <QPageSize>
#include <QString>
#include <QStringList>

class QColor;
class QPainter;
class QRectF;
class QSizeF;

#include "PracticeSheet.h"

namespace sheetparts {

// The character's picture, when the set has one that agrees with the row.
const stroke::CharacterPicture* PictureOf(const stroke::StrokePictures& pictures, const QString& character,
                                          int strokeCount);
// Length in code units of the character that starts at text[pos].
qsizetype CharLength(const QString& text, qsizetype pos);
// A punctuation mark (～ and · too).
bool IsMark(char32_t c);
QPageSize PageSizeOf(SheetPaper paper);

// The pinyin's type, in device pixels, for these readings in 四线三格 of
// this size (device units): x-height in the middle space, smaller where the
// longest syllable would be wider than its square, one size for them all.
double PinyinPixels(const QSizeF& band, const QStringList& readings);

// The reading in the 四线三格 band (device units) as a schoolbook sets it:
// ascenders in the top space, descenders in the bottom one, single-storey ɑ
// and ɡ, the tone drawn over its vowel. What is seen is drawn as outlines;
// the reading itself goes under it (on a PDF) as invisible text of the same
// size and centre, so that the document's text says chuáng where the page
// shows it.
void PaintPinyin(QPainter& painter, const QRectF& band, const QString& reading, const QColor& ink, double pixels);

}  // namespace sheetparts
