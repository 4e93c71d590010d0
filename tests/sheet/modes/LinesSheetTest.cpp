// 句子: the text a line at a time, with its punctuation.
#include <gtest/gtest.h>

#include "SheetFixture.h"

using namespace sheettest;

TEST(LinesSheetTest, EachLineWithItsPunctuation) {
    const ShippedData data;
    EXPECT_EQ(SheetModeOf(SheetMode::Lines).name, "lines");
    EXPECT_FALSE(SheetModeOf(SheetMode::Lines).ByCharacter());
    const struct Case {
        QString text;
        QStringList units;
    } cases[] = {
        {kQuietNight,
         {QStringLiteral("床前明月光，"), QStringLiteral("疑是地上霜。"), QStringLiteral("举头望明月，"), QStringLiteral("低头思故乡。")}},
        {QStringLiteral("床前 明月,光.\n故乡"),
         {QStringLiteral("床前"), QStringLiteral("明月，"), QStringLiteral("光。"), QStringLiteral("故乡")}},
        {QStringLiteral("他说：“好。”走吧！"),
         {QStringLiteral("他说："), QStringLiteral("“好。”"), QStringLiteral("走吧！")}},
        {QStringLiteral("A1床 2b"), {QStringLiteral("床")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitTexts(MakeSheetUnits(data.table, c.text, SheetMode::Lines)), c.units) << c.text.toStdString();
    }
    // Each character's record is its row; a mark has none.
    auto lines = MakeSheetUnits(data.table, QStringLiteral("地上霜。"), SheetMode::Lines);
    AddSheetFacts(lines, data.facts);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].cells.size(), 4u);
    EXPECT_EQ(lines[0].cells[2].reading, QStringLiteral("shuāng"));
    EXPECT_EQ(lines[0].cells[2].strokeCount, 17);
    EXPECT_TRUE(lines[0].cells[3].reading.isEmpty());
    EXPECT_EQ(lines[0].cells[3].strokeCount, 0);
    // The characters stop at the bound; marks do not count.
    EXPECT_EQ(UnitTexts(MakeSheetUnits(data.table, kQuietNight, SheetMode::Lines, 7)),
              (QStringList{QStringLiteral("床前明月光，"), QStringLiteral("疑是")}));
}
