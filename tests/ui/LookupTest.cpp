// 查字: the window that finds a character by handwriting, radical or pinyin,
// opened from the main window, and the pinyin list under the input box; over
// the shipped table and facts.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KeptSize.h"
#include "LookupWindow.h"
#include "StrokePictureView.h"
#include "PinyinPopup.h"
#include "WindowFixture.h"
#include "stroke/CharacterFacts.h"

namespace {

using uitest::WindowTest;

class LookupTest : public WindowTest {
protected:
    void SetUp() override {
        form->Data()->SetFactsLoader([] { return stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS); });
        std::ifstream in(VELKORIN_SHIPPED_TABLE, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string table = bytes.str();
        FirstTick(&table);
        ASSERT_TRUE(form->Button_Search->isEnabled()) << errors.join('\n').toStdString();
        form->show();
        form->ComboBox1->setEditText(QString());
        form->ComboBox1->setFocus();
    }

    lookup::LookupWindow* Open() {
        QTest::mouseClick(form->Button_Lookup, Qt::LeftButton);
        lookup::LookupWindow* window = form->LookupWindow;
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    static bool Wait(const std::function<bool()>& done) { return QTest::qWaitFor(done, 60'000); }

    // Clicks the cell of a grid that shows `text`.
    static void ClickCell(QListWidget* grid, const QString& text) {
        const QList<QListWidgetItem*> found = grid->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        grid->scrollToItem(found.front());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(found.front()).center());
    }

    QString Input() const { return form->ComboBox1->currentText(); }

    // Types text as an input method would (QTest types ASCII only).
    static void Type(QWidget* widget, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }
};

TEST_F(LookupTest, OpensBesideTheMainWindowWithoutMovingItsControlsAndEscapeClosesIt) {
    const QRect box = form->ComboBox1->geometry(), search = form->Button_Search->geometry();
    const QSize size = form->size();
    lookup::LookupWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isModal());
    ASSERT_EQ(window->Tabs()->count(), 3);
    EXPECT_EQ(window->Tabs()->tabText(0), "手写");
    EXPECT_EQ(window->Tabs()->tabText(1), "部首");
    EXPECT_EQ(window->Tabs()->tabText(2), "拼音");
    EXPECT_EQ(form->ComboBox1->geometry(), box);
    EXPECT_EQ(form->Button_Search->geometry(), search);
    EXPECT_EQ(form->size(), size);
    // The button sits on the window's foot, clear of every control shown there.
    for (QWidget* w : {static_cast<QWidget*>(form->Button1), static_cast<QWidget*>(form->Button2),
                       static_cast<QWidget*>(form->PageControl1), static_cast<QWidget*>(form->StatusBar1)}) {
        EXPECT_FALSE(form->Button_Lookup->geometry().intersects(w->geometry())) << w->objectName().toStdString();
    }
    // A second click brings the same window back.
    QTest::mouseClick(form->Button_Lookup, Qt::LeftButton);
    EXPECT_EQ(form->LookupWindow, window);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(Wait([&] { return form->LookupWindow.isNull(); }));
}

TEST(BesideWindowTest, OpensBesideTheAnchorWithinTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    const QMargins frame(4, 24, 4, 4);  // a title bar and borders
    const QSize size(440, 480), minimum(300, 300);
    const struct {
        QRect anchor;  // the main window's frame
        QRect expected;
    } cases[] = {
        {{100, 200, 417, 536}, {100 + 417 + 8 + 4, 224, 440, 480}},  // room at its right
        {{800, 200, 417, 536}, {800 - 8 - 448 + 4, 224, 440, 480}},  // at its left
        // a 1280 screen with the window in the middle: the roomier side, narrowed to it
        {{432, 244, 417, 536}, {4, 268, 432 - 8 - 8, 480}},
        {{420, 244, 417, 536}, {420 + 417 + 8 + 4, 268, 1280 - 837 - 8 - 8, 480}},
        // low on the screen: moved up to show whole
        {{100, 800, 417, 536}, {529, 1024 - 4 - 480, 440, 480}},
    };
    for (const auto& c : cases) {
        const QRect placed = BesideWindow(c.anchor, size, minimum, frame, screen);
        EXPECT_EQ(placed, c.expected) << c.anchor.x() << "," << c.anchor.y();
        const QRect outer = placed.marginsAdded(frame);
        EXPECT_TRUE(screen.contains(outer)) << c.anchor.x();
        EXPECT_FALSE(outer.intersects(c.anchor)) << c.anchor.x();
    }
    // No room beside it at all: within the screen, no narrower than its minimum.
    const QRect placed = BesideWindow({100, 100, 1000, 600}, size, minimum, frame, screen);
    EXPECT_TRUE(screen.contains(placed.marginsAdded(frame)));
    EXPECT_EQ(placed.width(), minimum.width());
}

TEST_F(LookupTest, PickedCharacterIsTheOneThePictureTabShows) {
    lookup::LookupWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->Tabs()->setCurrentIndex(2);
    form->ComboBox1->setEditText("十我山");
    form->ComboBox1->lineEdit()->setCursorPosition(3);
    window->PinyinField()->setText("xue2");
    ASSERT_TRUE(Wait([&] { return window->PinyinCharacters()->Characters().value(0) == "学"; }));
    ClickCell(window->PinyinCharacters(), "1 学");
    ClickCell(window->PinyinCharacters(), "1 学");  // again: look it up
    uitest::FinishQuery(form.get());
    ASSERT_EQ(Rows().size(), 4);
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    ASSERT_TRUE(Wait([&] { return form->TabSheet3->RowText().startsWith("学"); }))
        << form->TabSheet3->RowText().toStdString();
    // Typing a query of one's own shows it from its first character again.
    form->PageControl1->setCurrentIndex(0);
    form->ComboBox1->setEditText(QString());
    QTest::keyClicks(form->ComboBox1->lineEdit(), " ");
    form->ComboBox1->setEditText("山学");
    QTest::mouseClick(form->Button_Search, Qt::LeftButton);
    uitest::FinishQuery(form.get());
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    EXPECT_TRUE(Wait([&] { return form->TabSheet3->RowText().startsWith("山"); }));
}

TEST_F(LookupTest, HandwritingButtonsStayPutAndLookAlikeRadicalsAreNamed) {
    form->Data()->SetHandwritingLoader([] {
        const auto pictures = stroke::StrokePictures::Load(
            std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path() / "strokes.dat");
        return stroke::Recogniser::Build({&pictures});
    });
    lookup::LookupWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->resize(440, 480);  // its first size (the test's small screen may narrow it)
    QTest::qWait(50);
    auto* clear = window->findChild<QPushButton*>("ClearInk");
    auto* undo = window->findChild<QPushButton*>("UndoStroke");
    const QPoint clearAt = clear->mapTo(window, QPoint()), undoAt = undo->mapTo(window, QPoint());
    lookup::HandwritingPad* pad = window->Pad();
    const QRect square = pad->Square().toRect();
    QTest::mousePress(pad, Qt::LeftButton, {}, square.center() - QPoint(square.width() / 3, 0));
    QTest::mouseMove(pad, square.center());
    QTest::mouseRelease(pad, Qt::LeftButton, {}, square.center() + QPoint(square.width() / 3, 0));
    ASSERT_TRUE(Wait([&] { return !window->Recognising() && window->Candidates()->count() > 0; }));
    EXPECT_EQ(clear->mapTo(window, QPoint()), clearAt);
    EXPECT_EQ(undo->mapTo(window, QPoint()), undoAt);
    // All ten candidates whole in the window's first size.
    ASSERT_EQ(window->Candidates()->count(), 10);
    const QRect shown = window->Candidates()->viewport()->rect();
    for (int i = 0; i < 10; ++i) {
        const QRect r = window->Candidates()->visualItemRect(window->Candidates()->item(i));
        EXPECT_TRUE(shown.contains(r)) << i << ": " << r.y() << " + " << r.height() << " in " << shown.height();
    }
    window->Tabs()->setCurrentIndex(1);
    ASSERT_TRUE(Wait([&] { return window->RadicalGrid()->count() > 0; }));
    const auto tip = [&](const char* radical) {
        const QList<QListWidgetItem*> found = window->RadicalGrid()->findItems(QString::fromUtf8(radical), Qt::MatchExactly);
        return found.isEmpty() ? QString() : found.front()->toolTip();
    };
    EXPECT_TRUE(tip("口").contains("口字旁") && tip("口").contains("囗（国字框）")) << tip("口").toStdString();
    EXPECT_TRUE(tip("囗").contains("国字框") && tip("囗").contains("口（口字旁）")) << tip("囗").toStdString();
    EXPECT_TRUE(tip("土").contains("土字旁") && tip("土").contains("士（士字旁）"));
    EXPECT_TRUE(tip("夊").contains("suī") && tip("夊").contains("夂（折文）")) << tip("夊").toStdString();
    EXPECT_TRUE(tip("氵").contains("三点水"));
}

TEST_F(LookupTest, RadicalThenRemainingStrokesPicksAndASecondClickQueries) {
    lookup::LookupWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->Tabs()->setCurrentIndex(1);
    ASSERT_TRUE(Wait([&] { return window->RadicalGrid()->count() > 0; }));
    EXPECT_EQ(window->RadicalGrid()->item(0)->text(), "一画");
    ClickCell(window->RadicalGrid(), "氵");
    QListWidget* characters = window->RadicalCharacters();
    ASSERT_GT(characters->count(), 0);
    // 池 stands under +3画, before the next heading.
    const int heading = characters->row(characters->findItems("+3画", Qt::MatchExactly).value(0));
    ASSERT_GE(heading, 0);
    const int chi = characters->row(characters->findItems("池", Qt::MatchExactly).value(0));
    EXPECT_GT(chi, heading);
    for (int i = heading + 1; i < chi; ++i) EXPECT_FALSE(characters->item(i)->text().startsWith('+'));

    form->ComboBox1->setEditText("我们");
    form->ComboBox1->lineEdit()->setCursorPosition(1);
    ClickCell(characters, "池");
    EXPECT_EQ(Input(), "我池们");  // at the cursor
    EXPECT_FALSE(form->Querying());
    EXPECT_TRUE(Rows().isEmpty());
    ClickCell(characters, "池");  // again: look it up
    uitest::FinishQuery(form.get());
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_TRUE(Rows().value(1).startsWith("池"));
}

TEST_F(LookupTest, PinyinTabOffersTheCommonestFirstAndFiltersByTone) {
    lookup::LookupWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->Tabs()->setCurrentIndex(2);
    EXPECT_EQ(QApplication::focusWidget(), window->PinyinField());
    QTest::keyClicks(window->PinyinField(), "chi");
    ASSERT_TRUE(Wait([&] { return !window->PinyinCharacters()->Characters().isEmpty(); }));
    EXPECT_EQ(window->PinyinCharacters()->Characters().front(), "吃");
    // A digit after the letters is their tone, never a pick; after the tone a digit picks.
    QTest::keyClick(window->PinyinField(), Qt::Key_1);
    EXPECT_EQ(window->PinyinField()->text(), "chi1");
    EXPECT_TRUE(Input().isEmpty());
    EXPECT_EQ(window->PinyinCharacters()->Characters().front(), "吃");
    QTest::keyClick(window->PinyinField(), Qt::Key_1);
    EXPECT_EQ(Input(), "吃");
    EXPECT_EQ(window->PinyinField()->text(), "chi1");
    QTest::keyClick(window->PinyinField(), Qt::Key_Backspace);
    QTest::keyClick(window->PinyinField(), Qt::Key_7);  // no tone: nothing typed, nothing picked
    EXPECT_EQ(window->PinyinField()->text(), "chi");
    EXPECT_EQ(Input(), "吃");
    // The tone as a mark or as a digit, ü as v, ü or u:, in capitals too: the
    // characters read so and only those.
    const auto toned = [&](const char* typed) {
        window->PinyinField()->setText(QString::fromUtf8(typed));
        return window->PinyinCharacters()->Characters();
    };
    const struct {
        const char* typed;
        const char* first;   // the commonest character read so
        const char* absent;  // one read so only in another tone
    } cases[] = {
        {"xue2", "学", "雪"}, {"xué", "学", "雪"}, {"XUE3", "雪", "学"}, {"lv4", "绿", "旅"}, {"lǜ", "绿", "旅"},
        {"lu:3", "旅", "绿"}, {"nü3", "女", ""}, {"nv3", "女", ""}, {"ma5", "吗", "妈"}, {"xue2sheng", "学", "雪"},
    };
    for (const auto& c : cases) {
        const QStringList found = toned(c.typed);
        ASSERT_FALSE(found.isEmpty()) << c.typed;
        EXPECT_EQ(found.front(), QString::fromUtf8(c.first)) << c.typed;
        if (*c.absent) {
            EXPECT_FALSE(found.contains(QString::fromUtf8(c.absent))) << c.typed;
        }
    }
    EXPECT_TRUE(toned("xue").contains("雪"));  // no tone: every tone
    // An empty list says why.
    const QLabel* note = window->findChild<QLabel*>("PinyinNote");
    ASSERT_NE(note, nullptr);
    for (const char* typed : {"xyz", "xue6", "2xue"}) {
        EXPECT_TRUE(toned(typed).isEmpty()) << typed;
        EXPECT_TRUE(note->isVisible()) << typed;
    }
    EXPECT_FALSE(toned("xue2").isEmpty());
    EXPECT_FALSE(note->isVisible());
}

TEST_F(LookupTest, InputBoxOffersCharactersForPinyinAndLeavesChineseAlone) {
    lookup::PinyinPopup* popup = form->PinyinPopup;
    ASSERT_NE(popup, nullptr);
    QLineEdit* edit = form->ComboBox1->lineEdit();
    Type(edit, "中国");
    QTest::keyClicks(edit, "zhong");
    ASSERT_TRUE(Wait([&] { return popup->isVisible(); }));
    ASSERT_FALSE(popup->Offered().isEmpty());
    EXPECT_EQ(popup->Offered().front(), "中");
    EXPECT_LE(popup->Offered().size(), lookup::PinyinPopup::kMaxOffered);
    EXPECT_GE(popup->geometry().top(), form->GroupBox2->mapTo(form.get(), QPoint(0, 0)).y() +
                                           form->ComboBox1->geometry().bottom());  // under the box
    // Keys as the window hands them on: to the focused widget. The digit
    // after the letters is their tone (zhōng); the next one picks.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    EXPECT_EQ(Input(), "中国zhong1");
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Offered().front(), "中");
    EXPECT_FALSE(popup->Offered().contains("重"));  // zhòng
    const QString second = popup->Offered().value(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    EXPECT_EQ(Input(), "中国" + second);
    EXPECT_FALSE(popup->isVisible());
    // A click picks as well.
    QTest::keyClicks(edit, "chi");
    ASSERT_TRUE(Wait([&] { return popup->isVisible(); }));
    EXPECT_EQ(popup->Offered().front(), "吃");
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(0)).center());
    EXPECT_EQ(Input(), "中国" + second + "吃");
    // Of several syllables the first is replaced; the rest is offered next.
    QTest::keyClicks(edit, "chifan");
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Offered().front(), "吃");
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(0)).center());
    EXPECT_EQ(Input(), "中国" + second + "吃吃fan");
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Offered().front(), "饭");
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(0)).center());
    EXPECT_EQ(Input(), "中国" + second + "吃吃饭");
    EXPECT_FALSE(popup->isVisible());
    // Escape closes the list and keeps the letters.
    QTest::keyClicks(edit, "hao");
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(Input().endsWith("hao"));
    // No offer for Chinese, for no pinyin, nor for a long pasted text.
    form->ComboBox1->setEditText(QString());
    Type(edit, "中");
    EXPECT_FALSE(popup->isVisible());
    QTest::keyClicks(edit, "xq");
    EXPECT_FALSE(popup->isVisible());
    form->ComboBox1->setEditText(QString(60, QLatin1Char('a')));
    QTest::keyClicks(edit, "chi");
    EXPECT_FALSE(popup->isVisible());
    // Digits type as ever when nothing is offered, and 查询 queries as before.
    form->ComboBox1->setEditText("中");
    QTest::keyClicks(edit, "1");
    EXPECT_EQ(Input(), "中1");
    QTest::keyClick(edit, Qt::Key_Return);
    uitest::FinishQuery(form.get());
    EXPECT_EQ(Rows().size(), 1);
}

