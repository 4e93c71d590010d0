#include "stroke/QueryRows.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "stroke/StrokeTable.h"
#include "stroke/Words.h"

using namespace stroke;

namespace {

// Each row is kept in order, repeats too; a line finds its record by its
// exact text, and a line edited by even a space finds none. A character
// whose record changes (another table) keeps each record apart.
TEST(QueryRows, KeepsTheRowsAndFindsEachByItsExactText) {
    const StrokeRow zhong{u"中", "2512"}, pair{u"𠂇", "1234"}, missing{u"𠀀", ""}, unlisted{u"中", ""};
    const StrokeRow added[] = {zhong, pair, zhong, missing, pair, unlisted};
    QueryRows rows(u"中𠂇中𠀀𠂇中");
    const std::size_t offsets[] = {0, 1, 3, 4, 6, 8};
    for (std::size_t i = 0; i < std::size(added); ++i) EXPECT_EQ(rows.Add(added[i], offsets[i]), FormatStrokeRow(added[i]));
    ASSERT_EQ(rows.Count(), std::size(added));
    for (std::size_t i = 0; i < std::size(added); ++i) {
        EXPECT_EQ(rows.At(i), added[i]) << i;
        EXPECT_EQ(rows.TextAt(i), FormatStrokeRow(added[i])) << i;
        EXPECT_EQ(rows.OffsetAt(i), offsets[i]) << i;
        EXPECT_EQ(rows.PointAt(i), i) << i;  // one character a row
    }

    for (const StrokeRow& row : {zhong, pair, missing, unlisted}) {
        const StrokeRow* found = rows.Find(FormatStrokeRow(row));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, row);
    }
    const std::u16string row = FormatStrokeRow(zhong);
    const std::u16string edited[] = {u"", row.substr(0, row.size() - 1), row + u" ", u"x" + row,
                                     FormatStrokeRow({u"中", "25121"}), FormatStrokeRow({u"国", ""})};
    for (const std::u16string& line : edited) {
        EXPECT_EQ(rows.Find(line), nullptr) << line.size();
        EXPECT_FALSE(rows.NearestReading(line, 0)) << line.size();
    }

    rows.Reset(u"国");
    EXPECT_EQ(rows.Count(), 0u);
    EXPECT_EQ(rows.Text(), u"国");
    EXPECT_EQ(rows.Find(row), nullptr);
    EXPECT_FALSE(rows.NearestReading(row, 0));
}

class QueryRowsMade : public ::testing::Test {
protected:
    void SetUp() override {
        table.LoadText(u"<--1-->\r\n1212134 走\r\n<--/1-->\r\n<--2-->\r\n2512 中\r\n<--/2-->\r\n"
                       u"<--3-->\r\n332112 行\r\n31115511534 银\r\n<--/3-->\r\n<--5-->\r\n1234 𠂇\r\n<--/5-->");
    }
    StrokeTable table;
};

// Rows made in slices are those of the whole text, each at its character's
// place: repeated characters each at their own, a surrogate pair two code
// units and one code point, characters without a row (a letter, a space,
// punctuation) passed over but counted.
TEST_F(QueryRowsMade, EachRowKnowsItsPlaceInTheText) {
    const std::u16string text = u"𠂇中 a中，𠂇𠀋中";
    std::vector<StrokeRow> whole;
    MakeStrokeRowRecords(table, text, [&](const StrokeRow& row) { whole.push_back(row); });

    struct Place {
        std::u16string character;
        std::size_t offset, point;
    };
    const Place places[] = {{u"𠂇", 0, 0}, {u"中", 2, 1}, {u"中", 5, 4}, {u"𠂇", 7, 6}, {u"𠀋", 9, 7}, {u"中", 11, 8}};
    for (const std::size_t slice : {std::size_t{1}, std::size_t{2}, std::size_t{100}}) {
        SCOPED_TRACE(slice);
        QueryRows rows(text);
        std::size_t made = 0;
        while (!rows.AtEnd()) {
            const std::size_t now = rows.MakeRows(table, slice);
            EXPECT_LE(now, slice);
            made += now;
        }
        EXPECT_EQ(rows.MakeRows(table, slice), 0u);
        ASSERT_EQ(made, std::size(places));
        ASSERT_EQ(rows.Count(), whole.size());
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            EXPECT_EQ(rows.At(i), whole[i]) << i;
            EXPECT_EQ(rows.At(i).character, places[i].character) << i;
            EXPECT_EQ(rows.OffsetAt(i), places[i].offset) << i;
            EXPECT_EQ(rows.PointAt(i), places[i].point) << i;
            EXPECT_EQ(text.substr(rows.OffsetAt(i), rows.At(i).character.size()), places[i].character) << i;
        }
        // The same row text stands for each place of its character: the
        // nearest one to a line is found, the earlier one of a tie.
        const std::u16string zhong = FormatStrokeRow({u"中", "2512"});
        EXPECT_EQ(rows.NearestReading(zhong, 0), 1u);
        EXPECT_EQ(rows.NearestReading(zhong, 3), 2u);
        EXPECT_EQ(rows.NearestReading(zhong, 4), 5u);
        EXPECT_EQ(rows.NearestReading(zhong, 1000), 5u);
        EXPECT_EQ(rows.NearestReading(FormatStrokeRow({u"𠂇", "1234"}), 1), 0u);
        EXPECT_EQ(rows.NearestReading(FormatStrokeRow({u"𠂇", "1234"}), 2), 3u);
    }

    // A new query forgets the rows, the places and where making stood.
    QueryRows rows(text);
    rows.MakeRows(table, 3);
    rows.Reset(u"中");
    EXPECT_EQ(rows.Count(), 0u);
    EXPECT_FALSE(rows.AtEnd());
    EXPECT_EQ(rows.MakeRows(table, 10), 1u);
    EXPECT_EQ(rows.OffsetAt(0), 0u);
    EXPECT_EQ(rows.PointAt(0), 0u);
    EXPECT_TRUE(rows.AtEnd());

    rows.Reset(u"");
    EXPECT_TRUE(rows.AtEnd());
    EXPECT_EQ(rows.MakeRows(table, 10), 0u);
}

