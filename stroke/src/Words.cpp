#include "stroke/Words.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "stroke/CharacterFacts.h"
#include "ByteReader.h"
#include "stroke/CharacterFinder.h"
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
// character's reading open), GLOSS a short English meaning or nothing; a
// GLOSS of "=" marks a line or phrase of the schoolbooks (一行白鹭上青天,
// 背起书包) that decides its characters' readings but is no word.

namespace stroke {

namespace {

constexpr std::string_view kHeader = "velkorin-words 1 ";
// The shortest line: two characters of three bytes, a tab, "a a", a tab, LF.
constexpr std::size_t kShortestLine = 12;
constexpr std::size_t kMaxGlossBytes = 1000;
// The longest syllable, zhuàng or shuǎng, takes 7 bytes, with "~" 8.
constexpr std::size_t kMaxSyllableBytes = 12;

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

bool OneOf(char32_t c, std::u32string_view set) { return c != 0 && set.find(c) != std::u32string_view::npos; }

constexpr std::u32string_view kPronouns = U"我你您他她它们咱";
constexpr std::u32string_view kNumbers = U"一二两三四五六七八九十百千几这那每哪0123456789";

// Verbs and measure words read by their role, where no word decides them:
// the reading of the character when the next character (or the one after
// an adjective 大 or 小 next) is one of `next`
// (or, for `afterNumber`, when a number or 这 那 几 每 哪 stands before it).
struct RoleReading {
    char32_t character;
    const char* reading;
    std::u32string_view next;
    bool afterNumber = false;
    std::u32string_view previous = U"";  // or when one of these stands before it
};
constexpr RoleReading kRoleReadings[] = {
    {U'背', "bēi", U"着起书包孩弟妹娃人篓筐柴水米"},    // 背着弟弟, 背起书包
    {U'教', "jiāo", U"我你您他她它大同学孩小弟妹人们数语书唱画写读字歌"},  // 教我们, 教他写字, 教数学
    {U'数', "shǔ", U"星着了过钱羊人手到不清"},           // 数星星, 数不清
    {U'倒', "dào", U"水茶酒油垃进入出满杯牛汤掉一"},     // 倒水, 倒垃圾, 倒一杯水
    {U'种', "zhǒng", U"", true},                          // 这种花, 一种花
    {U'种', "zhòng", U"花树菜瓜豆地田草麦稻果玉下上了着满一"},  // 种花, 种下, 春种一粒粟
    {U'盛', "chéng", U"饭汤水粥菜满一"},                  // 盛饭, 盛一碗饭
    {U'削', "xiāo", U"铅苹皮果梨土"},                     // 削铅笔
    {U'系', "jì", U"鞋红扣领带紧"},                       // 系鞋带
    {U'缝', "féng", U"衣扣补上好被"},                     // 缝衣服
    {U'铺', "pū", U"床路被好上满开"},                     // 铺床
    {U'扇', "shān", U"扇风动了着"},                       // 扇扇子
    {U'钻', "zuān", U"进出到过入洞来去"},                 // 钻进洞里
    {U'转', "zhuàn", U"圈动来去着个起"},                  // 转圈, 转来转去, 转起来
    {U'还', "huán", U"给书钱回"},                         // 还书, 还给他
    {U'长', "zhǎng", U"大高出满胖"},                      // 长高了
    {U'朝', "zhāo", U"辞发露晖"},                         // 朝辞白帝, 朝发
    {U'朝', "cháo", U"着前南北东西上下外里向"},           // 朝前走
    {U'少', "shào", U"小壮"},                             // 少小离家
    {U'曲', "qū", U"项折线径"},                           // 曲项向天歌
    {U'场', "cháng", U"雨雪病梦"},                        // 一场雨
    {U'量', "liáng", U"体身尺一"},                        // 量体温, 量一下
    {U'称', "chēng", U"体重"},                            // 称体重
    {U'担', "dàn", U"", true},                            // 一担水
    {U'行', "háng", U"", true},                           // 一行字
    {U'只', "zhī", U"", true},                            // 一只猫, 两只手
    {U'只', "zhī", U"狗猫鸟鸡鸭鹅兔羊虫蝴蜻蝉蛙蚂鹿猴熊虎狼猪鱼鹰燕雀手脚眼耳鞋袜箱碗"},  // 有只狗, 有只小鸟
    {U'重', "chóng", U"", false, U"千万几层"},            // 万重山, 意万重
    {U'空', "kòng", U"", false, U"有"},                   // 没有空
};

// The reading of a character that no word decides but its neighbours do,
// or null: 地 after a doubled word is the particle de (慢慢地, 高高兴兴地);
// 得 before a verb of going or doing after a pronoun is děi (我们得回家了),
// between a word and what it says of it de (跑得快, 写得好), but not after
// a pronoun (他得第一); a verb or measure word of kRoleReadings by its
// neighbour; the verb of 数一数, 量一量 and 称一称 as a verb.
const char* ReadingByNeighbours(std::u32string_view text, std::size_t i) {
    const char32_t before = i > 0 ? text[i - 1] : 0;
    const char32_t after = i + 1 < text.size() ? text[i + 1] : 0;
    const char32_t c = text[i];
    const bool doubledAfter = i + 2 < text.size() && after == U'一' && text[i + 2] == c;  // 数一数
    const bool doubledBefore = i >= 2 && before == U'一' && text[i - 2] == c;
    if (doubledAfter || doubledBefore) {
        switch (c) {
            case U'数': return "shǔ";
            case U'量': return "liáng";
            case U'称': return "chēng";
            case U'扇': return "shān";
            default: break;
        }
    }
    switch (c) {
        case U'地':
            if (i >= 2 && before == text[i - 2] && IsHan(before)) return "de";
            // After a word that says how, before the verb: 小心地走, 高兴地说.
            return IsHan(before) && OneOf(after, U"走说跑笑叫看想写读唱跳飞问喊哭望听做学玩吃点") ? "de" : nullptr;
        case U'还':
            // At the end of a phrase: given back (千里江陵一日还, 借了要还).
            return IsHan(before) && !IsHan(after) ? "huán" : nullptr;
        case U'都':
            // At the end of a phrase: the capital (绝胜烟柳满皇都).
            return IsHan(before) && !IsHan(after) ? "dū" : nullptr;
        case U'得':
            if ((OneOf(before, kPronouns) || OneOf(before, U"就还也都总可又")) &&
                OneOf(after, U"走去回来赶快早先马上出做写学吃睡听用好多")) {
                return "děi";
            }
            return IsHan(before) && IsHan(after) && !OneOf(before, kPronouns) ? "de" : nullptr;
        default:
            break;
    }
    for (const RoleReading& role : kRoleReadings) {
        if (role.character != c) continue;
        if (role.afterNumber || !role.previous.empty()) {
            if (OneOf(before, role.afterNumber ? kNumbers : role.previous)) return role.reading;
            continue;
        }
        // The next character, or the one after a 大 or 小 before it (一场大雪, 种小树).
        const char32_t next = OneOf(after, U"大小") && !OneOf(after, role.next) && i + 2 < text.size() ? text[i + 2] : after;
        if (OneOf(next, role.next)) return role.reading;
    }
    return nullptr;
}

// The tone of a syllable with tone marks: 1 to 4, 0 for the neutral tone.
int ToneOf(std::string_view syllable) {
    static constexpr std::string_view kMarks[4] = {"āēīōūǖ", "áéíóúǘḿń", "ǎěǐǒǔǚň", "àèìòùǜǹ"};
    for (int tone = 0; tone < 4; ++tone) {
        const std::string_view marks = kMarks[tone];
        for (std::size_t at = 0; at < marks.size();) {
            const std::size_t length = (static_cast<unsigned char>(marks[at]) >= 0xE0) ? 3 : 2;
            if (syllable.find(marks.substr(at, length)) != std::string_view::npos) return tone + 1;
            at += length;
        }
    }
    return 0;
}

// Marks of modern prose in a run of Chinese characters: its particles and
// pronouns (的 了 吗 们 她 这 给 …), a doubled word read with a neutral
// tone (妈妈 mā ma), or a neutral tone outside the few a classic poem has
// from the dictionary (the places 上 下 边 面, 自在, 葡萄, 琵琶, 得 after
// its verb): 我喜欢读书 (huan) is prose. The suffixes 子 and 头 and the place
// 里 read neutral mark prose too: a first reader's short sentences are full
// of them (一只小猴子, 一块大石头, 屋里有个人), where a poem line typed
// alone that has one (梅子留酸软齿牙) is found by the hand tables.
bool ReadsAsProse(std::u32string_view run, const std::vector<std::string>& readings) {
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (OneOf(run[i], U"的了吗呢吧啊呀啦嘛哇们很她它您咱这哪么给")) return true;
        if (readings[i].empty() || ToneOf(readings[i]) != 0) continue;
        if (i > 0 && run[i - 1] == run[i]) return true;
        if (!OneOf(run[i], U"上下边面在萄琶得")) return true;
    }
    return false;
}

// The runs of Chinese characters (between punctuation and line ends) that
// are lines of verse: a run of five or seven characters in a text of two
// runs or more all of five or seven (a poem typed whole, 床前明月光，疑是地上霜。),
// or one without the marks of prose, typed alone or inside a longer text
// (老师说：路上行人欲断魂。), or two or four such lines typed without their
// punctuation. The books print no neutral tone in a poem
// (疑是地上霜 shàng, 葡萄美酒 táo): a neutral reading takes the character's
// own reading of the same letters, but 得 after its verb and before how
// the doing went (飞得高); and 谁 is shuí, as the books mark it in a poem
// (谁知盘中餐, 谁家玉笛). A reading a line of the hand tables decides (byLine)
// stays as the book prints it (暖风熏得游人醉 de).
void FullTonesOfVerse(std::u32string_view text, const std::vector<bool>& byLine, const FactsFile* facts,
                      std::vector<std::string>& readings) {
    if (!facts) return;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsHan(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsHan(text[end])) ++end;
        runs.emplace_back(i, end);
        i = end;
    }
    const auto verseLength = [](const std::pair<std::size_t, std::size_t>& run) {
        return run.second - run.first == 5 || run.second - run.first == 7;
    };
    // Two or four lines typed without their punctuation (床前明月光疑是地上霜).
    const auto linesLength = [](const std::pair<std::size_t, std::size_t>& run) {
        const std::size_t n = run.second - run.first;
        return n == 10 || n == 14 || n == 20 || n == 28;
    };
    const bool poem = runs.size() >= 2 && std::all_of(runs.begin(), runs.end(), verseLength);
    for (const auto& run : runs) {
        const auto [start, end] = run;
        if (!verseLength(run) && (poem || !linesLength(run))) continue;
        const std::vector<std::string> own(readings.begin() + static_cast<std::ptrdiff_t>(start),
                                           readings.begin() + static_cast<std::ptrdiff_t>(end));
        if (!poem && ReadsAsProse(text.substr(start, end - start), own)) continue;
        for (std::size_t i = start; i < end; ++i) {
            if (readings[i].empty() || byLine[i]) continue;
            if (text[i] == U'谁') readings[i] = "shuí";
            const std::string& reading = readings[i];
            if (ToneOf(reading) != 0) continue;
            if (text[i] == U'得' && i + 1 < end && OneOf(text[i + 1], U"很真太更最非挺越不好快慢高低远近多少大小早晚满像")) {
                continue;
            }
            const CharacterFacts* f = facts->Find(text[i]);
            if (!f) continue;
            for (const std::string& full : f->pinyin) {
                if (full != reading && TonelessPinyin(full) == TonelessPinyin(reading)) {
                    readings[i] = full;
                    break;
                }
            }
        }
    }
}

