#include "stroke/Words.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "stroke/CharacterFacts.h"
#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"

// The words file (data/README.md, "The words words.dat", has the full
// description): UTF-8 lines ending in LF,
//
//   velkorin-words 1 N
//   WORD<TAB>PINYIN<TAB>GLOSS     N times, the most frequent word first
//
// WORD is 2 to 8 Chinese characters, PINYIN one syllable a character
// separated by single spaces ("~" before a syllable: the word leaves that
// character's reading open), GLOSS a short English meaning or nothing.

namespace stroke {

namespace {

constexpr std::string_view kHeader = "velkorin-words 1 ";
// The shortest line: two characters of three bytes, a tab, "a a", a tab, LF.
constexpr std::size_t kShortestLine = 12;
constexpr std::size_t kMaxGlossBytes = 1000;

bool IsHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x323AF) || c == U'〇';
}

std::u32string CodePoints(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) out.push_back(CodePointAt(text, i));
    return out;
}

// The reading of a character that no word decides but its neighbours do,
// or null: 地 after a doubled word is the particle de (慢慢地, 高高兴兴地);
// 得 between a word and what it says of it is de (跑得快, 写得好), but not
// after a pronoun (他得第一, 你得去); 只 after a number or 这 那 几 每 哪
// is the measure word zhī (一只猫, 两只手).
const char* ReadingByNeighbours(std::u32string_view text, std::size_t i) {
    const char32_t before = i > 0 ? text[i - 1] : 0;
    const char32_t after = i + 1 < text.size() ? text[i + 1] : 0;
    switch (text[i]) {
        case U'地':
            return i >= 2 && before == text[i - 2] && IsHan(before) ? "de" : nullptr;
        case U'得':
            return IsHan(before) && IsHan(after) && std::u32string_view(U"我你您他她它们咱").find(before) == std::u32string_view::npos
                       ? "de"
                       : nullptr;
        case U'只':
            return std::u32string_view(U"一二两三四五六七八九十百千几这那每哪0123456789").find(before) != std::u32string_view::npos
                       ? "zhī"
                       : nullptr;
        default:
            return nullptr;
    }
}

std::uint64_t PairKey(char32_t a, char32_t b) { return std::uint64_t{a} << 32 | b; }

class LineReader {
public:
    LineReader(std::string_view bytes, const std::filesystem::path& file) : bytes_(bytes), file_(file) {}

    [[noreturn]] void Fail(const std::string& reason, std::size_t at) const {
        throw WordsError("Words file \"" + PathText(file_) + "\" is damaged: " + reason + " (at byte " +
                         std::to_string(at) + ")");
    }

    std::size_t Position() const { return pos_; }
    std::size_t Left() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    // The next line without its LF.
    std::string_view Line() {
        const std::size_t end = bytes_.find('\n', pos_);
        if (end == std::string_view::npos) Fail("the last line has no line end", pos_);
        const std::string_view line = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return line;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    const std::filesystem::path& file_;
};

}  // namespace

WordsFile WordsFile::Load(const std::filesystem::path& file) {
    return FromBytes(ReadFileBytes(file, kMaxFileBytes), file);
}

