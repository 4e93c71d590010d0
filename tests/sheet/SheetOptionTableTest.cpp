// The options' names and labels.
#include <gtest/gtest.h>

#include "SheetFixture.h"

using namespace sheettest;

// Takes grids and papers by name, value and label and checks that each lookup agrees with the
// others. Every listed grid goes from name to value and back, and names that differ in case, are
// cut short or are really labels must be refused.
TEST(SheetOptionsNames, GridsAndPapers) {
    struct Case {
        const char* name;
        SheetGrid grid;
        const char* label;
    } cases[] = {{"tian", SheetGrid::Tian, "田字格"}, {"mi", SheetGrid::Mi, "米字格"},
                 {"fang", SheetGrid::Fang, "方格"}, {"huigong", SheetGrid::Huigong, "回宫格"}};
    for (const Case& c : cases) {
        SheetGrid grid = SheetGrid::Tian;
        EXPECT_TRUE(SheetGridFromName(QString::fromLatin1(c.name), &grid)) << c.name;
        EXPECT_EQ(grid, c.grid);
        EXPECT_EQ(SheetGridName(c.grid), QString::fromLatin1(c.name));
        EXPECT_EQ(SheetGridLabel(c.grid), QString::fromUtf8(c.label));
    }
    SheetGrid grid = SheetGrid::Mi;
    for (const char* bad : {"", "Tian", "田字格", "hui"}) EXPECT_FALSE(SheetGridFromName(QString::fromUtf8(bad), &grid));
    // A refused name leaves the caller's value alone. Mi was set beforehand so that a lookup
    // falling back to Tian would show.
    EXPECT_EQ(grid, SheetGrid::Mi);
    SheetPaper paper = SheetPaper::A4;
    EXPECT_TRUE(SheetPaperFromName(QStringLiteral("letter"), &paper));
    EXPECT_EQ(paper, SheetPaper::Letter);
    EXPECT_FALSE(SheetPaperFromName(QStringLiteral("A5"), &paper));
    EXPECT_EQ(SheetPaperName(SheetPaper::A4), QStringLiteral("a4"));
}