// 一 and 不 with the tone they take before the next syllable, as the
// schoolbooks print running text: 一 yí before a fourth tone (一个, 一日),
// yì before the others (一起, 一年), 不 bú before a fourth tone (不要);
// each keeps its own tone at the end of a word or phrase (统一, 要不), in a
// number or an order (十一, 第一, 一二三, 一月, 一年级) and between two
// of the same verb (看一看, but 一片一片 yí piàn yí piàn). A neutral tone next counts as the character's
// own (一个 yí gè). wordEnds: where the text's words end.
void ChangeTones(std::u32string_view text, const std::vector<bool>& wordEnds, const FactsFile* facts,
                 std::vector<std::string>& readings) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const bool one = text[i] == U'一' && readings[i] == "yī";
        const bool no = text[i] == U'不' && readings[i] == "bù";
        if (!one && !no) continue;
        const char32_t before = i > 0 ? text[i - 1] : 0;
        const char32_t after = text[i + 1];
        if (!IsHan(after) || readings[i + 1].empty() || wordEnds[i]) continue;
        int tone = ToneOf(readings[i + 1]);
        if (tone == 0 && facts) {
            if (const CharacterFacts* f = facts->Find(after); f && !f->pinyin.empty()) tone = ToneOf(f->pinyin.front());
        }
        if (tone == 0) continue;
        if (no) {
            if (tone == 4) readings[i] = "bú";
            continue;
        }
        if (OneOf(before, U"第初十〇零一二三四五六七八九") || OneOf(after, U"〇零一二三四五六七八九月") ||
            (before == after && (i < 2 || text[i - 2] != U'一')) || text.substr(i + 1, 2) == U"年级") {
            continue;
        }
        readings[i] = tone == 4 ? "yí" : "yì";
    }
}

