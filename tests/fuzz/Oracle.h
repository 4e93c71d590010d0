#pragma once
// Plain reference versions of the table and row rules, written without the
// core's code, for the fuzz targets to check the core against. Kept simple
// on purpose: speed does not matter here, being obviously right does.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

// Checking code is left out of the coverage that guides the fuzzer: only
// the code under test should count, and the checks run faster without it.
#if defined(__clang__)
#define ORACLE_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define ORACLE_NO_COVERAGE
#endif

namespace oracle {

// Stops the run with a message; libFuzzer then keeps the input as a finding.
[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}
#define ORACLE_CHECK(cond) \
    do {                   \
        if (!(cond)) ::oracle::Fail(__FILE__, __LINE__, #cond); \
    } while (0)

ORACLE_NO_COVERAGE inline bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
ORACLE_NO_COVERAGE inline bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// CR LF, a lone CR and a lone LF each end a line; no empty line after a final break.
ORACLE_NO_COVERAGE inline std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::u16string current;
    bool open = false;  // something (even nothing) has started the current line
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            current.push_back(c);
            open = true;
        }
    }
    if (open) lines.push_back(current);
    return lines;
}

// True when every surrogate in text belongs to a pair.
ORACLE_NO_COVERAGE inline bool WellFormed(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHigh(text[i])) {
            if (i + 1 >= text.size() || !IsLow(text[i + 1])) return false;
            ++i;
        } else if (IsLow(text[i])) {
            return false;
        }
    }
    return true;
}

// Strict UTF-8 to UTF-16; nullopt for anything that is not well-formed UTF-8
// (overlong forms, surrogates, values above U+10FFFF, cut-off sequences).
ORACLE_NO_COVERAGE inline std::optional<std::u16string> StrictUtf8(std::string_view bytes) {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + extra >= bytes.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += 1 + extra;
    }
    return out;
}

// UTF-16 to UTF-8; a lone surrogate is written as U+FFFD.
ORACLE_NO_COVERAGE inline std::string Utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHigh(text[i]) || IsLow(text[i])) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// ASCII a-z upper-cased; every space, “ and ” dropped.
ORACLE_NO_COVERAGE inline std::u16string Normalise(std::u16string_view key) {
    std::u16string out;
    for (char16_t c : key) {
        if (c == 0x20 || c == 0x201C || c == 0x201D) continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 0x20) : c);
    }
    return out;
}

// The characters of text: a high surrogate followed by a low one is one character.
ORACLE_NO_COVERAGE inline std::vector<std::u16string> Characters(std::u16string_view text) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = (i + 1 < text.size() && IsHigh(text[i]) && IsLow(text[i + 1])) ? 2 : 1;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

ORACLE_NO_COVERAGE inline std::optional<std::size_t> LastLineContaining(const std::vector<std::u16string>& lines,
                                                     std::u16string_view key) {
    std::optional<std::size_t> found;
    if (key.empty()) return found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(key) != std::u16string::npos) found = i;
    }
    return found;
}

inline const std::u16string kGap(14, u' ');

// The row for an entry line: its last character, the gap, then the line with
// every occurrence of that character taken out and 1-5 written as strokes.
ORACLE_NO_COVERAGE inline std::u16string RowFromEntry(const std::u16string& line) {
    const std::size_t n = (line.size() >= 2 && IsLow(line.back()) && IsHigh(line[line.size() - 2])) ? 2 : 1;
    const std::u16string ch = line.substr(line.size() - n);
    // One pass over the line, as a replace-all does: pieces that meet after a
    // removal are not looked at again.
    std::u16string rest;
    for (std::size_t at = 0; at < line.size();) {
        if (line.compare(at, ch.size(), ch) == 0) {
            at += ch.size();
        } else {
            rest.push_back(line[at++]);
        }
    }
    const std::u16string glyphs = u"一丨丿丶乛";
    std::u16string strokes;
    for (char16_t c : rest) strokes.push_back(c >= '1' && c <= '5' ? glyphs[c - '1'] : c);
    return ch + kGap + strokes;
}

// The character of an entry line: digits 1-5 (at least one), one space, then
// exactly one character (a surrogate pair is one; a lone surrogate is none).
ORACLE_NO_COVERAGE inline std::optional<std::u16string> EntryCharacter(const std::u16string& line) {
    const std::size_t space = line.find(u' ');
    if (space == 0 || space == std::u16string::npos) return std::nullopt;
    for (std::size_t i = 0; i < space; ++i) {
        if (line[i] < u'1' || line[i] > u'5') return std::nullopt;
    }
    const std::u16string rest = line.substr(space + 1);
    const auto characters = Characters(rest);
    if (characters.size() != 1 || !WellFormed(rest)) return std::nullopt;
    return rest;
}

// True when the character is one code point of the Han script (as ICU's
// Script property gives it).
ORACLE_NO_COVERAGE inline bool IsHan(const std::u16string& character) {
    if (!WellFormed(character) || Characters(character).size() != 1) return false;
    const UChar32 cp = character.size() == 2
                           ? 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00)
                           : character[0];
    return u_getIntPropertyValue(cp, UCHAR_SCRIPT) == USCRIPT_HAN;
}

// The rows that a query over the given lines must give, in order: the row of
// the character's own entry when the last line holding its key is that entry,
// "未收录" for a Han character without one, nothing for anything else.
ORACLE_NO_COVERAGE inline std::vector<std::u16string> Rows(const std::vector<std::u16string>& lines, std::u16string_view text) {
    std::vector<std::u16string> rows;
    for (const std::u16string& character : Characters(text)) {
        const std::u16string key = Normalise(character);
        if (key.empty()) continue;
        const auto line = LastLineContaining(lines, key);
        if (line && EntryCharacter(lines[*line]) == key) {
            rows.push_back(RowFromEntry(lines[*line]));
        } else if (IsHan(character)) {
            rows.push_back(character + kGap + u"未收录");
        }
    }
    return rows;
}

// How many characters of text a query looks up: those whose key is not empty.
ORACLE_NO_COVERAGE inline std::size_t Lookups(std::u16string_view text) {
    std::size_t n = 0;
    for (const std::u16string& character : Characters(text)) n += Normalise(character).empty() ? 0 : 1;
    return n;
}

}  // namespace oracle
