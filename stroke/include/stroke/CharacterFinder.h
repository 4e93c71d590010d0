#pragma once
// Finding a character one cannot type: by its radical and the strokes left
// beside it (部首检字), or by its pinyin typed without tones (拼音检字). Both
// indexes hold only characters with a row in the stroke table, the commonest
// first (CharacterFacts::frequencyRank).
//
//   const auto radicals = stroke::RadicalIndex::Build(table, facts);
//   radicals.Find("氵")->groups;        // {{0, {氵}}, {2, {汉 汁 …}}, {3, {池 汤 …}}, …}
//   const auto pinyin = stroke::PinyinIndex::Build(table, facts);
//   pinyin.Find("zhong");              // {中 种 重 …}
//   pinyin.Find("lv");                 // {绿 旅 …}, as for "lü", "lu:", "LV"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stroke {

class FactsFile;
class StrokeTable;

// The characters of a radical with the same number of strokes besides it.
struct RadicalGroup {
    int remaining = 0;                   // the character's strokes less the radical's
    std::vector<char32_t> characters;    // the commonest first
};

struct RadicalEntry {
    std::string radical;                 // as the facts show it: "氵", "讠", "水"
    int strokes = 0;                     // its own strokes
    std::vector<RadicalGroup> groups;    // ascending by `remaining`
};

class RadicalIndex {
public:
    // Every radical the facts give a character of the table, ordered by its
    // strokes, then by the Kangxi dictionary's order.
    static RadicalIndex Build(const StrokeTable& table, const FactsFile& facts);

    const std::vector<RadicalEntry>& Radicals() const { return radicals_; }
    // The entry of a radical, or nullptr when no character has it.
    const RadicalEntry* Find(std::string_view radical) const;

private:
    std::vector<RadicalEntry> radicals_;
};

// The toneless syllables of typed pinyin, each as the index keeps it
// (lower case, ü as v): "Zhong guo" and "zhongguo" give {"zhong", "guo"},
// "lü", "lu:" and "LV" give {"lv"}. Spaces and apostrophes part syllables;
// run-on letters are cut into the fewest syllables of `known`. Empty when the
// text holds anything else (digits, Chinese, punctuation) or cannot be cut.
std::vector<std::string> PinyinSyllables(std::string_view typed,
                                         const std::unordered_map<std::string, std::vector<char32_t>>& known);

// A reading without its tone, as PinyinSyllables gives it: "lǜ" → "lv".
std::string TonelessPinyin(std::string_view reading);

class PinyinIndex {
public:
    static constexpr std::size_t kMaxTyped = 48;  // longer text is no pinyin being typed

    static PinyinIndex Build(const StrokeTable& table, const FactsFile& facts);

    // The characters read as the first syllable typed (any tone), those whose
    // commonest reading it is before those that have it as another, each set
    // the commonest first. Empty for text that is no pinyin (PinyinSyllables),
    // longer than kMaxTyped bytes, or a syllable no character has.
    std::vector<char32_t> Find(std::string_view typed) const;

    // How many bytes at the start of typed spell its first syllable (with
    // the spaces or apostrophe after it), so that a character picked for it
    // replaces those and leaves the rest to pick next: 3 for "chifan"
    // (chi|fan), 3 for "xi'an". 0 where Find finds nothing.
    std::size_t FirstSyllableBytes(std::string_view typed) const;

    // Syllables that have characters.
    std::size_t Count() const { return bySyllable_.size(); }

private:
    std::unordered_map<std::string, std::vector<char32_t>> bySyllable_;
};

}  // namespace stroke