WordsFile WordsFile::FromBytes(std::string bytes, const std::filesystem::path& file) {
    if (bytes.empty()) throw WordsError("Words file \"" + PathText(file) + "\" is empty");
    if (bytes.size() > kMaxFileBytes) {
        throw WordsError("Words file \"" + PathText(file) + "\" is too large (" + std::to_string(bytes.size()) +
                         " bytes)");
    }
    if (!std::string_view(bytes).starts_with(kHeader)) {
        throw WordsError("\"" + PathText(file) + "\" is not a words file");
    }
    WordsFile words;
    words.bytes_ = std::move(bytes);
    const std::string_view view(words.bytes_);
    LineReader in(view, file);

    const std::string_view header = in.Line();
    std::size_t count = 0;
    for (const char c : header.substr(kHeader.size())) {
        if (c < '0' || c > '9' || count > kMaxFileBytes) in.Fail("the word count is not a number", kHeader.size());
        count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    if (header.size() == kHeader.size()) in.Fail("the word count is missing", kHeader.size());
    if (count > in.Left() / kShortestLine) in.Fail("more words than bytes left", kHeader.size());

    // One check of the whole file; a file that fails it is checked line by
    // line, to name the line.
    const bool utf8 = IsUtf8(view);
    words.entries_.reserve(count);
    std::u32string& text = *words.text_;
    text.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = in.Position();
        if (in.AtEnd()) in.Fail("the file ends before its last word", start);
        const std::string_view line = in.Line();
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
            in.Fail("a line is not word, pinyin and gloss separated by tabs", start);
        }
        const std::string_view word = line.substr(0, tab1);
        const std::string_view pinyin = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string_view gloss = line.substr(tab2 + 1);
        if (!utf8 && !IsUtf8(line)) {
            in.Fail("a line is not UTF-8", start);
        }
        const std::size_t first = text.size();
        AppendCodePoints(word, text);
        const std::u32string_view characters = std::u32string_view(text).substr(first);
        if (characters.size() < 2 || characters.size() > kMaxWordLength) in.Fail("a word of the wrong length", start);
        if (!std::all_of(characters.begin(), characters.end(), IsHan)) in.Fail("a word holds a character that is not Chinese", start);
        std::size_t syllables = 0;
        for (std::size_t at = 0; at <= pinyin.size();) {
            const std::size_t end = std::min(pinyin.find(' ', at), pinyin.size());
            const std::string_view syllable = pinyin.substr(at, end - at);
            if (syllable.empty() || syllable == "~") in.Fail("an empty syllable", start + tab1 + 1 + at);
            ++syllables;
            at = end + 1;
        }
        if (syllables != characters.size()) in.Fail("the syllables are not as many as the characters", start + tab1 + 1);
        if (gloss.size() > kMaxGlossBytes) in.Fail("a gloss is too long", start + tab2 + 1);

        Entry e{};
        e.text = static_cast<std::uint32_t>(first);
        e.pinyin = static_cast<std::uint32_t>(start + tab1 + 1);
        e.pinyinSize = static_cast<std::uint16_t>(pinyin.size());
        e.gloss = static_cast<std::uint32_t>(start + tab2 + 1);
        e.glossSize = static_cast<std::uint16_t>(gloss.size());
        e.length = static_cast<std::uint8_t>(characters.size());
        // A word's cost grows with the logarithm of its rank (Zipf's law).
        e.cost = static_cast<float>(std::log(static_cast<double>(i) + 2.0));
        words.entries_.push_back(e);
    }
    if (!in.AtEnd()) in.Fail("bytes follow the last word", in.Position());

    // Any word costs less than a character left outside words.
    words.outsideCost_ = static_cast<float>(std::log(static_cast<double>(count) + 2.0) + 1.0);
    return words;
}

// The look-ups are made from the entries the first time a text or a
// character asks for them, once for every thread: a query of one character
// asks for none of the cut's and few of the common words.
const WordsFile::Cuts& WordsFile::CutIndex() const {
    std::call_once(lazy_->cutsOnce, [this] {
        Cuts& cuts = lazy_->cuts;
        const std::u32string_view text(*text_);
        cuts.byWord.reserve(entries_.size());
        for (std::uint32_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            const std::u32string_view key = text.substr(e.text, e.length);
            cuts.byWord.emplace(key, i);  // a repeated word keeps its first, most frequent line
            std::uint8_t& longest = cuts.longestFrom[PairKey(key[0], key[1])];
            longest = std::max(longest, e.length);
        }
    });
    return lazy_->cuts;
}

const std::unordered_map<char32_t, std::vector<std::uint32_t>>& WordsFile::CommonIndex() const {
    std::call_once(lazy_->commonOnce, [this] {
        auto& common = lazy_->common;
        const std::u32string_view text(*text_);
        for (std::uint32_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.glossSize == 0) continue;
            const std::u32string_view key = text.substr(e.text, e.length);
            for (std::size_t k = 0; k < key.size(); ++k) {
                if (key.substr(0, k).find(key[k]) != std::u32string_view::npos) continue;  // 一模一样: once
                std::vector<std::uint32_t>& list = common[key[k]];
                if (list.size() < kCommonWordsShown) list.push_back(i);
            }
        }
    });
    return lazy_->common;
}

