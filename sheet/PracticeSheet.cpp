#include "PracticeSheet.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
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
#include <memory>
#include <mutex>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <optional>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "stroke/FileBytes.h"
#include "stroke/Lookup.h"
#include "stroke/QueryRows.h"
#include "stroke/SystemText.h"
#include "SheetParts.h"

namespace sheetparts {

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

bool IsMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return (category >= QChar::Punctuation_Connector && category <= QChar::Punctuation_Other) ||
           c == U'～' || c == U'·';
}

QPageSize PageSizeOf(SheetPaper paper) {
    return QPageSize(paper == SheetPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

}  // namespace sheetparts

using namespace sheetparts;

namespace {

namespace g = sheetgeometry;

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
    // The query's rows, each with its place in the text (for its reading there).
    stroke::QueryRows query(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
    while (rows.size() < maxRows && query.MakeRows(table, 1) == 1) {
        const std::size_t made = query.Count() - 1;
        SheetRow sheetRow = SheetRowOf(query.At(made));
        if (merge) {
            if (seen.contains(sheetRow.character)) continue;
            seen.insert(sheetRow.character);
        }
        sheetRow.place = static_cast<qsizetype>(query.PointAt(made));
        rows.push_back(std::move(sheetRow));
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

namespace {

// Cuts a run of Han characters at its words: those of the word list when
// there is one (the words that also decide the readings, the same on every
// system), else those of ICU's dictionary; where neither can be had (a build
// without ICU's break data), the run stays whole. UTF-16 offsets.
std::vector<qsizetype> WordBreaks(const QString& run, const stroke::WordsFile* wordList) {
    std::vector<qsizetype> breaks;
    if (wordList) {
        const std::u32string characters = run.toStdU32String();
        std::size_t done = 0;
        qsizetype at = 0;
        for (const std::size_t cut : wordList->WordCuts(characters)) {
            for (; done < cut; ++done) at += characters[done] > 0xFFFF ? 2 : 1;
            breaks.push_back(at);
        }
        return breaks;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
    if (U_FAILURE(status) || !words) return breaks;
    const icu::UnicodeString text(reinterpret_cast<const char16_t*>(run.utf16()), static_cast<int32_t>(run.size()));
    words->setText(text);
    for (int32_t at = words->next(); at != icu::BreakIterator::DONE && at < text.length(); at = words->next()) {
        breaks.push_back(at);
    }
    return breaks;
}

bool EndsLine(char32_t c) {
    return std::u32string_view(U"，。！？；：、…,.!?;:").find(c) != std::u32string_view::npos;
}

bool ClosesQuote(char32_t c) {
    return std::u32string_view(U"”’」』）》〉】)\"'").find(c) != std::u32string_view::npos;
}

// ASCII punctuation as a schoolbook writes it in a square of its own.
QString FullWidth(char32_t c) {
    if (c == U'.') return QStringLiteral("。");
    if (c > 0x20 && c < 0x7F && !QChar::isLetterOrNumber(c)) return QString(QChar(static_cast<char16_t>(c - 0x20 + 0xFF00)));
    return QString::fromUcs4(&c, 1);
}

}  // namespace

std::vector<SheetUnit> MakeSheetUnits(const stroke::StrokeTable& table, const QString& text, SheetMode mode,
                                      std::size_t maxCells, const stroke::WordsFile* wordList) {
    const std::vector<SheetRow> rows = MakeSheetRows(table, text, false, maxCells);
    std::vector<SheetUnit> units;
    SheetUnit unit;
    bool justEnded = false;  // a line was just ended by its punctuation
    const auto end = [&] {
        if (!unit.cells.empty()) units.push_back(std::move(unit));
        unit = {};
    };
    const auto add = [&](SheetUnit& to, SheetRow cell) {
        to.text += cell.character;
        to.cells.push_back(std::move(cell));
    };
    std::size_t next = 0;
    const bool cut = rows.size() >= maxCells;
    for (qsizetype i = 0; i < text.size() && !(cut && next == rows.size()); i += CharLength(text, i)) {
        const QString character = text.mid(i, CharLength(text, i));
        const char32_t code = character.toUcs4().value(0);
        if (next < rows.size() && rows[next].character == character) {
            add(unit, rows[next++]);
            justEnded = false;
        } else if (mode == SheetMode::Lines && IsMark(code)) {
            SheetRow mark;
            mark.character = FullWidth(code);
            if (justEnded && ClosesQuote(code) && !units.empty()) {
                add(units.back(), mark);
                continue;
            }
            add(unit, mark);
            if (EndsLine(code)) {
                end();
                justEnded = true;
            }
        } else if (character.front().isSpace() || IsMark(code)) {
            end();
            justEnded = false;
        }
    }
    end();
    if (mode != SheetMode::Words) return units;
    // A run written without spaces is cut at its words.
    std::vector<SheetUnit> words;
    for (SheetUnit& run : units) {
        qsizetype from = 0;
        std::size_t cell = 0;
        std::vector<qsizetype> breaks = run.cells.size() > 2 ? WordBreaks(run.text, wordList) : std::vector<qsizetype>{};
        breaks.push_back(run.text.size());
        for (const qsizetype at : breaks) {
            SheetUnit word;
            while (cell < run.cells.size() && from < at) {
                from += run.cells[cell].character.size();
                add(word, std::move(run.cells[cell++]));
            }
            if (!word.cells.empty()) words.push_back(std::move(word));
        }
    }
    return words;
}

void AddSheetFacts(std::vector<SheetUnit>& units, const stroke::FactsFile& facts) {
    for (SheetUnit& unit : units) AddSheetFacts(unit.cells, facts);
}

double SheetSizeMillimetres(SheetSize size) {
    switch (size) {
        case SheetSize::Small: return 15;
        case SheetSize::Large: return 22;
        case SheetSize::Medium: break;
    }
    return 18;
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
    if (block.stepsShown == 0) return QStringLiteral("共 %1 画").arg(block.strokeCount);
    if (block.stepsShown < block.strokeCount) {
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

const QString kBabelStone = QStringLiteral("BabelStone Han");  // every CJK block, the last resort

const QString kShippedKai = QStringLiteral("AR PL UKai CN");  // fonts/ukai.ttc beside the program

// Where the system has no 楷体 nor any Chinese font of its own (Windows
// without its Chinese fonts), the 楷体 installed beside the program: loaded
// once, before any text of a sheet asks for a font.
void LoadShippedKai() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/ukai.ttc");
        if (QFileInfo(shipped).isFile()) QFontDatabase::addApplicationFont(shipped);
    });
}

// Fonts that carry Chinese: a 楷体 for model characters where one is
// installed; for the rest a plain face, and the shipped 楷体 where there is none.
QStringList SheetFamilies(bool model) {
    QStringList families;
    if (model) families << kShippedKai << QStringLiteral("KaiTi") << QStringLiteral("楷体");
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("Microsoft YaHei") << QStringLiteral("AR PL UMing CN");
    if (!model) families << kShippedKai;
    families << kBabelStone;
    return families;
}

QFont SheetFont(double points) {
    LoadShippedKai();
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
    LoadShippedKai();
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
        return readings.isEmpty() ? 0 : sheetparts::PinyinPixels(band, readings);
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

    // A words sheet writes every character in a 楷体, as the model of a line should look.
    const bool words = options.mode != SheetMode::Characters;
    for (const SheetBlock& block : page.blocks) {
        if (!block.caption.isEmpty()) draw.Caption(block);
        const stroke::CharacterPicture* picture =
            !words && block.hasPicture ? PictureOf(pictures, block.character, block.strokeCount) : nullptr;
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
