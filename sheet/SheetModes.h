#pragma once
// The kinds of sheet, declared once. A mode is a row of kSheetModes: its
// name on the command line and in the settings, its label in the dialog, and
// how it cuts the text, which its own file in modes/ defines. The mode
// without a cutter writes a block per character (生字: steps, captions,
// repeats merged, writing lines); every other one writes the text in order,
// a unit at a time, as its cutter gives them.
//
// A new mode is an enumerator, a row and the declaration of its cutter here,
// its file modes/<Mode>Sheet.cpp and its test tests/sheet/modes/<Mode>SheetTest.cpp.
//
// Without Qt's headers: the option table (SheetOptionTable) reads the rows
// as constants.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QString;
namespace stroke {
class StrokeTable;
class WordsFile;
}  // namespace stroke
struct SheetUnit;

enum class SheetMode : int { Characters, Words, Lines };

// The units of text for the sheet, in order (SheetUnits.h has the pieces):
// no more than maxCells characters; wordList, where given, the words the
// text is read by.
using SheetUnitCutter = std::vector<SheetUnit> (*)(const stroke::StrokeTable& table, const QString& text,
                                                   std::size_t maxCells, const stroke::WordsFile* wordList);

// modes/WordsSheet.cpp: at spaces, punctuation and line breaks, and a run of
// characters at its words.
std::vector<SheetUnit> WordsSheetUnits(const stroke::StrokeTable& table, const QString& text, std::size_t maxCells,
                                       const stroke::WordsFile* wordList);
// modes/LinesSheet.cpp: each line up to and with its punctuation.
std::vector<SheetUnit> LinesSheetUnits(const stroke::StrokeTable& table, const QString& text, std::size_t maxCells,
                                       const stroke::WordsFile* wordList);

struct SheetModeSpec {
    SheetMode mode;
    std::string_view name;   // "words"
    std::string_view label;  // "词语"
    SheetUnitCutter units;   // none: a block per character
    bool ByCharacter() const { return units == nullptr; }
};

// In the order the dialog offers them; the first is the default.
inline constexpr SheetModeSpec kSheetModes[] = {
    {SheetMode::Characters, "characters", "单字", nullptr},
    {SheetMode::Words, "words", "词语", WordsSheetUnits},
    {SheetMode::Lines, "lines", "句子", LinesSheetUnits},
};

// The row of a mode; the first row's for a value that names none.
const SheetModeSpec& SheetModeOf(SheetMode mode);

// The --mode line of --help: "characters 单字 (default), or the text in
// order by words 词语 or lines 句子".
std::string SheetModesHelp();