std::vector<std::uint32_t> WordsFile::BestCut(std::u32string_view text) const {
    const std::size_t n = text.size();
    constexpr float kNone = std::numeric_limits<float>::infinity();
    // best[i]: the least cost of cutting text[0, i); from[i]: the word that
    // ends there (its index) or none (a character outside words).
    std::vector<float> best(n + 1, kNone);
    std::vector<std::uint32_t> from(n + 1, kOutside);
    best[0] = 0;
    if (n < 2) return from;  // no word in a single character
    const Cuts& cuts = CutIndex();
    for (std::size_t i = 0; i < n; ++i) {
        if (best[i] + outsideCost_ < best[i + 1]) {
            best[i + 1] = best[i] + outsideCost_;
            from[i + 1] = kOutside;
        }
        if (i + 1 >= n) continue;
        const auto longest = cuts.longestFrom.find(PairKey(text[i], text[i + 1]));
        if (longest == cuts.longestFrom.end()) continue;
        const std::size_t upTo = std::min<std::size_t>(longest->second, n - i);
        for (std::size_t length = 2; length <= upTo; ++length) {
            const auto found = cuts.byWord.find(text.substr(i, length));
            if (found == cuts.byWord.end()) continue;
            const float cost = best[i] + entries_[found->second].cost;
            if (cost < best[i + length]) {
                best[i + length] = cost;
                from[i + length] = found->second;
            }
        }
    }
    return from;
}

std::vector<std::size_t> WordsFile::WordCuts(std::u32string_view text) const {
    const std::vector<std::uint32_t> from = BestCut(text);
    std::vector<std::size_t> cuts;
    for (std::size_t end = text.size(); end > 0;) {
        end -= from[end] == kOutside ? 1 : entries_[from[end]].length;
        if (end > 0) cuts.push_back(end);
    }
    std::reverse(cuts.begin(), cuts.end());
    return cuts;
}

std::vector<std::string> WordsFile::WordReadings(std::u32string_view text) const {
    const std::size_t n = text.size();
    const std::vector<std::uint32_t> from = BestCut(text);
    std::vector<std::string> readings(n);
    for (std::size_t end = n; end > 0;) {
        const std::uint32_t index = from[end];
        if (index == kOutside) {
            --end;
            continue;
        }
        const Entry& e = entries_[index];
        const std::size_t start = end - e.length;
        const std::string_view pinyin = Pinyin(e);
        std::size_t at = 0;
        for (std::size_t k = 0; k < e.length; ++k) {
            const std::size_t stop = std::min(pinyin.find(' ', at), pinyin.size());
            const std::string_view syllable = pinyin.substr(at, stop - at);
            if (syllable[0] != '~') readings[start + k] = std::string(syllable);
            at = stop + 1;
        }
        end = start;
    }
    return readings;
}

std::vector<CommonWord> WordsFile::CommonWords(char32_t character) const {
    std::vector<CommonWord> out;
    const auto& common = CommonIndex();
    const auto found = common.find(character);
    if (found == common.end()) return out;
    const std::u32string_view all(*text_);
    for (const std::uint32_t index : found->second) {
        const Entry& e = entries_[index];
        CommonWord word;
        for (const char32_t c : all.substr(e.text, e.length)) {
            const char16_t units[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                       static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
            word.word += c < 0x10000 ? ToUtf8(std::u16string(1, static_cast<char16_t>(c)))
                                     : ToUtf8(std::u16string_view(units, 2));
        }
        for (const char c : Pinyin(e)) {
            if (c != '~') word.pinyin += c;
        }
        word.gloss = std::string_view(bytes_).substr(e.gloss, e.glossSize);
        out.push_back(std::move(word));
    }
    return out;
}

std::vector<std::string> ReadingsInText(std::u32string_view text, const WordsFile* words, const FactsFile* facts) {
    std::vector<std::string> readings = words ? words->WordReadings(text) : std::vector<std::string>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!readings[i].empty()) continue;
        if (const char* particle = ReadingByNeighbours(text, i)) {
            readings[i] = particle;
            continue;
        }
        if (!facts) continue;
        if (const CharacterFacts* f = facts->Find(text[i]); f && !f->pinyin.empty()) readings[i] = f->pinyin.front();
    }
    return readings;
}

std::vector<std::string> ReadingsInText(std::u16string_view text, const WordsFile* words, const FactsFile* facts) {
    return ReadingsInText(CodePoints(text), words, facts);
}

}  // namespace stroke
