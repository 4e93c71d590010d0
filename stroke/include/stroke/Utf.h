#pragma once
// UTF-8 <-> UTF-16 for the edges of the program (command line, tests).

#include <string>
#include <string_view>

namespace stroke {

// Invalid sequences and lone surrogates become U+FFFD.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF): exactly the bytes that FromUtf8 and ToUtf8 give
// back unchanged, found without converting them.
bool IsUtf8(std::string_view bytes) noexcept;

// The code points of well-formed UTF-8 (IsUtf8), appended to out; for
// bytes that are not, what they give is unspecified but out stays bounded by
// their length.
void AppendCodePoints(std::string_view utf8, std::u32string& out);

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length in code units of the character that starts at text[pos]:
// 2 for a surrogate pair, 1 otherwise (a lone surrogate is a character of its own).
inline std::size_t CharLengthAt(std::u16string_view text, std::size_t pos) {
    return (pos + 1 < text.size() && IsHighSurrogate(text[pos]) && IsLowSurrogate(text[pos + 1])) ? 2 : 1;
}

// The code point of the character that starts at text[pos] (a lone
// surrogate is itself); 0 past the end.
inline char32_t CodePointAt(std::u16string_view text, std::size_t pos = 0) {
    if (pos >= text.size()) return 0;
    if (CharLengthAt(text, pos) == 1) return text[pos];
    return 0x10000 + ((static_cast<char32_t>(text[pos]) - 0xD800) << 10) + (static_cast<char32_t>(text[pos + 1]) - 0xDC00);
}

// Decodes UTF-8 that arrives in pieces (reads of a stream): a character cut
// by the border between two pieces is held back and decoded with the next
// piece, so that any split of the bytes decodes as the whole would. What is
// held back is at most three bytes.
class Utf8PieceDecoder {
public:
    // The text of piece and of any bytes held back before it, up to the last
    // character that later bytes could still complete.
    std::u16string Decode(std::string_view piece);
    // The text of what is still held back (an incomplete character: U+FFFD).
    std::u16string Finish();

private:
    std::string pending_;
};

// The length of the longest prefix of bytes that does not end inside a UTF-8
// sequence which further bytes could complete.
std::size_t CompleteUtf8Prefix(std::string_view bytes);

}  // namespace stroke
