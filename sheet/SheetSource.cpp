#include "SheetSource.h"

namespace g = sheetgeometry;

namespace {
// One row more than the longest sheet holds is enough to tell that it is too long.
constexpr std::size_t kMostRows = static_cast<std::size_t>(g::kMaxPages) * g::kMaxBlocksPerPage + 1;
// A block of a words sheet holds up to a line of characters, and no line holds 32 squares.
constexpr std::size_t kMostCells = kMostRows * 32;
}  // namespace

std::vector<SheetRow> SheetRowsOf(const stroke::StrokeTable& table, const QString& text, const SheetOptions& options) {
    return MakeSheetRows(table, text, options.merge, kMostRows);
}

SheetLayout LayOutSheet(const SheetSource& source, const QString& text, const SheetOptions& options) {
    if (options.mode != SheetMode::Characters) {
        std::vector<SheetUnit> units;
        if (source.table) units = MakeSheetUnits(*source.table, text, options.mode, kMostCells);
        if (source.facts && options.pinyin) AddSheetFacts(units, *source.facts);
        return LayOutSheet(text, units, options);
    }
    const stroke::StrokePictures none;
    const stroke::StrokePictures& pictures = source.pictures ? *source.pictures : none;
    std::vector<SheetRow> rows = source.table ? SheetRowsOf(*source.table, text, options) : std::vector<SheetRow>{};
    if (source.facts && (options.pinyin || options.strokeNames)) AddSheetFacts(rows, *source.facts);
    return LayOutSheet(text, rows, pictures, options);
}

void WriteSheet(const SheetSource& source, const SheetOptions& options, const std::filesystem::path& path) {
    const stroke::StrokePictures none;
    SaveSheetPdf(LayOutSheet(source, source.query, options), source.pictures ? *source.pictures : none, path);
}
