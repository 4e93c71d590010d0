#pragma once
// The layout of a sheet: plain data in points on A4 or Letter pages, blocks
// of squares placed page by page. Nothing here draws (SheetPaint.h does).

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "SheetOptionValues.h"
#include "SheetUnits.h"
#include "stroke/StrokePictures.h"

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
