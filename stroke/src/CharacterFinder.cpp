#include "stroke/CharacterFinder.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "stroke/CharacterFacts.h"
#include "stroke/StrokeRows.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

namespace stroke {

namespace {

// The strokes of every character with a row: the row the lookup settles on,
// the table's last entry of the character.
std::unordered_map<char32_t, int> RowStrokes(const StrokeTable& table) {
    std::unordered_map<char32_t, int> strokes;
    strokes.reserve(table.Count());
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const std::u16string_view line = table.Line(i);
        const std::u16string_view character = EntryCharacter(line);
        if (character.empty()) continue;
        strokes[CodePointAt(character)] = static_cast<int>(line.size() - character.size() - 1);
    }
    return strokes;
}

// Commoner first: a ranked character before an unranked one, then by code point.
std::uint64_t Commonness(const CharacterFacts& facts, char32_t character) {
    const std::uint64_t rank = facts.frequencyRank > 0 ? static_cast<std::uint64_t>(facts.frequencyRank)
                                                       : std::uint64_t{1} << 20;
    return rank << 21 | character;
}

// Side forms outside the unified ideographs, and the character whose place in
// the Kangxi order they take. The unified ideographs are in that order
// already: a radical's own character, and its side forms, lie in its block.
char32_t KangxiPlace(char32_t radical) {
    switch (radical) {
    case U'⺮': return U'竹';
    case U'𧾷': return U'足';
    default: return radical;
    }
}

// A radical's own strokes: its row, else its facts' stroke names, else those
// of a side form no table holds (𧾷, the seven strokes of 足 at the left).
int RadicalStrokes(char32_t radical, const std::unordered_map<char32_t, int>& rows, const FactsFile& facts) {
    if (const auto row = rows.find(radical); row != rows.end()) return row->second;
    if (const CharacterFacts* f = facts.Find(radical); f && f->StrokeCount() > 0) return f->StrokeCount();
    return radical == U'𧾷' ? 7 : 0;
}

}  // namespace

RadicalIndex RadicalIndex::Build(const StrokeTable& table, const FactsFile& facts) {
    const std::unordered_map<char32_t, int> rows = RowStrokes(table);
    // radical → remaining strokes → (commonness, character)
    std::map<std::string, std::map<int, std::vector<std::pair<std::uint64_t, char32_t>>>> byRadical;
    std::unordered_map<std::string, int> radicalStrokes;
    for (const auto& [character, strokes] : rows) {
        const CharacterFacts* f = facts.Find(character);
        if (!f || f->radical.empty()) continue;
        const std::u16string radical16 = FromUtf8(f->radical);
        if (radical16.empty() || CharLengthAt(radical16, 0) != radical16.size()) continue;  // one character
        const std::string& radical = f->radical;
        auto known = radicalStrokes.find(radical);
        if (known == radicalStrokes.end()) {
            known = radicalStrokes.emplace(radical, RadicalStrokes(CodePointAt(radical16), rows, facts)).first;
        }
        if (known->second <= 0) continue;
        const int remaining = std::max(0, strokes - known->second);
        byRadical[radical][remaining].emplace_back(Commonness(*f, character), character);
    }
    RadicalIndex index;
    for (auto& [radical, groups] : byRadical) {
        RadicalEntry entry;
        entry.radical = radical;
        entry.strokes = radicalStrokes.at(radical);
        for (auto& [remaining, characters] : groups) {
            std::sort(characters.begin(), characters.end());
            RadicalGroup group{remaining, {}};
            group.characters.reserve(characters.size());
            for (const auto& c : characters) group.characters.push_back(c.second);
            entry.groups.push_back(std::move(group));
        }
        index.radicals_.push_back(std::move(entry));
    }
    auto key = [](const RadicalEntry& e) {
        return std::pair(e.strokes, KangxiPlace(CodePointAt(FromUtf8(e.radical))));
    };
    std::stable_sort(index.radicals_.begin(), index.radicals_.end(),
                     [&](const RadicalEntry& a, const RadicalEntry& b) { return key(a) < key(b); });
    return index;
}

const RadicalEntry* RadicalIndex::Find(std::string_view radical) const {
    for (const RadicalEntry& entry : radicals_) {
        if (entry.radical == radical) return &entry;
    }
    return nullptr;
}

std::string TonelessPinyin(std::string_view reading) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return {};
    const std::u16string utf16 = FromUtf8(reading);
    const icu::UnicodeString decomposed =
        nfd->normalize(icu::UnicodeString(false, utf16.data(), static_cast<int32_t>(utf16.size())), status);
    if (U_FAILURE(status)) return {};
    std::string out;
    for (int32_t i = 0; i < decomposed.length(); ++i) {
        const char16_t c = decomposed.charAt(i);
        if (c == u'\u0308') {  // the diaeresis of ü: written v
            if (!out.empty() && out.back() == 'u') out.back() = 'v';
        } else if (c >= u'A' && c <= u'Z') {
            out += static_cast<char>(c - u'A' + u'a');
        } else if (c >= u'a' && c <= u'z') {
            out += static_cast<char>(c);
        } else if (c >= u'\u0300' && c <= u'\u036F') {
            // a tone mark (ê's circumflex too): left out
        } else {
            return {};  // no pinyin
        }
    }
    return out;
}

