#pragma once
// Practice sheets (字帖). One kind has a block for every row of a query: the
// character's strokes step by step on a line of their own, then a line of
// practice squares (田字格, 米字格, 方格 or 回宫格) with the model character and
// grey copies to trace, then rows of empty squares to write in. The other
// kind (词语 / 句子) writes the text in order, a word or a line at a time:
// the model and its copies packed in rows, the rest of the last row empty.
// Over each square a 四线三格 may carry the reading. The layout (SheetLayout.cpp)
// is plain data in points on A4 or Letter pages; the painter draws it on any
// paged device: a PDF (QPdfWriter) or a printer.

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
#include "stroke/Words.h"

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
    qsizetype place = -1;  // where its character stands in the text (code points), -1 when unknown
};

// A row as the sheet uses it.
SheetRow SheetRowOf(const stroke::StrokeRow& row);

// The rows of a query, in order, as the result box shows them; with merge,
// a character's later rows are left out. Stops after maxRows rows.
std::vector<SheetRow> MakeSheetRows(const stroke::StrokeTable& table, const QString& text, bool merge = false,
                                    std::size_t maxRows = std::numeric_limits<std::size_t>::max());

// Adds each row's most common reading and its stroke names from facts.
void AddSheetFacts(std::vector<SheetRow>& rows, const stroke::FactsFile& facts);

enum class SheetMode : int;

// A word or a line of a words sheet: its characters in order, one record
// each as a row gives it (a punctuation mark has no strokes and no reading).
struct SheetUnit {
    QString text;
    std::vector<SheetRow> cells;
};

// The text cut into words (at spaces, punctuation and line breaks, and a run
// of characters at its words: those of wordList where given, else those ICU's
// dictionary knows where it can tell them) or
// into lines (each up to and with its punctuation: ，。！？；：、 end a line,
// closing quotes stay with it; ASCII marks become their full-width forms).
// Characters without a row, letters and digits are left out. Stops after
// maxCells characters (marks not counted).
std::vector<SheetUnit> MakeSheetUnits(const stroke::StrokeTable& table, const QString& text, SheetMode mode,
                                      std::size_t maxCells = std::numeric_limits<std::size_t>::max(),
                                      const stroke::WordsFile* wordList = nullptr);

// AddSheetFacts for every character of every unit.
void AddSheetFacts(std::vector<SheetUnit>& units, const stroke::FactsFile& facts);

enum class SheetGrid { Tian, Mi, Fang, Huigong };
enum class SheetPaper { A4, Letter };
// A block per character, or the text in order a word or a line at a time.
enum class SheetMode : int { Characters, Words, Lines };
enum class SheetColor { Red, Green, Black, Grey };
enum class SheetSize { Small, Medium, Large };

// What the teacher chooses for a sheet.
struct SheetOptions {
    static constexpr int kMaxCopies = 10;
    static constexpr int kMinShade = 5, kMaxShade = 60;
    static constexpr int kMaxWritingLines = 5;

    SheetMode mode = SheetMode::Characters;
    SheetGrid grid = SheetGrid::Tian;
    SheetColor gridColor = SheetColor::Red;
    SheetSize size = SheetSize::Medium;
    bool pinyin = false;      // a 四线三格 with the reading over each square
    int copies = 3;           // grey copies to trace, 0 to kMaxCopies
    bool fade = false;        // copies from dark to light (描红渐淡)
    int writingLines = 1;     // rows of empty squares after each character's copies, 0 to kMaxWritingLines
    bool sandhi = true;       // 一 and 不 with the tone of running text on words and lines sheets (一个 yí gè)
    bool steps = true;        // the strokes step by step
    bool strokeNames = false; // each step's stroke name under it
    bool merge = true;        // one block per character, however often it comes
    QString title;            // empty: the queried text
    bool nameLine = false;    // 班级 ____ 姓名 ____ 日期 ____ under the title
    int traceShade = 20;      // ink of the copies to trace, in percent of black
    SheetPaper paper = SheetPaper::A4;
    bool landscape = false;
    // The teacher's reading of a character on the pinyin line, where it is
    // to be another than the one the text gives it (地 → "dì"). Belongs to
    // one text, like the title.
    QMap<QString, QString> readings;

    // Copies, shade and writing lines brought into their ranges, and values
    // that name nothing made the defaults (SheetOptionTable.cpp).
    SheetOptions Bounded() const;
    bool operator==(const SheetOptions&) const = default;
};

// The names and labels of the option table (SheetOptionTable.h), where they
// are declared and these are defined.
// "tian", "mi", "fang", "huigong": the names on the command line and in the settings.
QString SheetGridName(SheetGrid grid);
// "田字格", "米字格", "方格", "回宫格"
QString SheetGridLabel(SheetGrid grid);
// The grid of a name; false when there is none of that name.
bool SheetGridFromName(const QString& name, SheetGrid* grid);
QString SheetPaperName(SheetPaper paper);  // "a4", "letter"
bool SheetPaperFromName(const QString& name, SheetPaper* paper);
QString SheetModeName(SheetMode mode);  // "characters", "words", "lines"
QString SheetModeLabel(SheetMode mode);  // "单字", "词语", "句子"
bool SheetModeFromName(const QString& name, SheetMode* mode);
QString SheetColorName(SheetColor color);  // "red", "green", "black", "grey"
QString SheetColorLabel(SheetColor color);  // "红", "绿", "黑", "灰"
bool SheetColorFromName(const QString& name, SheetColor* color);
QString SheetSizeName(SheetSize size);  // "small", "medium", "large"
QString SheetSizeLabel(SheetSize size);  // "小（15 毫米）"
bool SheetSizeFromName(const QString& name, SheetSize* size);
// The side of a square that a size asks for, in millimetres; the squares of a
// line share the page's width, so they come out up to a few tenths larger.
double SheetSizeMillimetres(SheetSize size);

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
    QString character;  // what the square shows (Model, Trace); a punctuation mark too
    QString mark;       // Model, Trace of a lines sheet: the marks after the character, in its square's corner
    QString reading;    // written in the 四线三格 over a Model or Trace square
    QRectF pinyin;      // the 四线三格 over the square; empty without one
    int shade = 0;      // Trace: the ink, in percent of black
    QString name;       // Step: the new stroke's name, written in nameRect under the square
    QRectF nameRect;
};

