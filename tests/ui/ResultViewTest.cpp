// The result box as an editable box of its own over the query's rows: keys,
// mouse, input method, copy, scrolling, rows coming in while the user types,
// and only the lines in sight laid out.

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <variant>

#include "ResultView.h"
#include "WindowFixture.h"

namespace uitest {
namespace {

// Column numbers in the cases below rest on these lengths: kZhong is 1 + 14 + 4 + 1 = 20 units
// long and kGuo is 1 + 14 + 8 + 1 = 24. The trailing space counts, so the end of the second row of
// 中国 is {1, 24}.
const QString kGap(14, QLatin1Char(' '));
const QString kZhong = "中" + kGap + "丨乛一丨 ";
const QString kGuo = "国" + kGap + "丨乛一一丨一丶一 ";

class ResultViewTest : public WindowTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use box unchecked.
    // The focus is not set here: a test that presses keys gives it to the box first.
    void SetUp() override {
        LoadSmallTable();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        box = form->Memo_Info;
    }
    // Returns only once the query has finished. The last processEvents lets events still queued at
    // that point be handled before the caller looks at the box.
    void Query(const QString& text) {
        form->ComboBox1->setEditText(text);
        form->Button_SearchClick();
        FinishQuery(form.get());
        QCoreApplication::processEvents();
    }
    ResultView* box = nullptr;
};

// A key with its modifiers, or text typed.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Input = std::variant<Key, QString>;

TEST_F(ResultViewTest, KeysEditAndMoveAsInATextBox) {
    const Key ctrlEnd{Qt::Key_End, Qt::ControlModifier};
    struct Case {
        const char* name;
        QList<Input> keys;
        QString text;  // the box's text after the keys
        // Line and column count from 0, the column in UTF-16 units: two letters typed after kGuo's
        // 24 units end at {1, 26}.
        TextPlace cursor;
        // A case that leaves this out expects that nothing is selected after its keys.
        QString selected = {};
    };
    const Case cases[] = {
        {"typing at the end", {ctrlEnd, QString("xy")}, kZhong + "\n" + kGuo + "xy", {1, 26}},
        {"Enter splits a line", {Key{Qt::Key_Down}, Key{Qt::Key_Right}, Key{Qt::Key_Return}},
         kZhong + "\n国\n" + kGuo.mid(1), {2, 0}},
        {"Backspace at a line's start joins it to the one above", {Key{Qt::Key_Down}, Key{Qt::Key_Backspace}},
         kZhong + kGuo, {0, 20}},
        {"Delete at a line's end joins the next", {Key{Qt::Key_End}, Key{Qt::Key_Delete}}, kZhong + kGuo, {0, 20}},
        {"Ctrl+Backspace takes the word before the cursor", {Key{Qt::Key_End}, Key{Qt::Key_Backspace, Qt::ControlModifier}},
         "中" + kGap + "\n" + kGuo, {0, 15}},
        {"Ctrl+Delete takes the word after it and the spaces", {Key{Qt::Key_Delete, Qt::ControlModifier}}, "丨乛一丨 \n" + kGuo,
         {0, 0}},
        {"Backspace at the very start does nothing", {Key{Qt::Key_Home}, Key{Qt::Key_Backspace}}, kZhong + "\n" + kGuo,
         {0, 0}},
        {"Left from a line's start goes to the end of the one above", {Key{Qt::Key_Down}, Key{Qt::Key_Left}},
         kZhong + "\n" + kGuo, {0, 20}},
        {"Right from a line's end goes to the next", {Key{Qt::Key_End}, Key{Qt::Key_Right}}, kZhong + "\n" + kGuo,
         {1, 0}},
        {"Shift+Down selects a line and its break", {Key{Qt::Key_Down, Qt::ShiftModifier}}, kZhong + "\n" + kGuo,
         {1, 0}, kZhong + "\n"},
        {"Shift+End and typing replace the selection",
         {Key{Qt::Key_Right}, Key{Qt::Key_End, Qt::ShiftModifier}, QString("!")}, "中!\n" + kGuo, {0, 2}},
        {"Ctrl+A selects everything", {Key{Qt::Key_A, Qt::ControlModifier}}, kZhong + "\n" + kGuo, {1, 24},
         kZhong + "\n" + kGuo},
        {"Ctrl+A and Delete empty the box", {Key{Qt::Key_A, Qt::ControlModifier}, Key{Qt::Key_Delete}}, "", {0, 0}},
        {"Ctrl+Z takes back typing as one step", {ctrlEnd, QString("a"), QString("b"), Key{Qt::Key_Z, Qt::ControlModifier}},
         kZhong + "\n" + kGuo, {1, 24}},
        {"Ctrl+Z takes back a deletion of everything",
         {Key{Qt::Key_A, Qt::ControlModifier}, Key{Qt::Key_Delete}, Key{Qt::Key_Z, Qt::ControlModifier}},
         kZhong + "\n" + kGuo, {1, 24}, kZhong + "\n" + kGuo},
        {"Ctrl+Shift+Z does again what Ctrl+Z took back",
         {ctrlEnd, QString("ab"), Key{Qt::Key_Z, Qt::ControlModifier}, Key{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}},
         kZhong + "\n" + kGuo + "ab", {1, 26}},
        {"Page Down goes to the last line, Ctrl+Home back", {Key{Qt::Key_PageDown}, Key{Qt::Key_Home, Qt::ControlModifier}},
         kZhong + "\n" + kGuo, {0, 0}},
        {"Up on the first line goes to its start", {Key{Qt::Key_End}, Key{Qt::Key_Up}}, kZhong + "\n" + kGuo, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run anew for each case, because the cases edit the text; the new rows replace what the
        // case before left, its undo steps included.
        Query("中国");
        box->setFocus();
        for (const Input& input : c.keys) {
            // get_if gives null when the input holds text, which is then typed one character at a
            // time.
            if (const auto* key = std::get_if<Key>(&input)) QTest::keyClick(box, key->key, key->modifiers);
            else QTest::keyClicks(box, std::get<QString>(input));
        }
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_EQ(box->Cursor(), c.cursor) << box->Cursor().line << ", " << box->Cursor().column;
        EXPECT_EQ(box->SelectedText(), c.selected);
    }
}

// Only 龘, the row in the middle, has to wrap. The first Down lands on its first shown line, so
// with three shown lines two more stay in the row and the one after that leaves it.
TEST_F(ResultViewTest, UpAndDownGoThroughTheLinesOfAWrappedRowFirst) {
    Query("中龘中");
    const qsizetype dragonLines = box->LayoutOf(1)->lineCount();
    // Whether the row wraps depends on the font and the width of the box. Were it on a single
    // line, the loop below would check nothing, so the test stops here.
    ASSERT_GE(dragonLines, 2);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->Cursor().line, 1);
    for (qsizetype i = 1; i < dragonLines; ++i) {
        // The shown lines of a row are successive stretches of one text, so a step down shows as a
        // larger column while the line number stays 1.
        const qsizetype before = box->Cursor().column;
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->Cursor().line, 1);  // the next line shown of the same row
        EXPECT_GT(box->Cursor().column, before);
    }
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->Cursor().line, 2);
    QTest::keyClick(box, Qt::Key_Up);  // back to the row's last line shown
    EXPECT_EQ(box->Cursor().line, 1);
    // lineNumber counts from 0 within the row's layout, so the last shown line is dragonLines - 1.
    EXPECT_EQ(box->LayoutOf(1)->lineForTextPosition(static_cast<int>(box->Cursor().column)).lineNumber(),
              dragonLines - 1);
}

