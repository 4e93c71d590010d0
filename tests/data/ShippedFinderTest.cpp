// The character finders over the shipped data: radical and remaining strokes,
// and toneless pinyin, checked by tables written by hand from the
// dictionaries' indexes (部首检字表, 音节表).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/CharacterFinder.h"
#include "stroke/DataSet.h"
#include "stroke/Utf.h"

namespace {

struct Shipped {
    stroke::DataSet data{DATA_DIR};
    stroke::RadicalIndex radicals;
    stroke::PinyinIndex pinyin;
    Shipped() {
        data.LoadTable();
        radicals = stroke::RadicalIndex::Build(data.Table(), *data.Facts());
        pinyin = stroke::PinyinIndex::Build(data.Table(), *data.Facts());
    }
};

const Shipped& Data() {
    static const Shipped shipped;
    return shipped;
}

std::u32string Chars(const std::vector<char32_t>& list, std::size_t n = 1000000) {
    return std::u32string(list.begin(), list.begin() + std::min(n, list.size()));
}

TEST(ShippedFinder, RadicalAndRemainingStrokesHoldTheDictionarysCharacters) {
    struct Case {
        const char* radical;
        int strokes;          // the radical's own
        int remaining;
        std::u32string must;  // characters the group must hold
    };
    const Case cases[] = {
        {"氵", 3, 3, U"池汤江汗污"}, {"氵", 3, 5, U"河沿泥油波"}, {"亻", 2, 4, U"件份任休"}, {"亻", 2, 5, U"你住位作"},
        {"扌", 3, 4, U"把找抓抄"},   {"讠", 2, 5, U"词识诉译"},   {"艹", 3, 4, U"花芽芬"},
        {"口", 3, 3, U"吃吗"}, {"口", 3, 4, U"吧吹"},     {"木", 4, 4, U"林松板枝"},   {"女", 3, 3, U"好妈她"},
        {"宀", 3, 3, U"安守"},     {"钅", 5, 5, U"钱铁"},       {"一", 1, 1, U"七丁"},
        {"⺮", 6, 6, U"答等筑策"},   {"𧾷", 7, 5, U"跑跌践"},     {"水", 4, 1, U"永"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radical) + " +" + std::to_string(c.remaining));
        const stroke::RadicalEntry* entry = Data().radicals.Find(c.radical);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->strokes, c.strokes);
        const auto group = std::find_if(entry->groups.begin(), entry->groups.end(),
                                        [&](const stroke::RadicalGroup& g) { return g.remaining == c.remaining; });
        ASSERT_NE(group, entry->groups.end());
        for (char32_t ch : c.must) {
            EXPECT_NE(std::find(group->characters.begin(), group->characters.end(), ch), group->characters.end())
                << stroke::ToUtf8(std::u16string(1, static_cast<char16_t>(ch)));
        }
    }
}

TEST(ShippedFinder, RadicalsComeByTheirStrokesThenInTheKangxiOrder) {
    const auto& radicals = Data().radicals.Radicals();
    ASSERT_GT(radicals.size(), 200u);
    EXPECT_EQ(radicals.front().radical, "一");
    for (std::size_t i = 1; i < radicals.size(); ++i) EXPECT_LE(radicals[i - 1].strokes, radicals[i].strokes);
    auto at = [&](const char* r) {
        return std::find_if(radicals.begin(), radicals.end(), [&](const auto& e) { return e.radical == r; }) -
               radicals.begin();
    };
    EXPECT_LT(at("一"), at("丨"));  // radicals 1 and 2
    EXPECT_LT(at("亻"), at("刂"));  // 9 人 before 18 刀, both of two strokes
    EXPECT_LT(at("口"), at("氵"));  // 30 before 85
    EXPECT_LT(at("氵"), at("犭"));  // 85 before 94
    // Within a group the commonest first.
    const auto& water = *Data().radicals.Find("氵");
    const auto three = std::find_if(water.groups.begin(), water.groups.end(), [](const auto& g) { return g.remaining == 3; });
    ASSERT_NE(three, water.groups.end());
    const auto pos = [&](char32_t c) { return std::find(three->characters.begin(), three->characters.end(), c); };
    EXPECT_LT(pos(U'池'), pos(U'汜'));
}

TEST(ShippedFinder, ToneLessPinyinOffersTheCommonestCharacterFirst) {
    struct Case {
        const char* typed;
        char32_t first;
        std::u32string among;  // within the first ten as well
    };
    const Case cases[] = {
        {"chi", U'吃', U"持迟尺池"}, {"zhong", U'中', U"种重钟"}, {"lv", U'旅', U"绿"},
        {"lü", U'旅', U"绿"},        {"lu:", U'旅', U"绿"},       {"LV", U'旅', U"绿"},
        {"Zhong", U'中', U""},       {"zhong guo", U'中', U""},   {"zhongguo", U'中', U""},
        {"de", U'的', U""},          {"shi", U'是', U"时事十"},   {"ma", U'吗', U"妈马"},
        {"nv", U'女', U""},          {"ni", U'你', U"泥"},        {"hao", U'好', U"号"},
        {"xian", U'现', U"先线"},    {"er", U'而', U"儿二耳"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<char32_t> found = Data().pinyin.Find(c.typed);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), c.first);
        const std::u32string firstTen = Chars(found, 10);
        for (char32_t ch : c.among) EXPECT_NE(firstTen.find(ch), std::u32string::npos);
    }
    // Nothing for what no character reads: an empty text, no pinyin, a
    // syllable of no character, a long pasted text.
    const std::string pasted(60, 'a');
    for (const std::string_view typed : {std::string_view(""), std::string_view(" "), std::string_view("v"),
                                         std::string_view("xyz"), std::string_view("chi1"), std::string_view("中"),
                                         std::string_view("zhongg"), std::string_view(pasted)}) {
        EXPECT_TRUE(Data().pinyin.Find(typed).empty()) << typed;
    }
    // The first syllable's letters, which a character picked for it replaces.
    struct Cut {
        const char* typed;
        std::size_t bytes;
    };
    for (const Cut& c : {Cut{"chi", 3}, Cut{"chifan", 3}, Cut{"zhongguo", 5}, Cut{"zhong guo", 6},
                         Cut{"xi'an", 3}, Cut{"xian", 4}, Cut{"lu:se", 3}, Cut{"lüse", 3}, Cut{"xyz", 0}}) {
        EXPECT_EQ(Data().pinyin.FirstSyllableBytes(c.typed), c.bytes) << c.typed;
    }
    // A reading that is not the character's commonest comes after those that are.
    const std::vector<char32_t> chong = Data().pinyin.Find("chong");
    ASSERT_FALSE(chong.empty());
    EXPECT_NE(chong.front(), U'重');
    EXPECT_NE(std::find(chong.begin(), chong.end(), U'重'), chong.end());
}

}  // namespace
