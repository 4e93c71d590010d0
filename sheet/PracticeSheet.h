#pragma once
// Practice sheets (字帖): for every row of a query, a block of practice
// squares (田字格, 米字格, 方格 or 回宫格) with the model character, its strokes
// step by step, grey copies to trace and at least one line of empty squares
// to write in. The layout is plain data in points on A4 or Letter pages; the
// painter draws it on any paged device: a PDF (QPdfWriter) or a printer.

#include <QByteArray>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <filesystem>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "stroke/CharacterFacts.h"
#include "stroke/Lookup.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

class QIODevice;
class QPageLayout;
class QPainter;
class QPagedPaintDevice;

// One row of a result, as a sheet uses it.
struct SheetRow {
    QString text;         // the row as the result box shows it
    QString character;    // its first character (a surrogate pair is one)
    int strokeCount = 0;  // the stroke glyphs 一 丨 丿 丶 乛 after the character
    QString reading;      // its pinyin (in the text the row comes from), when known
    QStringList strokeNames;  // 点 横撇 …, one a stroke, when known and as many as the strokes
};

// A row as the sheet uses it.
SheetRow SheetRowOf(const stroke::StrokeRow& row);

// The rows of a query, in order, as the result box shows them; with merge,
// a character's later rows are left out. Stops after maxRows rows.
std::vector<SheetRow> MakeSheetRows(const stroke::StrokeTable& table, const QString& text, bool merge = false,
                                    std::size_t maxRows = std::numeric_limits<std::size_t>::max());

// Adds each row's most common reading and its stroke names from facts.
void AddSheetFacts(std::vector<SheetRow>& rows, const stroke::FactsFile& facts);

enum class SheetGrid { Tian, Mi, Fang, Huigong };
enum class SheetPaper { A4, Letter };

// What the teacher chooses for a sheet.
struct SheetOptions {
    static constexpr int kMaxCopies = 10;
    static constexpr int kMinShade = 5, kMaxShade = 60;

    SheetGrid grid = SheetGrid::Tian;
    bool pinyin = false;      // a 四线三格 line with the reading above each block
    int copies = 3;           // grey copies to trace, 0 to kMaxCopies
    bool steps = true;        // the strokes step by step
    bool strokeNames = false; // the strokes' names in each block's caption
    bool merge = true;        // one block per character, however often it comes
    QString title;            // empty: the queried text
    bool nameLine = false;    // 姓名 ____ 日期 ____ beside the title
    int traceShade = 20;      // ink of the copies to trace, in percent of black
    SheetPaper paper = SheetPaper::A4;
    bool landscape = false;
    // The teacher's reading of a character on the pinyin line, where it is
    // to be another than the one the text gives it (地 → "dì"). Belongs to
    // one text, like the title.
    QMap<QString, QString> readings;

    // Copies and shade brought into their ranges.
    SheetOptions Bounded() const;
    bool operator==(const SheetOptions&) const = default;
};

// "tian", "mi", "fang", "huigong": the names on the command line and in the settings.
QString SheetGridName(SheetGrid grid);
// "田字格", "米字格", "方格", "回宫格"
QString SheetGridLabel(SheetGrid grid);
// The grid of a name; false when there is none of that name.
bool SheetGridFromName(const QString& name, SheetGrid* grid);
QString SheetPaperName(SheetPaper paper);  // "a4", "letter"
bool SheetPaperFromName(const QString& name, SheetPaper* paper);

enum class SquareKind {
    Model,  // the whole character, black
    Step,   // the strokes so far, the newest one darker
    Trace,  // the whole character in light grey, to write over
    Empty,  // to write in
};

struct SheetSquare {
    SquareKind kind = SquareKind::Empty;
    int strokes = 0;  // Step: the number of strokes drawn, the last one the new one
    QRectF rect;      // points, origin at the page's top-left corner
};

struct SheetBlock {
    QString character;
    QString rowText;
    QString reading;
    QStringList strokeNames;  // shown in the caption; empty unless asked for
    int strokeCount = 0;     // from the row
    int stepsShown = 0;      // step squares; fewer than the strokes when they outgrow a page
    bool hasPicture = false;
    QRectF rect;             // the whole block: caption, pinyin line and squares
    QRectF caption;          // the line with the row text and the stroke count
    QRectF pinyin;           // the 四线三格 line; empty without one
    std::vector<SheetSquare> squares;  // line by line, left to right
};

struct SheetPage {
    int number = 0;  // from 1
    QRectF title;
    QRectF nameLine;  // 姓名 ____ 日期 ____; empty without one
    QRectF footer;
    std::vector<SheetBlock> blocks;
};

struct SheetLayout {
    QSizeF pageSize;  // points
    SheetOptions options;
    QString title;
    int squaresPerLine = 10;
    std::vector<SheetPage> pages;
};

