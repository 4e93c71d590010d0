// Checks of the shipped words file data/words.dat with data/facts.dat: the
// reading of polyphones in words and sentences, written by hand from the
// readings of a standard dictionary (现代汉语词典), and the common words of
// characters a learner meets first.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stroke/CharacterFacts.h"
#include "stroke/Utf.h"
#include "stroke/Words.h"

namespace {

const stroke::FactsFile& Facts() {
    static const stroke::FactsFile facts = stroke::FactsFile::Load(FACTS_DAT_PATH);
    return facts;
}
const stroke::WordsFile& Words() {
    static const stroke::WordsFile words = stroke::WordsFile::Load(WORDS_DAT_PATH);
    return words;
}

TEST(ShippedWords, PolyphonesReadAsTheirWordsDecide) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::size_t, const char*>> readings;  // character (from 0) and its reading
    };
    const Case cases[] = {
        {"疑是地上霜", {{2, "dì"}, {3, "shàng"}}},  // the poem's line, as the book prints it
        {"床前明月光，疑是地上霜。", {{8, "dì"}, {9, "shàng"}}},
        {"地上", {{1, "shàng"}}},                  // as the books print it, not the dictionary's shang
        {"妈妈", {{0, "mā"}, {1, "ma"}}},
        {"朋友", {{1, "you"}}},
        {"晚上", {{1, "shang"}}},
        {"东西南北", {{1, "xī"}}},
        {"长城", {{0, "cháng"}}},
        {"长江", {{0, "cháng"}}},
        {"长大", {{0, "zhǎng"}}},
        {"校长", {{1, "zhǎng"}}},
        {"银行", {{1, "háng"}}},
        {"银行行长", {{1, "háng"}, {2, "háng"}, {3, "zhǎng"}}},
        {"行走", {{0, "xíng"}}},
        {"旅行", {{1, "xíng"}}},
        {"行人", {{0, "xíng"}}},
        {"还有", {{0, "hái"}}},
        {"还是", {{0, "hái"}}},
        {"还书", {{0, "huán"}}},
        {"还给", {{0, "huán"}}},
        {"我还有一本书", {{1, "hái"}}},
        {"了解", {{0, "liǎo"}}},
        {"好了", {{1, "le"}}},
        {"为了", {{0, "wèi"}, {1, "le"}}},
        {"我的书", {{1, "de"}}},
        {"桌子", {{1, "zi"}}},
        {"目的", {{1, "dì"}}},
        {"的确", {{0, "dí"}}},
        {"似的", {{0, "shì"}, {1, "de"}}},
        {"相似", {{1, "sì"}}},
        {"重要", {{0, "zhòng"}}},
        {"重新", {{0, "chóng"}}},
        {"音乐", {{1, "yuè"}}},
        {"快乐", {{1, "lè"}}},
        {"睡觉", {{1, "jiào"}}},
        {"觉得", {{0, "jué"}, {1, "de"}}},
        {"得到", {{0, "dé"}}},
        {"首都", {{1, "dū"}}},
        {"都是", {{0, "dōu"}}},
        {"会计", {{0, "kuài"}}},
        {"开会", {{1, "huì"}}},
        {"中奖", {{0, "zhòng"}}},
        {"中间", {{0, "zhōng"}, {1, "jiān"}}},
        {"爱好", {{1, "hào"}}},
        {"好人", {{0, "hǎo"}}},
        {"大夫", {{0, "dài"}}},
        {"大家", {{0, "dà"}}},
        {"成为", {{1, "wéi"}}},
        {"为什么", {{0, "wèi"}, {1, "shén"}}},
        {"朝代", {{0, "cháo"}}},
        {"朝气", {{0, "zhāo"}}},
        {"教书", {{0, "jiāo"}}},
        {"教室", {{0, "jiào"}}},
        {"发现", {{0, "fā"}}},
        {"理发", {{1, "fà"}}},
        {"头发", {{0, "tóu"}, {1, "fa"}}},  // tóufa, as the dictionary writes it
        {"便宜", {{0, "pián"}}},
        {"方便", {{1, "biàn"}}},
        {"只有", {{0, "zhǐ"}}},
        {"船只", {{1, "zhī"}}},
        {"弹琴", {{0, "tán"}}},
        {"子弹", {{1, "dàn"}}},
        {"传说", {{0, "chuán"}}},
        {"自传", {{1, "zhuàn"}}},
        {"差不多", {{0, "chà"}}},
        {"出差", {{1, "chāi"}}},
        {"差别", {{0, "chā"}}},
        {"应该", {{0, "yīng"}}},
        {"处理", {{0, "chǔ"}}},
        {"到处", {{1, "chù"}}},
        {"参加", {{0, "cān"}}},
        {"人参", {{1, "shēn"}}},
        {"调查", {{0, "diào"}}},
        {"空调", {{1, "tiáo"}}},
        {"种子", {{0, "zhǒng"}, {1, "zi"}}},
        {"种树", {{0, "zhòng"}}},
        {"相信", {{0, "xiāng"}}},
        {"照相", {{1, "xiàng"}}},
        {"当然", {{0, "dāng"}}},
        {"上当", {{1, "dàng"}}},
        {"看守", {{0, "kān"}}},
        {"少年", {{0, "shào"}}},
        {"少数", {{0, "shǎo"}, {1, "shù"}}},
        {"背包", {{0, "bēi"}}},
        {"空气", {{0, "kōng"}}},
        {"空白", {{0, "kòng"}}},
        {"提防", {{0, "dī"}}},
        {"奇数", {{0, "jī"}}},
        {"奇怪", {{0, "qí"}}},
        {"角色", {{0, "jué"}}},
        {"三角", {{1, "jiǎo"}}},
        {"曾经", {{0, "céng"}}},
        {"曾祖父", {{0, "zēng"}}},
        {"一模一样", {{0, "yì"}, {1, "mú"}, {2, "yí"}}},
        {"模范", {{0, "mó"}}},
        {"着急", {{0, "zháo"}}},
        {"睡着", {{1, "zháo"}}},
        {"干净", {{0, "gān"}}},
        {"干活", {{0, "gàn"}}},
        {"灾难", {{1, "nàn"}}},
        {"难过", {{0, "nán"}}},
        {"投降", {{1, "xiáng"}}},
        {"下降", {{1, "jiàng"}}},
        {"没收", {{0, "mò"}}},
        {"没有", {{0, "méi"}}},
        {"漂亮", {{0, "piào"}}},
        {"漂流", {{0, "piāo"}}},
        {"恶心", {{0, "ě"}}},
        {"可恶", {{1, "wù"}}},
        {"宿舍", {{1, "shè"}}},
        {"舍得", {{0, "shě"}}},
        {"正月", {{0, "zhēng"}}},
        {"重量", {{0, "zhòng"}, {1, "liàng"}}},
        {"慢慢地走", {{2, "de"}}},
        {"高高兴兴地", {{4, "de"}}},
        {"土地", {{1, "dì"}}},
        {"他跑得快", {{2, "de"}}},
        {"字写得好", {{2, "de"}}},
        {"他得第一", {{1, "dé"}}},
        {"一只猫", {{1, "zhī"}}},
        {"两只手", {{1, "zhī"}}},
        {"只要", {{0, "zhǐ"}}},
        {"我只有一本书", {{1, "zhǐ"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> readings = stroke::ReadingsInText(stroke::FromUtf8(c.text), &Words(), &Facts());
        for (const auto& [at, reading] : c.readings) {
            ASSERT_LT(at, readings.size());
            EXPECT_EQ(readings[at], reading) << "character " << at;
        }
    }
}

TEST(ShippedWords, EveryCharacterOfASentenceHasAReading) {
    const auto readings = stroke::ReadingsInText(u"床前明月光，疑是地上霜。举头望明月，低头思故乡。", &Words(), &Facts());
    const std::vector<std::string> expected = {"chuáng", "qián", "míng", "yuè", "guāng", "", "yí", "shì", "dì",
                                               "shàng", "shuāng", "", "jǔ", "tóu", "wàng", "míng", "yuè", "",
                                               "dī", "tóu", "sī", "gù", "xiāng", ""};
    EXPECT_EQ(readings, expected);
}

// As the schoolbooks print them: poem lines alone and inside a longer text,
// verbs and measure words by their role, 一 and 不 with the tone of running
// text, and their own tone where sandhi is off.
TEST(ShippedWords, TextbookReadings) {
    struct Case {
        const char* text;
        const char* pinyin;  // one syllable a character, "-" for a character without a reading
        stroke::ToneSandhi sandhi = stroke::ToneSandhi::kOn;
    };
    const Case cases[] = {
        {"明月何时照我还", "míng yuè hé shí zhào wǒ huán"},
        {"朝辞白帝彩云间，千里江陵一日还。", "zhāo cí bái dì cǎi yún jiān - qiān lǐ jiāng líng yí rì huán -"},
        {"老师说：少小离家老大回。", "lǎo shī shuō - shào xiǎo lí jiā lǎo dà huí -"},
        {"浅草才能没马蹄", "qiǎn cǎo cái néng mò mǎ tí"},
        {"我背书包", "wǒ bēi shū bāo"},
        {"老师教我们", "lǎo shī jiāo wǒ men"},
        {"数一数", "shǔ yī shǔ"},
        {"我得走了", "wǒ děi zǒu le"},
        {"倒水", "dào shuǐ"},
        {"一个人不要怕", "yí gè rén bú yào pà"},
        {"一个人不要怕", "yī gè rén bù yào pà", stroke::ToneSandhi::kOff},
        {"一起", "yì qǐ"},
        {"统一", "tǒng yī"},
        {"第一", "dì yī"},
        {"十一", "shí yī"},
        {"不好", "bù hǎo"},
        {"对不起", "duì bu qǐ"},
        // Verse: 谁 as the books mark it in a poem; in prose the word decides.
        {"谁家玉笛暗飞声，散入春风满洛城。", "shuí jiā yù dí àn fēi shēng - sàn rù chūn fēng mǎn luò chéng -"},
        {"谁知道", "shéi zhī dào"},
        // A line no table holds is verse too, typed alone or inside a longer
        // text, with or without its punctuation; a line of prose of the same
        // length keeps the neutral tones the books print.
        {"犹抱琵琶半遮面", "yóu bào pí pá bàn zhē miàn"},
        {"老师说：犹抱琵琶半遮面！", "lǎo shī shuō - yóu bào pí pá bàn zhē miàn -"},
        {"你会背“谁知盘中餐”吗？", "nǐ huì bèi - shuí zhī pán zhōng cān - ma -"},
        {"我喜欢读书", "wǒ xǐ huan dú shū"},
        {"妈妈在做饭", "mā ma zài zuò fàn"},
        {"小鸟飞得高", "xiǎo niǎo fēi de gāo"},
        {"一只小猴子。", "yì zhī xiǎo hóu zi -"},
        {"树上有只小鸟", "shù shàng yǒu zhī xiǎo niǎo"},
        {"我只吃了一个", "wǒ zhǐ chī le yí gè"},
        {"桌子上有书", "zhuō zi shàng yǒu shū"},
        {"一块大石头", "yí kuài dà shí tou"},
        {"梅子留酸软齿牙", "méi zǐ liú suān ruǎn chǐ yá"},
        {"我们去公园吧", "wǒ men qù gōng yuán ba"},
        {"千呼万唤始出来犹抱琵琶半遮面", "qiān hū wàn huàn shǐ chū lái yóu bào pí pá bàn zhē miàn"},
        {"哥哥和妹妹在院子里玩", "gē ge hé mèi mei zài yuàn zi lǐ wán"},
        {"暖风熏得游人醉，直把杭州作汴州。", "nuǎn fēng xūn de yóu rén zuì - zhí bǎ háng zhōu zuò biàn zhōu -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> readings =
            stroke::ReadingsInText(stroke::FromUtf8(c.text), &Words(), &Facts(), c.sandhi);
        std::string joined;
        for (const std::string& r : readings) joined += (joined.empty() ? "" : " ") + (r.empty() ? "-" : r);
        EXPECT_EQ(joined, c.pinyin);
    }
}

TEST(ShippedWords, CommonWordsOfFirstCharacters) {
    struct Case {
        char32_t character;
        const char* word;  // one of its six common words
        const char* pinyin;
    };
    const Case cases[] = {
        {U'地', "地球", "dì qiú"}, {U'长', "长大", "zhǎng dà"}, {U'行', "银行", "yín háng"},
        {U'还', "还有", "hái yǒu"}, {U'了', "了解", "liǎo jiě"}, {U'大', "大家", "dà jiā"},
        {U'学', "学生", "xué sheng"}, {U'中', "中国", "zhōng guó"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const auto words = Words().CommonWords(c.character);
        ASSERT_FALSE(words.empty());
        EXPECT_LE(words.size(), stroke::WordsFile::kCommonWordsShown);
        bool found = false;
        for (const auto& w : words) {
            EXPECT_FALSE(w.gloss.empty()) << w.word;
            EXPECT_NE(stroke::FromUtf8(w.word).find(static_cast<char16_t>(c.character)), std::u16string::npos);
            if (w.word == c.word) {
                found = true;
                EXPECT_EQ(w.pinyin, c.pinyin);
            }
        }
        EXPECT_TRUE(found);
    }
}

// velkorin-rows opens the words on demand: a character's common words read
// from its lines alone are those of the whole file, for the commonest
// characters and every tenth of U+4E00 to U+9FA5.
TEST(ShippedWords, OnDemandTheSameCommonWords) {
    const stroke::WordsFile lazy = stroke::WordsFile::Open(WORDS_DAT_PATH);
    std::u32string characters;
    const std::u32string_view any = U"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长";
    characters += any;
    for (char32_t c = 0x4E00; c <= 0x9FA5; c += 10) characters += c;
    for (const char32_t c : characters) {
        ASSERT_TRUE(lazy.CommonWords(c) == Words().CommonWords(c)) << static_cast<std::uint32_t>(c);
    }
    EXPECT_EQ(lazy.Fault(), "");
}

}  // namespace
