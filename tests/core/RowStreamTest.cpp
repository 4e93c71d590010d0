/*
 * Checks that a RowStream, stepped with Next until AtEnd, hands its callback the same rows in the
 * same order as one MakeStrokeRowRecords call over the whole text. WholeQuery collects that
 * reference list, so the expected rows follow the table and are not spelled out here.
 */
#include "stroke/RowStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stroke/Lookup.h"
#include "stroke/StrokeTable.h"

using namespace stroke;

namespace {

std::vector<StrokeRow> WholeQuery(const StrokeTable& table, std::u16string_view text) {
    std::vector<StrokeRow> rows;
    MakeStrokeRowRecords(table, text, [&](const StrokeRow& row) { rows.push_back(row); });
    return rows;
}

// A stream gives the rows of the whole query, in order, whatever the text holds.
TEST(RowStream, GivesTheRowsOfTheWholeQuery) {
    StrokeTable table;
    table.LoadText(u"<--1-->\r\n1 一\r\n<--/1-->\r\n<--2-->\r\n2512 中\r\n25112141 国\r\n<--/2-->\r\n1234 𠂇\r\n5 〇");
    // 0xD840 and 0xDC87 are the two UTF-16 halves of 𠂇 (U+20087), which the table holds; here each
    // also stands without its partner.
    const std::u16string lone(1, char16_t(0xD840));
    const std::u16string texts[] = {
        u"", u"中国", u"中 “国” x", u"𠂇〇𠂇", u"1<-/", u"a" + lone + u"中" + lone, lone,
        std::u16string(1, char16_t(0xDC87)) + u"国",
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text.size()));
        RowStream stream(table, text);
        std::vector<StrokeRow> rows;
        std::size_t steps = 0;
        while (!stream.AtEnd()) {
            const std::size_t before = stream.Position();
            stream.Next([&](const StrokeRow& row) { rows.push_back(row); });
            // A step that did not advance would keep this loop running for ever, so the assertion
            // ends the test.
            ASSERT_GT(stream.Position(), before);
            ++steps;
        }
        EXPECT_EQ(stream.Position(), text.size());
        EXPECT_EQ(rows, WholeQuery(table, text));
        EXPECT_LE(steps, text.size());
        stream.Next([&](const StrokeRow&) { ADD_FAILURE() << "a row after the end"; });
    }
}

TEST(RowStream, KeepsItsOwnCopyOfTheText) {
    StrokeTable table;
    table.LoadText(u"2512 中");
    std::u16string text = u"中中";
    RowStream stream(table, text);
    // Changed before the first Next: a stream that only viewed the caller's string would not give
    // the rows of 中中.
    text = u"xx";
    std::vector<StrokeRow> rows;
    while (!stream.AtEnd()) stream.Next([&](const StrokeRow& row) { rows.push_back(row); });
    EXPECT_EQ(rows, WholeQuery(table, u"中中"));
}

}  // namespace