std::uint64_t PairKey(char32_t a, char32_t b) { return std::uint64_t{a} << 32 | b; }

class LineReader : public ByteReader {
public:
    LineReader(std::string_view bytes, const std::filesystem::path& file) : ByteReader(bytes, 0, "Words file", file) {}

    [[noreturn]] void Fail(const std::string& reason, std::size_t at) const { FailAt(at, reason); }

    // The next line without its LF, and without the CR before it (a CR LF
    // line end, as an editor on Windows saves the file).
    std::string_view Line() {
        const std::size_t end = bytes_.find('\n', pos_);
        if (end == std::string_view::npos) Fail("the last line has no line end", pos_);
        std::string_view line = bytes_.substr(pos_, end - pos_);
        if (line.ends_with('\r')) line.remove_suffix(1);
        pos_ = end + 1;
        return line;
    }
};

}  // namespace

WordsFile WordsFile::Load(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);  // messages name the whole path
    return FromBytes(ReadFileBytes(file, kMaxFileBytes), ec ? file : absolute);
}

WordsFile WordsFile::FromBytes(std::string bytes, const std::filesystem::path& file) {
    WordsFile words = Header(std::move(bytes), file);
    words.lazy_->all = {};
    words.ReadAll(words.lazy_->all);
    std::call_once(words.lazy_->allOnce, [] {});  // read already
    words.lazy_->allRead = true;
    return words;
}

