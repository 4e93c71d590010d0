#include "stroke/QueryRows.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "stroke/Utf.h"
#include "stroke/Words.h"

namespace stroke {

void QueryRows::Reset(std::u16string text) {
    // Places are kept in 32 bits: a text longer than that is cut (no window
    // or file the program reads comes near it).
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) text.resize(std::numeric_limits<std::uint32_t>::max());
    text_ = std::move(text);
    made_ = 0;
    pairs_.clear();
    distinct_.clear();
    texts_.clear();
    rows_.clear();
    rows_.shrink_to_fit();
    byText_.clear();
    byUnit_.clear();
    read_ = false;
    readings_.clear();
    readingOf_.clear();
    readingOf_.shrink_to_fit();
}

std::size_t QueryRows::MakeRows(const StrokeTable& table, std::size_t most) {
    std::size_t made = 0;
    const std::u16string_view text(text_);
    while (!AtEnd() && made < most) {
        const std::size_t at = made_;
        const std::size_t length = CharLengthAt(text, at);
        // One character at a time through the one row maker, so that the
        // rows cannot differ from a whole query's.
        MakeStrokeRowRecords(table, text.substr(at, length), [&](const StrokeRow& row) {
            Add(row, at);
            ++made;
        });
        Advance(at + length);
    }
    return made;
}

void QueryRows::Advance(std::size_t to) {
    while (made_ < to && made_ < text_.size()) {
        const std::size_t length = CharLengthAt(text_, made_);
        if (length == 2) pairs_.push_back(static_cast<std::uint32_t>(made_));
        made_ += length;
    }
}

std::size_t QueryRows::PointAt(std::size_t i) const {
    const std::uint32_t offset = rows_.at(i).offset;
    return offset - static_cast<std::size_t>(std::lower_bound(pairs_.begin(), pairs_.end(), offset) - pairs_.begin());
}

std::u16string_view QueryRows::Add(const StrokeRow& row, std::size_t offset) {
    // The pairs before a row added from outside MakeRows are counted here.
    Advance(offset);
    const auto place = [&](std::uint32_t distinct) {
        rows_.push_back({distinct, static_cast<std::uint32_t>(offset)});
        return texts_[distinct];
    };
    // A character of one code unit met again is found at once, not formatted
    // again; a surrogate pair (rare) is found by its row's text.
    std::uint32_t* seen = nullptr;
    if (row.character.size() == 1) {
        if (byUnit_.empty()) byUnit_.assign(std::size_t{1} << 16, 0);
        seen = &byUnit_[row.character[0]];
        if (*seen != 0 && distinct_[*seen - 1] == row) return place(*seen - 1);
    }
    const auto [at, added] = byText_.try_emplace(FormatStrokeRow(row), static_cast<std::uint32_t>(distinct_.size()));
    if (added) {
        distinct_.push_back(row);
        texts_.push_back(at->first);
    }
    if (seen) *seen = at->second + 1;
    return place(at->second);
}

const StrokeRow* QueryRows::Find(std::u16string_view text) const {
    const auto at = byText_.find(text);
    return at == byText_.end() ? nullptr : &distinct_[at->second];
}

std::optional<std::size_t> QueryRows::NearestReading(std::u16string_view text, std::size_t near) const {
    const auto found = byText_.find(text);
    if (found == byText_.end() || rows_.empty()) return std::nullopt;
    const std::uint32_t wanted = found->second;
    const std::size_t last = rows_.size() - 1;
    near = std::min(near, last);
    // Outwards from near, the earlier side first.
    for (std::size_t step = 0; step <= last; ++step) {
        if (step <= near && rows_[near - step].distinct == wanted) return near - step;
        if (near + step <= last && rows_[near + step].distinct == wanted) return near + step;
        if (step > near && near + step > last) break;
    }
    return std::nullopt;
}

std::string_view QueryRows::ReadingAt(std::size_t i, const WordsFile* words, const FactsFile* facts) {
    const std::size_t point = PointAt(i);
    if (!read_) {
        read_ = true;
        std::vector<std::string> each = ReadingsInText(std::u16string_view(text_), words, facts);
        std::unordered_map<std::string, std::uint32_t> known;
        readingOf_.reserve(each.size());
        for (std::string& reading : each) {
            const auto [at, added] = known.try_emplace(reading, static_cast<std::uint32_t>(readings_.size()));
            if (added) readings_.push_back(std::move(reading));
            readingOf_.push_back(at->second);
        }
    }
    return point < readingOf_.size() ? std::string_view(readings_[readingOf_[point]]) : std::string_view();
}

std::size_t QueryRows::MemoryBytes() const {
    std::size_t bytes = rows_.capacity() * sizeof(Row) + pairs_.capacity() * sizeof(std::uint32_t) +
                        byUnit_.capacity() * sizeof(std::uint32_t) + distinct_.capacity() * sizeof(StrokeRow) +
                        texts_.capacity() * sizeof(std::u16string_view) + readingOf_.capacity() * sizeof(std::uint32_t) +
                        readings_.capacity() * sizeof(std::string);
    for (const StrokeRow& row : distinct_) bytes += row.character.capacity() * sizeof(char16_t) + row.digits.capacity();
    // A node of the text look-up: its key, its value, a link and the bucket.
    for (const auto& [text, index] : byText_) bytes += text.capacity() * sizeof(char16_t) + 4 * sizeof(void*);
    for (const std::string& reading : readings_) bytes += reading.capacity();
    return bytes;
}

}  // namespace stroke
