#include "stroke/RowRecords.h"

#include <optional>

namespace stroke {

namespace {

// The code units of a character (one or two) as one number; none for longer text.
std::optional<std::uint32_t> CharacterKey(std::u16string_view character) {
    if (character.size() == 1) return character[0];
    if (character.size() == 2) return (std::uint32_t{character[0]} << 16) | character[1];
    return std::nullopt;
}

}  // namespace

std::u16string_view RowRecords::Add(const StrokeRow& row) {
    const std::optional<std::uint32_t> key = CharacterKey(row.character);
    if (key) {
        const auto seen = byCharacter_.find(*key);
        if (seen != byCharacter_.end() && distinct_[seen->second] == row) {
            rows_.push_back(seen->second);
            return texts_[seen->second];
        }
    }
    const auto [at, added] = byText_.try_emplace(FormatStrokeRow(row), static_cast<std::uint32_t>(distinct_.size()));
    if (added) {
        distinct_.push_back(row);
        texts_.push_back(at->first);
    }
    if (key) byCharacter_[*key] = at->second;
    rows_.push_back(at->second);
    return at->first;
}

void RowRecords::Clear() {
    distinct_.clear();
    texts_.clear();
    rows_.clear();
    byText_.clear();
    byCharacter_.clear();
}

const StrokeRow* RowRecords::Find(std::u16string_view text) const {
    const auto at = byText_.find(text);
    return at == byText_.end() ? nullptr : &distinct_[at->second];
}

}  // namespace stroke
