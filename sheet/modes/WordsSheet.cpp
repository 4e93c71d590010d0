// 词语: the text a word at a time.
#include "SheetModes.h"
#include "SheetUnits.h"

std::vector<SheetUnit> WordsSheetUnits(const stroke::StrokeTable& table, const QString& text, std::size_t maxCells,
                                       const stroke::WordsFile* wordList) {
    return CutAtWords(SheetRuns(table, text, SheetMarks::Cut, maxCells), wordList);
}
