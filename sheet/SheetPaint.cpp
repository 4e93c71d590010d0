// A sheet's layout drawn page by page.
#include "SheetPaint.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "SheetFonts.h"
#include "SheetParts.h"
#include "SheetPinyin.h"

using namespace sheetparts;

namespace g = sheetgeometry;

namespace {

QColor Grey(int inkPercent) {
    const int level = std::clamp(255 - (255 * inkPercent + 50) / 100, 0, 255);
    return {level, level, level};
}

QColor GridColor(SheetColor color) {
    switch (color) {
        case SheetColor::Green: return {0x2E, 0x8B, 0x57};
        case SheetColor::Black: return {0x30, 0x30, 0x30};
        case SheetColor::Grey: return {0x9A, 0x9A, 0x9A};
        case SheetColor::Red: break;
    }
    return {0xD0, 0x45, 0x3A};  // the red of practice paper
}

const QColor kInkColor(0x10, 0x10, 0x10);
const QColor kEarlierStrokeColor(0xA8, 0xA8, 0xA8);
const QColor kCaptionColor(0x30, 0x30, 0x30);
const QColor kFooterColor(0x70, 0x70, 0x70);
const QColor kNotFoundColor(0x9A, 0x9A, 0x9A);
// The result box's room between two stroke glyphs, to its font size (4 px at 16 px).
constexpr double kStrokeSpacingRatio = 0.25;

// Adds a stroke's outline, in the picture's 1024 box, to a path.
void AddStroke(QPainterPath& path, const stroke::StrokeOutline& outline) {
    const auto pt = [](const stroke::PicturePoint& p) { return QPointF(p.x, p.y); };
    for (const stroke::PathElement& e : outline) {
        switch (e.kind) {
            case stroke::PathElement::Kind::Move: path.moveTo(pt(e.p[0])); break;
            case stroke::PathElement::Kind::Line: path.lineTo(pt(e.p[0])); break;
            case stroke::PathElement::Kind::Quad: path.quadTo(pt(e.p[0]), pt(e.p[1])); break;
            case stroke::PathElement::Kind::Cubic: path.cubicTo(pt(e.p[0]), pt(e.p[1]), pt(e.p[2])); break;
            case stroke::PathElement::Kind::Close: path.closeSubpath(); break;
        }
    }
}

// Draws on a device whose units may be finer than points: layout
// rectangles are in points and are scaled here, fonts are sized in points.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, double unitsPerPoint, const QColor& grid)
        : p_(painter), k_(unitsPerPoint), grid_(grid) {}

    double UnitsPerPoint() const { return k_; }

    QRectF Map(const QRectF& r) const { return {r.x() * k_, r.y() * k_, r.width() * k_, r.height() * k_}; }

    // Width of text in points.
    double Width(const QString& text, const QFont& font) const {
        return QFontMetricsF(font, p_.device()).horizontalAdvance(text) / k_;
    }

