// The words file reader and the reading of a text: a small words file
// written here, read back, cut into words, and damaged in each way a reader
// must refuse before it trusts a count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpecialFiles.h"
#include "TestFolder.h"
#include "stroke/FileBytes.h"
#include "stroke/Words.h"

namespace {

using Strings = std::vector<std::string>;

// Most frequent first: 还有 before 有书, so 还有书 is 还有 + 书; 还书 decides
// 还 huán; 地道 leaves 道 open; 银行 and 行长 share 行.
std::string Lines() {
    return "还有\thái yǒu\tthere is still\n"
           "银行\tyín háng\tbank\n"
           "行长\tháng zhǎng\tbank president\n"
           "有书\tyǒu shū\t\n"
           "还书\thuán shū\treturn books\n"
           "地道\tdì ~dào\tauthentic\n"
           "长城\tcháng chéng\tthe Great Wall\n"
           "一模一样\tyī mú yī yàng\texactly the same\n"
           "𠀀𠀁\tqiū hē\t\n";
}
std::string File(const std::string& lines = Lines(), int count = 9) {
    return "velkorin-words 1 " + std::to_string(count) + "\n" + lines;
}

const stroke::WordsFile& Words() {
    static const stroke::WordsFile words = stroke::WordsFile::FromBytes(File(), "words.dat");
    return words;
}

TEST(WordsFile, CutsATextIntoItsMostProbableWords) {
    struct Case {
        const char32_t* text;
        Strings readings;               // "" where no word decides
        std::vector<std::size_t> cuts;  // between the words and lone characters
    };
    const Case cases[] = {
        {U"还有书", {"hái", "yǒu", ""}, {2}},        // 还有 is more frequent than 有书
        {U"还书", {"huán", "shū"}, {}},
        {U"银行行长", {"yín", "háng", "háng", "zhǎng"}, {2}},
        {U"地道", {"dì", ""}, {}},                  // the word leaves 道 open
        {U"长城，长", {"cháng", "chéng", "", ""}, {2, 3}},
        {U"一模一样", {"yī", "mú", "yī", "yàng"}, {}},
        {U"书", {""}, {}},
        {U"", {}, {}},
        {U"a𠀀𠀁b", {"", "qiū", "hē", ""}, {1, 3}},    // beyond the BMP
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u32string(c.text).size()));
        EXPECT_EQ(Words().WordReadings(c.text), c.readings);
        EXPECT_EQ(Words().WordCuts(c.text), c.cuts);
    }
}

TEST(WordsFile, CommonWordsAreTheFirstWithAMeaning) {
    const auto words = Words().CommonWords(U'行');
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].word, "银行");
    EXPECT_EQ(words[0].pinyin, "yín háng");
    EXPECT_EQ(words[0].gloss, "bank");
    EXPECT_EQ(words[1].word, "行长");
    EXPECT_EQ(Words().CommonWords(U'道').at(0).pinyin, "dì dào");  // shown without the mark
    EXPECT_TRUE(Words().CommonWords(U'𠀀').empty());                 // no gloss: not a common word
    EXPECT_TRUE(Words().CommonWords(U'书').size() == 1u);            // 还书 only: 有书 has no gloss
    EXPECT_EQ(Words().CommonWords(U'一').size(), 1u);                // 一模一样 once
    // A word is running text: 一 and 不 in the tone the schoolbooks print.
    EXPECT_EQ(Words().CommonWords(U'一').at(0).pinyin, "yì mú yí yàng");
    const auto no = stroke::WordsFile::FromBytes(File("不是\tbù shì\tis not\n不好\tbù hǎo\tnot good\n", 2), "w")
                        .CommonWords(U'不');
    ASSERT_EQ(no.size(), 2u);
    EXPECT_EQ(no[0].pinyin, "bú shì");
    EXPECT_EQ(no[1].pinyin, "bù hǎo");  // before a third tone it keeps its own
}