TEST_F(LookupTest, HandwritingIsRecognisedOffTheEventThread) {
    std::atomic<QThread*> builtOn = nullptr;
    form->Data()->SetHandwritingLoader([&builtOn] {
        builtOn = QThread::currentThread();
        return stroke::Recogniser::Build({});  // knows no character: no candidates
    });
    lookup::LookupWindow* window = Open();
    ASSERT_NE(window, nullptr);
    lookup::HandwritingPad* pad = window->Pad();
    const QRect square = pad->Square().toRect();
    QTest::mousePress(pad, Qt::LeftButton, {}, square.center() - QPoint(square.width() / 4, 0));
    QTest::mouseMove(pad, square.center());
    QTest::mouseRelease(pad, Qt::LeftButton, {}, square.center() + QPoint(square.width() / 4, 0));
    ASSERT_EQ(pad->Ink().size(), 1u);
    EXPECT_TRUE(window->Recognising() || builtOn.load());
    ASSERT_TRUE(Wait([&] { return !window->Recognising(); }));
    ASSERT_NE(builtOn.load(), nullptr);
    EXPECT_NE(builtOn.load(), QThread::currentThread());
    EXPECT_EQ(window->Candidates()->count(), 0);  // the candidates area stays empty
    // The stroke lies across the middle of the 1024 box.
    EXPECT_NEAR(pad->Ink().front().front().y, 512, 16);
    EXPECT_NEAR(pad->Ink().front().front().x, 256, 16);
    window->findChild<QPushButton*>("UndoStroke")->click();
    EXPECT_TRUE(pad->Ink().empty());
}

}  // namespace
