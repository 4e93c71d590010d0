#include "stroke/RowRecords.h"

namespace stroke {

std::u16string_view RowRecords::Add(const StrokeRow& row) {
    const auto [at, added] = byText_.try_emplace(FormatStrokeRow(row), static_cast<std::uint32_t>(distinct_.size()));
    if (added) distinct_.push_back(row);
    rows_.push_back(at->second);
    return at->first;
}

void RowRecords::Clear() {
    distinct_.clear();
    rows_.clear();
    byText_.clear();
}

const StrokeRow* RowRecords::Find(std::u16string_view text) const {
    const auto at = byText_.find(text);
    return at == byText_.end() ? nullptr : &distinct_[at->second];
}

}  // namespace stroke
