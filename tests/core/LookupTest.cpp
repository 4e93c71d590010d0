#include "stroke/Lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stroke/StrokeTable.h"

using namespace stroke;

namespace {

// Lines taken from the form of the shipped table, enough for its tie-breaks.
const std::u16string kTable =
    u"<--1-->\r\n1 一\r\n1324 不\r\n132121 在\r\n<--/1-->\r\n"
    u"<--2-->\r\n2512 中\r\n25112141 国\r\n<--/2-->\r\n"
    u"<--5-->\r\n52 丩\r\n5341 丒\r\n"
    u"525125125112525125125112525125125112535353531111 龘\r\n"
    u"1234 𠂇\r\n5 〇\r\n<--/5-->";

class Lookup : public ::testing::Test {
protected:
    void SetUp() override { table.LoadText(kTable); }

    std::vector<std::u16string> Rows(std::u16string_view text) {
        std::vector<std::u16string> rows;
        MakeStrokeRows(table, text, [&](std::u16string_view row) { rows.emplace_back(row); });
        return rows;
    }

    StrokeTable table;
};

const std::u16string kGap = u"              ";

TEST(NormaliseKey, Cases) {
    struct Case {
        std::u16string key, normalised;
    } cases[] = {
        {u"a", u"A"},          {u"z", u"Z"},      {u"A", u"A"},  {u" ", u""},
        {u"“", u""},           {u"”", u""},       {u"中", u"中"}, {u"a“b” c", u"ABC"},
        {u"ä", u"ä"},          {u"ｂ", u"ｂ"},     {u"\t", u"\t"}, {u"\"", u"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(NormaliseKey(c.key), c.normalised);
}

TEST_F(Lookup, LastMatchingLineWins) {
    struct Case {
        std::u16string key, line;
    } cases[] = {
        {u"中", u"2512 中"},      {u"不", u"1324 不"},      {u"1", u"1234 𠂇"}, {u"3", u"1234 𠂇"},
        {u"4", u"1234 𠂇"},      {u"2", u"1234 𠂇"},      {u"5", u"<--/5-->"},  {u"<", u"<--/5-->"},
        {u"-", u"<--/5-->"},     {u">", u"<--/5-->"},     {u"/", u"<--/5-->"},  {u"〇", u"5 〇"},
        {u"𠂇", u"1234 𠂇"},      {u" 中 ", u"2512 中"},   {u"“中”", u"2512 中"},
    };
    for (const auto& c : cases) {
        std::u16string result = u"before";
        FindEntryLine(table, c.key, result);
        EXPECT_EQ(result, c.line) << "key " << ::testing::PrintToString(std::u16string(c.key));
    }
}

TEST_F(Lookup, NoMatchLeavesResultUntouchedAndPumpRunsFirst) {
    int pumps = 0;
    for (std::u16string key : {u"x", u" ", u"“", u"”", u"", u"a"}) {
        std::u16string result = u"kept";
        FindEntryLine(table, key, result, [&] { ++pumps; });
        EXPECT_EQ(result, u"kept");
    }
    EXPECT_EQ(pumps, 6);
}

TEST_F(Lookup, LowerCaseLetterIsSearchedUpperCase) {
    StrokeTable letters;
    letters.LoadText(u"1 A\r\n2 b");
    std::u16string result;
    FindEntryLine(letters, u"a", result);
    EXPECT_EQ(result, u"1 A");
    result = u"kept";
    FindEntryLine(letters, u"b", result);  // searched as "B", which no line holds
    EXPECT_EQ(result, u"kept");
}

TEST(RightChars, Cases) {
    EXPECT_EQ(RightChars(u"", 1), u"");
    EXPECT_EQ(RightChars(u"abc", 1), u"c");
    EXPECT_EQ(RightChars(u"abc", 2), u"bc");
    EXPECT_EQ(RightChars(u"abc", 3), u"abc");
    EXPECT_EQ(RightChars(u"abc", 65535), u"abc");
    EXPECT_EQ(RightChars(u"abc", 0), u"");
}

TEST_F(Lookup, FoundCharactersGiveExactRows) {
    EXPECT_EQ(Rows(u"中国"), (std::vector<std::u16string>{u"中" + kGap + u"丨乛一丨 ", u"国" + kGap + u"丨乛一一丨一丶一 "}));
    EXPECT_EQ(Rows(u"不"), std::vector<std::u16string>{u"不" + kGap + u"一丿丨丶 "});
    EXPECT_EQ(Rows(u"〇"), std::vector<std::u16string>{u"〇" + kGap + u"乛 "});
    // Keys that occur in codes and markers settle on the last line holding them.
    EXPECT_EQ(Rows(u"5"), std::vector<std::u16string>{u">" + kGap + u"<--/乛--"});
    EXPECT_EQ(Rows(u"2"), std::vector<std::u16string>{u"𠂇" + kGap + u"一丨丿丶 "});

    const auto dragon = Rows(u"龘");
    ASSERT_EQ(dragon.size(), 1u);
    const std::u16string strokes = dragon[0].substr(1 + kGap.size());
    EXPECT_EQ(strokes.size(), 49u);
    EXPECT_EQ(strokes.back(), u' ');
    EXPECT_EQ(strokes.find_first_of(u"12345"), std::u16string::npos);
}

TEST_F(Lookup, CharactersTheTableLacks) {
    EXPECT_EQ(Rows(u""), std::vector<std::u16string>{});
    // Spaces and quotes make no row; a missing character is marked, never given another's strokes.
    EXPECT_EQ(Rows(u" “中” x国"),
              (std::vector<std::u16string>{u"中" + kGap + u"丨乛一丨 ", u"x" + kGap + u"未收录",
                                           u"国" + kGap + u"丨乛一一丨一丶一 "}));
    EXPECT_EQ(Rows(u"x"), std::vector<std::u16string>{u"x" + kGap + u"未收录"});
    EXPECT_EQ(Rows(u"b"), std::vector<std::u16string>{u"b" + kGap + u"未收录"});
}

TEST_F(Lookup, SurrogatePairIsOneCharacter) {
    EXPECT_EQ(Rows(u"𠂇"), std::vector<std::u16string>{u"𠂇" + kGap + u"一丨丿丶 "});
    EXPECT_EQ(Rows(u"𠂉"), std::vector<std::u16string>{u"𠂉" + kGap + u"未收录"});
    // A lone surrogate is a character of its own.
    const std::u16string lone(1, char16_t(0xD840));
    EXPECT_EQ(Rows(lone + u"中"),
              (std::vector<std::u16string>{lone + kGap + u"未收录", u"中" + kGap + u"丨乛一丨 "}));
}

TEST(StrokeRowFromEntry, RemovesEveryOccurrenceOfTheLastCharacter) {
    EXPECT_EQ(StrokeRowFromEntry(u"2512 中"), u"中" + std::u16string(14, u' ') + u"丨乛一丨 ");
    EXPECT_EQ(StrokeRowFromEntry(u"1中2 中"), u"中" + std::u16string(14, u' ') + u"一丨 ");
    EXPECT_EQ(StrokeRowFromEntry(u"5341 1"), u"1" + std::u16string(14, u' ') + u"乛丿丶 ");
    EXPECT_EQ(StrokeRowFromEntry(u""), std::u16string(14, u' '));
}

TEST_F(Lookup, RowsAreHandedOverOneByOneAfterThePump) {
    std::vector<std::string> events;
    MakeStrokeRows(
        table, u"中 x", [&](std::u16string_view) { events.push_back("row"); }, [&] { events.push_back("pump"); });
    EXPECT_EQ(events, (std::vector<std::string>{"pump", "row", "pump", "row"}));
}

}  // namespace