// Rows made a slice at a time are those of the whole query, in order,
// whatever the text holds: spaces and quotes, markers of the table, lone
// surrogates; the text is the query's own copy.
TEST(QueryRowsSlices, GiveTheRowsOfTheWholeQuery) {
    StrokeTable table;
    table.LoadText(u"<--1-->\r\n1 一\r\n<--/1-->\r\n<--2-->\r\n2512 中\r\n25112141 国\r\n<--/2-->\r\n1234 𠂇\r\n5 〇");
    const std::u16string lone(1, char16_t(0xD840));
    const std::u16string texts[] = {
        u"", u"中国", u"中 “国” x", u"𠂇〇𠂇", u"1<-/", u"a" + lone + u"中" + lone, lone,
        std::u16string(1, char16_t(0xDC87)) + u"国",
    };
    for (const std::u16string& original : texts) {
        SCOPED_TRACE(testing::PrintToString(original.size()));
        std::u16string text = original;
        QueryRows rows(text);
        text = u"xx";
        std::size_t before = rows.Position();
        while (!rows.AtEnd()) {
            EXPECT_LE(rows.MakeRows(table, 1), 1u);
            ASSERT_GT(rows.Position(), before);
            before = rows.Position();
        }
        EXPECT_EQ(rows.Position(), original.size());
        std::vector<StrokeRow> whole;
        MakeStrokeRowRecords(table, original, [&](const StrokeRow& row) { whole.push_back(row); });
        ASSERT_EQ(rows.Count(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(rows.At(i), whole[i]) << i;
        EXPECT_EQ(rows.MakeRows(table, 1), 0u);  // nothing after the end
    }
}

// A long query repeats its characters: its rows cost a few bytes each, not
// a copy of their text, and so do their readings once asked for.
TEST_F(QueryRowsMade, ALongQueryKeepsItsRowsSmall) {
    std::u16string text;
    for (int i = 0; i < 100'000; ++i) text += u"银行走中𠂇";
    QueryRows rows(text);
    rows.MakeRows(table, text.size());
    ASSERT_EQ(rows.Count(), 500'000u);
    EXPECT_EQ(rows.PointAt(499'999), 499'999u);
    EXPECT_EQ(rows.OffsetAt(499'999), 599'998u);
    const std::size_t fixed = std::size_t{1} << 20;  // the look-up by code unit, 256 KiB, and the distinct rows
    EXPECT_LT(rows.MemoryBytes(), 500'000 * 8 * 2 + fixed);  // 8 bytes a row, a vector's room to grow
    rows.ReadingAt(0, nullptr, nullptr);
    EXPECT_LT(rows.MemoryBytes(), 500'000 * 8 * 2 + 500'000 * 4 * 2 + fixed);  // 4 bytes a character more
}

// Each row reads its character as the text around its own place does: 行
// háng in 银行, xíng in 行走, across a pair and a letter before it; a
// character no word or fact knows reads "".
TEST_F(QueryRowsMade, EachRowReadsItsCharacterAtItsPlace) {
    const WordsFile words = WordsFile::FromBytes(
        "velkorin-words 1 2\n银行\tyín háng\tbank\n行走\txíng zǒu\tto walk\n", "words.dat");
    QueryRows rows(u"𠂇银行a行走行");
    rows.MakeRows(table, 100);
    ASSERT_EQ(rows.Count(), 6u);
    const std::string expected[] = {"", "yín", "háng", "xíng", "zǒu", ""};
    for (std::size_t i = 0; i < rows.Count(); ++i) EXPECT_EQ(rows.ReadingAt(i, &words, nullptr), expected[i]) << i;

    // A new query reads its own text.
    rows.Reset(u"行走");
    rows.MakeRows(table, 100);
    EXPECT_EQ(rows.ReadingAt(0, &words, nullptr), "xíng");
}

}  // namespace