WordsFile WordsFile::Open(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return OpenBytes(ReadFileBytes(file, kMaxFileBytes), ec ? file : absolute);
}

WordsFile WordsFile::OpenBytes(std::string bytes, const std::filesystem::path& file) {
    WordsFile words = Header(std::move(bytes), file);
    words.onDemand_ = true;
    return words;
}

// The file's bytes with its first line checked.
WordsFile WordsFile::Header(std::string bytes, const std::filesystem::path& file) {
    if (bytes.empty()) throw DamagedFileError::Whole("Words file", file, "is empty");
    if (bytes.size() > kMaxFileBytes) {
        throw DamagedFileError::Whole("Words file", file, "is too large (" + std::to_string(bytes.size()) +
                         " bytes)");
    }
    if (!std::string_view(bytes).starts_with(kHeader)) {
        throw DamagedFileError::Whole("", file, "is not a words file");
    }
    WordsFile words;
    words.bytes_ = std::move(bytes);
    words.file_ = file;
    LineReader in(words.bytes_, file);
    const std::string_view header = in.Line();
    std::size_t count = 0;
    for (const char c : header.substr(kHeader.size())) {
        if (c < '0' || c > '9' || count > kMaxFileBytes) in.Fail("the word count is not a number", kHeader.size());
        count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    if (header.size() == kHeader.size()) in.Fail("the word count is missing", kHeader.size());
    if (count > in.Left() / kShortestLine) in.Fail("more words than bytes left", kHeader.size());
    words.count_ = count;
    words.firstLine_ = in.Position();
    return words;
}

namespace {

// One line of words, which the reader stands at, checked (its UTF-8 too
// unless `utf8` says the whole file is); its characters appended to text.
// Its cost is left to the caller.
template <typename Entry>
Entry ReadWordLine(LineReader& in, std::u32string& text, bool utf8) {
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
    if (characters.size() < 2 || characters.size() > WordsFile::kMaxWordLength) in.Fail("a word of the wrong length", start);
    if (!std::all_of(characters.begin(), characters.end(), IsHan)) in.Fail("a word holds a character that is not Chinese", start);
    std::size_t syllables = 0;
    for (std::size_t at = 0; at <= pinyin.size();) {
        const std::size_t end = std::min(pinyin.find(' ', at), pinyin.size());
        const std::string_view syllable = pinyin.substr(at, end - at);
        if (syllable.empty() || syllable == "~") in.Fail("an empty syllable", start + tab1 + 1 + at);
        if (syllable.size() > kMaxSyllableBytes) {
            in.Fail("a syllable of " + std::to_string(syllable.size()) + " bytes, more than the " +
                        std::to_string(kMaxSyllableBytes) + " any pinyin takes",
                    start + tab1 + 1 + at);
        }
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
    e.phrase = gloss == "=";
    return e;
}

}  // namespace

void WordsFile::ReadAll(Lines& lines) const {
    LineReader in(bytes_, file_);
    in.Seek(firstLine_);
    // One check of the whole file; a file that fails it is checked line by
    // line, to name the line.
    const bool utf8 = IsUtf8(bytes_);
    lines.entries.reserve(count_);
    lines.text.reserve(count_ * 3);
    for (std::size_t i = 0; i < count_; ++i) {
        Entry e = ReadWordLine<Entry>(in, lines.text, utf8);
        // A word's cost grows with the logarithm of its rank (Zipf's law).
        e.cost = static_cast<float>(std::log(static_cast<double>(i) + 2.0));
        lines.entries.push_back(e);
    }
    if (!in.AtEnd()) in.Fail("bytes follow the last word", in.Position());
    // Any word costs less than a character left outside words.
    lines.outsideCost = static_cast<float>(std::log(static_cast<double>(count_) + 2.0) + 1.0);
}

const WordsFile::Lines& WordsFile::All() const {
    std::call_once(lazy_->allOnce, [this] {
        try {
            ReadAll(lazy_->all);
        } catch (const DamagedFileError& e) {
            lazy_->all = {};  // no words rather than some
            KeepFault(e);
        }
        lazy_->allRead.store(true, std::memory_order_release);
    });
    return lazy_->all;
}

void WordsFile::KeepFault(const std::exception& e) const {
    const std::lock_guard lock(lazy_->faultLock);
    if (lazy_->fault.empty()) lazy_->fault = e.what();
}

std::string WordsFile::Fault() const {
    const std::lock_guard lock(lazy_->faultLock);
    return lazy_->fault;
}

// The look-ups are made from the entries the first time a text or a
// character asks for them, once for every thread: a query of one character
// asks for none of the cut's and few of the common words.
const WordsFile::Cuts& WordsFile::CutIndex() const {
    std::call_once(lazy_->cutsOnce, [this] {
        Cuts& cuts = lazy_->cuts;
        const Lines& all = All();
        const std::u32string_view text(all.text);
        cuts.byWord.reserve(all.entries.size());
        for (std::uint32_t i = 0; i < all.entries.size(); ++i) {
            const Entry& e = all.entries[i];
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
        const Lines& all = All();
        const std::u32string_view text(all.text);
        for (std::uint32_t i = 0; i < all.entries.size(); ++i) {
            const Entry& e = all.entries[i];
            if (e.glossSize == 0 || e.phrase) continue;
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

std::vector<std::uint32_t> WordsFile::BestCut(std::u32string_view text, bool phrases) const {
    const std::size_t n = text.size();
    constexpr float kNone = std::numeric_limits<float>::infinity();
    // best[i]: the least cost of cutting text[0, i); from[i]: the word that
    // ends there (its index) or none (a character outside words).
    std::vector<float> best(n + 1, kNone);
    std::vector<std::uint32_t> from(n + 1, kOutside);
    best[0] = 0;
    if (n < 2) return from;  // no word in a single character
    const Cuts& cuts = CutIndex();
    const std::vector<Entry>& entries = All().entries;
    const float outsideCost = All().outsideCost;
    for (std::size_t i = 0; i < n; ++i) {
        if (best[i] + outsideCost < best[i + 1]) {
            best[i + 1] = best[i] + outsideCost;
            from[i + 1] = kOutside;
        }
        if (i + 1 >= n) continue;
        const auto longest = cuts.longestFrom.find(PairKey(text[i], text[i + 1]));
        if (longest == cuts.longestFrom.end()) continue;
        const std::size_t upTo = std::min<std::size_t>(longest->second, n - i);
        for (std::size_t length = 2; length <= upTo; ++length) {
            const auto found = cuts.byWord.find(text.substr(i, length));
            if (found == cuts.byWord.end() || (!phrases && entries[found->second].phrase)) continue;
            const float cost = best[i] + entries[found->second].cost;
            if (cost < best[i + length]) {
                best[i + length] = cost;
                from[i + length] = found->second;
            }
        }
    }
    return from;
}

std::vector<std::size_t> WordsFile::WordCuts(std::u32string_view text) const {
    const std::vector<std::uint32_t> from = BestCut(text, false);
    std::vector<std::size_t> cuts;
    for (std::size_t end = text.size(); end > 0;) {
        end -= from[end] == kOutside ? 1 : All().entries[from[end]].length;
        if (end > 0) cuts.push_back(end);
    }
    std::reverse(cuts.begin(), cuts.end());
    return cuts;
}

std::vector<std::string> WordsFile::WordReadings(std::u32string_view text, std::vector<bool>* byLine) const {
    const std::size_t n = text.size();
    const std::vector<std::uint32_t> from = BestCut(text, true);
    std::vector<std::string> readings(n);
    if (byLine) byLine->assign(n, false);
    for (std::size_t end = n; end > 0;) {
        const std::uint32_t index = from[end];
        if (index == kOutside) {
            --end;
            continue;
        }
        const Entry& e = All().entries[index];
        const std::size_t start = end - e.length;
        const std::string_view pinyin = Pinyin(e);
        std::size_t at = 0;
        for (std::size_t k = 0; k < e.length; ++k) {
            const std::size_t stop = std::min(pinyin.find(' ', at), pinyin.size());
            const std::string_view syllable = pinyin.substr(at, stop - at);
            if (syllable[0] != '~') readings[start + k] = std::string(syllable);
            if (byLine && e.phrase) (*byLine)[start + k] = true;
            at = stop + 1;
        }
        end = start;
    }
    return readings;
}

std::vector<CommonWord> WordsFile::CommonWords(char32_t character) const {
    // Opened on demand, the lines that hold the character are read, until
    // a text has had every line read.
    if (onDemand_ && !lazy_->allRead.load(std::memory_order_acquire)) {
        return IsHan(character) ? CommonWordsOnDemand(character) : std::vector<CommonWord>();
    }
    std::vector<CommonWord> out;
    const auto& common = CommonIndex();
    const auto found = common.find(character);
    if (found == common.end()) return out;
    const Lines& all = All();
    for (const std::uint32_t index : found->second) {
        const Entry& e = all.entries[index];
        out.push_back(Common(e, std::u32string_view(all.text).substr(e.text, e.length)));
    }
    return out;
}

// The lines whose word holds the character, found by its UTF-8 in the
// file's order, each checked as it is read; lines without it are not read.
std::vector<CommonWord> WordsFile::CommonWordsOnDemand(char32_t character) const {
    std::vector<CommonWord> out;
    std::string needle;
    const char16_t units[2] = {static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)),
                               static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF))};
    needle = character < 0x10000 ? ToUtf8(std::u16string(1, static_cast<char16_t>(character)))
                                 : ToUtf8(std::u16string_view(units, 2));
    const std::string_view bytes(bytes_);
    LineReader in(bytes, file_);
    try {
        for (std::size_t at = bytes.find(needle, firstLine_); at != std::string_view::npos && out.size() < kCommonWordsShown;
             at = bytes.find(needle, at)) {
            in.Seek(bytes.rfind('\n', at) + 1);  // the first line ends before firstLine_
            std::u32string text;
            const Entry e = ReadWordLine<Entry>(in, text, false);
            at = in.Position();
            // Found in the word, not in its gloss.
            if (text.find(character) == std::u32string::npos || e.glossSize == 0 || e.phrase) continue;
            out.push_back(Common(e, text));
        }
    } catch (const DamagedFileError& e) {
        KeepFault(e);
        return {};
    }
    return out;
}

CommonWord WordsFile::Common(const Entry& e, std::u32string_view characters) const {
    CommonWord word;
    // The word as the file spells it, which ends at the tab before its
    // pinyin: its characters (checked UTF-8) take 3 bytes each, 4 beyond U+FFFF.
    std::size_t bytes = 0;
    for (const char32_t c : characters) bytes += c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    word.word = std::string_view(bytes_).substr(e.pinyin - 1 - bytes, bytes);
    for (const char c : Pinyin(e)) {
        if (c != '~') word.pinyin += c;
    }
    // A word is running text: 一 and 不 in it take the tone the
    // schoolbooks print (不是 bú shì, 一样 yí yàng).
    if (characters.find_first_of(U"一不") != std::u32string_view::npos) {
        std::vector<std::string> syllables;
        for (std::size_t at = 0; at <= word.pinyin.size();) {
            const std::size_t space = std::min(word.pinyin.find(' ', at), word.pinyin.size());
            syllables.push_back(word.pinyin.substr(at, space - at));
            at = space + 1;
        }
        if (syllables.size() == characters.size()) {
            ChangeTones(characters, std::vector<bool>(characters.size(), false), nullptr, syllables);
            word.pinyin.clear();
            for (const std::string& syllable : syllables) word.pinyin += (word.pinyin.empty() ? "" : " ") + syllable;
        }
    }
    word.gloss = std::string_view(bytes_).substr(e.gloss, e.glossSize);
    return word;
}

std::vector<std::string> ReadingsInText(std::u32string_view text, const WordsFile* words, const FactsFile* facts,
                                        ToneSandhi sandhi) {
    std::vector<bool> byLine(text.size(), false);
    std::vector<std::string> readings = words ? words->WordReadings(text, &byLine) : std::vector<std::string>(text.size());
    // Where the text's words begin and end (a piece of one character is neither).
    std::vector<bool> wordStarts(text.size(), false);
    std::vector<bool> wordEnds(text.size(), false);
    if (words) {
        std::size_t start = 0;
        std::vector<std::size_t> cuts = words->WordCuts(text);
        cuts.push_back(text.size());
        for (const std::size_t cut : cuts) {
            if (cut - start > 1) {
                wordStarts[start] = true;
                wordEnds[cut - 1] = true;
            }
            start = cut;
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A measure word after a number, though a word begins with it: 一种花
        // is 一 种 花, not 一 种花 zhòng huā.
        if (wordStarts[i] && i > 0 && OneOf(text[i - 1], kNumbers)) {
            for (const RoleReading& role : kRoleReadings) {
                if (role.character == text[i] && role.afterNumber) {
                    readings[i] = role.reading;
                    break;
                }
            }
        }
        if (!readings[i].empty()) continue;
        if (const char* particle = ReadingByNeighbours(text, i)) {
            readings[i] = particle;
            continue;
        }
        if (!facts) continue;
        if (const CharacterFacts* f = facts->Find(text[i]); f && !f->pinyin.empty()) readings[i] = f->pinyin.front();
    }
    FullTonesOfVerse(text, byLine, facts, readings);
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The measure word after a number, as the books print it: 一个 yí gè.
        if (text[i] == U'个' && readings[i] == "ge" && OneOf(text[i - 1], kNumbers)) readings[i] = "gè";
    }
    if (sandhi == ToneSandhi::kOn) ChangeTones(text, wordEnds, facts, readings);
    return readings;
}

std::vector<std::string> ReadingsInText(std::u16string_view text, const WordsFile* words, const FactsFile* facts,
                                        ToneSandhi sandhi) {
    return ReadingsInText(CodePoints(text), words, facts, sandhi);
}

}  // namespace stroke
