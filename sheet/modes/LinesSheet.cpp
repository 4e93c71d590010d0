// 句子: the text a line at a time, with its punctuation.
#include "SheetModes.h"
#include "SheetUnits.h"

std::vector<SheetUnit> LinesSheetUnits(const stroke::StrokeTable& table, const QString& text, std::size_t maxCells,
                                       const stroke::WordsFile*) {
    return SheetRuns(table, text, SheetMarks::Keep, maxCells);
}
