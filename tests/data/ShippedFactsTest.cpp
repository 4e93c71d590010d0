// Checks of the shipped facts file data/facts.dat: the learner's facts of a
// few characters a teacher would check first, and stroke names that agree
// with every row of the shipped stroke table.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "stroke/CharacterFacts.h"
#include "stroke/StrokeRows.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

namespace {

using Strings = std::vector<std::string>;

const stroke::FactsFile& Facts() {
    static const stroke::FactsFile facts = stroke::FactsFile::Load(FACTS_DAT_PATH);
    return facts;
}

TEST(ShippedFacts, CharactersALearnerChecksFirst) {
    struct Case {
        char32_t character;
        Strings pinyin;            // the first readings, in order
        std::string radical;
        Strings names;             // empty: not checked
        stroke::StrokeNamesFrom from;
    };
    using From = stroke::StrokeNamesFrom;
    const Case cases[] = {
        {U'中', {"zhōng", "zhòng"}, "丨", {"竖", "横折", "横", "竖"}, From::Named},
        {U'行', {"xíng", "háng"}, "行", {"撇", "撇", "竖", "横", "横", "竖钩"}, From::Named},
        {U'了', {"le", "liǎo"}, "亅", {"横撇", "竖钩"}, From::Named},
        {U'长', {"cháng", "zhǎng"}, "长", {"撇", "横", "竖提", "捺"}, From::Named},
        {U'我', {"wǒ"}, "戈", {"撇", "横", "竖钩", "提", "斜钩", "撇", "点"}, From::Named},
        {U'心', {"xīn"}, "心", {"点", "卧钩", "点", "点"}, From::Named},
        {U'说', {"shuō", "shuì"}, "讠", {}, From::Named},
        // cnchar-order writes 北's 撇 as a 横: its names are written by hand in the standard's order.
        {U'邶', {"bèi"}, "阝", {"竖", "横", "提", "撇", "竖弯钩", "横撇弯钩", "竖"}, From::Named},
        {U'山', {"shān"}, "山", {"竖", "竖折", "竖"}, From::Named},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.character));
        const stroke::CharacterFacts* f = Facts().Find(c.character);
        ASSERT_NE(f, nullptr);
        ASSERT_GE(f->pinyin.size(), c.pinyin.size());
        EXPECT_EQ(Strings(f->pinyin.begin(), f->pinyin.begin() + static_cast<long>(c.pinyin.size())), c.pinyin)
           ;
        EXPECT_EQ(f->radical, c.radical);
        EXPECT_FALSE(f->mainlandRadical);
        if (!c.names.empty()) {
            EXPECT_EQ(f->strokeNames, c.names);
        }
        EXPECT_EQ(f->namesFrom, c.from);
        EXPECT_EQ(f->strokeGlyphs.size(), f->strokeNames.size());
        EXPECT_FALSE(f->gloss.empty());
    }
    const stroke::CharacterFacts* wo = Facts().Find(U'我');
    ASSERT_NE(wo, nullptr);
    EXPECT_EQ(wo->strokeGlyphs[3], "㇀");  // 提
    EXPECT_EQ(wo->strokeGlyphs[4], "㇂");  // 斜钩
    EXPECT_EQ(Facts().Find(U'𠀀'), nullptr);  // no facts: an absence, not an error
}

TEST(ShippedFacts, RadicalInTheFormItTakesInTheCharacter) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'池', "氵"}, {U'你', "亻"}, {U'打', "扌"}, {U'情', "忄"}, {U'到', "刂"}, {U'狗', "犭"},
        {U'礼', "礻"}, {U'被', "衤"}, {U'草', "艹"}, {U'笔', "⺮"}, {U'热', "灬"}, {U'院', "阝"},
        {U'那', "阝"}, {U'近', "辶"}, {U'球', "王"}, {U'牧', "牜"}, {U'教', "攵"}, {U'整', "攵"},
        {U'罗', "罒"}, {U'爱', "爫"}, {U'考', "耂"}, {U'跑', "𧾷"}, {U'說', "言"},
        // the full form where the character writes it so
        {U'泉', "水"}, {U'想', "心"}, {U'拿', "手"}, {U'分', "刀"}, {U'今', "人"}, {U'灯', "火"},
        {U'燃', "火"}, {U'挚', "手"}, {U'玉', "玉"}, {U'老', "老"}, {U'邑', "邑"}, {U'恭', "心"},
    };
    for (const auto& [character, radical] : cases) {
        const stroke::CharacterFacts* f = Facts().Find(character);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->radical, radical) << "U+" << std::hex << static_cast<unsigned>(character);
    }
}

TEST(ShippedFacts, EveryRowHasOneNameAStroke) {
    stroke::StrokeTable table;
    table.Load(BH_DAT_PATH);
    std::size_t rows = 0, formNames = 0;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const std::u16string_view line = table.Line(i);
        const std::u16string_view character = stroke::EntryCharacter(line);
        if (character.empty()) continue;
        const char32_t code = character.size() == 2
            ? 0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) + (character[1] - 0xDC00)
            : character[0];
        const stroke::CharacterFacts* f = Facts().Find(code);
        if (!f) continue;  // a character read as private use
        ++rows;
        const std::u16string_view digits = line.substr(0, line.find(u' '));
        ASSERT_EQ(f->StrokeCount(), static_cast<int>(digits.size())) << stroke::ToUtf8(line);
        if (f->HasFormNames()) ++formNames;
    }
    EXPECT_GT(rows, 20900u);
    EXPECT_GT(formNames, 7500u);
}

}  // namespace