TEST_F(ResultViewTest, CutCopyAndPasteGoThroughTheClipboard) {
    Query("中国");
    box->setFocus();
    // Text that does not come back from the clipboard means that the platform has none to test
    // with, and the checks below would fail for that reason alone.
    QGuiApplication::clipboard()->setText("probe");
    if (QGuiApplication::clipboard()->text() != "probe") GTEST_SKIP() << "no clipboard on this platform";
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kZhong + "\n");
    EXPECT_EQ(box->Text(), kGuo);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), kGuo + "\n" + kZhong + "\n");
    // The pasted text ends in a line break, which opens an empty third line, and the cursor goes
    // there.
    EXPECT_EQ(box->Cursor(), (TextPlace{2, 0}));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), box->Text());
}

TEST_F(ResultViewTest, ACharacterOutsideTheBasicPlaneIsOneStepOfTheCursor) {
    box->SetText("a𠂇b");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Right);
    // 𠂇 takes two UTF-16 units, columns 1 and 2, so two steps to the right end at 3 and not at 2.
    // Backspace from there has to remove both units, or half a character would stay in the text.
    EXPECT_EQ(box->Cursor(), (TextPlace{0, 3}));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), "ab");
    box->SetCursor({0, 2});
    box->SetText("𠂇");
    box->SetCursor({0, 1});  // between the halves: before the character
    EXPECT_EQ(box->Cursor(), (TextPlace{0, 0}));
}

