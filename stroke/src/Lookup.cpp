#include "stroke/Lookup.h"

#include "stroke/Utf.h"

namespace stroke {

std::u16string NormaliseKey(std::u16string_view key) {
    std::u16string out;
    out.reserve(key.size());
    for (char16_t c : key) {
        if (c == u' ' || c == u'“' || c == u'”') continue;
        out.push_back((c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c);
    }
    return out;
}

void FindEntryLine(const StrokeTable& table, std::u16string_view key, std::u16string& result, const Pump& pump) {
    const std::u16string normalised = NormaliseKey(key);
    if (pump) pump();
    if (const auto line = table.LastLineContaining(normalised)) result = table.Line(*line);
}

std::u16string RightChars(std::u16string_view text, std::uint16_t n) {
    return std::u16string(text.substr(text.size() - std::min<std::size_t>(n, text.size())));
}

std::u16string_view LastCharacter(std::u16string_view text) {
    if (text.empty()) return text;
    const std::size_t n =
        (text.size() >= 2 && IsLowSurrogate(text.back()) && IsHighSurrogate(text[text.size() - 2])) ? 2 : 1;
    return text.substr(text.size() - n);
}

std::u16string StrokeRowFromEntry(std::u16string_view entryLine) {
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

void MakeStrokeRows(const StrokeTable& table, std::u16string_view text, const RowSink& emit, const Pump& pump) {
    for (std::size_t i = 0; i < text.size();) {
        const std::u16string_view character = text.substr(i, CharLengthAt(text, i));
        i += character.size();
        const std::u16string key = NormaliseKey(character);
        if (key.empty()) continue;
        if (pump) pump();
        // A lone surrogate is half of some other character: never show that one's strokes.
        const bool lone = character.size() == 1 && (IsHighSurrogate(key[0]) || IsLowSurrogate(key[0]));
        const auto line = lone ? std::nullopt : table.LastLineContaining(key);
        if (line) {
            emit(StrokeRowFromEntry(table.Line(*line)));
        } else {
            std::u16string row(character);
            row.append(kRowGap).append(kNotFound);
            emit(row);
        }
    }
}

}  // namespace stroke
