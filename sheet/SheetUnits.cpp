// The text of a sheet as rows and units.
#include "SheetUnits.h"

#include <QSet>
#include <memory>
#include <string_view>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "stroke/QueryRows.h"
#include "SheetParts.h"

using namespace sheetparts;

namespace {

QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

SheetRow SheetRowOf(const stroke::StrokeRow& row) {
    return {FromU16(stroke::FormatStrokeRow(row)), FromU16(row.character), row.StrokeCount(), {}, {}};
}

std::vector<SheetRow> MakeSheetRows(const stroke::StrokeTable& table, const QString& text, bool merge,
                                    std::size_t maxRows) {
    std::vector<SheetRow> rows;
    if (maxRows == 0) return rows;
    QSet<QString> seen;
    // The query's rows, each with its place in the text (for its reading there).
    stroke::QueryRows query(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
    while (rows.size() < maxRows && query.MakeRows(table, 1) == 1) {
        const std::size_t made = query.Count() - 1;
        SheetRow sheetRow = SheetRowOf(query.At(made));
        if (merge) {
            if (seen.contains(sheetRow.character)) continue;
            seen.insert(sheetRow.character);
        }
        sheetRow.place = static_cast<qsizetype>(query.PointAt(made));
        rows.push_back(std::move(sheetRow));
    }
    return rows;
}

void AddSheetFacts(std::vector<SheetRow>& rows, const stroke::FactsFile& facts) {
    for (SheetRow& row : rows) {
        const QList<uint> codes = row.character.toUcs4();
        const stroke::CharacterFacts* found =
            codes.size() == 1 ? facts.Find(static_cast<char32_t>(codes.front())) : nullptr;
        if (!found) continue;
        if (!found->pinyin.empty()) row.reading = QString::fromStdString(found->pinyin.front());
        row.strokeNames.clear();
        for (const std::string& name : found->NamesAgreeing(row.strokeCount)) {
            row.strokeNames << QString::fromStdString(name);
        }
    }
}

namespace {

// Cuts a run of Han characters at its words: those of the word list when
// there is one (the words that also decide the readings, the same on every
// system), else those of ICU's dictionary; where neither can be had (a build
// without ICU's break data), the run stays whole. UTF-16 offsets.
std::vector<qsizetype> WordBreaks(const QString& run, const stroke::WordsFile* wordList) {
    std::vector<qsizetype> breaks;
    if (wordList) {
        const std::u32string characters = run.toStdU32String();
        std::size_t done = 0;
        qsizetype at = 0;
        for (const std::size_t cut : wordList->WordCuts(characters)) {
            for (; done < cut; ++done) at += characters[done] > 0xFFFF ? 2 : 1;
            breaks.push_back(at);
        }
        return breaks;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
    if (U_FAILURE(status) || !words) return breaks;
    const icu::UnicodeString text(reinterpret_cast<const char16_t*>(run.utf16()), static_cast<int32_t>(run.size()));
    words->setText(text);
    for (int32_t at = words->next(); at != icu::BreakIterator::DONE && at < text.length(); at = words->next()) {
        breaks.push_back(at);
    }
    return breaks;
}

bool EndsLine(char32_t c) {
    return std::u32string_view(U"，。！？；：、…,.!?;:").find(c) != std::u32string_view::npos;
}

bool ClosesQuote(char32_t c) {
    return std::u32string_view(U"”’」』）》〉】)\"'").find(c) != std::u32string_view::npos;
}

// ASCII punctuation as a schoolbook writes it in a square of its own.
QString FullWidth(char32_t c) {
    if (c == U'.') return QStringLiteral("。");
    if (c > 0x20 && c < 0x7F && !QChar::isLetterOrNumber(c)) return QString(QChar(static_cast<char16_t>(c - 0x20 + 0xFF00)));
    return QString::fromUcs4(&c, 1);
}

}  // namespace

std::vector<SheetUnit> MakeSheetUnits(const stroke::StrokeTable& table, const QString& text, SheetMode mode,
                                      std::size_t maxCells, const stroke::WordsFile* wordList) {
    const SheetUnitCutter cut = SheetModeOf(mode).units;
    return cut ? cut(table, text, maxCells, wordList) : std::vector<SheetUnit>{};
}

namespace {

void AddCell(SheetUnit& to, SheetRow cell) {
    to.text += cell.character;
    to.cells.push_back(std::move(cell));
}

}  // namespace

std::vector<SheetUnit> SheetRuns(const stroke::StrokeTable& table, const QString& text, SheetMarks marks,
                                 std::size_t maxCells) {
    const std::vector<SheetRow> rows = MakeSheetRows(table, text, false, maxCells);
    std::vector<SheetUnit> units;
    SheetUnit unit;
    bool justEnded = false;  // a line was just ended by its punctuation
    const auto end = [&] {
        if (!unit.cells.empty()) units.push_back(std::move(unit));
        unit = {};
    };
    std::size_t next = 0;
    const bool cut = rows.size() >= maxCells;
    qsizetype point = 0;  // the character's place in the text, as the rows know theirs
    for (qsizetype i = 0; i < text.size() && !(cut && next == rows.size()); i += CharLength(text, i), ++point) {
        const QString character = text.mid(i, CharLength(text, i));
        const char32_t code = character.toUcs4().value(0);
        if (next < rows.size() && rows[next].place == point) {
            AddCell(unit, rows[next++]);
            justEnded = false;
        } else if (marks == SheetMarks::Keep && IsMark(code)) {
            SheetRow mark;
            mark.character = FullWidth(code);
            if (justEnded && ClosesQuote(code) && !units.empty()) {
                AddCell(units.back(), mark);
                continue;
            }
            AddCell(unit, mark);
            if (EndsLine(code)) {
                end();
                justEnded = true;
            }
        } else if (character.front().isSpace() || IsMark(code)) {
            end();
            justEnded = false;
        }
    }
    end();
    return units;
}

std::vector<SheetUnit> CutAtWords(std::vector<SheetUnit> runs, const stroke::WordsFile* wordList) {
    std::vector<SheetUnit> words;
    for (SheetUnit& run : runs) {
        qsizetype from = 0;
        std::size_t cell = 0;
        std::vector<qsizetype> breaks = run.cells.size() > 2 ? WordBreaks(run.text, wordList) : std::vector<qsizetype>{};
        breaks.push_back(run.text.size());
        for (const qsizetype at : breaks) {
            SheetUnit word;
            while (cell < run.cells.size() && from < at) {
                from += run.cells[cell].character.size();
                AddCell(word, std::move(run.cells[cell++]));
            }
            if (!word.cells.empty()) words.push_back(std::move(word));
        }
    }
    return words;
}

void AddSheetFacts(std::vector<SheetUnit>& units, const stroke::FactsFile& facts) {
    for (SheetUnit& unit : units) AddSheetFacts(unit.cells, facts);
}

