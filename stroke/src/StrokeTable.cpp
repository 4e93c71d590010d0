#include "stroke/StrokeTable.h"

#include <algorithm>
#include <limits>

#include "stroke/Decode.h"
#include "stroke/FileBytes.h"
#include "stroke/Utf.h"

namespace stroke {
namespace {

// A stroke table is a few hundred kilobytes; a file far beyond any table is
// refused rather than read into memory.
constexpr std::uintmax_t kMaxTableBytes = std::uintmax_t{256} << 20;  // 256 MiB

std::uint32_t PairKey(char16_t high, char16_t low) {
    return (static_cast<std::uint32_t>(high) << 16) | low;
}

}  // namespace

void StrokeTable::Clear() {
    text_.clear();
    text_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    lastLineOfUnit_.clear();
    lastLineOfUnit_.shrink_to_fit();
    lastLineOfPair_.clear();
    lastLineOfPair_.shrink_to_fit();
}

void StrokeTable::Load(const std::filesystem::path& fileName) {
    Clear();
    LoadBytes(ReadFileBytes(fileName, kMaxTableBytes));
}

void StrokeTable::LoadBytes(std::string_view bytes) {
    Clear();
    Adopt(DecodeTableBytes(bytes));
}

void StrokeTable::LoadText(std::u16string_view text) {
    Clear();
    Adopt(std::u16string(text));
}

std::size_t StrokeTable::AddMissingEntriesFrom(const std::filesystem::path& fileName) {
    return AddMissingEntries(ReadFileBytes(fileName, kMaxTableBytes));
}

std::size_t StrokeTable::AddMissingEntries(std::string_view bytes) {
    StrokeTable second;
    second.LoadBytes(bytes);
    std::size_t added = 0;
    std::vector<std::u16string_view> taken;  // characters added here, for a second table that repeats one
    for (std::size_t i = 0; i < second.Count(); ++i) {
        const std::u16string_view line = second.Line(i);
        const std::size_t space = line.find(u' ');
        if (space == 0 || space == std::u16string_view::npos) continue;
        if (line.substr(0, space).find_first_not_of(u"0123456789") != std::u16string_view::npos) continue;
        const std::u16string_view character = line.substr(space + 1);
        const bool pair = character.size() == 2 && IsHighSurrogate(character[0]) && IsLowSurrogate(character[1]);
        if (character.size() != 1 && !pair) continue;
        if (LastLineContaining(character) ||
            std::find(taken.begin(), taken.end(), character) != taken.end()) {
            continue;
        }
        if (text_.size() + line.size() >= kNone) throw std::length_error("The stroke table is too large");
        if (starts_.empty()) starts_.push_back(0);
        text_.append(line);
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        taken.push_back(character);
        ++added;
    }
    if (added) BuildIndex();
    return added;
}

void StrokeTable::Adopt(std::u16string text) {
    if (text.size() >= kNone) throw std::length_error("The stroke table is too large");

    // One pass, in place: drop the line breaks and note where each line starts.
    std::vector<std::uint32_t> starts;
    starts.reserve(text.size() / 8 + 2);
    const bool endsWithBreak = !text.empty() && (text.back() == u'\r' || text.back() == u'\n');
    char16_t* const base = text.data();
    char16_t* out = base;
    const char16_t* p = base;
    const char16_t* const end = p + text.size();
    if (p != end) starts.push_back(0);
    while (p != end) {
        const char16_t c = *p++;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && p != end && *p == u'\n') ++p;
            starts.push_back(static_cast<std::uint32_t>(out - base));
            if (p == end) break;  // no empty line after a final break
            continue;
        }
        *out++ = c;
    }
    text.resize(static_cast<std::size_t>(out - base));
    if (!starts.empty() && !endsWithBreak) starts.push_back(static_cast<std::uint32_t>(text.size()));

    text_ = std::move(text);
    starts_ = std::move(starts);
    BuildIndex();
}

void StrokeTable::BuildIndex() {
    lastLineOfUnit_.assign(0x10000, kNone);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    const char16_t* const text = text_.data();
    for (std::uint32_t line = 0; line < Count(); ++line) {
        const std::uint32_t begin = starts_[line], end = starts_[line + 1];
        for (std::uint32_t k = begin; k < end; ++k) {
            lastLineOfUnit_[text[k]] = line;
            if (IsHighSurrogate(text[k]) && k + 1 < end && IsLowSurrogate(text[k + 1])) {
                pairs.emplace_back(PairKey(text[k], text[k + 1]), line);
            }
        }
    }
    // Keep the last line for each pair: sort by pair, later lines last, then
    // keep the final entry of each run.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> last;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (k + 1 == pairs.size() || pairs[k + 1].first != pairs[k].first) last.push_back(pairs[k]);
    }
    lastLineOfPair_ = std::move(last);
}

std::u16string_view StrokeTable::Line(std::size_t i) const {
    if (i >= Count()) {
        throw std::out_of_range("Line " + std::to_string(i) + " is beyond the table's " + std::to_string(Count()) +
                                " lines");
    }
    return std::u16string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
}

std::optional<std::size_t> StrokeTable::LastLineContaining(std::u16string_view key) const {
    if (key.size() == 1 && !lastLineOfUnit_.empty()) {
        const std::uint32_t line = lastLineOfUnit_[key[0]];
        if (line == kNone) return std::nullopt;
        return line;
    }
    if (key.size() == 2 && IsHighSurrogate(key[0]) && IsLowSurrogate(key[1])) {
        const std::uint32_t pair = PairKey(key[0], key[1]);
        const auto it = std::lower_bound(lastLineOfPair_.begin(), lastLineOfPair_.end(), pair,
                                         [](const auto& entry, std::uint32_t p) { return entry.first < p; });
        if (it == lastLineOfPair_.end() || it->first != pair) return std::nullopt;
        return it->second;
    }
    return ScanLastLineContaining(key);
}

std::optional<std::size_t> StrokeTable::ScanLastLineContaining(std::u16string_view key) const {
    std::optional<std::size_t> found;
    if (key.empty()) return found;
    for (std::size_t i = 0; i < Count(); ++i) {
        if (Line(i).find(key) != std::u16string_view::npos) found = i;
    }
    return found;
}

std::size_t StrokeTable::MemoryBytes() const {
    return sizeof(*this) + text_.capacity() * sizeof(char16_t) + starts_.capacity() * sizeof(std::uint32_t) +
           lastLineOfUnit_.capacity() * sizeof(std::uint32_t) +
           lastLineOfPair_.capacity() * sizeof(lastLineOfPair_[0]);
}

}  // namespace stroke