std::vector<std::string> PinyinSyllables(std::string_view typed,
                                         const std::unordered_map<std::string, std::vector<char32_t>>& known) {
    // Lower case, ü and u: as v; spaces and apostrophes part the runs.
    std::vector<std::string> runs(1);
    const std::u16string text = FromUtf8(typed);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ' || c == u'\'' || c == u'’') {
            if (!runs.back().empty()) runs.emplace_back();
        } else if (c >= u'a' && c <= u'z') {
            runs.back() += static_cast<char>(c);
        } else if (c >= u'A' && c <= u'Z') {
            runs.back() += static_cast<char>(c - u'A' + u'a');
        } else if (c == u'ü' || c == u'Ü') {
            runs.back() += 'v';
        } else if (c == u':' && !runs.back().empty() && runs.back().back() == 'u') {
            runs.back().back() = 'v';
        } else {
            return {};
        }
    }
    if (runs.back().empty()) runs.pop_back();
    std::vector<std::string> syllables;
    for (const std::string& run : runs) {
        // The fewest syllables that make the run: best[i] for run[0, i).
        constexpr std::size_t kLongest = 6;  // zhuang, shuang
        constexpr int kNone = std::numeric_limits<int>::max();
        std::vector<int> best(run.size() + 1, kNone);
        std::vector<std::size_t> from(run.size() + 1, 0);
        best[0] = 0;
        for (std::size_t end = 1; end <= run.size(); ++end) {
            for (std::size_t length = std::min(kLongest, end); length >= 1; --length) {
                const std::size_t start = end - length;
                if (best[start] == kNone || best[start] + 1 >= best[end]) continue;
                if (!known.contains(run.substr(start, length))) continue;
                best[end] = best[start] + 1;
                from[end] = start;
            }
        }
        if (best[run.size()] == kNone) return {};
        std::vector<std::string> cut;
        for (std::size_t end = run.size(); end > 0; end = from[end]) cut.push_back(run.substr(from[end], end - from[end]));
        syllables.insert(syllables.end(), cut.rbegin(), cut.rend());
    }
    return syllables;
}

PinyinIndex PinyinIndex::Build(const StrokeTable& table, const FactsFile& facts) {
    // syllable → (another reading than the commonest, commonness, character)
    std::unordered_map<std::string, std::vector<std::tuple<bool, std::uint64_t, char32_t>>> found;
    for (const auto& [character, strokes] : RowStrokes(table)) {
        const CharacterFacts* f = facts.Find(character);
        if (!f) continue;
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < f->pinyin.size(); ++i) {
            std::string syllable = TonelessPinyin(f->pinyin[i]);
            if (syllable.empty() || std::find(seen.begin(), seen.end(), syllable) != seen.end()) continue;
            found[syllable].emplace_back(i > 0, Commonness(*f, character), character);
            seen.push_back(std::move(syllable));
        }
    }
    PinyinIndex index;
    for (auto& [syllable, characters] : found) {
        std::sort(characters.begin(), characters.end());
        std::vector<char32_t>& list = index.bySyllable_[syllable];
        list.reserve(characters.size());
        for (const auto& c : characters) list.push_back(std::get<2>(c));
    }
    return index;
}

std::vector<char32_t> PinyinIndex::Find(std::string_view typed) const {
    if (typed.size() > kMaxTyped) return {};
    const std::vector<std::string> syllables = PinyinSyllables(typed, bySyllable_);
    if (syllables.empty()) return {};
    return bySyllable_.at(syllables.front());
}

std::size_t PinyinIndex::FirstSyllableBytes(std::string_view typed) const {
    if (typed.size() > kMaxTyped) return 0;
    const std::vector<std::string> syllables = PinyinSyllables(typed, bySyllable_);
    if (syllables.empty()) return 0;
    const std::vector<std::string> rest(syllables.begin() + 1, syllables.end());
    // The shortest start that is the first syllable alone, where the rest cuts
    // into the others; separators after it go with it.
    for (std::size_t bytes = 1; bytes <= typed.size(); ++bytes) {
        if (PinyinSyllables(typed.substr(0, bytes), bySyllable_) != std::vector<std::string>{syllables.front()}) continue;
        if (PinyinSyllables(typed.substr(bytes), bySyllable_) != rest) continue;
        while (bytes < typed.size() && (typed[bytes] == ' ' || typed[bytes] == '\'')) ++bytes;
        return bytes;
    }
    return typed.size();
}

}  // namespace stroke
