#pragma once
// What a learner wants to know of a character besides its stroke order: its
// readings, its radical, the name of each stroke and a short English gloss,
// read from the facts file shipped next to the stroke table (facts.dat).
//
//   const stroke::FactsFile facts = stroke::FactsFile::Load(path);
//   if (const stroke::CharacterFacts* f = facts.Find(U'中')) {
//       f->pinyin;        // {"zhōng", "zhòng"}, most common first
//       f->strokeNames;   // {"竖", "横折", "横", "竖"}, one a stroke of its row
//   }

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stroke/DamagedFile.h"

namespace stroke {

// Where a character's stroke names come from.
enum class StrokeNamesFrom : std::uint8_t {
    None = 0,      // no names (the character has no row in the stroke table)
    Named = 1,     // a source that names each stroke, checked against the row
    Medians = 2,   // read from the strokes' shapes in the picture data
    Classes = 3,   // only the five class names 横 竖 撇 点 折
};

struct CharacterFacts {
    std::vector<std::string> pinyin;        // every reading, with tone marks, most common first
    std::string radical;                    // e.g. "丨", "讠"; empty when unknown
    bool mainlandRadical = false;           // false: the Kangxi dictionary's radical
    std::vector<std::string> strokeNames;   // one a stroke, in writing order: "横折钩"
    std::vector<std::string> strokeGlyphs;  // the same strokes as CJK stroke glyphs: "㇆"
    StrokeNamesFrom namesFrom = StrokeNamesFrom::None;
    std::string gloss;                      // English, may be empty
    // 1 for the commonest character, 2 for the next…; 0 when unranked (a
    // character the frequency list never met, or a file without ranks).
    int frequencyRank = 0;

    int StrokeCount() const { return static_cast<int>(strokeNames.size()); }
    // The names are the standard's stroke forms (横折钩), not only the classes.
    bool HasFormNames() const { return namesFrom == StrokeNamesFrom::Named || namesFrom == StrokeNamesFrom::Medians; }
    // The names when they are as many as the row's strokes (`strokes`), else
    // an empty list: names that disagree with the row shown beside them
    // would teach another order.
    const std::vector<std::string>& NamesAgreeing(int strokes) const;
};

// A facts file that cannot be read or is damaged. what() names the file, the
// reason and, for damage, the byte offset.
using FactsError = DamagedFileError;

// The facts of a facts file, by character (a Unicode code point). Load checks
// the whole file and keeps it compact; a character's facts are unpacked the
// first time Find asks for them. The const members may be called from
// several threads at once; assignment and destruction may not run beside them.
class FactsFile {
public:
    // Largest file accepted (the shipped one takes about 1 MiB).
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

    // Reads a whole facts file (a regular file of at most kMaxFileBytes,
    // opened without waiting); throws FileReadError when it cannot be read
    // and FactsError when it is damaged (never a partial set).
    static FactsFile Load(const std::filesystem::path& file);
    // The same from the file's bytes; `file` only names it in errors.
    static FactsFile FromBytes(std::string bytes, const std::filesystem::path& file);

    // The character's facts, or nullptr when the file has none (a clear
    // absence, not an error). The pointer stays valid while the set lives.
    const CharacterFacts* Find(char32_t character) const;

    std::size_t Count() const { return packed_.size(); }

private:
    std::shared_ptr<const std::string> bytes_;
    std::uint32_t version_ = 0;        // of the file's format
    std::vector<std::string> names_;   // the file's stroke names, by index
    std::vector<std::string> glyphs_;  // and their glyphs
    std::unordered_map<char32_t, std::size_t> packed_;  // where each record starts
    mutable std::unordered_map<char32_t, std::unique_ptr<CharacterFacts>> unpacked_;
    std::unique_ptr<std::mutex> unpackedLock_ = std::make_unique<std::mutex>();  // guards unpacked_
};

}  // namespace stroke
