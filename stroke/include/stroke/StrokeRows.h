#pragma once
// Finding a character's entry line and turning entries into stroke rows.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/StrokeTable.h"

namespace stroke {

// Called before every lookup so that a window can handle its pending events.
using Pump = std::function<void()>;
// Receives each stroke row as soon as it is made.
using RowSink = std::function<void(std::u16string_view row)>;

// A stroke row as the row builder makes it: the character (one code point,
// a surrogate pair in UTF-16) and its stroke code, the digits 1-5 of its
// table entry; no digits when the table lacks the character.
struct StrokeRow {
    std::u16string character;
    std::string digits;
    bool Found() const noexcept { return !digits.empty(); }
    int StrokeCount() const noexcept { return static_cast<int>(digits.size()); }
    bool operator==(const StrokeRow&) const = default;
};
using StrokeRowSink = std::function<void(const StrokeRow& row)>;

// The row's text, the one form every view and copy shows: the character,
// 14 spaces, then the digits written as 一 丨 丿 丶 乛 and a space, or
// 未收录 when the table lacks the character. As for an entry line, the
// character itself is left out of the strokes (an entry for the digit 1).
std::u16string FormatStrokeRow(const StrokeRow& row);

inline constexpr std::u16string_view kRowGap = u"              ";  // 14 spaces
inline constexpr std::u16string_view kNotFound = u"未收录";

// ASCII a-z upper-cased; every “, ” and space removed.
std::u16string NormaliseKey(std::u16string_view key);

// True for a character of the Han script (CJK ideographs, radicals, 〇, 々):
// one code point, a surrogate pair counting as one. A lone surrogate is none.
bool IsHanCharacter(std::u16string_view character);

// One row per character of text that has an entry, in order, each handed to
// emit before the next character is looked up. A surrogate pair is one
// character. The line that the lookup settles on (see FindEntryLine) counts
// only when it is an entry line whose character is the normalised character
// itself; markers and other entries never stand in for it. A Han character
// without an entry makes "<character>" + 14 spaces + "未收录"; any other
// character without one (digits, letters, punctuation, spaces and line
// breaks, marks, U+FFFD, lone surrogates) makes no row. pump runs before the
// lookup of each character whose key is not empty.
void MakeStrokeRows(const StrokeTable& table, std::u16string_view text, const RowSink& emit,
                    const Pump& pump = {});

// The same rows as records, each handed to emit before the next character is
// looked up; FormatStrokeRow gives each one's text.
void MakeStrokeRowRecords(const StrokeTable& table, std::u16string_view text, const StrokeRowSink& emit,
                          const Pump& pump = {});

// The rows of MakeStrokeRows as UTF-8 text, each row followed by a line
// feed, byte for byte what converting each row of MakeStrokeRows to UTF-8
// gives. A character's row is made the first time the character is met and
// kept, so that every later row of it is one look-up and one copy: no
// conversion and no allocation a row. Memory grows with the distinct
// characters met, never with the text, and the rows kept take at most
// keptBytes: the rows of characters first met after that are made each
// time. The table must outlive it and stay as it is; not for use from
// several threads at once.
class Utf8Rows {
public:
    static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;

    explicit Utf8Rows(const StrokeTable& table, std::size_t keptBytes = kKeptBytes);
    ~Utf8Rows();
    Utf8Rows(const Utf8Rows&) = delete;
    Utf8Rows& operator=(const Utf8Rows&) = delete;

    // Appends the rows of text to out. A surrogate pair cut by the end of
    // text counts as two lone surrogates, as MakeStrokeRows counts them.
    void Append(std::u16string_view text, std::string& out);

    // Bytes held by the rows made so far and their index.
    std::size_t MemoryBytes() const;

private:
    // Where a character's row lies in rows_; kUnknown before it is made.
    struct Slot {
        std::uint32_t offset = kUnknown;
        std::uint32_t size = 0;
    };
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    using Block = std::array<Slot, 0x400>;

    // The character's row, kept when there is room (else in made_).
    Slot Make(std::u16string_view character);

    const StrokeTable* table_;
    std::size_t keptBytes_;
    std::string made_;               // the last row made and not kept
    std::string rows_;               // every row made, back to back
    std::vector<Slot> units_;        // by code unit: characters of one unit
    // By high surrogate (less D800), a block by low surrogate (less DC00);
    // a block is made when its first pair is met.
    std::vector<std::unique_ptr<Block>> pairs_;
};

}  // namespace stroke
