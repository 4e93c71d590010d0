#include "PracticeSheet.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QFile>
#include <QRawFont>
#include <QSet>
#include <QTransform>
#include <algorithm>
#include <optional>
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

// Thrown out of the row maker once it has enough rows.
struct EnoughRows {};

struct GridName {
    SheetGrid grid;
    const char* name;
    const char* label;
};
const GridName kGridNames[] = {
    {SheetGrid::Tian, "tian", "田字格"},
    {SheetGrid::Mi, "mi", "米字格"},
    {SheetGrid::Fang, "fang", "方格"},
    {SheetGrid::Huigong, "huigong", "回宫格"},
};

}  // namespace

namespace {

QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

SheetRow SheetRowOf(const stroke::StrokeRow& row) {
    return {FromU16(stroke::FormatStrokeRow(row)), FromU16(row.character), row.StrokeCount(), {}, {}};
}

std::vector<SheetRow> MakeSheetRows(const stroke::StrokeTable& table, const QString& text, bool merge,
                                    std::size_t maxRows) {
    std::vector<SheetRow> rows;
    if (maxRows == 0) return rows;
    QSet<QString> seen;
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    try {
        stroke::MakeStrokeRowRecords(table, view, [&](const stroke::StrokeRow& row) {
            SheetRow sheetRow = SheetRowOf(row);
            if (merge) {
                if (seen.contains(sheetRow.character)) return;
                seen.insert(sheetRow.character);
            }
            rows.push_back(std::move(sheetRow));
            if (rows.size() >= maxRows) throw EnoughRows{};
        });
    } catch (const EnoughRows&) {
    }
    return rows;
}

void AddSheetFacts(std::vector<SheetRow>& rows, const stroke::FactsFile& facts) {
    for (SheetRow& row : rows) {
        const QList<uint> codes = row.character.toUcs4();
        const stroke::CharacterFacts* found =
            codes.size() == 1 ? facts.Find(static_cast<char32_t>(codes.front())) : nullptr;
        if (!found) continue;
        if (!found->pinyin.empty()) row.reading = QString::fromStdString(found->pinyin.front());
        row.strokeNames.clear();
        for (const std::string& name : found->NamesAgreeing(row.strokeCount)) {
            row.strokeNames << QString::fromStdString(name);
        }
    }
}

SheetOptions SheetOptions::Bounded() const {
    SheetOptions bounded = *this;
    bounded.copies = std::clamp(copies, 0, kMaxCopies);
    bounded.traceShade = std::clamp(traceShade, kMinShade, kMaxShade);
    return bounded;
}

QString SheetGridName(SheetGrid grid) {
    for (const GridName& g : kGridNames) {
        if (g.grid == grid) return QString::fromLatin1(g.name);
    }
    return {};
}

QString SheetGridLabel(SheetGrid grid) {
    for (const GridName& g : kGridNames) {
        if (g.grid == grid) return QString::fromUtf8(g.label);
    }
    return {};
}

bool SheetGridFromName(const QString& name, SheetGrid* grid) {
    for (const GridName& g : kGridNames) {
        if (name == QLatin1String(g.name)) {
            *grid = g.grid;
            return true;
        }
    }
    return false;
}

QString SheetPaperName(SheetPaper paper) {
    return paper == SheetPaper::Letter ? QStringLiteral("letter") : QStringLiteral("a4");
}

bool SheetPaperFromName(const QString& name, SheetPaper* paper) {
    if (name == QLatin1String("a4")) *paper = SheetPaper::A4;
    else if (name == QLatin1String("letter")) *paper = SheetPaper::Letter;
    else return false;
    return true;
}

QString SheetTitle(const QString& query) {
    // Control and format characters (ESC, BEL, bidi overrides, ...) draw as
    // boxes or reorder the line: they are dropped, as are halves of surrogate
    // pairs; white space (tabs, line breaks) becomes one space.
    QString kept;
    kept.reserve(query.size());
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar c = query[i];
        if (c.isHighSurrogate() && i + 1 < query.size() && query[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, query[i + 1]);
            if (QChar::category(code) != QChar::Other_Format) kept.append(query.mid(i, 2));
            ++i;
            continue;
        }
        if (c.isSurrogate()) continue;
        if (!c.isSpace() && (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)) continue;
        kept.append(c);
    }
    const QString text = kept.simplified();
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

QString SheetStrokeCountText(const SheetBlock& block) {
    if (block.hasPicture && block.stepsShown < block.strokeCount) {
        return QStringLiteral("共 %1 画，图示前 %2 画").arg(block.strokeCount).arg(block.stepsShown);
    }
    return QStringLiteral("%1 画").arg(block.strokeCount);
}

SheetTooLongError::SheetTooLongError(bool mergingWouldHelp)
    : std::runtime_error((mergingWouldHelp ? QStringLiteral("字帖超过 %1 页的上限：请减少汉字，或合并重复的字。")
                                           : QStringLiteral("字帖超过 %1 页的上限：请减少汉字。"))
                             .arg(g::kMaxPages)
                             .toStdString()) {}

namespace {

QPageSize PageSizeOf(SheetPaper paper) {
    return QPageSize(paper == SheetPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

}  // namespace

SheetLayout LayOutSheet(const QString& query, const std::vector<SheetRow>& rows,
                        const stroke::StrokePictures& pictures, const SheetOptions& chosen) {
    SheetLayout layout;
    layout.options = chosen.Bounded();
    const SheetOptions& options = layout.options;
    // The paper from its millimetres: the page size in points is not rounded to whole points.
    QSizeF page = PageSizeOf(options.paper).size(QPageSize::Millimeter) * (72 / 25.4);
    if (options.landscape) page.transpose();
    layout.pageSize = page;
    const QString chosenTitle = SheetTitle(options.title);
    layout.title = chosenTitle.isEmpty() ? SheetTitle(query) : chosenTitle;

    const double width = layout.pageSize.width() - 2 * g::kMarginX;
    const int perLine = std::max(1, static_cast<int>(width / g::kTargetSide));
    layout.squaresPerLine = perLine;
    const double side = width / perLine;
    const double pinyinHeight = options.pinyin ? side * g::kPinyinRatio : 0;
    const double head = g::kCaptionHeight + pinyinHeight;
    const double top = g::kMarginTop + g::kTitleHeight + g::kTitleGap;
    const double bottom = layout.pageSize.height() - g::kMarginBottom - g::kFooterHeight - g::kFooterGap;
    // The most square lines one block can have and still fit on a page: at least two.
    const int maxLines = std::max(2, static_cast<int>((bottom - top - head + g::kLineGap) / (side + g::kLineGap)));

    const auto newPage = [&] {
        if (static_cast<int>(layout.pages.size()) == g::kMaxPages) {
            // Merging helps only where it is off and a character comes twice.
            bool repeats = false;
            if (!options.merge) {
                QSet<QString> seen;
                for (const SheetRow& row : rows) {
                    if (seen.contains(row.character)) {
                        repeats = true;
                        break;
                    }
                    seen.insert(row.character);
                }
            }
            throw SheetTooLongError(repeats);
        }
        SheetPage sheetPage;
        sheetPage.number = static_cast<int>(layout.pages.size()) + 1;
        sheetPage.title = QRectF(g::kMarginX, g::kMarginTop, width, g::kTitleHeight);
        if (options.nameLine) {
            const double nameWidth = std::min(g::kNameLineWidth, width / 2);
            sheetPage.nameLine = QRectF(g::kMarginX + width - nameWidth, g::kMarginTop, nameWidth, g::kTitleHeight);
            sheetPage.title.setRight(sheetPage.nameLine.left() - 8);
        }
        sheetPage.footer = QRectF(g::kMarginX, layout.pageSize.height() - g::kMarginBottom - g::kFooterHeight,
                                  width, g::kFooterHeight);
        layout.pages.push_back(sheetPage);
        return top;
    };
    double y = newPage();

    for (const SheetRow& row : rows) {
        SheetBlock block;
        block.character = row.character;
        block.rowText = row.text;
        if (options.pinyin) block.reading = row.reading;
        if (options.strokeNames) block.strokeNames = row.strokeNames;
        block.strokeCount = row.strokeCount;
        const stroke::CharacterPicture* picture = PictureOf(pictures, row.character, row.strokeCount);
        block.hasPicture = picture != nullptr;

        // Model, steps and copies to trace fill the lines before the last,
        // which is kept empty to write in; steps give way first, then copies.
        const int before = (maxLines - 1) * perLine - 1;
        const int copies = std::min(options.copies, before);
        const int steps = picture && options.steps ? static_cast<int>(picture->strokes.size()) : 0;
        block.stepsShown = std::min(steps, before - copies);

        std::vector<SheetSquare> squares{{SquareKind::Model, 0, {}}};
        for (int s = 1; s <= block.stepsShown; ++s) squares.push_back({SquareKind::Step, s, {}});
        for (int c = 0; c < copies; ++c) squares.push_back({SquareKind::Trace, 0, {}});
        const std::size_t lines = (squares.size() + static_cast<std::size_t>(perLine) - 1) / static_cast<std::size_t>(perLine) + 1;
        squares.resize(lines * static_cast<std::size_t>(perLine));

        const int lineCount = static_cast<int>(lines);
        const double height = head + lineCount * side + (lineCount - 1) * g::kLineGap;
        if (y + height > bottom + 1e-9 && !layout.pages.back().blocks.empty()) y = newPage();

        block.rect = QRectF(g::kMarginX, y, width, height);
        block.caption = QRectF(g::kMarginX, y, width, g::kCaptionHeight);
        if (options.pinyin) block.pinyin = QRectF(g::kMarginX, y + g::kCaptionHeight, width, pinyinHeight);
        for (std::size_t i = 0; i < squares.size(); ++i) {
            const auto line = static_cast<int>(i) / perLine;
            const auto column = static_cast<int>(i) % perLine;
            squares[i].rect = QRectF(g::kMarginX + column * side, y + head + line * (side + g::kLineGap), side, side);
        }
        block.squares = std::move(squares);
        layout.pages.back().blocks.push_back(std::move(block));
        y += height + g::kBlockGap;
    }
    return layout;
}

namespace {

const QString kBabelStone = QStringLiteral("BabelStone Han");  // every CJK block, the last resort

// Fonts that carry Chinese: a 楷体 for model characters where one is installed.
QStringList SheetFamilies(bool model) {
    QStringList families;
    if (model) families << QStringLiteral("AR PL UKai CN") << QStringLiteral("KaiTi") << QStringLiteral("楷体");
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("Microsoft YaHei") << QStringLiteral("AR PL UMing CN") << kBabelStone;
    return families;
}

QFont SheetFont(double points) {
    QFont font;
    font.setFamilies(SheetFamilies(false));
    font.setPointSizeF(points);
    return font;
}

}  // namespace

// Answers are kept: pages repeat characters, and pages are drawn on any thread.
QString SheetModelFamily(const QString& character) {
    static QMutex mutex;
    static QHash<QString, QString> known;
    static QHash<QString, QRawFont> fonts;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(character);
    if (found != known.constEnd()) return *found;
    const QList<uint> codes = character.toUcs4();
    QString family;
    if (codes.size() == 1) {
        for (const QString& name : SheetFamilies(true)) {
            auto font = fonts.find(name);
            if (font == fonts.end()) {
                QFont wanted(name);
                wanted.setPixelSize(64);
                // Qt stands another font in for one that is not installed.
                QRawFont raw;
                if (QFontInfo(wanted).family().compare(name, Qt::CaseInsensitive) == 0) raw = QRawFont::fromFont(wanted);
                font = fonts.insert(name, raw);
            }
            if (font->isValid() && font->supportsCharacter(codes.front())) {
                family = name;
                break;
            }
        }
    }
    known.insert(character, family);
    return family;
}

namespace {

QColor Grey(int inkPercent) {
    const int level = std::clamp(255 - (255 * inkPercent + 50) / 100, 0, 255);
    return {level, level, level};
}

const QColor kGridColor(0xD0, 0x45, 0x3A);   // the red of practice paper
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
    SheetPainter(QPainter& painter, double unitsPerPoint) : p_(painter), k_(unitsPerPoint) {}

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
        QPen dashed(kGridColor, 0.35 * k_, Qt::DashLine);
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
            p_.setPen(QPen(kGridColor, 0.5 * k_));
            p_.drawRect(r.adjusted(inset, inset, -inset, -inset));
        }
        p_.setPen(QPen(kGridColor, 0.8 * k_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p_.drawRect(r);
    }

    // The 四线三格 line: four lines, three spaces; the third line is the baseline.
    // The reading stands over the model and over each copy to trace on the first line.
    void PinyinLine(const SheetBlock& block, const QColor& traceColor) {
        const QRectF r = Map(block.pinyin);
        const double step = r.height() / 3;
        for (int i = 0; i < 4; ++i) {
            p_.setPen(QPen(kGridColor, (i == 2 ? 0.6 : 0.35) * k_));
            const double y = r.top() + i * step;
            p_.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
        if (block.reading.isEmpty()) return;
        QFont font;
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans")});
        font.setPointSizeF(block.pinyin.height() * 0.62);
        p_.setFont(font);
        const QFontMetricsF metrics(font, p_.device());
        const double baseline = r.top() + 2 * step;
        for (const SheetSquare& square : block.squares) {
            if (square.kind != SquareKind::Model && square.kind != SquareKind::Trace) continue;
            if (square.rect.top() > block.squares.front().rect.top()) break;  // the line under the pinyin only
            const QRectF s = Map(square.rect);
            const double width = metrics.horizontalAdvance(block.reading);
            p_.setPen(square.kind == SquareKind::Model ? kInkColor : traceColor);
            p_.save();
            p_.setClipRect(QRectF(s.left(), r.top(), s.width(), r.height()));
            p_.drawText(QPointF(s.center().x() - width / 2, baseline), block.reading);
            p_.restore();
        }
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
    void ModelText(const QRectF& square, const SheetBlock& block, const QColor& color) {
        const QString family = SheetModelFamily(block.character);
        p_.save();
        p_.setClipRect(Map(square));
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPointSizeF(square.height() * 0.72);
            Text(square, block.character, font, color, Qt::AlignCenter);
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
        const QString names = block.strokeNames.join(QStringLiteral("、"));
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
};

}  // namespace

void PaintSheetPage(QPainter& painter, double unitsPerPoint, const SheetLayout& layout, const SheetPage& page,
                    const stroke::StrokePictures& pictures) {
    SheetPainter draw(painter, unitsPerPoint);
    const SheetOptions& options = layout.options;
    const QColor traceColor = Grey(options.traceShade);
    const int pageCount = static_cast<int>(layout.pages.size());

    QFont titleFont = SheetFont(15);
    titleFont.setBold(true);
    // Cut once more where a title of wide characters outgrows the line.
    const QString title = QFontMetricsF(titleFont, painter.device())
                              .elidedText(layout.title, Qt::ElideRight, draw.Map(page.title).width());
    draw.Text(page.title, title, titleFont, kInkColor, Qt::AlignLeft | Qt::AlignVCenter);
    if (!page.nameLine.isEmpty()) {
        draw.Text(page.nameLine, QStringLiteral("姓名 ________  日期 ________"), SheetFont(11), kInkColor,
                  Qt::AlignRight | Qt::AlignVCenter);
    }
    draw.Text(page.footer, SheetPageText(page.number, pageCount), SheetFont(8.5), kFooterColor,
              Qt::AlignHCenter | Qt::AlignVCenter);

    for (const SheetBlock& block : page.blocks) {
        draw.Caption(block);
        if (!block.pinyin.isEmpty()) draw.PinyinLine(block, traceColor);
        const stroke::CharacterPicture* picture =
            block.hasPicture ? PictureOf(pictures, block.character, block.strokeCount) : nullptr;
        const int all = picture ? static_cast<int>(picture->strokes.size()) : 0;
        for (const SheetSquare& square : block.squares) {
            draw.Grid(square.rect, options.grid);
            switch (square.kind) {
                case SquareKind::Model:
                    if (picture) draw.Strokes(square.rect, *picture, all, kInkColor);
                    else draw.ModelText(square.rect, block, kInkColor);
                    break;
                case SquareKind::Step:
                    if (picture) draw.Strokes(square.rect, *picture, square.strokes, kEarlierStrokeColor, kInkColor);
                    break;
                case SquareKind::Trace:
                    if (picture) draw.Strokes(square.rect, *picture, all, traceColor);
                    else draw.ModelText(square.rect, block, traceColor);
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

bool WriteSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, QIODevice& out,
                   const SheetProgress& progress) {
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setPageLayout(SheetPageLayout(layout));
    writer.setTitle(layout.title);
    writer.setCreator(QStringLiteral("Velkorin"));
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("Cannot start the PDF document");
    if (!PaintSheet(painter, writer, layout, pictures, progress)) {
        painter.end();
        return false;
    }
    if (!painter.end()) throw std::runtime_error("Cannot finish the PDF document");
    return true;
}

QByteArray SheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteSheetPdf(layout, pictures, buffer);
    return bytes;
}

SheetWriteError::SheetWriteError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason).toStdString()),
      path_(path),
      reason_(reason) {}

namespace {

// A sheet file error as the user reads it: the path in the locale's encoding.
SheetWriteError ShownWriteError(const stroke::FileWriteError& e) {
    const QString shown = QString::fromStdString(stroke::PathText(e.path()));
    return SheetWriteError(QDir::toNativeSeparators(shown), QString::fromStdString(e.reason()));
}

// Passes the PDF writer's output on to a file writer; keeps the first failure
// for later, as nothing may be thrown through the writer.
class FileDevice : public QIODevice {
public:
    explicit FileDevice(stroke::FileWriter& file) : file_(file) { open(QIODevice::WriteOnly); }
    const std::optional<stroke::FileWriteError>& Failure() const { return failure_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (failure_) return size;
        try {
            file_.Write(std::string_view(data, static_cast<std::size_t>(size)));
        } catch (const stroke::FileWriteError& e) {
            failure_ = e;
        }
        return size;
    }

private:
    stroke::FileWriter& file_;
    std::optional<stroke::FileWriteError> failure_;
};

}  // namespace

std::filesystem::path LocalPath(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size()));
}

void SaveSheetFile(const QByteArray& bytes, const QString& path) { SaveSheetFile(bytes, LocalPath(path)); }

void SaveSheetFile(const QByteArray& bytes, const std::filesystem::path& path) {
    try {
        stroke::WriteFileBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const stroke::FileWriteError& e) {
        throw ShownWriteError(e);
    }
}

bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, const QString& path,
                  const SheetProgress& progress) {
    return SaveSheetPdf(layout, pictures, LocalPath(path), progress);
}

bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures,
                  const std::filesystem::path& path, const SheetProgress& progress) {
    try {
        stroke::FileWriter file(path);
        FileDevice out(file);
        const bool whole = WriteSheetPdf(layout, pictures, out, [&](int pages) {
            return !out.Failure() && (!progress || progress(pages));
        });
        if (out.Failure()) throw *out.Failure();
        if (!whole) return false;  // the new file goes, any earlier one stays
        file.Commit();
        return true;
    } catch (const stroke::FileWriteError& e) {
        throw ShownWriteError(e);
    }
}