struct SheetBlock {
    QString character;       // the row's character; a whole word or line of a words sheet
    QString rowText;         // the caption: the row, or the word or line
    QString reading;
    QStringList strokeNames;  // under the steps; empty unless asked for
    int strokeCount = 0;     // from the row
    int stepsShown = 0;      // step squares; fewer than the strokes when they outgrow a page
    bool hasPicture = false;
    QRectF rect;             // the whole block: caption, steps and squares
    QRectF caption;          // the line with the row text and the stroke count
    std::vector<SheetSquare> steps;    // the strokes step by step, smaller squares in lines of their own
    std::vector<SheetSquare> squares;  // model, copies and empty squares: whole lines, left to right
};

struct SheetPage {
    int number = 0;  // from 1
    QRectF title;
    QRectF nameLine;  // 班级 ____ 姓名 ____ 日期 ____; empty without one
    std::vector<QRectF> nameBlanks;  // the three blanks to write on, their bottom the line
    QRectF footer;
    std::vector<SheetBlock> blocks;
};

struct SheetLayout {
    QSizeF pageSize;  // points
    SheetOptions options;
    QString title;
    int squaresPerLine = 10;
    int stepsPerLine = 16;
    std::vector<SheetPage> pages;
};

// Geometry of a sheet, in points.
namespace sheetgeometry {
inline constexpr double kMarginX = 42;
inline constexpr double kMarginTop = 36;
inline constexpr double kMarginBottom = 30;
inline constexpr double kTitleHeight = 28;
inline constexpr double kTitleGap = 8;
inline constexpr double kNameLineHeight = 22;  // 班级 姓名 日期, under the title
inline constexpr double kClassBlank = 30 * 72 / 25.4;  // the blanks, in points
inline constexpr double kNameBlank = 45 * 72 / 25.4;
inline constexpr double kDateBlank = 32 * 72 / 25.4;
inline constexpr double kFooterHeight = 14;
inline constexpr double kFooterGap = 8;
inline constexpr double kCaptionHeight = 17;
inline constexpr double kPinyinRatio = 0.5;  // the 四线三格's height, to a square's side
inline constexpr double kStepRatio = 0.62;   // a step square's side, to a practice square's
inline constexpr double kStepNamePoints = 9;  // the stroke name under a step: its type, never smaller
inline constexpr double kStepNameHeight = 13; // and the room it has
inline constexpr double kLineGap = 4;    // between the square lines of one block
inline constexpr double kBlockGap = 12;  // after each block
inline constexpr double kUnitGap = 6;    // after each block of a words or lines sheet, which has no caption
inline constexpr int kTitleMaxCharacters = 30;
// A sheet has at most this many pages; a longer one is refused with SheetTooLongError.
inline constexpr int kMaxPages = 1000;
// No page holds more blocks than this, whatever the options.
inline constexpr int kMaxBlocksPerPage = 16;
}  // namespace sheetgeometry

// The queried text (or a chosen title) as a title: control and format
// characters and lone surrogates dropped, white space runs made one space,
// and cut with "…" after kTitleMaxCharacters characters (a surrogate pair is
// one).
QString SheetTitle(const QString& query);

// "第 1 页，共 3 页"
QString SheetPageText(int page, int pageCount);

// "48 画" when every step has a square, "共 48 画，图示前 30 画" when some
// have, "共 48 画" when none has (no steps, or no picture).
QString SheetStrokeCountText(const SheetBlock& block);

// A sheet longer than sheetgeometry::kMaxPages pages. The message advises
// what would shorten it: fewer characters, and merging repeats only where
// merging is off and some character comes more than once.
class SheetTooLongError : public std::runtime_error {
public:
    explicit SheetTooLongError(bool mergingWouldHelp = false);
};

// Lays out one block per row, in order, on as many pages as they need: a
// page ends only where the next block does not fit, and a block never splits
// across pages. A row's character has steps when the set has its picture with
// as many strokes as the row (as many lines of them as a page leaves; with
// their names, the steps are wide enough for the longest at
// kStepNamePoints); all get the model character, copies to trace, the rest
// of their row empty and writingLines rows of empty squares. No rows give one
// page with the title. Throws SheetTooLongError past kMaxPages pages.
SheetLayout LayOutSheet(const QString& query, const std::vector<SheetRow>& rows,
                        const stroke::StrokePictures& pictures, const SheetOptions& options = {});

// The words sheet: one block per unit, in order, without a caption (its
// model says it): the model, then its copies, each on the row where it fits
// whole, else at the start of the next; the rest of the last row empty to
// write in. A lines sheet puts a mark in the square of the character before
// it (the opening mark of a line has a square of its own). A unit longer than
// a row is cut into pieces of a row. Throws SheetTooLongError past kMaxPages
// pages.
SheetLayout LayOutSheet(const QString& query, const std::vector<SheetUnit>& units, const SheetOptions& options = {});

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