TEST(WordsFile, KeepsTheSixMostFrequent) {
    std::string lines;
    const char* seconds[] = {"一", "二", "三", "四", "五", "六", "七", "八"};
    for (const char* s : seconds) lines += std::string("大") + s + "\tdà yī\tbig\n";
    const auto words = stroke::WordsFile::FromBytes(File(lines, 8), "w").CommonWords(U'大');
    ASSERT_EQ(words.size(), stroke::WordsFile::kCommonWordsShown);
    EXPECT_EQ(words.front().word, "大一");
    EXPECT_EQ(words.back().word, "大六");
}

TEST(WordsFile, ReadingsFallBackToTheCharactersOwn) {
    // Without facts a character no word decides has no reading.
    EXPECT_EQ(stroke::ReadingsInText(u"还书地", &Words(), nullptr), (Strings{"huán", "shū", ""}));
    EXPECT_EQ(stroke::ReadingsInText(u"还书", nullptr, nullptr), (Strings{"", ""}));
}

TEST(WordsFile, NeighboursDecideParticlesAndMeasureWords) {
    struct Case {
        const char16_t* text;
        std::size_t at;
        const char* reading;  // "" : not decided here
    };
    const Case cases[] = {
        {u"慢慢地走", 2, "de"}, {u"高高兴兴地", 4, "de"}, {u"地", 0, ""}, {u"大地", 1, ""}, {u"aa地", 2, ""},
        {u"跑得快", 1, "de"},   {u"他得去", 1, "děi"},    {u"得", 0, ""}, {u"跑得", 1, ""},  {u"跑得!", 1, ""},
        {u"他得第一", 1, ""},   {u"小心地走", 2, "de"},   {u"背书包", 0, "bēi"}, {u"背", 0, ""},
        {u"教我们", 0, "jiāo"}, {u"数一数", 0, "shǔ"},    {u"数一数", 2, "shǔ"}, {u"倒水", 0, "dào"},
        {u"这种花", 1, "zhǒng"}, {u"种花", 0, "zhòng"},   {u"借了要还", 3, "huán"}, {u"还在", 0, ""},
        {u"一只", 1, "zhī"},    {u"3只", 1, "zhī"},       {u"这只猫", 1, "zhī"}, {u"只有", 0, ""}, {u"他只", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(stroke::ReadingsInText(c.text, nullptr, nullptr).at(c.at), c.reading);
    }
}

// 一 and 不 before each tone, at the end of a word, in numbers and orders;
// the readings come from a small file, so that only the rule is tested.
TEST(WordsFile, OneAndNotTakeTheToneOfRunningText) {
    const std::string lines =
        "统一\ttǒng yī\tto unify\n"
        "一个\tyī ge\t\n"
        "一起\tyī qǐ\ttogether\n"
        "一样\tyī yàng\tthe same\n"
        "不要\tbù yào\tdon't\n"
        "不好\tbù hǎo\tnot good\n"
        "第一\tdì yī\tfirst\n"
        "十一\tshí yī\televen\n"
        "一月\tyī yuè\tJanuary\n"
        "对不起\tduì bu qǐ\tsorry\n"
        "一年级\tyī nián jí\tfirst grade\n"
        "看看\tkàn kan\t\n"
        "一片\tyī piàn\ta piece\n";
    const stroke::WordsFile words = stroke::WordsFile::FromBytes(File(lines, 13), "w");
    struct Case {
        const char16_t* text;
        Strings on;  // with the change; off: the file's own readings
    };
    const Case cases[] = {
        {u"一样", {"yí", "yàng"}},         {u"一起", {"yì", "qǐ"}},
        {u"一个", {"yí", "gè"}},           // a neutral measure word counts as its own tone, and is printed so
        {u"不要", {"bú", "yào"}},          {u"不好", {"bù", "hǎo"}},
        {u"统一", {"tǒng", "yī"}},         {u"统一起", {"tǒng", "yī", ""}},  // the end of a word
        {u"第一", {"dì", "yī"}},           {u"十一", {"shí", "yī"}},
        {u"一月", {"yī", "yuè"}},          {u"一年级", {"yī", "nián", "jí"}},
        {u"对不起", {"duì", "bu", "qǐ"}},
        {u"片一片", {"", "yī", "piàn"}},   // between two of the same: its own tone
        {u"一片一片", {"yí", "piàn", "yí", "piàn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string_view(c.text).size());
        EXPECT_EQ(stroke::ReadingsInText(c.text, &words, nullptr), c.on);
        Strings off = words.WordReadings(std::u32string(c.text, c.text + std::u16string_view(c.text).size()));
        std::vector<std::string> got = stroke::ReadingsInText(c.text, &words, nullptr, stroke::ToneSandhi::kOff);
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (c.on[i] == "gè") continue;  // the measure word is printed with its tone either way
            EXPECT_EQ(got[i], off[i]) << i;
        }
    }
}

TEST(WordsFile, RefusesDamageNamingFileAndPlace) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // part of the error
    };
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"other header", "velkorin-facts 1 9\n" + Lines(), "is not a words file"},
        {"count missing", File(Lines(), 9).replace(17, 1, ""), "word count"},
        {"count not a number", "velkorin-words 1 9x\n" + Lines(), "not a number"},
        {"count past the bytes", File(Lines(), 100000), "more words than bytes left"},
        {"huge count", "velkorin-words 1 99999999999999999999999\n" + Lines(), "damaged"},
        {"one word fewer", File(Lines(), 8), "bytes follow the last word"},
        {"one word more", File(Lines() + Lines().substr(0, 10), 10), "damaged"},
        {"no line end", File(Lines().substr(0, Lines().size() - 1)), "no line end"},
        {"no tab", File("还有 hái yǒu\n", 1), "separated by tabs"},
        {"three tabs", File("还有\thái yǒu\tx\ty\n", 1), "separated by tabs"},
        {"syllables", File("还有\thái\tstill\n", 1), "as many as the characters"},
        {"empty syllable", File("还有\thái  yǒu\t\n", 1), "empty syllable"},
        {"open and empty", File("还有\thái ~\t\n", 1), "empty syllable"},
        {"one character", File("还\thái\tstill\n", 1), "wrong length"},
        {"nine characters", File("一二三四五六七八九\ta a a a a a a a a\t\n", 1), "wrong length"},
        {"not Chinese", File("ab\tab ab\tletters\n", 1), "not Chinese"},
        {"not UTF-8", File("还有\thái y\xFFǒu\t\n", 1), "not UTF-8"},
        {"a syllable of half a million bytes", File("还有\thái " + std::string(500000, 'y') + "\t\n", 1),
         "a syllable of 500000 bytes, more than the 12 any pinyin takes (at byte 31)"},
        {"a syllable one byte too long", File("还有\thái yyyyyyyyyyyyy\t\n", 1), "a syllable of 13 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)stroke::WordsFile::FromBytes(c.bytes, "/data/words.dat");
            ADD_FAILURE() << "accepted";
        } catch (const stroke::WordsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("/data/words.dat"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            if (message.find("damaged:") != std::string::npos) {
                EXPECT_NE(message.find("at byte"), std::string::npos) << message;
            }
        }
    }
}

