#pragma once
// The records of the rows a view shows, kept beside their text: which
// character and stroke code each row stands for. A line of the view is
// matched to its record by its text, so that a line moved by the user's
// edits above it still finds its record, and a line the user edited into
// something else finds none.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stroke/Lookup.h"

namespace stroke {

class RowRecords {
public:
    RowRecords() = default;
    // The texts handed out live in the records: a copy would point into these.
    RowRecords(const RowRecords&) = delete;
    RowRecords& operator=(const RowRecords&) = delete;
    RowRecords(RowRecords&&) noexcept = default;
    RowRecords& operator=(RowRecords&&) noexcept = default;

    // Keeps row as the next row shown and returns its text (FormatStrokeRow),
    // which stays valid until Clear.
    std::u16string_view Add(const StrokeRow& row);
    void Clear();

    // The rows kept, in the order they were added.
    std::size_t Count() const noexcept { return rows_.size(); }
    const StrokeRow& At(std::size_t i) const { return distinct_.at(rows_.at(i)); }

    // The record of the row whose text is exactly text, or null when no row
    // kept reads so (a line typed or edited by the user, an empty line).
    const StrokeRow* Find(std::u16string_view text) const;

private:
    // A long query repeats its characters: each distinct row is kept once,
    // with its text, and the rows in order as places among them.
    std::vector<StrokeRow> distinct_;
    std::vector<std::u16string_view> texts_;  // keys of byText_
    std::vector<std::uint32_t> rows_;
    // For each code unit, 1 + the place of its character's last row, 0 for none.
    std::vector<std::uint32_t> byUnit_;
    // Found by a line's text without a copy of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const noexcept { return std::hash<std::u16string_view>{}(text); }
    };
    std::unordered_map<std::u16string, std::uint32_t, TextHash, std::equal_to<>> byText_;
};

}  // namespace stroke
