// The window's commands: query, Enter, clearing the input, exit and the update page.

#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "WindowFixture.h"

namespace uitest {
namespace {

// Drives the main window's query, keyboard, closing and update commands through its own widgets. A
// test fills ComboBox1, starts the query by handler, click or key, and calls FinishQuery before it
// reads the rows. What must happen in the middle of a query is handed to DuringQuery beforehand,
// as a callback. The window, the recorded errors and the opened addresses are shared through the
// fixture, so a test that replaces the window has to prepare the new one itself. The status text
// "..." is the mark a finished query leaves.
const QString kZhong = Row("中", "丨乛一丨 ");
const QString kGuo = Row("国", "丨乛一一丨一丶一 ");

// 龘's 48 strokes in the small table, and the closing space.
QString DragonStrokes() {
    // The digits 1 to 5 pick the glyph at that place, so '1' gives 一 and '5' gives 乛. Any other
    // digit would index outside the string.
    const QString glyphs = "一丨丿丶乛";
    QString strokes;
    for (char digit : kDragonCode) strokes += glyphs[digit - '1'];
    // An ASSERT would not compile here, as it returns without a value; EXPECT records the failure
    // and goes on.
    EXPECT_EQ(strokes.size(), 48);
    return strokes + " ";
}

// The rows for "中国" said n times.
QStringList ZhongGuoRows(int n) {
    QStringList rows;
    for (int i = 0; i < n; ++i) rows << kZhong << kGuo;
    return rows;
}

// Offers two ways to work the window: Query goes straight to the click handler, while Focus and
// KeyToFocus send real key events and so test who receives them.
class CommandsTest : public WindowTest {
protected:
    // 查询 stays disabled until a table is loaded, so nearly every test here depends on this step.
    void SetUp() override { LoadSmallTable(); }

    // Needs neither a visible window nor the focus, since the handler is called directly.
    void Query(const QString& text) {
        form->ComboBox1->setEditText(text);
        form->Button_SearchClick();
        FinishQuery(form.get());
    }
    // Loading a table leaves a different status, so this is false until the first query ends. It
    // stays true afterwards and cannot tell a second query from the first.
    bool QueryRan() const { return form->StatusText() == "..."; }

