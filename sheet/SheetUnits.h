#pragma once
// The text of a sheet as what it writes: the rows of a query (a block per
// character) or units (a word or a line at a time), with the facts that go
// with them. Each mode's cutter (SheetModes.h) makes its units of the pieces
// here.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <limits>
#include <vector>

#include "SheetModes.h"
#include "stroke/CharacterFacts.h"
#include "stroke/StrokeRows.h"
#include "stroke/StrokeTable.h"
#include "stroke/Words.h"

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

// A word or a line of a words sheet: its characters in order, one record
// each as a row gives it (a punctuation mark has no strokes and no reading).
struct SheetUnit {
    QString text;
    std::vector<SheetRow> cells;
};

// The text's units as the mode's cutter (SheetModes.h) makes them; none for
// a mode with a block per character. Characters without a row, letters and
// digits are left out. Stops after maxCells characters (marks not counted).
std::vector<SheetUnit> MakeSheetUnits(const stroke::StrokeTable& table, const QString& text, SheetMode mode,
                                      std::size_t maxCells = std::numeric_limits<std::size_t>::max(),
                                      const stroke::WordsFile* wordList = nullptr);

// What a cutter does with the text's punctuation.
enum class SheetMarks {
    Cut,   // a mark ends a unit and is left out, as a space or a line break does
    Keep,  // a mark stays in the unit, full-width (ASCII marks become their
           // full-width forms); ，。！？；：、 end the unit, closing quotes stay with it
};

// The text cut at spaces, line breaks and punctuation as marks says: the
// runs of characters with a row, in order. Stops after maxCells characters
// (marks not counted).
std::vector<SheetUnit> SheetRuns(const stroke::StrokeTable& table, const QString& text, SheetMarks marks,
                                 std::size_t maxCells);

// Each run of more than two characters cut at its words: those of wordList
// where given (the same on every system), else those ICU's dictionary knows
// where it can tell them.
std::vector<SheetUnit> CutAtWords(std::vector<SheetUnit> runs, const stroke::WordsFile* wordList);

// AddSheetFacts for every character of every unit.
void AddSheetFacts(std::vector<SheetUnit>& units, const stroke::FactsFile& facts);
