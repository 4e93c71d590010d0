#include "stroke/RowRecords.h"

#include <gtest/gtest.h>

#include <string>

using namespace stroke;

namespace {

// Each row is kept in order, repeats too; a line finds its record by its
// exact text, and a line edited by even a space finds none.
TEST(RowRecords, KeepsTheRowsAndFindsEachByItsExactText) {
    const StrokeRow zhong{u"中", "2512"}, pair{u"𠂇", "1234"}, missing{u"𠀀", ""};
    RowRecords records;
    for (const StrokeRow& row : {zhong, pair, zhong, missing}) EXPECT_EQ(records.Add(row), FormatStrokeRow(row));
    ASSERT_EQ(records.Count(), 4u);
    EXPECT_EQ(records.At(1), pair);
    EXPECT_EQ(records.At(2), zhong);
    EXPECT_EQ(records.At(3), missing);

    for (const StrokeRow& row : {zhong, pair, missing}) {
        const StrokeRow* found = records.Find(FormatStrokeRow(row));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, row);
    }
    const std::u16string row = FormatStrokeRow(zhong);
    const std::u16string edited[] = {u"", row.substr(0, row.size() - 1), row + u" ", u"x" + row,
                                     FormatStrokeRow({u"中", "25121"}), FormatStrokeRow({u"国", ""})};
    for (const std::u16string& line : edited) EXPECT_EQ(records.Find(line), nullptr) << line.size();

    records.Clear();
    EXPECT_EQ(records.Count(), 0u);
    EXPECT_EQ(records.Find(row), nullptr);
}

}  // namespace
