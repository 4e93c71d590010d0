// The input box: a pasted page is kept whole and queried as pasted, while
// the box lays out only the stretch in sight; keys, mouse, input methods,
// the clipboard, undo and the context menu work on the whole text.

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include "QueryInput.h"
#include "WindowFixture.h"

namespace uitest {
namespace {

class QueryInputTest : public WindowTest {
protected:
    void SetUp() override {
        LoadSmallTable();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        box = qobject_cast<QueryLineEdit*>(form->ComboBox1->lineEdit());
        ASSERT_NE(box, nullptr);
        form->ComboBox1->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), form->ComboBox1);
    }
    // Keys and input methods as the keyboard delivers them: to the focused
    // combo box, which hands them to its box.
    static QWidget* Focused() { return QApplication::focusWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Focused(), key, modifiers); }
    void Keys(QKeySequence::StandardKey key) { QTest::keySequence(Focused(), QKeySequence(key)); }
    // The box as it is painted now.
    void Paint() { box->repaint(); }
    // A text of n characters, with a character outside the BMP and a line break among them.
    static QString Page(int n) {
        QString page = QString("中国").repeated(n / 2);
        page.replace(1000, 2, QStringLiteral("𠀀"));
        page[2000] = QChar(u'\n');
        return page;
    }

    QueryLineEdit* box = nullptr;
};

