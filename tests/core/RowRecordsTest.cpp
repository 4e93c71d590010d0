#include "stroke/RowRecords.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using namespace stroke;

namespace {

// Each row is kept in order, repeats too; a line finds its record by its
// exact text, and a line edited by even a space finds none. A character
// whose record changes (another table) keeps each record apart.
TEST(RowRecords, KeepsTheRowsAndFindsEachByItsExactText) {
    const StrokeRow zhong{u"中", "2512"}, pair{u"𠂇", "1234"}, missing{u"𠀀", ""}, unlisted{u"中", ""};
    const StrokeRow added[] = {zhong, pair, zhong, missing, pair, unlisted};
    RowRecords records;
    for (const StrokeRow& row : added) EXPECT_EQ(records.Add(row), FormatStrokeRow(row));
    ASSERT_EQ(records.Count(), std::size(added));
    for (std::size_t i = 0; i < std::size(added); ++i) EXPECT_EQ(records.At(i), added[i]) << i;

    for (const StrokeRow& row : {zhong, pair, missing, unlisted}) {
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
