// Start-up: the window's controls and first state, and the deferred load of BH.dat.

#include <QComboBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "Sky.h"
#include "Translations.h"
#include "SpecialFiles.h"
#include "WindowFixture.h"
#include "stroke/SystemText.h"

namespace uitest {
namespace {

using StartupTest = WindowTest;

// Nothing here runs the event loop, so the one-second Timer1 is still waiting and the form is seen
// before its table load: the query button is disabled, the status text is empty and no error has
// been reported.
TEST_F(StartupTest, StartsWithCaptionsAndDisabledQuery) {
    EXPECT_EQ(form->windowTitle(), "Velkorin1.0.20160119");
    EXPECT_EQ(form->PageControl1->tabText(0), "Velkorin");
    EXPECT_EQ(form->PageControl1->tabText(1), "关于");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_FALSE(form->Button_Search->isEnabled());
    EXPECT_EQ(form->StatusText(), "");
    // The text and the count are checked together because 中国 sits in the editable line only. An
    // entry added to the list would raise count() above 0 even though the box looked the same.
    EXPECT_EQ(form->ComboBox1->currentText(), "中国");
    EXPECT_EQ(form->ComboBox1->count(), 0);
    EXPECT_TRUE(form->Memo_Info->Text().isEmpty());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->Edit_SoftVer->text(), "1.0.20160119");
    EXPECT_TRUE(form->Memo_DB->toPlainText().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StartupTest, ControlsCarryTheirNamesPlacesAndTexts) {
    struct Control {
        const char* name;
        QWidget* widget;
        QWidget* parent;
        // A default QRect has no width or height, so isEmpty() is true for it and the loop skips
        // the comparison. Aligned controls are checked against their parent's size after the loop
        // instead.
        QRect geometry;  // empty where the control is aligned by its parent
        QString text;
        bool shown;
    };
    // Reads the visible text through whichever base class the widget has. A widget of none of
    // these kinds gives a null QString, which compares equal to both {} and "" in the table, so
    // the tab control, the memos and the status bar need no special case.
    const auto text = [](QWidget* w) -> QString {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        return {};
    };
    TForm1& f = *form;
    const Control controls[] = {
        {"PageControl1", f.PageControl1, &f, {0, 0, 409, 452}, {}, true},
        {"GroupBox2", f.GroupBox2, f.TabSheet1, {}, "", true},
        {"Label2", f.Label2, f.GroupBox2, {30, 20, 78, 19}, "如：“中国”", true},
        {"ComboBox1", f.ComboBox1, f.GroupBox2, {111, 15, 178, 27}, "中国", true},
        {"Button_Search", f.Button_Search, f.GroupBox2, {301, 16, 75, 25}, "查询", true},
        {"GroupBox1", f.GroupBox1, f.TabSheet1, {}, "汉字            笔画顺序", true},
        {"Memo_Info", f.Memo_Info, f.GroupBox1, {}, {}, true},
        {"Label1", f.Label1, f.TabSheet2, {}, WebHost(), true},
        {"Memo_DB", f.Memo_DB, f.TabSheet2, {104, 88, 185, 217}, {}, false},
        {"Edit_SoftVer", f.Edit_SoftVer, &f, {8, 458, 121, 27}, "1.0.20160119", false},
        {"Button2", f.Button2, &f, {218, 458, 75, 25}, "软件更新", true},
        {"Button1", f.Button1, &f, {308, 458, 75, 25}, "退出", true},
        {"StatusBar1", f.StatusBar1, &f, {0, 489, 409, 19}, {}, true},
    };
    // The window is shown before anything is measured, because child sizes and the hidden state of
    // the controls are settled by then.
    form->show();
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.widget, nullptr);
        // Looks the control up by object name and expects the very widget the member points to, so
        // renaming an object or swapping two members fails here. The search is recursive, which is
        // why controls nested in tabs and group boxes are found from the form.
        EXPECT_EQ(form->findChild<QWidget*>(QString::fromLatin1(c.name)), c.widget);
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        if (!c.geometry.isEmpty()) {
            EXPECT_EQ(c.widget->geometry(), c.geometry);
        }
        EXPECT_EQ(text(c.widget), c.text);
        // isHidden() reports the widget's own state, not whether it can be seen. Label1 therefore
        // counts as shown although its tab, TabSheet2, is not the current one; isVisible() would
        // be false for it.
        EXPECT_EQ(c.widget->isHidden(), !c.shown);
    }
    EXPECT_EQ(form->findChild<QTimer*>("Timer1"), form->Timer1);
    EXPECT_EQ(form->findChild<QWidget*>("TabSheet1"), form->TabSheet1);
    EXPECT_EQ(form->findChild<QWidget*>("TabSheet2"), form->TabSheet2);