// A file saved with CR LF line ends (an editor on Windows) reads as with LF:
// no CR stays in a gloss or a reading.
TEST(WordsFile, CrLfLinesReadAsLf) {
    std::string crlf;
    for (const char c : File()) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const stroke::WordsFile words = stroke::WordsFile::FromBytes(crlf, "words.dat");
    for (const char32_t character : {U'银', U'还', U'长'}) {
        for (const stroke::CommonWord& word : words.CommonWords(character)) {
            SCOPED_TRACE(word.word);
            EXPECT_EQ(word.gloss.find('\r'), std::string::npos);
            EXPECT_EQ(word.pinyin.find('\r'), std::string::npos);
        }
    }
    const auto bank = words.CommonWords(U'银');
    ASSERT_FALSE(bank.empty());
    EXPECT_EQ(bank.front().gloss, "bank");
}

TEST(WordsFile, OnlyARegularFileOfBoundedSizeIsRead) {
    testsupport::TempDir dir;
    EXPECT_EQ(stroke::WordsFile::Load(dir.Write("words.dat", File())).Count(), 9u);
    EXPECT_THROW((void)stroke::WordsFile::Load(dir.path() / "none.dat"), stroke::FileReadError);
    EXPECT_THROW((void)stroke::WordsFile::Load(dir.path()), stroke::FileReadError);  // a folder
    if (const auto fifo = dir.path() / "fifo.dat"; testsupport::MakeFifo(fifo)) {
        EXPECT_THROW((void)stroke::WordsFile::Load(fifo), stroke::FileReadError);  // refused, not waited on
    }
    EXPECT_THROW((void)stroke::WordsFile::FromBytes(std::string(stroke::WordsFile::kMaxFileBytes + 1, 'x'), "big"),
                 stroke::WordsError);
}

