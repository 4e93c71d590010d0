// How the result box shows rows: hanging indent, counted strokes, muted
// 未收录, one stroke column, and the row text itself unchanged.

#include <QClipboard>
#include <QPainterPath>
#include <QPushButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTextLayout>
#include <QTest>
#include <set>

#include "RowLayout.h"
#include "WindowFixture.h"
#include "stroke/StrokeTable.h"

namespace uitest {
namespace {

class RowLayoutTest : public WindowTest {
protected:
    void SetUp() override {
        LoadSmallTable();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The line laid out as the box shows it.
    const QTextLayout* Shown(int i) const { return form->Memo_Info->LayoutOf(i); }
    static qreal StrokeX(const QTextLayout* layout, const QString& text) {
        return layout->lineAt(0).cursorToX(static_cast<int>(StrokeColumn(text)));
    }
};

TEST(StrokeColumnOf, RowsAndOtherText) {
    const QString gap(14, QLatin1Char(' '));
    struct Case {
        QString text;
        qsizetype column;
        bool notFound;
    };
    const Case cases[] = {
        {"中" + gap + "丨乛一丨 ", 15, false},
        {"x" + gap + "未收录", 15, true},
        {"𠂇" + gap + "一丿 ", 16, false},
        {"中" + gap, 15, false},
        {"中" + QString(13, QLatin1Char(' ')) + "丨", -1, false},
        {"typed text", -1, false},
        {"", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(StrokeColumn(c.text), c.column);
        EXPECT_EQ(IsNotFoundRow(c.text), c.notFound);
    }
}

TEST_F(RowLayoutTest, LongRowsHangUnderTheirStrokesAndKeepTheirText) {
    form->ComboBox1->setEditText("龘中𠀀龘");
    form->Button_SearchClick();
    FinishQuery(form.get());
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith("龘" + QString(14, QLatin1Char(' '))));

    const QTextLayout* dragon = Shown(0);
    ASSERT_GE(dragon->lineCount(), 2) << "龘's 48 strokes fit on one line of a 400-pixel box?";
    const qreal strokes = StrokeX(dragon, rows[0]);
    EXPECT_GT(strokes, dragon->lineAt(0).x() + 40);
    for (int i = 1; i < dragon->lineCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dragon->lineAt(i).x(), strokes, 0.5);  // under the strokes, not under 龘
        EXPECT_LE(dragon->lineAt(i).x() + dragon->lineAt(i).naturalTextWidth(),
                  form->Memo_Info->viewport()->width());
    }
    // The strokes of every row, found or not, start in one column.
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(StrokeX(Shown(i), rows[i]), strokes, 0.5) << rows[i].toStdString();

    // Display only: the text and a copy of it are the rows as made.
    EXPECT_EQ(form->Memo_Info->LineText(0), rows[0]);
    EXPECT_EQ(form->Memo_Info->Text(), rows.join('\n'));
    form->Memo_Info->SelectAll();
    form->Memo_Info->Copy();
    if (QGuiApplication::clipboard()->text().isEmpty()) GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), rows.join('\n'));
}

TEST_F(RowLayoutTest, StrokesStandApartAndNotFoundIsMuted) {
    form->ComboBox1->setEditText("中𠀀");
    form->Button_SearchClick();
    FinishQuery(form.get());
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2);

    const auto strokeFormat = [&](int i) {
        for (const QTextLayout::FormatRange& range : Shown(i)->formats()) {
            if (range.start == StrokeColumn(rows[i])) return range;
        }
        ADD_FAILURE() << "no format on the strokes of " << rows[i].toStdString();
        return QTextLayout::FormatRange{};
    };
    const QTextLayout::FormatRange strokes = strokeFormat(0);
    EXPECT_EQ(strokes.length, rows[0].size() - 15);
    EXPECT_EQ(strokes.format.fontLetterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_GE(strokes.format.fontLetterSpacing(), 3);
    // 丨乛一丨 stand wider apart than the font sets them.
    const QTextLayout* zhong = Shown(0);
    const qreal shown = zhong->lineAt(0).cursorToX(19) - zhong->lineAt(0).cursorToX(15);
    EXPECT_GE(shown, QFontMetricsF(form->Memo_Info->font()).horizontalAdvance("丨乛一丨") + 4 * 3 - 0.5);

    const QTextLayout::FormatRange notFound = strokeFormat(1);
    EXPECT_EQ(notFound.format.foreground().color(), RowLayout::NotFoundColour());
    EXPECT_NE(RowLayout::NotFoundColour(), form->Memo_Info->palette().color(QPalette::Text));
}

TEST_F(RowLayoutTest, TypedTextIsLaidOutPlainly) {
    form->Memo_Info->SetText("typed text, and more typed text that goes on and on until the line wraps round");
    const QTextLayout* typed = Shown(0);
    ASSERT_GE(typed->lineCount(), 2);
    EXPECT_NEAR(typed->lineAt(1).x(), typed->lineAt(0).x(), 0.5);
    EXPECT_TRUE(typed->formats().isEmpty());
}

// Every character of the shipped table, and the pinyin letters, have a real
// glyph in one of the window's fonts (not a box, not a blank from a font that
// claims a letter it does not draw).
TEST(GlyphCoverage, EveryCharacterOfTheShippedTableHasAGlyph) {
    const std::filesystem::path shipped = VELKORIN_SHIPPED_TABLE;
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "no shipped table at " << shipped;
    stroke::StrokeTable table;
    table.Load(shipped);
    std::set<char32_t> needed;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const std::u16string_view line = table.Line(i);
        for (char32_t c : QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size())).toUcs4()) {
            if (c != U' ') needed.insert(c);
        }
    }
    for (char32_t c : QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüĀÁǍÀĒÉĚÈŌÓǑÒ").toUcs4()) needed.insert(c);

    QList<QRawFont> fonts;
    for (const QString& family : FontFamilies()) {
        if (!QFontDatabase::hasFamily(family)) continue;
        QFont font(family);
        font.setPixelSize(16);
        font.setStyleStrategy(QFont::NoFontMerging);
        fonts << QRawFont::fromFont(font);
    }
    ASSERT_FALSE(fonts.isEmpty()) << "none of the window's fonts is installed";
    QString missing;
    for (char32_t c : needed) {
        const bool drawn = std::any_of(fonts.begin(), fonts.end(), [c](const QRawFont& font) {
            if (!font.supportsCharacter(c)) return false;
            // A glyph with an outline (the pinyin letters of some fonts are empty).
            const QString text = QString::fromUcs4(&c, 1);
            const QList<quint32> glyphs = font.glyphIndexesForString(text);
            return !glyphs.isEmpty() && glyphs[0] != 0 && !font.pathForGlyph(glyphs[0]).isEmpty();
        });
        if (!drawn) missing += QString::fromUcs4(&c, 1) + QStringLiteral(" U+%1\n").arg(quint32(c), 4, 16, QLatin1Char('0'));
    }
    EXPECT_TRUE(missing.isEmpty()) << "no glyph for:\n" << missing.toStdString();
}

}  // namespace
}  // namespace uitest
