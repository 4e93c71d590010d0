#pragma once
// The first program's own routines for finding an entry line and turning it
// into a row, kept word for word as the tests' reference: the row builder
// (stroke/StrokeRows.h) is checked against them. Nothing outside tests/ uses them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "stroke/StrokeRows.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

namespace stroke {

// Sets result to the last line of the table that contains the normalised key;
// leaves result untouched when no line does (or the key normalises to empty).
// Runs pump (when set) before the lookup.
inline void FindEntryLine(const StrokeTable& table, std::u16string_view key, std::u16string& result,
                          const Pump& pump = {}) {
    const std::u16string normalised = NormaliseKey(key);
    if (pump) pump();
    if (const auto line = table.LastLineContaining(normalised)) result = table.Line(*line);
}

// The last n code units of text (all of it when text is shorter).
inline std::u16string RightChars(std::u16string_view text, std::uint16_t n) {
    return std::u16string(text.substr(text.size() - std::min<std::size_t>(n, text.size())));
}

// The last whole character of text: a surrogate pair counts as one.
inline std::u16string_view LastCharacter(std::u16string_view text) {
    if (text.empty()) return text;
    const std::size_t n =
        (text.size() >= 2 && IsLowSurrogate(text.back()) && IsHighSurrogate(text[text.size() - 2])) ? 2 : 1;
    return text.substr(text.size() - n);
}

// The row for an entry line: its last character, 14 spaces, then the line
// without that character and with the digits 1-5 written as 一 丨 丿 丶 乛.
inline std::u16string StrokeRowFromEntry(std::u16string_view entryLine) {
    static constexpr char16_t kGlyphs[] = {u'一', u'丨', u'丿', u'丶', u'乛'};
    const std::u16string_view ch = LastCharacter(entryLine);
    std::u16string row;
    row.reserve(ch.size() + kRowGap.size() + entryLine.size());
    row.append(ch).append(kRowGap);
    for (std::size_t i = 0; i < entryLine.size();) {
        if (!ch.empty() && entryLine.substr(i, ch.size()) == ch) {
            i += ch.size();
            continue;
        }
        const char16_t c = entryLine[i++];
        row.push_back((c >= u'1' && c <= u'5') ? kGlyphs[c - u'1'] : c);
    }
    return row;
}

}  // namespace stroke
