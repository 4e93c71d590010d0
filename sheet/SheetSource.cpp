#include "SheetSource.h"

namespace g = sheetgeometry;

namespace {
// One row more than the longest sheet holds is enough to tell that it is too long.
constexpr std::size_t kMostRows = static_cast<std::size_t>(g::kMaxPages) * g::kMaxBlocksPerPage + 1;
// A block of a words sheet holds up to a line of characters, and no line holds 32 squares.
constexpr std::size_t kMostCells = kMostRows * 32;

// The word list that cuts the text and decides its readings, if any.
const stroke::WordsFile* WordsOf(const SheetSource& source) {
    return source.words ? source.words : source.data ? source.data->Words() : nullptr;
}
}  // namespace

std::vector<SheetRow> SheetRowsOf(const stroke::StrokeTable& table, const QString& text, const SheetOptions& options) {
    return MakeSheetRows(table, text, options.merge, kMostRows);
}

QStringList SheetReadingsOf(const SheetSource& source, const QString& text, const SheetOptions& options) {
    const stroke::WordsFile* words = WordsOf(source);
    const std::vector<std::string> found = stroke::ReadingsInText(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())),
        words, source.facts,
        // A character alone (生字) is read in its own tone; running text as spoken.
        options.sandhi && !SheetModeOf(options.mode).ByCharacter() ? stroke::ToneSandhi::kOn : stroke::ToneSandhi::kOff);
    QStringList readings;
    readings.reserve(static_cast<qsizetype>(found.size()));
    std::size_t i = 0;
    for (const char32_t c : text.toStdU32String()) {
        const auto chosen = options.readings.constFind(QString::fromUcs4(&c, 1));
        readings << (chosen != options.readings.constEnd() ? *chosen : QString::fromStdString(found[i]));
        ++i;
    }
    return readings;
}

void AddSheetReadings(std::vector<SheetRow>& rows, const SheetSource& source, const QString& text,
                      const SheetOptions& options) {
    const QStringList readings = SheetReadingsOf(source, text, options);
    for (SheetRow& row : rows) {
        if (row.place < 0 || row.place >= readings.size()) {
            // Not from this text: the teacher's reading still counts.
            if (const auto chosen = options.readings.constFind(row.character); chosen != options.readings.constEnd()) {
                row.reading = *chosen;
            }
            continue;
        }
        const QString& reading = readings[row.place];
        if (!reading.isEmpty()) row.reading = reading;
    }
}

void AddSheetReadings(std::vector<SheetUnit>& units, const SheetSource& source, const QString& text,
                      const SheetOptions& options) {
    // The units' characters are the text's rows in order, as rows unmerged
    // are; punctuation marks (no strokes) are no rows.
    std::vector<SheetRow*> places;
    std::vector<SheetRow> cells;
    for (SheetUnit& unit : units) {
        for (SheetRow& cell : unit.cells) {
            if (cell.strokeCount == 0) continue;
            places.push_back(&cell);
            cells.push_back(cell);
        }
    }
    AddSheetReadings(cells, source, text, options);
    for (std::size_t i = 0; i < cells.size(); ++i) places[i]->reading = cells[i].reading;
}

SheetLayout LayOutSheet(const SheetSource& source, const QString& text, const SheetOptions& options) {
    if (!SheetModeOf(options.mode).ByCharacter()) {
        std::vector<SheetUnit> units;
        if (source.table) units = MakeSheetUnits(*source.table, text, options.mode, kMostCells, WordsOf(source));
        if (source.facts && options.pinyin) {
            AddSheetFacts(units, *source.facts);
            AddSheetReadings(units, source, text, options);
        }
        return LayOutSheet(text, units, options);
    }
    const stroke::StrokePictures none;
    const stroke::StrokePictures& pictures = source.pictures ? *source.pictures : none;
    std::vector<SheetRow> rows = source.table ? SheetRowsOf(*source.table, text, options) : std::vector<SheetRow>{};
    if (source.facts && (options.pinyin || options.strokeNames)) AddSheetFacts(rows, *source.facts);
    if (options.pinyin) AddSheetReadings(rows, source, text, options);
    return LayOutSheet(text, rows, pictures, options);
}

void WriteSheet(const SheetSource& source, const SheetOptions& options, const std::filesystem::path& path) {
    const stroke::StrokePictures none;
    SaveSheetPdf(LayOutSheet(source, source.query, options), source.pictures ? *source.pictures : none, path);
}
