#include "stroke/StrokeRows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EntryRoutines.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

using namespace stroke;

namespace {

// Lines taken from the form of the shipped table, enough for its tie-breaks.
const std::u16string kTable =
    u"<--1-->\r\n1 一\r\n1324 不\r\n132121 在\r\n<--/1-->\r\n"
    u"<--2-->\r\n2512 中\r\n25112141 国\r\n2511 日\r\n<--/2-->\r\n"
    u"<--3-->\r\n311212 年\r\n3511 月\r\n<--/3-->\r\n"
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

    const auto dragon = Rows(u"龘");
    ASSERT_EQ(dragon.size(), 1u);
    const std::u16string strokes = dragon[0].substr(1 + kGap.size());
    EXPECT_EQ(strokes.size(), 49u);
    EXPECT_EQ(strokes.back(), u' ');
    EXPECT_EQ(strokes.find_first_of(u"12345"), std::u16string::npos);
}

// The records behind the rows: the character and its entry's digits, or no
// digits for a Chinese character the table lacks; their text is the row's.
TEST_F(Lookup, RecordsCarryCharacterAndDigits) {
    std::vector<StrokeRow> records;
    MakeStrokeRowRecords(table, u"中x𠂇“丒”𠀀", [&](const StrokeRow& row) { records.push_back(row); });
    const std::vector<StrokeRow> expected = {{u"中", "2512"}, {u"𠂇", "1234"}, {u"丒", "5341"}, {u"𠀀", ""}};
    EXPECT_EQ(records, expected);
    EXPECT_EQ(FormatStrokeRow(records[0]), StrokeRowFromEntry(u"2512 中"));
    EXPECT_EQ(FormatStrokeRow(records[1]), StrokeRowFromEntry(u"1234 𠂇"));
    EXPECT_EQ(FormatStrokeRow(records[3]), u"𠀀" + kGap + u"未收录");
    EXPECT_FALSE(records[3].Found());
    EXPECT_EQ(records[0].StrokeCount(), 4);
    // An entry for a digit: its row is the entry without that character,
    // wherever it stands, as for an entry line.
    const std::pair<StrokeRow, std::u16string> digitEntries[] = {
        {{u"1", "12345"}, u"12345 1"}, {{u"5", "53535"}, u"53535 5"}, {{u"3", "12"}, u"12 3"}};
    for (const auto& [record, entry] : digitEntries) {
        EXPECT_EQ(FormatStrokeRow(record), StrokeRowFromEntry(entry)) << record.digits;
    }
}

// Every kind of character: the row it makes, or none. The table holds 中 国
// 日 年 月 不 〇 龘 𠂇 and the markers.
TEST_F(Lookup, RowsOnlyForTypedCharacters) {
    const std::u16string highHalf(1, char16_t(0xD840)), lowHalf(1, char16_t(0xDC87));
    const std::u16string missing = kGap + u"未收录";
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::u16string> rows;
    } cases[] = {
        {"empty", u"", {}},
        {"date", u"2024年3月15日",
         {u"年" + kGap + u"丿一一丨一丨 ", u"月" + kGap + u"丿乛一一 ", u"日" + kGap + u"丨乛一一 "}},
        {"digits and marker characters", u"0123456789<->/", {}},
        {"Latin letters", u"abcxyzABC", {}},
        {"ASCII punctuation and symbols", u"!\"#$%&'()*+,.:;=?@[\\]^_`{|}~", {}},
        {"full-width letters and punctuation", u"ＡＢａ１，。！？、；：「」『』（）【】《》…—·", {}},
        {"symbols and emoji", u"©®™€¥°±×÷→★♥😀👍🏽🇨🇳❤️#️⃣🀄", {}},
        {"whitespace and line breaks", u" \t\r\n\r\n\v\f\u00A0\u1680\u2003\u2028\u2029\u3000\u0085", {}},
        {"control and format characters", u"\u0000\u0001\u001B\u007F\u009F\u200B\u200D\u200E\u202E\u2066\uFEFF", {}},
        {"combining marks", u"\u0301\u0302\u20DD\u3099", {}},
        {"replacement character", u"\uFFFD", {}},
        {"lone surrogates", lowHalf + highHalf + u"x" + lowHalf + highHalf, {}},
        {"other scripts", u"éßΩЖאعहกあアㄅ한ᠮ", {}},
        {"missing Han characters", u"我𠂉㐀々⺀⿰中",
         {u"我" + missing, u"𠂉" + missing, u"㐀" + missing, u"々" + missing, u"⺀" + missing,
          u"中" + kGap + u"丨乛一丨 "}},
        {"quotes and spaces around a character", u" “中” x", {u"中" + kGap + u"丨乛一丨 "}},
        {"found pair after a lone half", highHalf + u"𠂇", {u"𠂇" + kGap + u"一丨丿丶 "}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rows(c.text), c.rows) << c.what;
}

