#pragma once
// UTF-8 <-> UTF-16 for the edges of the program (command line, tests).

#include <string>
#include <string_view>

namespace stroke {

// Invalid sequences and lone surrogates become U+FFFD.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length in code units of the character that starts at text[pos]:
// 2 for a surrogate pair, 1 otherwise (a lone surrogate is a character of its own).
inline std::size_t CharLengthAt(std::u16string_view text, std::size_t pos) {
    return (pos + 1 < text.size() && IsHighSurrogate(text[pos]) && IsLowSurrogate(text[pos + 1])) ? 2 : 1;
}

}  // namespace stroke
