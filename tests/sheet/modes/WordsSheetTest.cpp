// 词语: the text a word at a time.
#include <gtest/gtest.h>

#include "SheetFixture.h"
#include "stroke/Words.h"

using namespace sheettest;

TEST(WordsSheetTest, CutAtSpacesMarksAndWords) {
    const ShippedData data;
    EXPECT_EQ(SheetModeOf(SheetMode::Words).name, "words");
    EXPECT_FALSE(SheetModeOf(SheetMode::Words).ByCharacter());
    const struct Case {
        QString text;
        QStringList units;
    } cases[] = {
        {QStringLiteral("明月 故乡，举头\n低头、思"),
         {QStringLiteral("明月"), QStringLiteral("故乡"), QStringLiteral("举头"), QStringLiteral("低头"), QStringLiteral("思")}},
        {QStringLiteral("，。 "), {}},
        {QStringLiteral("A1床 2b"), {QStringLiteral("床")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitTexts(MakeSheetUnits(data.table, c.text, SheetMode::Words)), c.units) << c.text.toStdString();
    }
    // A run without spaces is cut at the words of the word list, on every
    // system; without one, at those ICU's dictionary knows, where it has one.
    const stroke::WordsFile wordList = stroke::WordsFile::Load(VELKORIN_SHIPPED_WORDS);
    const QString run = QStringLiteral("望明月低头思故乡");
    EXPECT_EQ(UnitTexts(MakeSheetUnits(data.table, run, SheetMode::Words, 100, &wordList)),
              (QStringList{QStringLiteral("望"), QStringLiteral("明月"), QStringLiteral("低头"), QStringLiteral("思"),
                           QStringLiteral("故乡")}));
    EXPECT_EQ(UnitTexts(MakeSheetUnits(data.table, run, SheetMode::Words)).join(QString()), run);
    // The characters stop at the bound.
    EXPECT_EQ(UnitTexts(MakeSheetUnits(data.table, run, SheetMode::Words, 3, &wordList)),
              (QStringList{QStringLiteral("望"), QStringLiteral("明月")}));
}