// Geometry of a sheet, in points.
namespace sheetgeometry {
inline constexpr double kTargetSide = 51;  // ten squares across A4 and Letter, upright
inline constexpr double kMarginX = 42;
inline constexpr double kMarginTop = 36;
inline constexpr double kMarginBottom = 30;
inline constexpr double kTitleHeight = 28;
inline constexpr double kTitleGap = 8;
inline constexpr double kNameLineWidth = 230;
inline constexpr double kFooterHeight = 14;
inline constexpr double kFooterGap = 8;
inline constexpr double kCaptionHeight = 17;
inline constexpr double kPinyinRatio = 0.5;  // the pinyin line's height, to a square's side
inline constexpr double kLineGap = 4;    // between the square lines of one block
inline constexpr double kBlockGap = 12;  // after each block
inline constexpr int kTitleMaxCharacters = 30;
// A sheet has at most this many pages; a longer one is refused with SheetTooLongError.
inline constexpr int kMaxPages = 1000;
// No page holds more blocks than this, whatever the options.
inline constexpr int kMaxBlocksPerPage = 8;
}  // namespace sheetgeometry

// The queried text (or a chosen title) as a title: control and format
// characters and lone surrogates dropped, white space runs made one space,
// and cut with "…" after kTitleMaxCharacters characters (a surrogate pair is
// one).
QString SheetTitle(const QString& query);

// "第 1 页，共 3 页"
QString SheetPageText(int page, int pageCount);

// "共 48 画，图示前 30 画" when not every step has a square, else "48 画".
QString SheetStrokeCountText(const SheetBlock& block);

// A sheet longer than sheetgeometry::kMaxPages pages. The message advises
// what would shorten it: fewer characters, and merging repeats only where
// merging is off and some character comes more than once.
class SheetTooLongError : public std::runtime_error {
public:
    explicit SheetTooLongError(bool mergingWouldHelp = false);
};

// Lays out one block per row, in order, on as many pages as they need; a
// block never splits across pages. A row's character has steps when the set
// has its picture with as many strokes as the row; others get the model
// character, copies to trace and empty squares. No rows give one page with
// the title. Throws SheetTooLongError past kMaxPages pages.
SheetLayout LayOutSheet(const QString& query, const std::vector<SheetRow>& rows,
                        const stroke::StrokePictures& pictures, const SheetOptions& options = {});

// The font family that draws a model character: a 楷体 where one has it, else
// the first Chinese font that has it (BabelStone Han covers every CJK block);
// empty when no installed font draws it.
QString SheetModelFamily(const QString& character);

// The layout's paper and orientation, without margins: the layout has its own.
QPageLayout SheetPageLayout(const SheetLayout& layout);

// Draws one page of the layout on painter, whose device has unitsPerPoint
// device units to a point, with the page's top-left corner at the origin.
void PaintSheetPage(QPainter& painter, double unitsPerPoint, const SheetLayout& layout, const SheetPage& page,
                    const stroke::StrokePictures& pictures);

// Called after each page drawn with the number of pages done; false stops.
using SheetProgress = std::function<bool(int pagesDone)>;

// Draws every page on a paged device (a printer set to the layout's page,
// full page) already opened by painter. Returns false when progress stopped it.
bool PaintSheet(QPainter& painter, QPagedPaintDevice& device, const SheetLayout& layout,
                const stroke::StrokePictures& pictures, const SheetProgress& progress = {});

// The layout drawn as a PDF document on out, fonts embedded. Needs a
// QGuiApplication; may run on any thread. Returns false when progress stopped it.
bool WriteSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, QIODevice& out,
                   const SheetProgress& progress = {});

// The PDF in memory.
QByteArray SheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures);

// A sheet that could not be saved. what() names the absolute path and the
// reason: Cannot write file "/home/user/字帖.pdf". No space left on device
class SheetWriteError : public std::runtime_error {
public:
    SheetWriteError(const QString& path, const QString& reason);
    const QString& path() const noexcept { return path_; }
    const QString& reason() const noexcept { return reason_; }

private:
    QString path_;
    QString reason_;
};

// A file name from a dialog or a field as the system's path: its UTF-8 bytes
// on Linux (as Qt spells every file name there), its UTF-16 name on Windows.
std::filesystem::path LocalPath(const QString& path);

// Writes bytes to path through a temporary file that replaces it only when
// everything was written; on failure an earlier file of that name stays as it
// was. Anything there that is not a regular file (a device, a pipe, a folder)
// is refused. Throws SheetWriteError.
void SaveSheetFile(const QByteArray& bytes, const QString& path);
// The same for a file name in the system's own bytes (as given on the command
// line, in the locale's encoding).
void SaveSheetFile(const QByteArray& bytes, const std::filesystem::path& path);

// Writes the PDF of layout to path as SaveSheetFile does, page by page
// without holding the document. Returns false, leaving any earlier file, when
// progress stopped it.
bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, const QString& path,
                  const SheetProgress& progress = {});
bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures,
                  const std::filesystem::path& path, const SheetProgress& progress = {});