    // Shows the window and gives the focus to w, as a user's click would.
    void Focus(QWidget* w) {
        form->show();
        form->activateWindow();
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        w->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // A key as the keyboard delivers it: to the focused control.
    void KeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The focus is looked up anew for each key, because the key before may have moved it. Any
        // key may also have started a query, hence the wait that follows.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        FinishQuery(form.get());
    }
};

TEST_F(CommandsTest, QueryShowsOneRowPerCharacter) {
    struct Case {
        QString input;
        QStringList rows;
    };
    // Quotes, spaces and the letter x give no row: the six characters of the last input make a
    // single one. Empty input still ends as a finished query with the usual status.
    const Case cases[] = {
        {"中国", {kZhong, kGuo}},
        {"", {}},
        {"不〇龘", {Row("不", "一丿丨丶 "), Row("〇", "乛 "), Row("龘", DragonStrokes())}},
        {" “中” x", {kZhong}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        Query(c.input);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(form->StatusText(), "...");
        EXPECT_TRUE(form->Button_Search->isEnabled());
        EXPECT_EQ(form->ComboBox1->currentText(), c.input);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CommandsTest, PastedPageIsQueriedWhole) {
    // Longer than the 32,767 code units a Qt line edit keeps by default.
    const QString page = QString("中国").repeated(20000);
    form->ComboBox1->setFocus();
    form->ComboBox1->clearEditText();
    form->ComboBox1->lineEdit()->insert(page);  // as a paste puts it in
    ASSERT_EQ(form->ComboBox1->currentText().size(), page.size());
    form->Button_SearchClick();
    FinishQuery(form.get());
    EXPECT_EQ(form->Memo_Info->LineCount(), page.size());
    EXPECT_EQ(Rows().last(), kGuo);
}

TEST_F(CommandsTest, QueryReplacesEarlierRowsAndTypedText) {
    Query("中国中国");
    ASSERT_EQ(Rows().size(), 4);
    form->Memo_Info->setFocus();
    QTest::keyClick(form->Memo_Info, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->Memo_Info, "typed");
    ASSERT_TRUE(form->Memo_Info->Text().endsWith("typed"));

    Query("国");
    EXPECT_EQ(Rows(), QStringList{kGuo});
}

TEST_F(CommandsTest, QueryShowsProgressAndLocksOnlyItsButton) {
    // Each starting value is the opposite of what is expected or cannot occur, so the test fails
    // if the callback never runs.
    QString statusAtStart;
    bool searchEnabled = true, othersEnabled = false;
    int rowsAtStart = -1;
    DuringQuery(0, [&] {
        statusAtStart = form->StatusText();
        searchEnabled = form->Button_Search->isEnabled();
        othersEnabled = form->Button1->isEnabled() && form->Button2->isEnabled() && form->ComboBox1->isEnabled();
        rowsAtStart = Rows().size();
    });
    Query("中国");
    EXPECT_EQ(statusAtStart, "正在拆解汉字笔画请稍候...");
    EXPECT_FALSE(searchEnabled);
    EXPECT_TRUE(othersEnabled);
    EXPECT_EQ(rowsAtStart, 0);
    EXPECT_EQ(Rows(), ZhongGuoRows(1));
}

// A query works from the text it started with. Whatever the user does to the input box meanwhile,
// 200 characters must give their 200 rows.
TEST_F(CommandsTest, RowsKeepToTheTextAsTheQueryStarted) {
    struct Case {
        const char* name;
        std::function<void(TForm1&)> edit;
    };
    const Case cases[] = {
        {"double click",
         [](TForm1& f) { QTest::mouseDClick(f.ComboBox1->lineEdit(), Qt::LeftButton); }},
        {"typing",
         [](TForm1& f) {
             // No key code stands for 不, so the event carries the character as its text, with an
             // unknown key.
             QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "不");
             QApplication::sendEvent(f.ComboBox1, &key);
         }},
        {"new text", [](TForm1& f) { f.ComboBox1->setEditText("〇〇"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ComboBox1->addItem("x");  // the list empties too on a double click
        // Shows that the edit really came during the query; without it, unchanged rows would prove
        // nothing.
        bool edited = false;
        DuringQuery(10, [&] {
            c.edit(*form);
            edited = true;
        });
        Query(QString("中国").repeated(100));
        EXPECT_TRUE(edited);
        EXPECT_EQ(Rows(), ZhongGuoRows(100));
        EXPECT_TRUE(form->Memo_Info->updatesEnabled());  // painted as usual once the query is over
        EXPECT_EQ(form->StatusText(), "...");
        EXPECT_TRUE(form->Button_Search->isEnabled());
        form->ComboBox1->clear();
    }
}

TEST_F(CommandsTest, DoubleClickEmptiesInputAndList) {
    form->ComboBox1->addItem("不");
    form->ComboBox1->setEditText("中国");
    // The click goes to the line edit inside the combo box, the widget that a mouse over the text
    // really hits.
    QTest::mouseDClick(form->ComboBox1->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(form->ComboBox1->currentText(), "");
    EXPECT_EQ(form->ComboBox1->count(), 0);
}

TEST_F(CommandsTest, EnterClicksQueryAfterTheFirstKeyPress) {
    struct Case {
        const char* name;
        std::function<QWidget*(TForm1&)> focus;
        QList<Qt::Key> keysBefore;  // typed into the input box first
        Qt::Key enter;
        Qt::KeyboardModifiers modifiers;
        bool queries;
    };
    const auto input = [](TForm1& f) -> QWidget* { return f.ComboBox1; };
    const Case cases[] = {
        {"no key pressed yet", input, {}, Qt::Key_Return, Qt::NoModifier, false},
        {"after a letter", input, {Qt::Key_A}, Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", input, {Qt::Key_Backspace}, Qt::Key_Enter, Qt::KeypadModifier, true},
        {"the first Enter only arms it", input, {Qt::Key_Return}, Qt::Key_Return, Qt::NoModifier, true},
        {"on the tab bar", [](TForm1& f) -> QWidget* { return f.PageControl1->tabBar(); }, {Qt::Key_A},
         Qt::Key_Return, Qt::NoModifier, true},
        {"in the result box", [](TForm1& f) -> QWidget* { return f.Memo_Info; }, {Qt::Key_A}, Qt::Key_Return,
         Qt::NoModifier, false},
        {"tab bar, no key pressed yet", [](TForm1& f) -> QWidget* { return f.PageControl1->tabBar(); }, {},
         Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>());
        form->SetUrlOpener([this](const QUrl& url) { urls << url; });
        LoadSmallTable();
        Focus(form->ComboBox1);
        for (Qt::Key key : c.keysBefore) KeyToFocus(key);
        EXPECT_FALSE(QueryRan()) << "a key before Enter ran a query";
        Focus(c.focus(*form));
        KeyToFocus(c.enter, c.modifiers);
        EXPECT_EQ(QueryRan(), c.queries);
        EXPECT_EQ(Rows().contains(kZhong), c.queries);
    }
}

TEST_F(CommandsTest, TextFromAnInputMethodCountsAsAKeyPress) {
    Focus(form->ComboBox1);
    QInputMethodEvent commit;
    // Committed text arrives without any key event, so a window that watched for key presses alone
    // would leave Enter unarmed.
    commit.setCommitString("国");
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    KeyToFocus(Qt::Key_Return);
    EXPECT_TRUE(QueryRan());
    // The window starts with 中国 in the box and the commit adds 国, which makes three rows.
    EXPECT_EQ(Rows(), QStringList({kZhong, kGuo, kGuo}));
}

TEST_F(CommandsTest, EnterOnAnotherButtonClicksThatButton) {
    Focus(form->ComboBox1);
    // Arms Enter first; otherwise the missing query below could be due to that and not to the
    // focused button.
    KeyToFocus(Qt::Key_A);
    Focus(form->Button2);
    KeyToFocus(Qt::Key_Return);
    EXPECT_EQ(urls.size(), 1);
    EXPECT_FALSE(QueryRan());
}

TEST_F(CommandsTest, EnterDoesNothingWhileQueryIsDisabled) {
    // No table loaded: 查询 stays disabled. Its first tick, which would load
    // one, never comes (a slow system may reach it while the window shows).
    form = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>());
    form->Timer1->stop();
    Focus(form->ComboBox1);
    KeyToFocus(Qt::Key_A);
    KeyToFocus(Qt::Key_Return);
    EXPECT_FALSE(QueryRan());
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(CommandsTest, FocusReturnsToTheInputAfterAQuery) {
    Focus(form->ComboBox1);
    KeyToFocus(Qt::Key_A);
    QTest::mouseClick(form->Button_Search, Qt::LeftButton);
    FinishQuery(form.get());
    EXPECT_EQ(QApplication::focusWidget(), form->ComboBox1);
    ASSERT_TRUE(QueryRan());

    // So a second query is typing and Enter, and nothing goes into the rows.
    form->ComboBox1->lineEdit()->selectAll();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "国");
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    KeyToFocus(Qt::Key_Return);
    EXPECT_EQ(Rows(), QStringList{kGuo});
    EXPECT_EQ(QApplication::focusWidget(), form->ComboBox1);
    QTest::keyClick(form->Memo_Info, Qt::Key_Z, Qt::ControlModifier);  // the rows are no step that Ctrl+Z takes back
    EXPECT_EQ(Rows(), QStringList{kGuo});
}

// A Qt input box lays its whole text out to paint it (40 ms for 100,000
// characters): its cursor stands still during a query and while it holds a
// long text, without a paint of the box; every other field of the program
// blinks on (the application's flash time is left alone).
TEST_F(CommandsTest, RowsAppearAsTheyAreMadeWithTheViewAtTheFirst) {
    Focus(form->ComboBox1);
    int rowsSeen = -1;
    int topValue = -1;
    DuringQuery(1, [&] {
        rowsSeen = form->Memo_Info->LineCount();
        topValue = form->Memo_Info->verticalScrollBar()->value();
    });
    Query(QString("中国").repeated(100000));
    EXPECT_GT(rowsSeen, 0);
    EXPECT_LT(rowsSeen, 200000) << "no rows shown before the last";
    EXPECT_EQ(topValue, 0);
    EXPECT_EQ(form->Memo_Info->verticalScrollBar()->value(), 0);  // the first rows stay in view
    EXPECT_EQ(form->Memo_Info->LineCount(), 200000);
}

TEST_F(CommandsTest, ClosingDuringQueryFinishesSafely) {
    struct Case {
        const char* name;
        std::function<void(TForm1&)> close;
    };
    const Case cases[] = {
        {"退出", [](TForm1& f) { QTest::mouseClick(f.Button1, Qt::LeftButton); }},
        {"close box", [](TForm1& f) { f.close(); }},
        {"keyboard on 退出",
         [](TForm1& f) {
             f.Button1->setFocus();
             QTest::keyClick(f.Button1, Qt::Key_Space);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(form->ComboBox1);
        DuringQuery(10, [&] { c.close(*form); });
        Query(QString("中国").repeated(100000));
        EXPECT_FALSE(form->isVisible());
        // The query ends with the window, and leaves the window as after a query.
        EXPECT_LT(form->Memo_Info->LineCount(), 200000);
        EXPECT_EQ(Rows().mid(0, 2), ZhongGuoRows(1));
        EXPECT_EQ(form->StatusText(), "...");
        EXPECT_TRUE(form->Button_Search->isEnabled());
    }
}

TEST_F(CommandsTest, ClosingDuringQueryEndsTheQueryAndTheProgram) {
    Focus(form->ComboBox1);
    bool gaveUp = false;
    QTimer::singleShot(0, form.get(), [this] {
        DuringQuery(10, [this] { form->Button1Click(); });
        Query(QString("中国").repeated(100000));
    });
    QTimer::singleShot(10000, qApp, [&] {
        gaveUp = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(gaveUp);
    EXPECT_LT(form->Memo_Info->LineCount(), 200000);
}

// The callback deletes the window in the middle of its own query. The work still pending must end
// with it, without touching the dead window or reporting an error.
TEST_F(CommandsTest, WindowDestroyedDuringQueryIsLeftAlone) {
    bool destroyed = false;
    DuringQuery(10, [&] {
        form.reset();
        destroyed = true;
    });
    // Query() would read form again after the click, when the callback may have emptied it, so its
    // steps are written out with a plain pointer. Once the callback has run, that pointer must not
    // be dereferenced.
    TForm1* window = form.get();
    window->ComboBox1->setEditText(QString("中国").repeated(50));
    window->Button_SearchClick();
    FinishQuery(window);  // the rest of the query goes with the window
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CommandsTest, UpdateOpensTheMakersPageWithKeyAndVersion) {
    form->Button2->click();
    ASSERT_EQ(urls.size(), 1);
    // The address ends with the text of Edit_SoftVer, which is why changing that field to 2.0
    // below changes the second address.
    EXPECT_EQ(urls[0].toString(), "http://" + WebHost() + "/?v=Tavrinok1.0.20160119");
    EXPECT_TRUE(urls[0].toString().endsWith("/?v=Tavrinok1.0.20160119"));

    form->Edit_SoftVer->setText("2.0");  // read when it is used
    form->Button2Click();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[1].toString(), "http://" + WebHost() + "/?v=Tavrinok2.0");
    EXPECT_TRUE(errors.isEmpty());
    // Opening the page leaves the status bar alone: it still shows the version and line count from
    // loading the table, although the field now says 2.0.
    EXPECT_EQ(form->StatusText(), "当前数据库版本:1.0.20160119." + QString::number(kSmallTableLines));
}

}  // namespace
}  // namespace uitest
