#pragma once
// Pinyin as a schoolbook sets it over a square: the letters, the tones and
// the 四线三格 they stand in.

#include <QString>
#include <QStringList>
#include <vector>

class QColor;
class QPainter;
class QRectF;
class QSizeF;

// A reading as a schoolbook writes it: the letters with the single-storey ɑ
// and ɡ, and ı where a tone mark stands over an i; the tones apart, each
// with the letter it stands over (1 ā, 2 á, 3 ǎ, 4 à).
struct SheetPinyin {
    struct Tone {
        qsizetype at = 0;
        int tone = 0;
        bool operator==(const Tone&) const = default;
    };
    QString letters;
    std::vector<Tone> tones;
};
SheetPinyin SchoolbookPinyin(const QString& reading);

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