    void Text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color, int flags) {
        p_.setFont(font);
        p_.setPen(color);
        p_.drawText(Map(rect), flags, text);
    }

    void Grid(const QRectF& square, SheetGrid grid) {
        const QRectF r = Map(square);
        QPen dashed(grid_, 0.35 * k_, Qt::DashLine);
        dashed.setDashPattern({4, 3});
        p_.setPen(dashed);
        p_.setBrush(Qt::NoBrush);
        if (grid != SheetGrid::Fang) {
            p_.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            p_.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        }
        if (grid == SheetGrid::Mi) {
            p_.drawLine(r.topLeft(), r.bottomRight());
            p_.drawLine(r.topRight(), r.bottomLeft());
        }
        if (grid == SheetGrid::Huigong) {
            // The inner 宫 where a character's centre of weight belongs.
            const double inset = r.width() * 0.2;
            p_.setPen(QPen(grid_, 0.5 * k_));
            p_.drawRect(r.adjusted(inset, inset, -inset, -inset));
        }
        p_.setPen(QPen(grid_, 0.8 * k_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p_.drawRect(r);
    }

    // The 四线三格 over a square: four lines, three spaces; the third line is
    // the baseline.
    void PinyinLines(const QRectF& band) {
        const QRectF r = Map(band);
        const double space = r.height() / 3;
        for (int i = 0; i < 4; ++i) {
            p_.setPen(QPen(grid_, (i == 2 ? 0.5 : 0.3) * k_));
            const double y = r.top() + i * space;
            p_.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
    }

    // The pinyin's type for the readings of these squares (their 四线三格 all of a size).
    double PinyinPixels(const std::vector<SheetSquare>& squares) const {
        QStringList readings;
        QSizeF band;
        for (const SheetSquare& square : squares) {
            if (square.reading.isEmpty() || square.pinyin.isEmpty()) continue;
            readings << square.reading;
            band = Map(square.pinyin).size();
        }
        return readings.isEmpty() ? 0 : ::PinyinPixels(band, readings);
    }

    void Pinyin(const QRectF& band, const QString& reading, const QColor& ink, double pixels) {
        PaintPinyin(p_, Map(band), reading, ink, pixels);
    }

    // A step's stroke name under its square, in type a child reads (the
    // layout made the steps wide enough for it).
    void StepName(const SheetSquare& step) {
        Text(step.nameRect, step.name, SheetFont(g::kStepNamePoints), kCaptionColor,
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine);
    }

    // Strokes [0, count) of a picture; the last one in its own colour when `last`
    // is valid. Strokes of one colour go out as one path, drawn through the
    // painter's transform, which keeps the document small. Nothing leaves the square.
    void Strokes(const QRectF& square, const stroke::CharacterPicture& picture, int count, const QColor& color,
                 const QColor& last = QColor()) {
        const QRectF r = Map(square);
        const double inset = r.width() * 0.06;
        const double scale = (r.width() - 2 * inset) / stroke::kPictureBox;
        count = std::min(count, static_cast<int>(picture.strokes.size()));
        const int together = last.isValid() ? count - 1 : count;
        QPainterPath same;
        same.setFillRule(Qt::WindingFill);
        for (int i = 0; i < together; ++i) AddStroke(same, picture.strokes[static_cast<std::size_t>(i)]);
        p_.save();
        p_.setClipRect(r);
        p_.translate(r.left() + inset, r.top() + inset);
        p_.scale(scale, scale);
        p_.setPen(Qt::NoPen);
        p_.setBrush(color);
        p_.drawPath(same);
        if (together < count) {
            QPainterPath newest;
            newest.setFillRule(Qt::WindingFill);
            AddStroke(newest, picture.strokes[static_cast<std::size_t>(together)]);
            p_.setBrush(last);
            p_.drawPath(newest);
        }
        p_.restore();
    }

    // The character from a font that has it; where none has, what the row
    // says instead (未收录), never a box for a missing glyph.
    void ModelText(const QRectF& square, const QString& character, const SheetBlock& block, const QColor& color) {
        const QString family = SheetModelFamily(character);
        p_.save();
        p_.setClipRect(Map(square));
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPointSizeF(square.height() * 0.72);
            const char32_t code = character.toUcs4().value(0);
            if (IsMark(code)) {
                // Punctuation where a schoolbook writes it, whatever place the
                // font gives it: ，。、 low in the left half, the others upright there.
                const QRectF r = Map(square);
                const bool low = std::u32string_view(U"，。、．").find(code) != std::u32string_view::npos;
                const QPointF ink(r.left() + 0.32 * r.width(), r.top() + (low ? 0.7 : 0.5) * r.height());
                const QRectF box = QFontMetricsF(font, p_.device()).tightBoundingRect(character);
                p_.setFont(font);
                p_.setPen(color);
                p_.drawText(ink - box.center(), character);
            } else {
                Text(square, character, font, color, Qt::AlignCenter);
            }
        } else if (color == kInkColor) {
            QString said = block.rowText.mid(block.character.size()).trimmed();
            if (block.strokeCount > 0 || said.isEmpty()) said = QStringLiteral("无字形");
            QFont font = SheetFont(square.height() * 0.16);
            const double width = Width(said, font);
            if (width > square.width() * 0.9) font.setPointSizeF(font.pointSizeF() * square.width() * 0.9 / width);
            Text(square, said, font, kNotFoundColor, Qt::AlignCenter);
        }
        p_.restore();
    }

    // The marks after a character in its square's right-hand corner, as a
    // row's end of squared paper has them: ，。、 low, quotes high, the
    // others between; small enough to stay clear of the character.
    void Marks(const QRectF& square, const QString& marks, const QColor& color) {
        const QRectF r = Map(square);
        const double room = 0.2 * r.width();
        double right = r.right() - 0.03 * r.width();
        p_.save();
        p_.setClipRect(r);
        p_.setPen(color);
        for (qsizetype i = marks.size() - 1; i >= 0; --i) {  // from the right; every mark is one code unit
            const QString mark(marks[i]);
            const QString family = SheetModelFamily(mark);
            if (family.isEmpty()) continue;
            QFont font(family);
            font.setPointSizeF(square.height() * 0.45);
            QRectF box = QFontMetricsF(font, p_.device()).tightBoundingRect(mark);
            if (box.width() > room) {
                font.setPointSizeF(font.pointSizeF() * room / box.width());
                box = QFontMetricsF(font, p_.device()).tightBoundingRect(mark);
            }
            const char32_t code = mark.toUcs4().value(0);
            const bool low = std::u32string_view(U"，。、．").find(code) != std::u32string_view::npos;
            const bool high = std::u32string_view(U"”’」』").find(code) != std::u32string_view::npos;
            const double top = low ? r.bottom() - 0.06 * r.height() - box.height()
                                   : high ? r.top() + 0.45 * r.height() : r.top() + 0.62 * r.height();
            p_.setFont(font);
            p_.drawText(QPointF(right - box.right(), top - box.top()), mark);
            right -= box.width() + 0.02 * r.width();
        }
        p_.restore();
    }

    // The row as the result box shows it: the character, then its strokes
    // spaced apart (or 未收录); the stroke count on the right. A long row
    // (龘 has 48 strokes) is set smaller to keep clear of the count.
    void Caption(const SheetBlock& block) {
        const double size = 10;
        QFont font = SheetFont(size);
        QRectF rowRect = block.caption;
        const QString count = SheetStrokeCountText(block);
        if (block.strokeCount > 0) {
            Text(block.caption, count, font, kCaptionColor, Qt::AlignRight | Qt::AlignVCenter);
            rowRect.setRight(rowRect.right() - Width(count, font) - 8);
        }
        const QString rest = block.rowText.mid(block.character.size()).trimmed();
        const bool strokes = block.strokeCount > 0;
        // Stroke names stand under their steps; without steps, here.
        const QString names = block.steps.empty() ? block.strokeNames.join(QStringLiteral("、")) : QString();
        const auto restFont = [&](double points) {
            QFont f = SheetFont(points);
            if (strokes) {
                f.setLetterSpacing(QFont::AbsoluteSpacing, points * kStrokeSpacingRatio);
            }
            return f;
        };
        const double gapEm = 1.5;  // the 14 spaces of the row, in the box's proportional font
        const double needed = Width(block.character, font) + size * gapEm + Width(rest, restFont(size)) +
                              (names.isEmpty() ? 0 : size * gapEm + Width(names, font));
        const double points = needed > rowRect.width() ? std::max(4.0, size * rowRect.width() / needed) : size;
        font.setPointSizeF(points);
        Text(rowRect, block.character, font, kCaptionColor, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        QRectF restRect = rowRect;
        restRect.setLeft(rowRect.left() + Width(block.character, font) + points * gapEm);
        Text(restRect, rest, restFont(points), strokes ? kCaptionColor : kNotFoundColor,
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        if (!names.isEmpty()) {
            QRectF namesRect = restRect;
            namesRect.setLeft(restRect.left() + Width(rest, restFont(points)) + points * gapEm);
            Text(namesRect, names, font, kNotFoundColor, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        }
    }

private:
    QPainter& p_;
    double k_;
    QColor grid_;
};

}  // namespace

void PaintSheetPage(QPainter& painter, double unitsPerPoint, const SheetLayout& layout, const SheetPage& page,
                    const stroke::StrokePictures& pictures) {
    const SheetOptions& options = layout.options;
    SheetPainter draw(painter, unitsPerPoint, GridColor(options.gridColor));
    const int pageCount = static_cast<int>(layout.pages.size());

    QFont titleFont = SheetFont(15);
    titleFont.setBold(true);
    // Cut once more where a title of wide characters outgrows the line.
    const QString title = QFontMetricsF(titleFont, painter.device())
                              .elidedText(layout.title, Qt::ElideRight, draw.Map(page.title).width());
    draw.Text(page.title, title, titleFont, kInkColor, Qt::AlignLeft | Qt::AlignVCenter);
    const QString labels[] = {QStringLiteral("班级"), QStringLiteral("姓名"), QStringLiteral("日期")};
    for (std::size_t i = 0; i < page.nameBlanks.size() && i < std::size(labels); ++i) {
        const QRectF& blank = page.nameBlanks[i];
        draw.Text(QRectF(blank.left() - 40, blank.top(), 36, blank.height()), labels[i], SheetFont(11), kInkColor,
                  Qt::AlignRight | Qt::AlignBottom);
        painter.setPen(QPen(kCaptionColor, 0.6 * unitsPerPoint));
        painter.drawLine(draw.Map(blank).bottomLeft(), draw.Map(blank).bottomRight());
    }
    draw.Text(page.footer, SheetPageText(page.number, pageCount), SheetFont(8.5), kFooterColor,
              Qt::AlignHCenter | Qt::AlignVCenter);

    for (const SheetBlock& block : page.blocks) {
        if (!block.caption.isEmpty()) draw.Caption(block);
        const stroke::CharacterPicture* picture =
            block.hasPicture ? PictureOf(pictures, block.character, block.strokeCount) : nullptr;
        const int all = picture ? static_cast<int>(picture->strokes.size()) : 0;
        for (const SheetSquare& step : block.steps) {
            draw.Grid(step.rect, options.grid);
            if (picture) draw.Strokes(step.rect, *picture, step.strokes, kEarlierStrokeColor, kInkColor);
            if (!step.name.isEmpty()) draw.StepName(step);
        }
        const double pinyinPixels = draw.PinyinPixels(block.squares);
        for (const SheetSquare& square : block.squares) {
            draw.Grid(square.rect, options.grid);
            const QColor ink = square.kind == SquareKind::Trace ? Grey(square.shade) : kInkColor;
            if (!square.pinyin.isEmpty()) {
                draw.PinyinLines(square.pinyin);
                draw.Pinyin(square.pinyin, square.reading, ink, pinyinPixels);
            }
            switch (square.kind) {
                case SquareKind::Model:
                case SquareKind::Trace:
                    if (picture) draw.Strokes(square.rect, *picture, all, ink);
                    else draw.ModelText(square.rect, square.character, block, ink);
                    if (!square.mark.isEmpty()) draw.Marks(square.rect, square.mark, ink);
                    break;
                case SquareKind::Step:
                    if (picture) draw.Strokes(square.rect, *picture, square.strokes, kEarlierStrokeColor, kInkColor);
                    break;
                case SquareKind::Empty:
                    break;
            }
        }
    }
}

bool PaintSheet(QPainter& painter, QPagedPaintDevice& device, const SheetLayout& layout,
                const stroke::StrokePictures& pictures, const SheetProgress& progress) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double unitsPerPoint = device.logicalDpiX() / 72.0;
    for (const SheetPage& page : layout.pages) {
        if (page.number > 1 && !device.newPage()) throw std::runtime_error("Cannot start a new page");
        PaintSheetPage(painter, unitsPerPoint, layout, page, pictures);
        if (progress && !progress(page.number)) return false;
    }
    return true;
}

QPageLayout SheetPageLayout(const SheetLayout& layout) {
    return QPageLayout(PageSizeOf(layout.options.paper),
                       layout.options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}
