#pragma once
// Practice sheets (字帖): for every row of a query, a block of 田字格 squares
// with the model character, its strokes step by step, grey copies to trace
// and empty squares to write in. The layout is plain data in points on A4
// pages; the writer draws it as a vector PDF (QPdfWriter) and saves it
// atomically.

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

// One row of a result, as a sheet uses it.
struct SheetRow {
    QString text;         // the row as the result box shows it
    QString character;    // its first character (a surrogate pair is one)
    int strokeCount = 0;  // the stroke glyphs 一 丨 丿 丶 乛 after the character
};

// Reads a row of the result box.
SheetRow SheetRowFromText(const QString& row);

// The rows of a query, in order, as the result box shows them.
std::vector<SheetRow> MakeSheetRows(const stroke::StrokeTable& table, const QString& text);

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
    int strokeCount = 0;     // from the row
    bool hasPicture = false;
    QRectF rect;             // the whole block: caption and squares
    QRectF caption;          // the line with the row text and the stroke count
    std::vector<SheetSquare> squares;  // line by line, left to right
};

struct SheetPage {
    int number = 0;  // from 1
    QRectF title;
    QRectF footer;
    std::vector<SheetBlock> blocks;
};

struct SheetLayout {
    QSizeF pageSize;  // points (A4)
    QString title;
    std::vector<SheetPage> pages;
};

// Geometry of a sheet, in points.
namespace sheetgeometry {
inline constexpr int kSquaresPerLine = 10;
inline constexpr double kMarginX = 42;
inline constexpr double kMarginTop = 36;
inline constexpr double kMarginBottom = 30;
inline constexpr double kTitleHeight = 28;
inline constexpr double kTitleGap = 8;
inline constexpr double kFooterHeight = 14;
inline constexpr double kFooterGap = 8;
inline constexpr double kCaptionHeight = 17;
inline constexpr double kLineGap = 4;    // between the square lines of one block
inline constexpr double kBlockGap = 12;  // after each block
// A block leaves at least this many squares for practice; else it takes one more line.
inline constexpr int kMinPracticeSquares = 4;
inline constexpr int kTitleMaxCharacters = 30;
}  // namespace sheetgeometry

// The queried text as a title: white space runs made one space, and cut with
// "…" after kTitleMaxCharacters characters (a surrogate pair is one).
QString SheetTitle(const QString& query);

// "第 1 页，共 3 页"
QString SheetPageText(int page, int pageCount);

// Lays out one block per row, in order, on as many A4 pages as they need; a
// block never splits across pages. A row's character has steps when the set
// has its picture with as many strokes as the row; others get the model
// character and empty squares. No rows give one page with the title.
SheetLayout LayOutSheet(const QString& query, const std::vector<SheetRow>& rows,
                        const stroke::StrokePictures& pictures);

// The layout drawn as a PDF document, fonts embedded. Needs a QGuiApplication.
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

// Writes bytes to path through a temporary file that replaces it only when
// everything was written; on failure an earlier file of that name stays as it
// was. Anything there that is not a regular file (a device, a pipe, a folder)
// is refused. Throws SheetWriteError.
void SaveSheetFile(const QByteArray& bytes, const QString& path);
// The same for a file name in the system's own bytes (as given on the command
// line, in the locale's encoding).
void SaveSheetFile(const QByteArray& bytes, const std::filesystem::path& path);
