// Fuzz target: stroke rows for arbitrary text on a small arbitrary table.
// Every row must follow the row rules as the plain reference in Oracle.h
// spells them out, handed over one by one, each after the pump.
//
// Input: byte 0 picks how the rest is read (bit 0: table, bits 1-2: query);
// bytes 1-2 give the table's length in bytes (little-endian, at most
// kMaxTable), the table follows, the query is the remainder.
//   table, bit 0 clear: a table file's content, loaded with LoadBytes;
//          bit 0 set:   one code unit per byte, from kAlphabet;
//   query, bit 1 set:   one code unit per byte, from kAlphabet;
//          else bit 2 set: UTF-8 as velkorin-rows gets it, decoded with FromUtf8;
//          neither:     UTF-16LE code units, any value (lone surrogates too).
// Each row is also written out as UTF-8, as velkorin-rows does.
// The alphabet makes matches between table and query likely.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Oracle.h"
#include "stroke/Decode.h"
#include "stroke/StrokeRows.h"
#include "EntryRoutines.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

namespace {

// Small tables keep the runs fast: the reference scans the table for every character.
constexpr std::size_t kMaxTable = 2048;

constexpr char16_t kAlphabet[] = {
    u'1', u'2', u'3', u'4', u'5', u' ', u'\r', u'\n', u'<', u'-', u'>', u'/', u'a', u'A', u'z', u'“',
    u'”', u'中', u'国', u'一', u'丨', 0xD840, 0xDC00, 0xD83D, 0xDE00, 0xFFFD, 0x0000, 0x0301, 0x200D, u'x',
    u'\t', 0x3000,
};
constexpr std::size_t kAlphabetSize = sizeof kAlphabet / sizeof kAlphabet[0];

std::u16string FromAlphabet(std::string_view bytes) {
    std::u16string out;
    for (char b : bytes) out.push_back(kAlphabet[static_cast<unsigned char>(b) % kAlphabetSize]);
    return out;
}

std::u16string FromUtf16Le(std::string_view bytes) {
    std::u16string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                            static_cast<unsigned char>(bytes[i])));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto mode = static_cast<unsigned char>(bytes[0]);
    const std::size_t tableLength = std::min<std::size_t>(
        {static_cast<std::size_t>(static_cast<unsigned char>(bytes[1]) | static_cast<unsigned char>(bytes[2]) << 8),
         size - 3, kMaxTable});
    const std::string_view tableBytes = bytes.substr(3, tableLength);
    const std::string_view queryBytes = bytes.substr(3 + tableLength);

    try {
        stroke::StrokeTable table;
        std::u16string tableText;
        if (mode & 1) {
            tableText = FromAlphabet(tableBytes);
            table.LoadText(tableText);
        } else {
            tableText = stroke::DecodeTableBytes(tableBytes);
            table.LoadBytes(tableBytes);
        }
        const auto lines = oracle::SplitLines(tableText);
        ORACLE_CHECK(table.Count() == lines.size());

        std::u16string query;
        if (mode & 2) {
            query = FromAlphabet(queryBytes);
        } else if (mode & 4) {
            query = stroke::FromUtf8(queryBytes);
            // Bad bytes become U+FFFD: never a lone surrogate, and valid UTF-8 decodes as it is.
            ORACLE_CHECK(oracle::WellFormed(query));
            if (const auto strict = oracle::StrictUtf8(queryBytes)) ORACLE_CHECK(*strict == query);
        } else {
            query = FromUtf16Le(queryBytes);
        }
        const auto expected = oracle::Rows(lines, query);

        std::vector<std::u16string> rows;
        std::size_t pumps = 0;
        std::size_t lastPumpRow = 0;  // rows made when the pump last ran
        stroke::MakeStrokeRows(
            table, query,
            [&](std::u16string_view row) {
                // Each row comes after its own pump, and before the next one.
                ORACLE_CHECK(pumps >= rows.size() + 1);
                ORACLE_CHECK(lastPumpRow == rows.size());
                rows.emplace_back(row);
                // Written out, a lone surrogate becomes U+FFFD and all else stays as it is.
                ORACLE_CHECK(stroke::ToUtf8(row) == oracle::Utf8(row));
            },
            [&] {
                ++pumps;
                lastPumpRow = rows.size();
            });
        ORACLE_CHECK(rows == expected);
        // One pump before every lookup: every character whose key is not empty.
        ORACLE_CHECK(pumps == oracle::Lookups(query));

        // One character at a time gives the same rows: no state is carried over.
        std::vector<std::u16string> single;
        for (const std::u16string& character : oracle::Characters(query)) {
            stroke::MakeStrokeRows(table, character, [&](std::u16string_view row) { single.emplace_back(row); });
        }
        ORACLE_CHECK(single == expected);

        // Found rows agree with StrokeRowFromEntry on the line the lookup gives.
        for (const std::u16string& character : oracle::Characters(query)) {
            const std::u16string key = stroke::NormaliseKey(character);
            ORACLE_CHECK(key == oracle::Normalise(character));
            std::u16string entry = u"unchanged";
            stroke::FindEntryLine(table, character, entry);
            const auto line = oracle::LastLineContaining(lines, key);
            ORACLE_CHECK(entry == (line ? lines[*line] : u"unchanged"));
            if (line) ORACLE_CHECK(stroke::StrokeRowFromEntry(lines[*line]) == oracle::RowFromEntry(lines[*line]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