TEST_F(ResultViewTest, TheInputMethodsTextGoesInAtTheCursor) {
    Query("中国");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QInputMethodEvent composing("hanzi", {});
    QApplication::sendEvent(box, &composing);
    EXPECT_EQ(box->Text(), kZhong + "\n" + kGuo);  // nothing until it is committed
    EXPECT_EQ(box->LayoutOf(0)->preeditAreaText(), "hanzi");  // but it shows at the cursor
    // This event has no composing text of its own, so it both puts in the committed text and
    // clears what was shown at the cursor.
    QInputMethodEvent committed;
    committed.setCommitString("汉字");
    QApplication::sendEvent(box, &committed);
    EXPECT_EQ(box->LineText(0), kZhong + "汉字");
    EXPECT_EQ(box->LayoutOf(0)->preeditAreaText(), "");
    // 20 units of kZhong and the two committed characters.
    EXPECT_EQ(box->Cursor(), (TextPlace{0, 22}));
    EXPECT_EQ(box->inputMethodQuery(Qt::ImSurroundingText).toString(), kZhong + "汉字");
}

TEST_F(ResultViewTest, AScreenReaderReadsTheLineWithTheCursor) {
    Query("中国");
    box->SetCursor({1, 3});
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::EditableText);
    // The value is the cursor's line alone, not the whole text, so positions given to the reader
    // are columns in that line.
    EXPECT_EQ(reader->text(QAccessible::Value), kGuo);
    QAccessibleTextInterface* text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), kGuo.size());
    EXPECT_EQ(text->cursorPosition(), 3);
    EXPECT_EQ(text->text(0, 1), "国");
    box->Select({0, 2}, {1, 1});
    // Neither value is an expected one, so a call that leaves them unset fails the checks.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
}

TEST_F(ResultViewTest, ClickAndDragSelect) {
    Query("中国中");
    // Mouse events go to the viewport, whose coordinates the places' rectangles are in.
    QWidget* view = box->viewport();
    const QPoint start = box->PlaceRect({0, 0}).center() + QPoint(1, 0);
    const QPoint end = box->PlaceRect({2, 1}).center();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, box->PlaceRect({1, 0}).center() + QPoint(1, 0));
    EXPECT_EQ(box->Cursor(), (TextPlace{1, 0}));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    // In a move event no button is the cause, so the first is NoButton; the held left button goes
    // in the second, and that makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(box->SelectedText(), kZhong + "\n" + kGuo + "\n中");
    // Below the last line: its end.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, view->height() - 3));
    EXPECT_EQ(box->Cursor(), (TextPlace{2, kZhong.size()}));
}

