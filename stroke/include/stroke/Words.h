#pragma once
// The words of the words file (words.dat, shipped next to the facts): the
// reading each character has in a text, decided by the words it stands in,
// and the common words a character makes.
//
//   const stroke::WordsFile words = stroke::WordsFile::Load(path);
//   stroke::ReadingsInText(u"长城长大", &words, facts);  // {"cháng", "chéng", "zhǎng", "dà"}
//   words.CommonWords(U'地');  // {{"地方", "dì fāng", "place"}, …}, most frequent first

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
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

class FactsFile;

// One common word of a character.
struct CommonWord {
    std::string word;    // "银行"
    std::string pinyin;  // one syllable a character, separated by spaces: "yín háng"
    std::string gloss;   // a short English meaning: "bank"
    friend bool operator==(const CommonWord&, const CommonWord&) = default;
};

// A words file that cannot be read or is damaged. what() names the file, the
// reason and, for damage, the byte offset.
using WordsError = DamagedFileError;

class WordsFile {
public:
    // Largest file accepted (the shipped one takes about 3 MiB).
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;
    static constexpr std::size_t kMaxWordLength = 8;      // characters
    static constexpr std::size_t kCommonWordsShown = 6;

    // Reads a whole words file (a regular file of at most kMaxFileBytes,
    // opened without waiting); throws FileReadError when it cannot be read
    // and WordsError when it is damaged (never a partial list).
    static WordsFile Load(const std::filesystem::path& file);
    // The same from the file's bytes; `file` only names it in errors.
    static WordsFile FromBytes(std::string bytes, const std::filesystem::path& file);

    // Reads a words file but checks only its first line now: each line is
    // checked when first read, the lines that hold a character when its
    // common words are asked for, every line when a text is first cut into
    // words (for a program that asks for a few characters, velkorin-rows).
    // A line found damaged then gives no words (a cut none at all) and the
    // fault is kept (Fault). Throws as Load does for the first line.
    static WordsFile Open(const std::filesystem::path& file);
    static WordsFile OpenBytes(std::string bytes, const std::filesystem::path& file);

    // The reading of each character (code point) of text that a word of the
    // text decides, "" where none does. The text is cut into the most
    // probable words (frequent words cost less, a character outside any word
    // more than any word). byLine, when given, is set true where a line or
    // phrase of the schoolbooks decides the reading (as the book prints it).
    std::vector<std::string> WordReadings(std::u32string_view text, std::vector<bool>* byLine = nullptr) const;

    // Where the cut of text into words ends a word, or a character outside
    // the words: the offsets (in code points) between pieces, ascending,
    // neither 0 nor text.size(). 举头望明月 gives {2, 3}: 举头 望 明月. The
    // lines and phrases of the schoolbooks that decide readings are no
    // words here.
    std::vector<std::size_t> WordCuts(std::u32string_view text) const;

    // Up to kCommonWordsShown common words holding the character, most
    // frequent first; none for a character the file has no words of.
    std::vector<CommonWord> CommonWords(char32_t character) const;

    // Reads and checks every line now, as the first cut of a text does (on a
    // thread of its own, ahead of the texts); a fault is kept as there.
    void ReadEveryLine() const { (void)All(); }

    // The words (every line read, when opened on demand).
    std::size_t Count() const { return All().entries.size(); }

    // The first damaged line met since the file was opened on demand,
    // naming the file, the fault and the byte; empty while there is none.
    std::string Fault() const;

private:
    static constexpr std::uint32_t kOutside = 0xFFFFFFFF;  // no word ends here
    // For each end i of text[0, i), the word of the cheapest cut that ends
    // there (its index), or kOutside; with phrases, a line or phrase of the
    // schoolbooks is taken as one piece too.
    std::vector<std::uint32_t> BestCut(std::u32string_view text, bool phrases) const;
    struct Entry {
        std::uint32_t text;        // the word's characters in text_
        std::uint32_t pinyin;      // its syllables in bytes_ (space-separated, "~" marks an open one)
        std::uint32_t gloss;       // its gloss in bytes_
        std::uint16_t pinyinSize;
        std::uint16_t glossSize;
        std::uint8_t length;       // characters
        bool phrase;               // a line or phrase of the schoolbooks (gloss "="), not a word
        float cost;                // of taking it as a word of a text
    };
    std::string_view Pinyin(const Entry& e) const { return std::string_view(bytes_).substr(e.pinyin, e.pinyinSize); }

    // What the cut looks up: each word's entry, and the longest word that
    // begins with two characters.
    struct Cuts {
        std::unordered_map<std::u32string_view, std::uint32_t> byWord;
        std::unordered_map<std::uint64_t, std::uint8_t> longestFrom;
    };
    // Every line read and checked: the words' characters one after the
    // other (the look-ups' keys point into it) and their entries.
    struct Lines {
        std::u32string text;
        std::vector<Entry> entries;
        float outsideCost = 0;
    };
    // The lines and the look-ups, made when first asked for.
    struct Lazy {
        std::once_flag allOnce;
        Lines all;
        std::atomic<bool> allRead{false};  // every line read (or found damaged)
        std::once_flag cutsOnce;
        Cuts cuts;
        std::once_flag commonOnce;
        std::unordered_map<char32_t, std::vector<std::uint32_t>> common;  // a character's common words
        std::mutex faultLock;
        std::string fault;
    };
    static WordsFile Header(std::string bytes, const std::filesystem::path& file);
    // Reads and checks every line into `lines`; throws WordsError.
    void ReadAll(Lines& lines) const;
    const Lines& All() const;
    const Cuts& CutIndex() const;
    const std::unordered_map<char32_t, std::vector<std::uint32_t>>& CommonIndex() const;
    // The common words read from the lines that hold the character alone.
    std::vector<CommonWord> CommonWordsOnDemand(char32_t character) const;
    CommonWord Common(const Entry& e, std::u32string_view characters) const;
    void KeepFault(const std::exception& e) const;

    std::string bytes_;
    std::filesystem::path file_;
    std::size_t count_ = 0;       // the words the first line counts
    std::size_t firstLine_ = 0;   // where the line after it begins
    bool onDemand_ = false;
    std::unique_ptr<Lazy> lazy_ = std::make_unique<Lazy>();
};

// Whether 一 and 不 take the tone they have before the next syllable in a
// text (一个 yí gè, 不要 bú yào), as the schoolbooks print running text, or
// keep their own (yī, bù), as a character alone is read.
enum class ToneSandhi { kOff, kOn };

// The reading of each character (code point) of text in that text: the one
// a word decides (words may be null), else the one its neighbours decide
// (the particles 地 and 得 read de in 慢慢地 and 跑得快, 得 děi in 我得走了,
// the measure word 只 zhī in 一只猫, the verbs of 背书包 bēi and 教我们
// jiāo), else the character's commonest reading in facts (may be null),
// else "" (not a Chinese character the data knows); then, with sandhi on,
// 一 and 不 with the tone of running text.
std::vector<std::string> ReadingsInText(std::u16string_view text, const WordsFile* words, const FactsFile* facts,
                                        ToneSandhi sandhi = ToneSandhi::kOn);
std::vector<std::string> ReadingsInText(std::u32string_view text, const WordsFile* words, const FactsFile* facts,
                                        ToneSandhi sandhi = ToneSandhi::kOn);

}  // namespace stroke