TEST_F(QueryInputTest, PastedPageIsKeptWholeQueriedAsPastedAndLaidOutOnlyInSight) {
    const QString page = Page(400'000);
    box->setText("中国");
    QGuiApplication::clipboard()->setText(page);
    Keys(QKeySequence::SelectAll);
    Keys(QKeySequence::Paste);
    ASSERT_EQ(form->ComboBox1->currentText(), page);
    EXPECT_EQ(box->cursorPosition(), page.size());
    Paint();
    EXPECT_LE(box->LaidOutLastPaint(), QueryLineEdit::kStretch);
    EXPECT_GT(box->LaidOutLastPaint(), 0);
    // The end is in sight, at the box's right, and the cursor with it.
    EXPECT_GT(box->FirstShown(), page.size() - 200);
    EXPECT_TRUE(box->rect().contains(box->CursorRectangle().center()));

    form->Button_SearchClick();
    FinishQuery(form.get());
    EXPECT_EQ(Rows().size(), page.size() - 2);  // 𠀀 is one row of two code units, the line break none
    EXPECT_EQ(form->ComboBox1->currentText(), page);

    Key(Qt::Key_Home);
    EXPECT_EQ(box->FirstShown(), 0);
    Paint();
    EXPECT_LE(box->LaidOutLastPaint(), QueryLineEdit::kStretch);

    // The paste is one step back, to what it replaced, and forward again.
    Keys(QKeySequence::Undo);
    EXPECT_EQ(box->text(), "中国");
    Keys(QKeySequence::Redo);
    EXPECT_EQ(box->text(), page);

    // Double-click empties the box, as before; a blink costs its stretch only.
    QTest::mouseDClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(box->text(), "");
}

TEST_F(QueryInputTest, KeysMoveAndEditByWholeCharactersAndWords) {
    struct Case {
        const char* name;
        QString text;
        int cursor;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString after;
        int cursorAfter;
        QString selected;
    };
    const QString pair = QStringLiteral("𠀀");
    const Case cases[] = {
        {"right over a pair", "a" + pair + "b", 1, Qt::Key_Right, Qt::NoModifier, "a" + pair + "b", 3, ""},
        {"left over a pair", "a" + pair + "b", 3, Qt::Key_Left, Qt::NoModifier, "a" + pair + "b", 1, ""},
        {"shift+right selects the pair", "a" + pair + "b", 1, Qt::Key_Right, Qt::ShiftModifier, "a" + pair + "b", 3,
         pair},
        {"delete takes the pair", "a" + pair + "b", 1, Qt::Key_Delete, Qt::NoModifier, "ab", 1, ""},
        {"backspace takes the pair", "a" + pair + "b", 3, Qt::Key_Backspace, Qt::NoModifier, "ab", 1, ""},
        {"delete at the end", "中国", 2, Qt::Key_Delete, Qt::NoModifier, "中国", 2, ""},
        {"left at the start", "中国", 0, Qt::Key_Left, Qt::NoModifier, "中国", 0, ""},
        {"word right", "hello world", 0, Qt::Key_Right, Qt::ControlModifier, "hello world", 6, ""},
        {"word left", "hello world", 11, Qt::Key_Left, Qt::ControlModifier, "hello world", 6, ""},
        {"select word left", "hello world", 11, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "hello world",
         6, "world"},
        {"delete word before", "hello world", 11, Qt::Key_Backspace, Qt::ControlModifier, "hello ", 6, ""},
        {"end", "中国", 0, Qt::Key_End, Qt::NoModifier, "中国", 2, ""},
        {"shift+home", "中国", 2, Qt::Key_Home, Qt::ShiftModifier, "中国", 0, "中国"},
        {"typing", "中国", 1, Qt::Key_A, Qt::NoModifier, "中a国", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.text);
        box->setCursorPosition(c.cursor);
        Key(c.key, c.modifiers);
        EXPECT_EQ(box->text(), c.after);
        EXPECT_EQ(box->cursorPosition(), c.cursorAfter);
        EXPECT_EQ(box->selectedText(), c.selected);
    }
}

TEST_F(QueryInputTest, SelectingAWholePageCopiesCutsAndReplacesItWhole) {
    const QString page = Page(200'000);
    box->setText(page);
    Keys(QKeySequence::SelectAll);
    Keys(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page);
    Key(Qt::Key_X);  // typed over the selection
    EXPECT_EQ(box->text(), "x");
    Keys(QKeySequence::Undo);
    EXPECT_EQ(box->text(), page);
    // A stretch selected from the middle by keys, across the stretch laid out at a time.
    box->setCursorPosition(10);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
    Keys(QKeySequence::Cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page.mid(10, 3));
    EXPECT_EQ(box->text(), page.left(10) + page.mid(13));
    box->setSelection(5, 150'000);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box->text().size(), page.size() - 3 - 150'000);
    EXPECT_EQ(box->cursorPosition(), 5);
}

TEST_F(QueryInputTest, UndoTakesTypingInRunsAndEachEditAsOneStep) {
    box->setText("");
    QTest::keyClicks(Focused(), "abc de");
    EXPECT_EQ(box->text(), "abc de");
    Keys(QKeySequence::Undo);
    EXPECT_EQ(box->text(), "abc");  // the space began a new run
    Keys(QKeySequence::Undo);
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(box->CanUndo());
    Keys(QKeySequence::Redo);
    EXPECT_EQ(box->text(), "abc");
    box->insert("中");  // as 查字 puts a character in
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "ab中");
    Keys(QKeySequence::Undo);
    EXPECT_EQ(box->text(), "abc中");
    EXPECT_EQ(box->cursorPosition(), 3);
    Keys(QKeySequence::Undo);
    EXPECT_EQ(box->text(), "abc");
    EXPECT_FALSE(box->CanRedo() && box->text() == "ab中");
}

TEST_F(QueryInputTest, ClicksAndDragsFindThePositionUnderThePointer) {
    box->setText("中国中国");
    box->setCursorPosition(2);
    const QPoint second = box->CursorRectangle().center();
    box->setCursorPosition(4);
    const QPoint end = box->CursorRectangle().center();
    QTest::mouseClick(box, Qt::LeftButton, {}, second);
    EXPECT_EQ(box->cursorPosition(), 2);
    QTest::mousePress(box, Qt::LeftButton, {}, second);
    QMouseEvent move(QEvent::MouseMove, QPointF(end), box->mapToGlobal(QPointF(end)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QTest::mouseRelease(box, Qt::LeftButton, {}, end);
    EXPECT_EQ(box->selectedText(), "中国");
    // Text dropped, and on X11 the selection pasted with the middle button, go in under the pointer.
    QMimeData dragged;
    dragged.setText("一");
    QDragEnterEvent enter(second, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(second), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    EXPECT_EQ(box->text(), "中国一中国");
    if (QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->setText("不", QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, second);
        EXPECT_EQ(box->text(), "中国不一中国");
    }
    // In a page, a click lands in the stretch in sight.
    box->setText(Page(100'000));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    EXPECT_GT(box->cursorPosition(), box->FirstShown());
    EXPECT_TRUE(box->rect().contains(box->CursorRectangle().center()));
}

TEST_F(QueryInputTest, InputMethodComposesAtTheCursorAndAssistiveToolsReadTheText) {
    const QString page = Page(100'000);
    box->setText(page);
    box->setCursorPosition(50'000);
    const QRect before = box->CursorRectangle();
    QInputMethodEvent composing("zhong", {});
    QApplication::sendEvent(Focused(), &composing);
    EXPECT_EQ(box->Composing(), "zhong");
    EXPECT_EQ(box->text(), page);
    EXPECT_GT(box->CursorRectangle().left(), before.left());
    Paint();
    EXPECT_LE(box->LaidOutLastPaint(), QueryLineEdit::kStretch + 5);
    QInputMethodEvent commit;
    commit.setCommitString("中");
    QApplication::sendEvent(Focused(), &commit);
    EXPECT_EQ(box->Composing(), "");
    EXPECT_EQ(box->text(), page.left(50'000) + "中" + page.mid(50'000));
    EXPECT_EQ(box->cursorPosition(), 50'001);

    QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImHints | Qt::ImEnabled |
                                 Qt::ImCursorRectangle);
    QApplication::sendEvent(Focused(), &query);
    const QString surrounding = query.value(Qt::ImSurroundingText).toString();
    const int at = query.value(Qt::ImCursorPosition).toInt();
    EXPECT_LE(surrounding.size(), 512);
    EXPECT_TRUE(box->text().left(50'001).endsWith(surrounding.left(at)));
    EXPECT_TRUE(box->text().mid(50'001).startsWith(surrounding.mid(at)));
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
    const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    EXPECT_FALSE(hints & (Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText));
    // In the coordinates of the combo box, which the input method asks.
    EXPECT_EQ(query.value(Qt::ImCursorRectangle).toRect(), box->CursorRectangle().translated(box->pos()));

    // Assistive tools are told of an editable text holding the whole text, not of a password box.
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::EditableText);
    EXPECT_EQ(told->text(QAccessible::Value), box->text());
    EXPECT_FALSE(told->state().passwordEdit);
}

TEST_F(QueryInputTest, ContextMenuOpensWithoutWaitingAndActsOnTheWholeText) {
    const QString page = Page(100'000);
    box->setText(page);
    box->selectAll();
    QContextMenuEvent event(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &event);  // returns: the menu is open, not waited for
    auto* menu = box->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const auto action = [menu](const char* name) { return menu->findChild<QAction*>(name); };
    ASSERT_NE(action("edit-copy"), nullptr);
    EXPECT_TRUE(action("edit-copy")->isEnabled());
    EXPECT_FALSE(action("edit-undo")->isEnabled());
    action("edit-copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page);
    action("edit-delete")->trigger();
    EXPECT_EQ(box->text(), "");
    menu->close();  // and gone, as it closes
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->findChild<QMenu*>() == nullptr; }, 60'000));
    QApplication::sendEvent(box, &event);
    menu = box->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->findChild<QAction*>("edit-undo")->isEnabled());
    menu->findChild<QAction*>("edit-undo")->trigger();
    EXPECT_EQ(box->text(), page);
    menu->close();
}

TEST_F(QueryInputTest, CursorBlinksInPagesAtTheCostOfItsStretch) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(100);
    box->setText(Page(100'000));
    box->setCursorPosition(40'000);  // restarts the blinking at the new period
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    box->installEventFilter(&paints);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count >= 2; }, 60'000));
    box->removeEventFilter(&paints);
    EXPECT_LE(box->LaidOutLastPaint(), QueryLineEdit::kStretch);
    hints->setCursorFlashTime(flashTime);
}

}  // namespace
}  // namespace uitest