TEST_F(Lookup, ProseGivesOneRowPerChineseCharacterInOrder) {
    const std::u16string prose =
        u"2024年3月15日，我们学了“中国”两个字。\r\n"
        u"老师说：Write 中 and 国 (zhōng guó) 10 times!\n\n"
        u"\t明天再学「不」和〇…\u2028完 😀";
    const std::u16string han = u"年月日我们学了中国两个字老师说中国明天再学不和〇完";
    const auto rows = Rows(prose);
    ASSERT_EQ(rows.size(), han.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].substr(0, 1 + kGap.size()), han.substr(i, 1) + kGap) << "row " << i;
        EXPECT_NE(rows[i].size(), 1 + kGap.size()) << "row " << i << " has no strokes";
    }
}

// The line the lookup settles on counts only as the typed character's own entry.
TEST(MakeStrokeRows, LineMustBeTheCharactersEntry) {
    const std::u16string gap(14, u' ');
    struct Case {
        const char* what;
        std::u16string table, text;
        std::vector<std::u16string> rows;
    } cases[] = {
        {"entry for A answers a", u"1 A", u"aA", {u"A" + gap + u"一 ", u"A" + gap + u"一 "}},
        {"entry for a digit", u"<--1-->\n12 3\n<--/1-->", u"31", {u"3" + gap + u"一丨 "}},
        {"later line holding the character", u"2512 中\n中中", u"中", {u"中" + gap + u"未收录"}},
        {"later line with two characters", u"2512 中\n3 不中", u"中", {u"中" + gap + u"未收录"}},
        {"marker holding the character", u"2512 中\n<--中-->", u"中", {u"中" + gap + u"未收录"}},
        {"code with other digits", u"2612 中", u"中", {u"中" + gap + u"未收录"}},
        {"two spaces", u"2512  中", u"中", {u"中" + gap + u"未收录"}},
        {"entry for a letter no one types", u"1 x", u"xX", {}},
        {"entry for a lone half", std::u16string(u"1 ") + char16_t(0xD840), std::u16string(1, char16_t(0xD840)), {}},
        {"entry for a pair", u"2 𠂇", u"𠂇", {u"𠂇" + gap + u"丨 "}},
    };
    for (const auto& c : cases) {
        StrokeTable table;
        table.LoadText(c.table);
        std::vector<std::u16string> rows;
        MakeStrokeRows(table, c.text, [&](std::u16string_view row) { rows.emplace_back(row); });
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(EntryCharacter, Cases) {
    const std::u16string lone(1, char16_t(0xDC00));
    struct Case {
        std::u16string line, character;
    } cases[] = {
        {u"2512 中", u"中"},  {u"1 一", u"一"},        {u"5 〇", u"〇"},     {u"1234 𠂇", u"𠂇"},
        {u"12 3", u"3"},      {u"1 A", u"A"},          {u"<--1-->", u""},    {u"<--/5-->", u""},
        {u"", u""},           {u"中", u""},            {u" 中", u""},        {u"2512中", u""},
        {u"2512 ", u""},      {u"2512  中", u""},      {u"2512 中国", u""},   {u"0 中", u""},
        {u"6 中", u"" },      {u"2a12 中", u""},       {u"1 " + lone, u""},  {u"1 𠂇𠂇", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(EntryCharacter(c.line), c.character) << ::testing::PrintToString(c.line);
}

TEST(IsHanCharacter, Cases) {
    for (std::u16string c : {u"中", u"〇", u"々", u"⺀", u"⼀", u"㐀", u"𠂇", u"豈", u"𰀀"}) {
        EXPECT_TRUE(IsHanCharacter(c)) << ::testing::PrintToString(c);
    }
    const std::u16string high(1, char16_t(0xD840)), low(1, char16_t(0xDC00));
    for (const std::u16string& c : std::vector<std::u16string>{u"", u"a", u"1", u"，", u"。", u"、", u"⿰", u"あ", u"ㄅ", u"한", u"\uFFFD", u"中国",
                             high, low, low + high}) {
        EXPECT_FALSE(IsHanCharacter(c)) << ::testing::PrintToString(c);
    }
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
        table, u"中 x国", [&](std::u16string_view) { events.push_back("row"); }, [&] { events.push_back("pump"); });
    // Every character with a key is looked up after the pump; x makes no row.
    EXPECT_EQ(events, (std::vector<std::string>{"pump", "row", "pump", "pump", "row"}));
}

}  // namespace

// The kept UTF-8 rows are the made rows converted, however the text comes:
// at once, a second time (from what was kept) and cut into pieces, with room
// to keep every row, a few or none.
TEST(Utf8Rows, SameBytesAsTheRowsConverted) {
    const std::u16string highHalf(1, char16_t(0xD840)), lowHalf(1, char16_t(0xDC87));
    const std::u16string tables[] = {kTable, u"1 A", u"<--1-->\n12 3\n<--/1-->\n12345 1", u"2512 中\n中中",
                                     u"2512 中\n3 不中", u"2 𠂇\n1 x\n1 \uFFFD", std::u16string(u"1 ") + highHalf};
    const std::u16string texts[] = {
        u"",
        u"2024年3月15日，我们学了“中国”两个字。\r\n老师说：Write 中 and 国 10 times! aA xX 31 “中” x",
        u"我𠂉㐀々⺀⿰中龘〇丩丒𠂇😀\uFFFD\u0000\u3000",
        lowHalf + highHalf + u"x" + lowHalf + highHalf + u"𠂇" + highHalf,
    };
    const auto converted = [](const StrokeTable& table, std::u16string_view text) {
        std::string out;
        MakeStrokeRows(table, text, [&](std::u16string_view row) { out += ToUtf8(row) + "\n"; });
        return out;
    };
    for (const auto& lines : tables) {
        for (const std::size_t room : {Utf8Rows::kKeptBytes, std::size_t{0}, std::size_t{80}}) {
            StrokeTable table;
            table.LoadText(lines);
            Utf8Rows rows(table, room);
            for (const auto& text : texts) {
                const std::string expected = converted(table, text);
                for (int pass = 0; pass < 2; ++pass) {
                    std::string out = "before ";
                    rows.Append(text, out);
                    EXPECT_EQ(out, "before " + expected) << ToUtf8(lines) << " / " << ToUtf8(text) << " pass " << pass;
                }
                // Cut after every code unit: a pair cut in two is two lone halves.
                std::string pieces, piecesExpected;
                for (std::size_t at = 0; at < text.size(); ++at) {
                    rows.Append(std::u16string_view(text).substr(at, 1), pieces);
                    piecesExpected += converted(table, std::u16string_view(text).substr(at, 1));
                }
                EXPECT_EQ(pieces, piecesExpected) << ToUtf8(lines) << " / " << ToUtf8(text) << " in pieces";
            }
            EXPECT_LE(rows.MemoryBytes(), 0x10000 * 8 + 0x400 * 8 + 0x400 * 8 * 8 + room + 4096) << "room " << room;
        }
    }
}
