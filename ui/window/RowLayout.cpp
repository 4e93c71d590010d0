/*
 * Recognises stroke rows by their shape alone and lays out one line of text with Qt's text layout.
 * LayOut asks StrokeColumn where the strokes start, and that column decides the formats as well as
 * the indent of wrapped lines. Text without such a column gets no formats and no indent. Formats,
 * font and options are set before the lines are created, since line breaking depends on them.
 */
#include "RowLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include "stroke/StrokeRows.h"

namespace {

// The spaces between the character and its strokes, as the rows are made.
constexpr int kGap = static_cast<int>(stroke::kRowGap.size());

}  // namespace

qsizetype StrokeColumn(QStringView text) {
    if (text.isEmpty()) return -1;
    // A character outside the basic plane takes two code units, so with a gap of 14 the strokes
    // start at 16 instead of 15.
    const qsizetype character = (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) ? 2 : 1;
    if (text.size() < character + kGap) return -1;
    for (qsizetype i = character; i < character + kGap; ++i) {
        if (text[i] != QLatin1Char(' ')) return -1;
    }
    return character + kGap;
}

bool IsNotFoundRow(QStringView text) {
    const qsizetype column = StrokeColumn(text);
    // The column check comes first because sliced needs a valid position. A row ending right after
    // the gap gives an empty slice, which is still valid.
    return column >= 0 && text.sliced(column) == QStringView(stroke::kNotFound.data(), stroke::kNotFound.size());
}

qreal RowLayout::LayOut(QTextLayout& layout, const QFont& font, qreal width, qreal margin) {
    const QString text = layout.text();
    const qsizetype column = StrokeColumn(text);

    QList<QTextLayout::FormatRange> formats;
    if (column > 0) {
        // A narrow character (a letter, a digit) is widened to a Chinese one,
        // so that the strokes of every row start in one column.
        const QFontMetricsF metrics(font);
        const int character = static_cast<int>(column) - kGap;
        const qreal missing = metrics.horizontalAdvance(QStringLiteral("汉")) -
                              metrics.horizontalAdvance(text.left(character));
        // If 汉 is 16 wide and a letter 9, the letter gets 7 of extra spacing. Differences up to
        // half a pixel, and characters wider than 汉, are left alone.
        if (missing > 0.5) {
            QTextCharFormat wide;
            wide.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            wide.setFontLetterSpacing(missing / character);
            formats.append({0, character, wide});
        }
    }
    if (column >= 0 && column < text.size()) {
        QTextCharFormat strokes;
        if (IsNotFoundRow(text)) {
            strokes.setForeground(NotFoundColour());
        } else {
            strokes.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            strokes.setFontLetterSpacing(kStrokeSpacing);
        }
        formats.append({static_cast<int>(column), static_cast<int>(text.size() - column), strokes});
    }
    layout.setFont(font);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const qreal available = width - 2 * margin;
    qreal height = 0;
    qreal indent = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        // At least 1, so a very narrow box cannot give a zero or negative line width.
        line.setLineWidth(qMax<qreal>(1, available - indent));
        line.setPosition(QPointF(margin + indent, height));
        height += line.height();
        // The line's height leaves out negative leading, so it is taken off here: -1.5 rounds up
        // to -1.
        if (line.leading() < 0) height += qCeil(line.leading());
        // Later lines hang under the strokes, so the character stands alone in its column.
        if (line.lineNumber() == 0 && column > 0 && line.textStart() + line.textLength() > column) {
            // cursorToX includes the margin, which is taken off again. With width 400, margin 4
            // and strokes at x = 90, the indent is 86 and later lines are 306 wide. The cap of
            // half the available width keeps room for strokes in a narrow box.
            indent = qBound<qreal>(0, line.cursorToX(static_cast<int>(column)) - margin, available / 2);
        }
    }
    layout.endLayout();
    return height;
}