    // Aligned controls: GroupBox2 across the top, GroupBox1 fills the rest,
    // Memo_Info fills GroupBox1 from (2, 21).
    const QRect sheet = f.TabSheet1->rect();
    EXPECT_EQ(f.GroupBox2->geometry(), QRect(0, 0, sheet.width(), 51));
    // GroupBox1 starts where the 51-pixel band of GroupBox2 ends and takes what is left. The sizes
    // come from the tab page at run time, since the page's height depends on how tall the style
    // draws the tab bar.
    EXPECT_EQ(f.GroupBox1->geometry(), QRect(0, 51, sheet.width(), sheet.height() - 51));
    // The right and bottom offsets are negative because adjusted() moves edges. A group box of 400
    // by 300 would give a memo at (2, 21) that is 396 wide and 277 high.
    EXPECT_EQ(f.Memo_Info->geometry(), f.GroupBox1->rect().adjusted(2, 21, -2, -2));
    // The host name is never cut off.
    EXPECT_GE(f.Label1->width(), f.Label1->fontMetrics().horizontalAdvance(WebHost()));
    EXPECT_EQ(f.Label1->pos(), QPoint(142, 176));
}

TEST_F(StartupTest, WindowIsFixedWithoutMaximiseAndCentred) {
    // Equal minimum and maximum sizes are what make the window impossible to resize. The height
    // agrees with the status bar's place in the control table: 489 + 19 = 508.
    EXPECT_EQ(form->minimumSize(), QSize(409, 508));
    EXPECT_EQ(form->maximumSize(), QSize(409, 508));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The sum of the horizontal and vertical distance may be 2, which leaves one pixel on each
    // axis for the rounding of halves with odd sizes such as 409.
    EXPECT_LE((form->geometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(StartupTest, WindowStaysOnScreenAtAnyScale) {
    struct Case {
        const char* name;
        QRect available;
        QRect placed;
    };
    const QSize size(409, 508);
    // The expected corners equal half the area minus half the window, each half rounded down, plus
    // the area's own origin. On the roomy screen x is 640 - 204 = 436 and y is 450 - 254 = 196.
    // Where that falls before the area's start, the start is used: in the 640 by 400 case y would
    // be 200 - 254 = -54, so 0 is expected.
    const Case cases[] = {
        {"roomy screen", {0, 0, 1280, 900}, {436, 196, 409, 508}},
        {"panel on top", {0, 30, 1280, 870}, {436, 211, 409, 508}},
        // 800 pixels at scale 2: 400 high, shorter than the window
        {"too short", {0, 0, 640, 400}, {116, 0, 409, 508}},
        {"too small, panel left", {48, 24, 300, 300}, {48, 24, 409, 508}},
        {"second screen", {1280, 0, 1024, 768}, {1280 + 308, 130, 409, 508}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = PlaceOnScreen(c.available, size);
        EXPECT_EQ(placed, c.placed);
        // Only the top left corner must lie inside the area. A window larger than the screen, such
        // as 508 rows on 400, may run off the right or bottom edge, but its beginning stays in
        // view.
        EXPECT_TRUE(c.available.contains(placed.topLeft()));
    }
}

TEST_F(StartupTest, InputAndResultBoxSettings) {
    EXPECT_TRUE(form->ComboBox1->isEditable());
    EXPECT_EQ(form->ComboBox1->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(form->Memo_Info->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->Memo_Info->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Editable: keys typed in the result box go into its text (long lines wrap: RowLayoutTest).
    form->Memo_Info->setFocus();
    QTest::keyClicks(form->Memo_Info, "ab");
    EXPECT_EQ(form->Memo_Info->Text(), "ab");
    EXPECT_EQ(form->Memo_DB->lineWrapMode(), QPlainTextEdit::NoWrap);

    // Enter in the input box never adds to the list.
    form->ComboBox1->setFocus();
    QTest::keyClick(form->ComboBox1, Qt::Key_Return);
    // The count is read after FinishQuery rather than straight after the key press, so an entry
    // added while the query is being completed would be noticed too.
    FinishQuery(form.get());
    EXPECT_EQ(form->ComboBox1->count(), 0);
}

// Qt tries the families in the order listed, so the order is part of what is checked. Sizes are in
// pixels, which keeps the text in step with the fixed pixel geometry of the controls whatever the
// screen's point scaling.
TEST_F(StartupTest, FontsAskForYaHeiWithLinuxFallbacks) {
    const QStringList families = {"Microsoft YaHei", "微软雅黑", "Noto Sans CJK SC", "WenQuanYi Micro Hei",
                                  "AR PL UMing CN"};
    for (auto [widget, pixels] : {std::pair<QWidget*, int>{form.get(), 13}, {form->Button_Search, 13},
                                  {form->ComboBox1, 13}, {form->Memo_Info, 16}}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // families() returns what was asked for, not the font that was found, so this passes on a
        // machine that has none of them. The glyph check after the loop is the one that depends on
        // the installed fonts.
        EXPECT_EQ(widget->font().families(), families);
        EXPECT_EQ(widget->font().pixelSize(), pixels);
    }
    // A CJK font is found, so Chinese does not render as boxes.
    EXPECT_TRUE(QFontMetrics(form->Memo_Info->font()).inFontUcs4(U'龘'));
}

// What the window does not draw itself takes its faces too, even the kinds
// the platform gives fonts of their own (on Windows: menus, message boxes).
TEST_F(StartupTest, DialogsAndMenusTakeTheWindowsFonts) {
    QMenu menu;
    QMessageBox box(QMessageBox::Information, SoftTitle, QStringLiteral("中国"));
    QProgressDialog progress;
    // The message box keeps its text in a child label to which Qt gives this object name. It is
    // checked apart from the box because a platform theme can set a font for that label alone; the
    // assertion stops the test before a null pointer reaches the loop.
    auto* boxText = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(boxText, nullptr);
    for (QWidget* widget : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&box),
                            static_cast<QWidget*>(boxText), static_cast<QWidget*>(&progress)}) {
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_EQ(widget->font().families(), FontFamilies());
    }
}

TEST_F(StartupTest, InputHasFocusAndTabOrderFollowsTheWindowThenTheInputRow) {
    LoadSmallTable();  // 查询 takes the focus only once it is enabled
    form->show();
    form->activateWindow();
    // Qt gives keyboard focus only within an active window. Without this wait focusWidget() could
    // still be null and the checks below would fail for reasons unrelated to the tab order.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The input box has the focus at start, so typing and Enter go to it.
    EXPECT_EQ(QApplication::focusWidget(), form->ComboBox1);
    // Tab walks the window's controls first; the hidden version box is passed over.
    form->Button1->setFocus(Qt::TabFocusReason);
    // The walk starts on Button1 and the list ends with Button1, so six Tab presses must close the
    // full circle. The step out of Memo_Info also shows that Tab moves the focus there instead of
    // being typed into the text.
    const QList<QWidget*> expected = {form->Button2,   form->PageControl1->tabBar(), form->ComboBox1,
                                      form->Button_Search, form->Memo_Info,         form->Button1};
    for (QWidget* next : expected) {
        // Each key goes to whichever widget holds the focus at that moment, as real typing would.
        // The null check stops the loop before the next round would send a key to no widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w, next) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

TEST_F(StartupTest, AboutTabShowsVersionAndDataCredit) {
    EXPECT_EQ(form->Label3->text(), "版本 1.0.20160119");
    EXPECT_EQ(form->Label3->parentWidget(), form->TabSheet2);
    // The labels are compared with each other rather than with fixed positions, so the test holds
    // for any font height as long as version and credit stay below the host name without
    // overlapping.
    EXPECT_GT(form->Label3->y(), form->Label1->geometry().bottom());
    const QString credit = form->Label4->text();
    for (const char* part : {"GF 3002-1999", "ISC", "rime", "LGPL-3", "cnchar-order", "MIT", "hanzi-writer-data", "Arphic", "Unihan", "Unicode 许可证",
                             "CC-CEDICT", "CC BY-SA 4.0", "pinyin-pro"}) {
        // The needles are UTF-8 byte strings and one of them contains Chinese, so they are
        // converted with fromUtf8; a Latin-1 conversion would never match that one.
        EXPECT_TRUE(credit.contains(QString::fromUtf8(part))) << part;
    }
    EXPECT_GT(form->Label4->y(), form->Label3->geometry().bottom());
    EXPECT_LE(form->Label4->geometry().right(), form->TabSheet2->width());
    // For a word-wrapped label heightForWidth gives the height its text needs at the present
    // width. A longer credit text that no longer fits fails here.
    EXPECT_GE(form->Label4->height(), form->Label4->heightForWidth(form->Label4->width()));  // no line cut off
}

TEST_F(StartupTest, QtSpeaksChineseWhereItsTranslationsAreInstalled) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(dir + "/qtbase_zh_CN.qm")) GTEST_SKIP() << "no qtbase_zh_CN.qm in " << dir.toStdString();
    ASSERT_TRUE(LoadQtChinese(*qApp));
    // translate() returns the source text when no translation is found, so a result that differs
    // from the source proves that the Chinese catalogue is in use. This avoids tying the test to
    // the exact wording of Qt's translation.
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copy");
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(StartupTest, FocusedTabIsVisiblyMarked) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTabBar* tabs = form->PageControl1->tabBar();
    // The focus is moved away from the tab bar first so that the first picture is a true baseline.
    // Between the two grabs only the focus changes, so the differing pixels come from the focus
    // mark.
    form->ComboBox1->setFocus();
    const QImage unfocused = tabs->grab().toImage();
    tabs->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabs->hasFocus());
    const QImage focused = tabs->grab().toImage();
    // Equal sizes are required before the loop because it reads both images at the same
    // coordinates; a smaller first image would be read outside its bounds.
    ASSERT_EQ(focused.size(), unfocused.size());
    int differing = 0;
    for (int y = 0; y < focused.height(); ++y) {
        // The comparison binds tighter than +=, so each differing pixel adds 1 to the count.
        for (int x = 0; x < focused.width(); ++x) differing += focused.pixel(x, y) != unfocused.pixel(x, y);
    }
    EXPECT_GT(differing, 40) << "the focused tab looks as it does without the focus";
}

TEST_F(StartupTest, SkyLookComesFromTheProgram) {
    const QString sheet = SkyStyleSheet();
    EXPECT_TRUE(sheet.contains("QTabBar::tab"));
    EXPECT_EQ(qApp->styleSheet(), sheet);
}

TEST_F(StartupTest, FirstTickWithTheShippedTable) {
    const std::filesystem::path shipped = VELKORIN_SHIPPED_TABLE;
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "no shipped table at " << shipped;
    {
        // The tick looks for BH.dat in the current folder, so the test steps into the table's
        // folder for the load. The inner block limits that change to the one call.
        CurrentDir cd(shipped.parent_path());
        form->Timer1Timer();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form->StatusText(), "当前数据库版本:1.0.20160119.21014");
    EXPECT_TRUE(form->Button_Search->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
    // BH.dat's lines, then the rows of BH-ext.dat beside it for the characters GBK lacks.
    EXPECT_GT(form->Table().Count(), 21014u + 150u);
    // The result is optional, and this assertion guards the dereference in the next statement.
    ASSERT_TRUE(form->Table().LastLineContaining(u"𬣙"));
    EXPECT_EQ(form->Table().Line(*form->Table().LastLineContaining(u"𬣙")), u"45112 𬣙");
}

// A BH-ext.dat that exists but cannot be read: the error box names it and
// the reason, and the window goes on with BH.dat alone.
TEST_F(StartupTest, SecondTableThatCannotBeReadIsReportedAndBhDatAnswers) {
    struct Case {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;  // false where the system has no such file
        QString reason;
    };
    const Case cases[] = {
        {"folder", [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); },
         "Cannot open file \"%1\". Is a directory"},
        {"fifo", [](const std::filesystem::path& p) { return testsupport::MakeFifo(p); },
         "Cannot open file \"%1\". Not a regular file"},
        {"link to a device",
         [](const std::filesystem::path& p) { return testsupport::MakeSymlink(testsupport::NullDevice(), p); },
         "Cannot open file \"%1\". Not a regular file"},
        {"digit nine",
         [](const std::filesystem::path& p) {
             // The byte order mark is a literal of its own because a hex escape takes every hex
             // digit that follows: written in one piece, \xBF9 would be read as a single escape.
             // The temporary stream is destroyed when the statement ends, so the file is closed
             // before the form reads it.
             return static_cast<bool>(std::ofstream(p, std::ios::binary) << "\xEF\xBB\xBF" "9 𬣙");
         },
         "Cannot read file \"%1\". Line 1 has a digit other than 1 to 5 in its stroke code: \"9 𬣙\" (an entry is a "
         "stroke code of the digits 1 to 5, one space and one character)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto second = folder.path() / "BH-ext.dat";
        // A file kind the system cannot create is passed over, and the remaining cases still run.
        if (!c.make(second)) continue;
        // A form loads its table only once, so each case needs a new one. The error reporter
        // belongs to the form and has to be set again, while the errors list belongs to the
        // fixture and has to be emptied.
        form = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>());
        errors.clear();
        form->SetErrorReporter([this](const QString& message) { errors << message; });
        folder.Write("BH.dat", SmallTable());
        {
            CurrentDir cd(folder.path());
            form->Timer1Timer();
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0], c.reason.arg(QString::fromStdString(stroke::PathText(second))));
        EXPECT_EQ(form->StatusText(), "当前数据库版本:1.0.20160119." + QString::number(kSmallTableLines));
        EXPECT_TRUE(form->Button_Search->isEnabled());
        // The count equals the rows of BH.dat exactly, so nothing from the unreadable second file
        // was kept, not even in the case where reading got as far as its first line.
        EXPECT_EQ(form->Table().Count(), static_cast<std::size_t>(kSmallTableLines));
    }
}

// A words.dat or shapes.dat that is there but cannot be read: one box,
// after the table, names each file, its fault and what is missing without
// it; the table answers all the same.
TEST_F(StartupTest, DamagedDataFilesAreSaidOnceWithWhatIsMissing) {
    const QString words = QStringLiteral("按词定的读音（如“银行”的“行”读 háng）和组词都没有了，字帖不能加拼音");
    const QString shapes = QStringLiteral("手写查字不可用");
    const struct {
        const char* name;
        std::string words, shapes;  // "/": a folder; empty: none
        QStringList said;
    } cases[] = {
        {"words counting past its bytes", "velkorin-words 1 5\n", "", {"words.dat", "more words than bytes left", words}},
        {"words a folder", "/", "", {"words.dat", "Is a directory", words}},
        {"shapes not a picture file", "", "shapes", {"shapes.dat", "is not a picture file", shapes}},
        {"both", "velkorin-words 1 5\n", "/", {"more words than bytes left", words, "Is a directory", shapes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        // Both pairs deduce to the same type, a C string and a std::string, which the braced list
        // needs in order to be looped over. An empty string writes no file at all, so a case with
        // one damaged file leaves the other one absent, and the single expected message shows that
        // absence is not treated as a fault to report.
        for (const auto& [name, bytes] : {std::pair{"words.dat", c.words}, std::pair{"shapes.dat", c.shapes}}) {
            if (bytes == "/") {
                std::filesystem::create_directory(folder.path() / name);
            } else if (!bytes.empty()) {
                folder.Write(name, bytes);
            }
        }
        folder.Write("BH.dat", SmallTable());
        form = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>());
        errors.clear();
        form->SetErrorReporter([this](const QString& message) { errors << message; });
        {
            CurrentDir cd(folder.path());
            form->Timer1Timer();
        }
        // Even with both files damaged there is exactly one message, so in the last case all four
        // fragments must be found in the same text.
        ASSERT_EQ(errors.size(), 1);
        for (const QString& part : c.said) EXPECT_TRUE(errors[0].contains(part)) << errors[0].toStdString();
        EXPECT_EQ(form->StatusText(), "当前数据库版本:1.0.20160119." + QString::number(kSmallTableLines));
        EXPECT_TRUE(form->Button_Search->isEnabled());
    }
}

TEST_F(StartupTest, FirstTickReportsVersionAndLineCount) {
    struct Case {
        const char* name;
        std::string table;
        QString version;
        QString status;
    };
    const Case cases[] = {
        {"small table", SmallTable(), "1.0.20160119",
         "当前数据库版本:1.0.20160119." + QString::number(kSmallTableLines)},
        {"empty file", "", "1.0.20160119", "当前数据库版本:1.0.20160119.0"},
        // The version is read from Edit_SoftVer when it is used.
        {"edited version", "\xEF\xBB\xBF" "1 一", "2.5", "当前数据库版本:2.5.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>());
        form->SetErrorReporter([this](const QString& message) { errors << message; });
        // The text has to be set before the tick, because that is when the status line is put
        // together from it.
        form->Edit_SoftVer->setText(c.version);
        FirstTick(&c.table);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(form->StatusText(), c.status);
        EXPECT_TRUE(form->Button_Search->isEnabled());
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_EQ(form->Timer1->interval(), 0);
    }
}

TEST_F(StartupTest, TableInTheCurrentFolderComesFirstElseTheInstalledOne) {
    const auto installed = dir.path() / "installed";
    std::filesystem::create_directories(installed);
    // The two rows serve as a marker: Count() tells which of the two BH.dat files was read. The
    // last row has no line end and must be counted all the same.
    std::ofstream(installed / "BH.dat", std::ios::binary) << "\xEF\xBB\xBF" "1 一\r\n2 丨";
    form->SetInstalledTableDir(installed);
    FirstTick(nullptr);  // started in a folder without BH.dat
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form->Table().Count(), 2u);
    EXPECT_TRUE(form->Button_Search->isEnabled());

    // The first form already holds a table and would ignore another tick, so the second half needs
    // a new one. The installed folder is set again, so both files are available and the current
    // folder has to win.
    form = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>());
    form->SetErrorReporter([this](const QString& message) { errors << message; });
    form->SetInstalledTableDir(installed);
    LoadSmallTable();  // the current folder's own BH.dat
    EXPECT_EQ(form->Table().Count(), static_cast<std::size_t>(kSmallTableLines));
}

TEST_F(StartupTest, TimerTickLoadsTheTableOnce) {
    const std::string table = SmallTable();
    dir.Write("BH.dat", table);
    CurrentDir cd(dir.path());
    // With an interval of 0 the timer fires on the next pass through the event loop, so the load
    // is reached through the timer's own signal rather than by a direct call.
    form->Timer1->start(0);  // the tick, without waiting a second
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StatusText(), "当前数据库版本:1.0.20160119." + QString::number(kSmallTableLines));
    EXPECT_FALSE(form->Timer1->isActive());

    // Later ticks change nothing, not even when the file has changed.
    dir.Write("BH.dat", "1 一");
    form->Timer1Timer();
    EXPECT_EQ(form->Table().Count(), static_cast<std::size_t>(kSmallTableLines));
}

TEST_F(StartupTest, MissingTableIsReportedOnceAndNotRetried) {
    // Neither here nor installed: the message names the place tried last.
    const auto installed = dir.path() / "installed";
    // The folder is named but never created, and the current folder has no BH.dat either, so both
    // places fail. The message is expected to carry the installed path, the second of the two.
    form->SetInstalledTableDir(installed);
    FirstTick(nullptr);
    ASSERT_EQ(errors.size(), 1);
    const QString path = QString::fromStdString((installed / "BH.dat").string());
    EXPECT_EQ(errors[0], "Cannot open file \"" + path + "\". No such file or directory");
    EXPECT_FALSE(form->Button_Search->isEnabled());
    EXPECT_EQ(form->StatusText(), "");
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Table().Count(), 0u);

    // The file turning up later does not bring a second attempt.
    dir.Write("BH.dat", SmallTable());
    CurrentDir cd(dir.path());
    // The handler is called directly because the timer has stopped, and pending events are run
    // afterwards in case a retry had been queued. One error and a disabled button mean that a
    // failed load is as final for this form as a successful one.
    form->Timer1Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(form->Button_Search->isEnabled());
    EXPECT_EQ(form->StatusText(), "");
}

}  // namespace
}  // namespace uitest
