// The fonts that draw a sheet.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "SheetFixture.h"

using namespace sheettest;

TEST(SheetFontsTest, EveryModelDrawnOrSaidUnknown) {
    struct Case {
        QString character;
        bool drawn;
    } cases[] = {
        {QStringLiteral("中"), true},
        {QStringLiteral("𠀀"), true},          // Extension B: BabelStone Han where the common fonts lack it
        {QString::fromUcs4(U"\U0010FFFD", 1), false},  // private use: no font
        {QStringLiteral("中国"), false},      // not one character
    };
    const bool babelStone = QFontDatabase::families().contains(QStringLiteral("BabelStone Han"));
    for (const Case& c : cases) {
        if (c.character == QStringLiteral("𠀀") && !babelStone) continue;
        EXPECT_EQ(!SheetModelFamily(c.character).isEmpty(), c.drawn) << c.character.toStdString();
    }
    if (babelStone) {
        EXPECT_EQ(SheetModelFamily(QStringLiteral("𠀀")), QStringLiteral("BabelStone Han"));
    }

    // A character with a row that no font draws: the square says so in words, never a box.
    const QString privateUse = QString::fromUcs4(U"\U0010FFFD", 1);
    stroke::StrokeTable table;
    table.LoadText(u"1 \U0010FFFD");
    const auto rows = MakeSheetRows(table, privateUse);
    ASSERT_EQ(rows.size(), 1u);
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TempDir dir;
    SaveSheetFile(SheetPdf(LayOutSheet(QStringLiteral("字"), rows, {}), {}), Q(dir.path() / "u.pdf"));
    QString text;
    ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(dir.path() / "u.pdf"), QStringLiteral("-")}, &text), 0);
    EXPECT_EQ(text.count(QStringLiteral("无字形")), 1) << text.toStdString();
}
