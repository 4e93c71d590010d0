// Fuzz target: arbitrary bytes loaded as a table file, through every decoding
// path. The lines must match a plain split of the decoded text, and the index
// must give the scan's answer for every code unit and pair in the table.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Oracle.h"
#include "stroke/Decode.h"
#include "stroke/StrokeTable.h"

namespace {

using stroke::Encoding;

// Scans cost lines x keys; above this many code units compared, only every
// k-th key is also put to the scan (the index is still checked for all of
// them against the plain reference built below).
constexpr std::size_t kScanBudget = 100'000;

// Independent checks of one decoder on bytes without a mark.
ORACLE_NO_COVERAGE void CheckDecoded(std::string_view bytes, Encoding encoding, const std::u16string& text) {
    ORACLE_CHECK(oracle::WellFormed(text));
    switch (encoding) {
        case Encoding::Utf8:
            if (const auto strict = oracle::StrictUtf8(bytes)) ORACLE_CHECK(*strict == text);
            break;
        case Encoding::Utf16LE:
        case Encoding::Utf16BE: {
            std::u16string units;
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
                units.push_back(static_cast<char16_t>(encoding == Encoding::Utf16LE ? (b << 8 | a) : (a << 8 | b)));
            }
            if (bytes.size() % 2 == 0 && oracle::WellFormed(units)) ORACLE_CHECK(units == text);
            // Every unit in, at most one unit out, plus one for a cut-off tail.
            ORACLE_CHECK(text.size() <= units.size() + 1);
            break;
        }
        case Encoding::Gbk: {
            bool ascii = true;
            for (char b : bytes) ascii = ascii && static_cast<unsigned char>(b) < 0x80;
            if (ascii) ORACLE_CHECK(text == std::u16string(bytes.begin(), bytes.end()));
            ORACLE_CHECK(text.size() <= bytes.size());
            break;
        }
    }
}

ORACLE_NO_COVERAGE void CheckIndex(const stroke::StrokeTable& table, const std::vector<std::u16string>& lines) {
    constexpr std::uint32_t kNone = 0xFFFFFFFF;
    std::vector<std::uint32_t> lastOfUnit(0x10000, kNone);
    std::map<std::u16string, std::size_t> lastOfPair;
    std::size_t units = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        units += line.size();
        for (std::size_t k = 0; k < line.size(); ++k) {
            lastOfUnit[line[k]] = static_cast<std::uint32_t>(i);
            if (k + 1 < line.size() && oracle::IsHigh(line[k]) && oracle::IsLow(line[k + 1])) {
                lastOfPair[line.substr(k, 2)] = i;
            }
        }
    }
    std::vector<std::uint32_t> present;
    for (const auto& line : lines) present.insert(present.end(), line.begin(), line.end());
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    const std::size_t keys = present.size() + lastOfPair.size();
    const std::size_t stride = std::max<std::size_t>(1, units * keys / kScanBudget);

    // Every unit of the table (and against the scan, all or an even spread of
    // them), its neighbours, and a spread of other units.
    std::size_t seen = 0;
    const auto checkUnit = [&](std::uint32_t u, bool scan) {
        const char16_t unit = static_cast<char16_t>(u);
        const std::u16string_view key(&unit, 1);
        const auto got = table.LastLineContaining(key);
        ORACLE_CHECK(lastOfUnit[u] == kNone ? !got : got == lastOfUnit[u]);
        if (scan) ORACLE_CHECK(table.ScanLastLineContaining(key) == got);
    };
    for (const std::uint32_t u : present) {
        checkUnit(u, seen++ % stride == 0);
        if (u > 0) checkUnit(u - 1, false);
        if (u < 0xFFFF) checkUnit(u + 1, false);
    }
    for (std::uint32_t u = 0; u < 0x10000; u += 251) checkUnit(u, false);
    for (const auto& [pair, last] : lastOfPair) {
        const auto got = table.LastLineContaining(pair);
        ORACLE_CHECK(got == last);
        if (seen++ % stride == 0) ORACLE_CHECK(table.ScanLastLineContaining(pair) == got);
    }
    // A pair that is absent though both halves are present, and the empty key.
    if (!lastOfPair.empty()) {
        std::u16string other = lastOfPair.begin()->first;
        other[1] = static_cast<char16_t>(other[1] == 0xDFFF ? 0xDC00 : other[1] + 1);
        if (!lastOfPair.contains(other)) ORACLE_CHECK(!table.LastLineContaining(other));
    }
    ORACLE_CHECK(!table.LastLineContaining(u""));
    ORACLE_CHECK(!table.ScanLastLineContaining(u""));
    // Longer keys: the start of the first and of the last line.
    for (const std::size_t i : {std::size_t{0}, lines.size() - 1}) {
        if (i >= lines.size() || lines[i].size() < 3) continue;
        const std::u16string key = lines[i].substr(0, 3);
        ORACLE_CHECK(table.LastLineContaining(key) == oracle::LastLineContaining(lines, key));
    }
}

ORACLE_NO_COVERAGE void CheckTable(const stroke::StrokeTable& table, const std::u16string& text) {
    const auto lines = oracle::SplitLines(text);
    ORACLE_CHECK(table.Count() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) ORACLE_CHECK(table.Line(i) == lines[i]);
    bool threw = false;
    try {
        (void)table.Line(lines.size());
    } catch (const std::out_of_range&) {
        threw = true;
    }
    ORACLE_CHECK(threw);
    CheckIndex(table, lines);
}

// Loads bytes as a file's content; mark and encoding are those the bytes start with.
void LoadAndCheck(std::string_view bytes) {
    const auto detected = stroke::DetectEncoding(bytes);
    const std::string_view body = bytes.substr(detected.markLength);
    const std::u16string text = stroke::Decode(body, detected.encoding);
    CheckDecoded(body, detected.encoding, text);
    ORACLE_CHECK(stroke::DecodeTableBytes(bytes) == text);
    stroke::StrokeTable table;
    table.LoadBytes(bytes);
    CheckTable(table, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // As given (whatever mark it starts with, or GBK), then behind each mark.
        LoadAndCheck(bytes);
        for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
            LoadAndCheck(std::string(mark) + std::string(bytes));
        }
        // GBK on bytes that would otherwise be taken for a mark.
        if (stroke::DetectEncoding(bytes).encoding != Encoding::Gbk) {
            const std::u16string text = stroke::Decode(bytes, Encoding::Gbk);
            CheckDecoded(bytes, Encoding::Gbk, text);
            stroke::StrokeTable table;
            table.LoadText(text);
            CheckTable(table, text);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
