#include "PracticeSheet.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QFile>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "stroke/FileBytes.h"
#include "stroke/Lookup.h"
#include "stroke/SystemText.h"

namespace {

namespace g = sheetgeometry;

// The character's picture, when the set has one that agrees with the row.
const stroke::CharacterPicture* PictureOf(const stroke::StrokePictures& pictures, const QString& character,
                                          int strokeCount) {
    const QList<uint> codes = character.toUcs4();
    return codes.size() == 1 ? pictures.FindAgreeing(static_cast<char32_t>(codes.front()), strokeCount) : nullptr;
}

// Length in code units of the character that starts at text[pos].
qsizetype CharLength(const QString& text, qsizetype pos) {
    return pos + 1 < text.size() && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

SheetRow SheetRowFromText(const QString& row) {
    const stroke::StrokeRowParts parts =
        stroke::ReadStrokeRow({reinterpret_cast<const char16_t*>(row.utf16()), static_cast<std::size_t>(row.size())});
    return {row, row.left(static_cast<qsizetype>(parts.character.size())), parts.strokes};
}

std::vector<SheetRow> MakeSheetRows(const stroke::StrokeTable& table, const QString& text) {
    std::vector<SheetRow> rows;
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    stroke::MakeStrokeRows(table, view, [&](std::u16string_view row) {
        rows.push_back(SheetRowFromText(QString::fromUtf16(row.data(), static_cast<qsizetype>(row.size()))));
    });
    return rows;
}

QString SheetTitle(const QString& query) {
    const QString text = query.simplified();
    qsizetype pos = 0;
    for (int count = 0; pos < text.size(); ++count) {
        if (count == g::kTitleMaxCharacters) return text.left(pos) + QStringLiteral("…");
        pos += CharLength(text, pos);
    }
    return text;
}

QString SheetPageText(int page, int pageCount) {
    return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pageCount);
}

SheetLayout LayOutSheet(const QString& query, const std::vector<SheetRow>& rows,
                        const stroke::StrokePictures& pictures) {
    SheetLayout layout;
    // A4 from its millimetres: the page size in points is rounded to whole points.
    layout.pageSize = QPageSize(QPageSize::A4).size(QPageSize::Millimeter) * (72 / 25.4);
    layout.title = SheetTitle(query);

    const double width = layout.pageSize.width() - 2 * g::kMarginX;
    const double side = width / g::kSquaresPerLine;
    const double top = g::kMarginTop + g::kTitleHeight + g::kTitleGap;
    const double bottom = layout.pageSize.height() - g::kMarginBottom - g::kFooterHeight - g::kFooterGap;
    // The most square lines one block can have and still fit on a page.
    const int maxLines =
        std::max(1, static_cast<int>((bottom - top - g::kCaptionHeight + g::kLineGap) / (side + g::kLineGap)));

    const auto newPage = [&] {
        SheetPage page;
        page.number = static_cast<int>(layout.pages.size()) + 1;
        page.title = QRectF(g::kMarginX, g::kMarginTop, width, g::kTitleHeight);
        page.footer = QRectF(g::kMarginX, layout.pageSize.height() - g::kMarginBottom - g::kFooterHeight, width,
                             g::kFooterHeight);
        layout.pages.push_back(page);
        return top;
    };
    double y = newPage();

    for (const SheetRow& row : rows) {
        SheetBlock block;
        block.character = row.character;
        block.rowText = row.text;
        block.strokeCount = row.strokeCount;
        const stroke::CharacterPicture* picture = PictureOf(pictures, row.character, row.strokeCount);
        block.hasPicture = picture != nullptr;

        // The squares in order: model, steps, then tracing copies and empty squares.
        std::vector<SheetSquare> squares{{SquareKind::Model, 0, {}}};
        if (picture) {
            const int steps =
                std::min(static_cast<int>(picture->strokes.size()), maxLines * g::kSquaresPerLine - 1);
            for (int s = 1; s <= steps; ++s) squares.push_back({SquareKind::Step, s, {}});
            const int used = static_cast<int>(squares.size());
            int free = (g::kSquaresPerLine - used % g::kSquaresPerLine) % g::kSquaresPerLine;
            const int lines = (used + g::kSquaresPerLine - 1) / g::kSquaresPerLine;
            if (free < g::kMinPracticeSquares && lines < maxLines) free += g::kSquaresPerLine;
            const int trace = (free + 1) / 2;
            for (int i = 0; i < free; ++i) squares.push_back({i < trace ? SquareKind::Trace : SquareKind::Empty, 0, {}});
        } else {
            while (squares.size() < static_cast<std::size_t>(g::kSquaresPerLine)) squares.push_back({});
        }

        const int lines = static_cast<int>((squares.size() + g::kSquaresPerLine - 1) / g::kSquaresPerLine);
        const double height = g::kCaptionHeight + lines * side + (lines - 1) * g::kLineGap;
        if (y + height > bottom && !layout.pages.back().blocks.empty()) y = newPage();

        block.rect = QRectF(g::kMarginX, y, width, height);
        block.caption = QRectF(g::kMarginX, y, width, g::kCaptionHeight);
        for (std::size_t i = 0; i < squares.size(); ++i) {
            const auto line = static_cast<int>(i) / g::kSquaresPerLine;
            const auto column = static_cast<int>(i) % g::kSquaresPerLine;
            squares[i].rect = QRectF(g::kMarginX + column * side,
                                     y + g::kCaptionHeight + line * (side + g::kLineGap), side, side);
        }
        block.squares = std::move(squares);
        layout.pages.back().blocks.push_back(std::move(block));
        y += height + g::kBlockGap;
    }
    return layout;
}

namespace {

// Fonts that carry Chinese: a 楷体 for model characters where one is installed.
QFont SheetFont(double points, bool model = false) {
    QFont font;
    QStringList families;
    if (model) families << QStringLiteral("AR PL UKai CN") << QStringLiteral("KaiTi") << QStringLiteral("楷体");
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("Microsoft YaHei");
    font.setFamilies(families);
    font.setPointSizeF(points);
    return font;
}

const QColor kGridColor(0xD0, 0x45, 0x3A);   // the red of practice paper
const QColor kInkColor(0x10, 0x10, 0x10);
const QColor kEarlierStrokeColor(0xA8, 0xA8, 0xA8);
const QColor kTraceColor(0xCC, 0xCC, 0xCC);
const QColor kCaptionColor(0x30, 0x30, 0x30);
const QColor kFooterColor(0x70, 0x70, 0x70);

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

// Draws on a QPdfWriter whose device units are finer than points: layout
// rectangles are in points and are scaled here, fonts are sized in points.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, double unitsPerPoint) : p_(painter), k_(unitsPerPoint) {}

