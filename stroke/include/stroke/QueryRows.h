#pragma once
// A query as its rows: the queried text, the rows made from it so far, each
// row's place in the text, and on demand each row's reading there. Views,
// the sheet and the command line read a row's place from here instead of
// searching the text for it again.
//
// A long query repeats its characters: each distinct row is kept once, with
// its text, and the rows in order as small indices among them with their
// places (8 bytes a row), so that a query of 1,000,000 characters stays small.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stroke/StrokeRows.h"
#include "stroke/StrokeTable.h"

namespace stroke {

class FactsFile;
class WordsFile;

class QueryRows {
public:
    QueryRows() = default;
    explicit QueryRows(std::u16string text) { Reset(std::move(text)); }
    // The texts handed out live in the rows: a copy would point into these.
    QueryRows(const QueryRows&) = delete;
    QueryRows& operator=(const QueryRows&) = delete;
    QueryRows(QueryRows&&) noexcept = default;
    QueryRows& operator=(QueryRows&&) noexcept = default;

    // A new query: its text, and no rows yet.
    void Reset(std::u16string text);
    const std::u16string& Text() const noexcept { return text_; }

    // Makes the rows of the text from where the last call stopped, exactly
    // as MakeStrokeRowRecords makes them, until `most` more rows are made
    // or the text ends. Returns how many were made.
    std::size_t MakeRows(const StrokeTable& table, std::size_t most);
    bool AtEnd() const noexcept { return made_ >= text_.size(); }
    // Code units of the text gone through so far.
    std::size_t Position() const noexcept { return made_; }

    // Keeps row, made from the character that starts at `offset` (code
    // units) of the text, as the next row, and returns its text
    // (FormatStrokeRow), which stays valid until Reset. MakeRows adds its
    // rows so; a caller that makes the rows itself may too.
    std::u16string_view Add(const StrokeRow& row, std::size_t offset);

    // The rows kept, in the order they were made.
    std::size_t Count() const noexcept { return rows_.size(); }
    const StrokeRow& At(std::size_t i) const { return distinct_.at(rows_.at(i).distinct); }
    std::u16string_view TextAt(std::size_t i) const { return texts_.at(rows_.at(i).distinct); }
    // Where the character of row i starts in the text: in code units, and
    // in code points (a surrogate pair counting as one).
    std::size_t OffsetAt(std::size_t i) const { return rows_.at(i).offset; }
    std::size_t PointAt(std::size_t i) const;

    // The record of the row whose text is exactly text, or null when no row
    // kept reads so (a line typed or edited by the user, an empty line).
    const StrokeRow* Find(std::u16string_view text) const;
    // Whether row i reads exactly text.
    bool Reads(std::size_t i, std::u16string_view text) const { return i < Count() && TextAt(i) == text; }
    // The row that reads exactly text nearest to row `near` (the earlier one
    // of two as near), or none when no row reads so.
    std::optional<std::size_t> NearestReading(std::u16string_view text, std::size_t near) const;

    // The reading of row i's character at its place in the text, as
    // ReadingsInText reads the whole text with these words and facts (either
    // may be null); "" when it has none. The readings of the whole text are
    // worked out the first time one is asked for, and kept until Reset.
    std::string_view ReadingAt(std::size_t i, const WordsFile* words, const FactsFile* facts);

    // Bytes held besides the text: the rows, the distinct rows and their
    // texts, the look-ups, the readings once asked for.
    std::size_t MemoryBytes() const;

private:
    struct Row {
        std::uint32_t distinct;
        std::uint32_t offset;
    };
    // Moves making on to `to`, counting the surrogate pairs passed.
    void Advance(std::size_t to);
    std::u16string text_;
    std::size_t made_ = 0;  // code units of text_ gone through
    // Where the surrogate pairs gone through start: a place in code points
    // is one in code units less the pairs before it.
    std::vector<std::uint32_t> pairs_;

    std::vector<StrokeRow> distinct_;
    std::vector<std::u16string_view> texts_;  // keys of byText_
    std::vector<Row> rows_;
    // For each code unit, 1 + the place of its character's last row, 0 for none.
    std::vector<std::uint32_t> byUnit_;
    // Found by a line's text without a copy of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const noexcept { return std::hash<std::u16string_view>{}(text); }
    };
    std::unordered_map<std::u16string, std::uint32_t, TextHash, std::equal_to<>> byText_;

    // The readings of the text, once asked for: each distinct reading once,
    // and each code point's as its place among them.
    bool read_ = false;
    std::vector<std::string> readings_;
    std::vector<std::uint32_t> readingOf_;
};

}  // namespace stroke
