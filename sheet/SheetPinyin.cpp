// Practice sheets: the reading in a 四线三格, set as a schoolbook sets it.
#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "SheetPinyin.h"

SheetPinyin SchoolbookPinyin(const QString& reading) {
    SheetPinyin pinyin;
    const QString parts = reading.normalized(QString::NormalizationForm_D);
    QString letters;
    for (const QChar c : parts) {
        int tone = 0;
        switch (c.unicode()) {
            case 0x0304: tone = 1; break;
            case 0x0301: tone = 2; break;
            case 0x030C: tone = 3; break;
            case 0x0300: tone = 4; break;
            case 0x0308:  // the dots of ü stay with their letter
                if (!letters.isEmpty() && letters.back() == QLatin1Char('u')) {
                    letters.back() = QChar(u'ü');
                    continue;
                }
                break;
            default: break;
        }
        if (tone > 0 && !letters.isEmpty()) {
            if (letters.back() == QLatin1Char('i')) letters.back() = QChar(u'ı');
            pinyin.tones.push_back({letters.size() - 1, tone});
            continue;
        }
        if (c == QLatin1Char('a')) letters += QChar(u'ɑ');
        else if (c == QLatin1Char('g')) letters += QChar(u'ɡ');
        else letters += c;
    }
    // Other marks (the hat of ê) go back on their letters, which moves the
    // tones' places; such readings carry no tone apart from it.
    pinyin.letters = letters.normalized(QString::NormalizationForm_C);
    if (pinyin.letters.size() != letters.size()) pinyin.tones.clear();
    return pinyin;
}

namespace {

// A Latin font with the single-storey ɑ and ɡ and the ü of pinyin, sized in
// device pixels (so that its outlines and its metrics agree on any device).
QFont PinyinFont(double pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Segoe UI"),
                      QStringLiteral("Arial")});
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    return font;
}

}  // namespace

double PinyinPixels(const QSizeF& band, const QStringList& readings) {
    const double xHeight = QFontMetricsF(PinyinFont(1000)).xHeight();
    if (xHeight <= 0) return 0;
    double pixels = 1000 * (band.height() / 3) / xHeight;
    const double room = band.width() * 0.86;  // clear of the next square's reading
    for (const QString& reading : readings) {
        const double width = QFontMetricsF(PinyinFont(pixels)).horizontalAdvance(SchoolbookPinyin(reading).letters);
        if (width > room) pixels *= room / width;
    }
    return std::max(1.0, std::floor(pixels));
}

void PaintPinyin(QPainter& painter, const QRectF& r, const QString& reading, const QColor& ink, double pixels) {
    if (reading.isEmpty() || pixels <= 0) return;
    const double space = r.height() / 3;
    const SheetPinyin pinyin = SchoolbookPinyin(reading);
    const QFont font = PinyinFont(pixels);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(pinyin.letters);
    const double baseline = r.top() + 2 * space;
    const double left = r.center().x() - width / 2;
    QPainterPath letters;
    letters.addText(QPointF(left, baseline), font, pinyin.letters);
    painter.fillPath(letters, ink);

    // A document's text only: a printer or a screen has no use for it, and
    // some may not honour the transparent pen.
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) {
        const QString text = reading.normalized(QString::NormalizationForm_C);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 0));
        painter.drawText(QPointF(r.center().x() - metrics.horizontalAdvance(text) / 2, baseline), text);
    }

    // The tone marks: in the top space, over the middle of their vowel
    // and clear of its top (the dots of ü).
    const double top = r.top() + 0.1 * space, xTop = baseline - metrics.xHeight();
    const double markWidth = 0.5 * metrics.horizontalAdvance(QLatin1Char('o'));
    painter.setPen(QPen(ink, 0.15 * metrics.xHeight(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const SheetPinyin::Tone& tone : pinyin.tones) {
        const QString letter = pinyin.letters.mid(tone.at, 1);
        const double x = left + metrics.horizontalAdvance(pinyin.letters.left(tone.at)) +
                         metrics.horizontalAdvance(letter) / 2;
        const double letterTop = std::min(xTop, baseline + metrics.tightBoundingRect(letter).top());
        const double bottom = letterTop - 0.12 * space;
        const double markHeight = std::max(0.0, std::min(0.4 * (xTop - top), bottom - top));
        const double y = bottom - markHeight / 2;
        const double w = markWidth / 2, h = markHeight / 2;
        QPainterPath mark;
        switch (tone.tone) {
            case 1: mark.moveTo(x - w, y); mark.lineTo(x + w, y); break;
            case 2: mark.moveTo(x - 0.6 * w, y + h); mark.lineTo(x + 0.6 * w, y - h); break;
            case 3: mark.moveTo(x - w, y - h); mark.lineTo(x, y + h); mark.lineTo(x + w, y - h); break;
            default: mark.moveTo(x - 0.6 * w, y - h); mark.lineTo(x + 0.6 * w, y + h); break;
        }
        painter.drawPath(mark);
    }
}