// Opened on demand, a character's common words are those of the whole file,
// read from its lines alone: a character found only in a gloss, a phrase of
// the schoolbooks, a word with the character twice, CR LF line ends.
TEST(WordsFile, OnDemandTheCommonWordsOfTheWholeFile) {
    const std::string lines = Lines() + "江陵\tjiāng líng\ta city on 还 river\n千里江陵\tqiān lǐ jiāng líng\t=\n";
    std::string crlf;
    for (const char c : File(lines, 11)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    for (const std::string& bytes : {File(lines, 11), crlf}) {
        const stroke::WordsFile whole = stroke::WordsFile::FromBytes(bytes, "w");
        const stroke::WordsFile lazy = stroke::WordsFile::OpenBytes(bytes, "w");
        for (const char32_t c : std::u32string(U"还有银行长书地道城一模样𠀀江陵千里x")) {
            EXPECT_TRUE(lazy.CommonWords(c) == whole.CommonWords(c)) << static_cast<std::uint32_t>(c);
        }
        EXPECT_EQ(lazy.CommonWords(U'千').size(), 0u);  // in a phrase only
        EXPECT_EQ(lazy.CommonWords(U'还').size(), 2u);  // 江陵 holds it in its gloss only
        EXPECT_EQ(lazy.WordReadings(U"长城"), (Strings{"cháng", "chéng"}));
        EXPECT_EQ(lazy.Count(), 11u);
        EXPECT_EQ(lazy.Fault(), "");
    }
}

// Opened on demand, a damaged line is found where a query first reads it: the
// lines that hold a character when its words are asked for, every line at
// the first cut of a text. It then gives no words, and its fault names the
// file and the byte; the first line is checked when the file is opened.
TEST(WordsFile, OnDemandADamagedLineIsFoundWhereItIsRead) {
    // The fourth line (有书) lacks its second tab.
    const std::string bytes = File("还有\thái yǒu\tthere is still\n银行\tyín háng\tbank\n有书\tyǒu shū\n", 3);
    const stroke::WordsFile words = stroke::WordsFile::OpenBytes(bytes, "/d/words.dat");
    EXPECT_EQ(words.CommonWords(U'银').size(), 1u);
    EXPECT_EQ(words.Fault(), "");
    EXPECT_TRUE(words.CommonWords(U'书').empty());
    EXPECT_EQ(words.Fault(), "Words file \"/d/words.dat\" is damaged: a line is not word, pinyin and gloss separated by tabs (at byte 74)");

    const stroke::WordsFile cut = stroke::WordsFile::OpenBytes(bytes, "/d/words.dat");
    EXPECT_EQ(cut.WordReadings(U"还有"), (Strings{"", ""}));  // no words rather than some
    EXPECT_NE(cut.Fault().find("(at byte 74)"), std::string::npos) << cut.Fault();
    EXPECT_TRUE(cut.CommonWords(U'银').empty());
    EXPECT_THROW((void)stroke::WordsFile::OpenBytes("velkorin-words 1 x\n", "/d/words.dat"), stroke::WordsError);
    EXPECT_THROW((void)stroke::WordsFile::FromBytes(bytes, "/d/words.dat"), stroke::WordsError);
}

TEST(WordsFile, MovedSetStillFindsItsWords) {
    stroke::WordsFile first = stroke::WordsFile::FromBytes(File("还书\thuán shū\tx\n", 1), "w");
    const stroke::WordsFile moved = std::move(first);
    EXPECT_EQ(moved.WordReadings(U"还书"), (Strings{"huán", "shū"}));
}

}  // namespace
