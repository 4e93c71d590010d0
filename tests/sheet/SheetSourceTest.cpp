// A sheet from a query: the readings the text gives its characters.
#include <gtest/gtest.h>

#include "SheetFixture.h"

using namespace sheettest;

// 一 and 不 as running text is read on words and lines sheets, in their own
// tone on a 生字 sheet and with the option off.
TEST(SheetUnitsTest, OneAndNotTakeTheirToneInRunningText) {
    const ShippedData data;
    const stroke::WordsFile words = stroke::WordsFile::Load(VELKORIN_SHIPPED_WORDS);
    SheetSource source = data.Source(QStringLiteral("一个人不要怕"));
    source.words = &words;
    const struct Case {
        SheetMode mode;
        bool sandhi;
        QStringList readings;
    } cases[] = {
        {SheetMode::Lines, true, {"yí", "gè", "rén", "bú", "yào", "pà"}},
        {SheetMode::Words, true, {"yí", "gè", "rén", "bú", "yào", "pà"}},
        {SheetMode::Lines, false, {"yī", "gè", "rén", "bù", "yào", "pà"}},
        {SheetMode::Characters, true, {"yī", "gè", "rén", "bù", "yào", "pà"}},
    };
    for (const Case& c : cases) {
        SheetOptions options;
        options.mode = c.mode;
        options.sandhi = c.sandhi;
        EXPECT_EQ(SheetReadingsOf(source, source.query, options), c.readings) << static_cast<int>(c.mode) << c.sandhi;
    }
}