    double UnitsPerPoint() const { return k_; }

    QRectF Map(const QRectF& r) const { return {r.x() * k_, r.y() * k_, r.width() * k_, r.height() * k_}; }

    void Text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color, int flags) {
        p_.setFont(font);
        p_.setPen(color);
        p_.drawText(Map(rect), flags, text);
    }

    void Grid(const QRectF& square) {
        const QRectF r = Map(square);
        QPen dashed(kGridColor, 0.35 * k_, Qt::DashLine);
        dashed.setDashPattern({4, 3});
        p_.setPen(dashed);
        p_.setBrush(Qt::NoBrush);
        p_.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        p_.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p_.setPen(QPen(kGridColor, 0.8 * k_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p_.drawRect(r);
    }

    // Strokes [0, count) of a picture; the last one in its own colour when `last`
    // is valid. Strokes of one colour go out as one path, drawn through the
    // painter's transform, which keeps the document small.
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

    void ModelText(const QRectF& square, const QString& character) {
        QFont font = SheetFont(square.height() * 0.72, true);
        Text(square, character, font, kInkColor, Qt::AlignCenter);
    }

private:
    QPainter& p_;
    double k_;
};

}  // namespace

QByteArray SheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(layout.title);
        writer.setCreator(QStringLiteral("Velkorin"));
        QPainter painter;
        if (!painter.begin(&writer)) throw std::runtime_error("Cannot start the PDF document");
        painter.setRenderHint(QPainter::Antialiasing);
        SheetPainter draw(painter, writer.resolution() / 72.0);

