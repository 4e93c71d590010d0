// The text of a sheet as rows and units.
#include <gtest/gtest.h>

#include "SheetFixture.h"

using namespace sheettest;

TEST(SheetRows, RecordsGiveTextCharacterAndStrokeCount) {
    const QString gap(14, QLatin1Char(' '));
    struct Case {
        stroke::StrokeRow record;
        QString text;
        QString character;
        int strokes;
    } cases[] = {
        {{u"中", "2512"}, QStringLiteral("中") + gap + QStringLiteral("丨乛一丨 "), QStringLiteral("中"), 4},
        {{u"一", "1"}, QStringLiteral("一") + gap + QStringLiteral("一 "), QStringLiteral("一"), 1},
        {{u"𠀀", ""}, QStringLiteral("𠀀") + gap + QStringLiteral("未收录"), QStringLiteral("𠀀"), 0},
    };
    for (const Case& c : cases) {
        const SheetRow row = SheetRowOf(c.record);
        EXPECT_EQ(row.text, c.text);
        EXPECT_EQ(row.character, c.character) << c.text.toStdString();
        EXPECT_EQ(row.strokeCount, c.strokes) << c.text.toStdString();
    }
    const auto rows = MakeSheetRows(SmallTable(), QStringLiteral("中国龘"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, testsupport::Row(QStringLiteral("中"), QStringLiteral("丨乛一丨 ")));
    EXPECT_EQ(rows[1].strokeCount, 8);
    EXPECT_EQ(rows[2].strokeCount, 48);
}

// The pieces a mode cuts its units of: runs at spaces and marks (kept or
// cut), merged rows, the bound, and runs cut at their words.
TEST(SheetUnitsTest, RunsMarksAndWords) {
    const ShippedData data;
    const QString text = QStringLiteral("明月光， 故乡\n“低头”思故乡。");
    const struct Case {
        SheetMarks marks;
        std::size_t maxCells;
        QStringList units;
    } cases[] = {
        {SheetMarks::Cut, 100, {"明月光", "故乡", "低头", "思故乡"}},
        {SheetMarks::Keep, 100, {"明月光，", "故乡", "“低头”思故乡。"}},  // a quote inside a line
        {SheetMarks::Keep, 4, {"明月光，", "故"}},
        {SheetMarks::Cut, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitTexts(SheetRuns(data.table, text, c.marks, c.maxCells)), c.units)
            << static_cast<int>(c.marks) << " " << c.maxCells;
    }
    const stroke::WordsFile words = stroke::WordsFile::Load(VELKORIN_SHIPPED_WORDS);
    EXPECT_EQ(UnitTexts(CutAtWords(SheetRuns(data.table, text, SheetMarks::Cut, 100), &words)),
              (QStringList{"明月", "光", "故乡", "低头", "思", "故乡"}));
    // A block per character has no units; repeats merge only when asked.
    EXPECT_TRUE(MakeSheetUnits(data.table, text, SheetMode::Characters).empty());
    EXPECT_EQ(MakeSheetRows(data.table, QStringLiteral("故乡故乡"), true).size(), 2u);
    EXPECT_EQ(MakeSheetRows(data.table, QStringLiteral("故乡故乡"), false, 3).size(), 3u);
}