TEST_F(ResultViewTest, ScrollsByLinesAndKeepsTheCursorInSight) {
    Query(QString("中国").repeated(500));
    ASSERT_EQ(box->LineCount(), 1000);
    QScrollBar* bar = box->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    // The bar counts lines, and its maximum is lower than 1000 by about the number of lines that
    // fit in the box.
    EXPECT_GT(bar->maximum(), 900);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect last = box->LineRect(999);
    // LineRect is null for a line out of sight, here and after Page Up below.
    ASSERT_FALSE(last.isNull()) << "the last line is out of sight";
    EXPECT_LE(last.bottom(), box->viewport()->height());
    QTest::keyClick(box, Qt::Key_PageUp);
    const qsizetype line = box->Cursor().line;
    EXPECT_LT(line, 999);
    EXPECT_FALSE(box->LineRect(line).isNull());
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(400);  // the wheel and the bar move the lines in sight, not the cursor
    EXPECT_EQ(box->TopLine(), 400);
    EXPECT_EQ(box->Cursor(), (TextPlace{0, 0}));
    // A point near the top of the viewport falls in the first line shown, which is now 400.
    EXPECT_EQ(box->PlaceAt(QPoint(5, 8)).line, 400);
}

// Rows keep coming while the user types: the typed line stays, the rows go
// on after the last line, and taking back the typing leaves them all.
TEST_F(ResultViewTest, TypingDuringAQueryKeepsTheLineAndTheRows) {
    const QString text = QString("中国").repeated(20000);
    // Set up before Query, which returns only when all rows are in; typing after it would come too
    // late to meet rows still arriving.
    DuringQuery(100, [this] {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(box, "typed");
    });
    Query(text);
    ASSERT_EQ(box->LineCount(), 40000);
    EXPECT_EQ(box->LineText(0), "typed" + kZhong);
    EXPECT_EQ(box->LineRow(0), -1);
    EXPECT_EQ(box->LineRow(39999), 39999);
    EXPECT_EQ(box->LineText(39999), kGuo);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->LineText(0), kZhong);
    EXPECT_EQ(box->LineCount(), 40000);
    EXPECT_EQ(box->LineOfRow(0), 0);
    // A new query takes the edits away, and with them what Ctrl+Z could take back.
    QTest::keyClicks(box, "x");
    Query("国");
    EXPECT_EQ(box->Text(), kGuo);
    EXPECT_FALSE(box->CanUndo());
}

// 100,000 rows shown: the box lays out the lines in sight, not the rows.
TEST_F(ResultViewTest, OnlyTheLinesInSightAreLaidOut) {
    // LaidOutLines is a running total, so both checks below count from this value.
    const qsizetype before = box->LaidOutLines();
    Query(QString("中国").repeated(50000));
    // repaint paints at once, where update would only queue it, so the count below includes the
    // painting.
    box->viewport()->repaint();
    ASSERT_EQ(box->LineCount(), 100000);
    // Adds two to the whole lines that fit, for lines cut off at the top and bottom: a height of
    // 300 with lines of 16 gives 18 + 2 = 20, and so at most 40 layouts for 100,000 rows.
    const qsizetype inSight = box->viewport()->height() / QFontMetrics(box->font()).height() + 2;
    const qsizetype laidOut = box->LaidOutLines() - before;
    EXPECT_GT(laidOut, 0);
    EXPECT_LE(laidOut, 2 * inSight) << laidOut << " lines laid out for " << inSight << " in sight";
    // Far down, a page more.
    box->verticalScrollBar()->setValue(60000);
    box->viewport()->repaint();
    // Still counted from before the query, so the limit is the earlier two screens and one more
    // for the jump.
    EXPECT_LE(box->LaidOutLines() - before, 3 * inSight);
    // Rows alternate from 中 at 0, so an even number such as 60000 is 中 again.
    EXPECT_EQ(box->LayoutOf(60000)->text(), kZhong);
}

}  // namespace
}  // namespace uitest