        const int pageCount = static_cast<int>(layout.pages.size());
        for (const SheetPage& page : layout.pages) {
            if (page.number > 1) writer.newPage();
            QFont titleFont = SheetFont(15);
            titleFont.setBold(true);
            // Cut once more where a title of wide characters outgrows the line.
            const QString title = QFontMetricsF(titleFont, &writer)
                                      .elidedText(layout.title, Qt::ElideRight, draw.Map(page.title).width());
            draw.Text(page.title, title, titleFont, kInkColor, Qt::AlignLeft | Qt::AlignVCenter);
            draw.Text(page.footer, SheetPageText(page.number, pageCount), SheetFont(8.5), kFooterColor,
                      Qt::AlignHCenter | Qt::AlignVCenter);

            for (const SheetBlock& block : page.blocks) {
                // The row text on the left, the stroke count on the right; a long
                // row (龘 has 48 strokes) is set smaller to keep clear of the count.
                const QFont captionFont = SheetFont(10);
                QRectF rowRect = block.caption;
                if (block.strokeCount > 0) {
                    const QString count = QStringLiteral("%1 画").arg(block.strokeCount);
                    draw.Text(block.caption, count, captionFont, kCaptionColor, Qt::AlignRight | Qt::AlignVCenter);
                    rowRect.setRight(rowRect.right() - QFontMetricsF(captionFont, &writer).horizontalAdvance(count) /
                                                           draw.UnitsPerPoint() - 8);
                }
                QFont rowFont = captionFont;
                const double rowWidth =
                    QFontMetricsF(rowFont, &writer).horizontalAdvance(block.rowText) / draw.UnitsPerPoint();
                if (rowWidth > rowRect.width()) rowFont.setPointSizeF(std::max(5.0, 10 * rowRect.width() / rowWidth));
                draw.Text(rowRect, block.rowText, rowFont, kCaptionColor,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
                const stroke::CharacterPicture* picture =
                    block.hasPicture ? PictureOf(pictures, block.character, block.strokeCount) : nullptr;
                for (const SheetSquare& square : block.squares) {
                    draw.Grid(square.rect);
                    const int all = picture ? static_cast<int>(picture->strokes.size()) : 0;
                    switch (square.kind) {
                        case SquareKind::Model:
                            if (picture) draw.Strokes(square.rect, *picture, all, kInkColor);
                            else draw.ModelText(square.rect, block.character);
                            break;
                        case SquareKind::Step:
                            if (picture) draw.Strokes(square.rect, *picture, square.strokes, kEarlierStrokeColor, kInkColor);
                            break;
                        case SquareKind::Trace:
                            if (picture) draw.Strokes(square.rect, *picture, all, kTraceColor);
                            break;
                        case SquareKind::Empty:
                            break;
                    }
                }
            }
        }
        if (!painter.end()) throw std::runtime_error("Cannot finish the PDF document");
    }
    return bytes;
}

SheetWriteError::SheetWriteError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason).toStdString()),
      path_(path),
      reason_(reason) {}

void SaveSheetFile(const QByteArray& bytes, const QString& path) {
    SaveSheetFile(bytes, std::filesystem::path(QFile::encodeName(path).toStdString()));
}

void SaveSheetFile(const QByteArray& bytes, const std::filesystem::path& path) {
    try {
        stroke::WriteFileBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const stroke::FileWriteError& e) {
        const std::string name = e.path().string();
        const QString shown = QString::fromStdString(stroke::DecodeLocaleText(name).value_or(stroke::LocaleTextToUtf8(name)));
        throw SheetWriteError(QDir::toNativeSeparators(shown), QString::fromStdString(e.reason()));
    }
}
