#include "stroke/RowRecords.h"

namespace stroke {

std::u16string_view RowRecords::Add(const StrokeRow& row) {
    // A character of one code unit met again is found at once, not formatted
    // again; a surrogate pair (rare) is found by its row's text.
    std::uint32_t* seen = nullptr;
    if (row.character.size() == 1) {
        if (byUnit_.empty()) byUnit_.assign(std::size_t{1} << 16, 0);
        seen = &byUnit_[row.character[0]];
        if (*seen != 0 && distinct_[*seen - 1] == row) {
            rows_.push_back(*seen - 1);
            return texts_[*seen - 1];
        }
    }
    const auto [at, added] = byText_.try_emplace(FormatStrokeRow(row), static_cast<std::uint32_t>(distinct_.size()));
    if (added) {
        distinct_.push_back(row);
        texts_.push_back(at->first);
    }
    if (seen) *seen = at->second + 1;
    rows_.push_back(at->second);
    return at->first;
}

void RowRecords::Clear() {
    distinct_.clear();
    texts_.clear();
    rows_.clear();
    byText_.clear();
    byUnit_.clear();
}

const StrokeRow* RowRecords::Find(std::u16string_view text) const {
    const auto at = byText_.find(text);
    return at == byText_.end() ? nullptr : &distinct_[at->second];
}

}  // namespace stroke
