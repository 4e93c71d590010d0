// Writing a character on the 笔顺图 tab: strokes drawn on the pad with the
// mouse, a pen or a finger are taken or refused, three misses hint the
// stroke, and the end tells strokes, mistakes and hinted strokes.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QtGui/qtgui-config.h>
#if QT_CONFIG(tabletevent)
#include <QTabletEvent>
#endif
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>

#include "PracticeInk.h"
#include "PracticeMode.h"
#include "StrokePictureView.h"
#include "WindowFixture.h"
#include "ZoomWindow.h"

namespace uitest {
namespace {

using practice::Level;
using practice::PracticeMode;
using stroke::CharacterPicture;
using stroke::PathElement;
using stroke::PicturePoint;

#if QT_CONFIG(tabletevent)  // a Qt without tablet input has no pen events
void PenDrag(QWidget* pad, const std::vector<QPointF>& points) {
    // Lives no longer than the drag: it must go before the application does.
    const QPointingDevice pen("test pen", 1001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position, 1, 3);
    const auto send = [pad, &pen](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QTabletEvent event(type, &pen, at, pad->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, button, buttons);
        QApplication::sendEvent(pad, &event);
        EXPECT_TRUE(event.isAccepted());  // no mouse events are made of it
    };
    send(QEvent::TabletPress, points.front(), Qt::LeftButton, Qt::LeftButton);
    for (const QPointF& p : points) send(QEvent::TabletMove, p, Qt::NoButton, Qt::LeftButton);
    send(QEvent::TabletRelease, points.back(), Qt::LeftButton, Qt::NoButton);
}
#endif

void FingerDrag(QWidget* pad, const std::vector<QPointF>& points) {
    static QPointingDevice* finger = QTest::createTouchDevice();
    QTest::touchEvent(pad, finger).press(0, points.front().toPoint(), pad);
    for (const QPointF& p : points) QTest::touchEvent(pad, finger).move(0, p.toPoint(), pad);
    QTest::touchEvent(pad, finger).release(0, points.back().toPoint(), pad);
}

class PracticeModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(400, 380);
        page.show();
        page.Start(&picture, "十", {"横", "竖"}, Level::Trace);
    }
    QWidget* Pad() { return page.Pad(); }
    const stroke::StrokePractice& Practice() { return *page.Pad()->Practice(); }

    CharacterPicture picture = Shi();
    PracticeMode page;
};

TEST_F(PracticeModeTest, WrittenInOrderWithMouseEndsWithoutMistakes) {
    EXPECT_EQ(page.StatusText(), "写第 1 笔（共 2 笔）。照着灰色的字，按笔顺一笔一笔写。");
    std::vector<practice::PracticeResult> finished;
    QObject::connect(&page, &PracticeMode::Finished, [&](const practice::PracticeResult& r) { finished.push_back(r); });
    MouseDrag(Pad(), Along(Pad(), picture.medians[0]));
    EXPECT_EQ(Practice().Current(), 1);
    EXPECT_FALSE(page.Pad()->Flashing());
    EXPECT_EQ(page.StatusText(), "对了！写第 2 笔（共 2 笔）。");  // a right stroke is praised
    EXPECT_TRUE(finished.empty());
    MouseDrag(Pad(), Along(Pad(), picture.medians[1]));
    EXPECT_TRUE(Practice().Done());
    EXPECT_EQ(page.StatusText(), "全部写对！十：共 2 笔，每一笔都一次写对。");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].character, "十");
    EXPECT_EQ(finished[0].strokes, 2);
    EXPECT_EQ(finished[0].mistakes, 0);
    EXPECT_EQ(finished[0].level, Level::Trace);
    EXPECT_EQ(finished[0].strictness, stroke::Strictness::Standard);
}

TEST_F(PracticeModeTest, TheEndOfAPracticeTellsItsMistakesByStrokeAndKind) {
    std::vector<practice::PracticeResult> finished;
    QObject::connect(&page, &PracticeMode::Finished, [&](const practice::PracticeResult& r) { finished.push_back(r); });
    page.SetLevel(Level::Recall);
    MouseDrag(Pad(), Along(Pad(), picture.medians[1]));  // 竖 first
    MouseDrag(Pad(), Along(Pad(), picture.medians[0]));
    std::vector<PicturePoint> up = picture.medians[1];
    std::reverse(up.begin(), up.end());
    MouseDrag(Pad(), Along(Pad(), up));  // 竖 upwards
    QTest::mouseClick(page.findChild<QPushButton*>("HintButton"), Qt::LeftButton);
    MouseDrag(Pad(), Along(Pad(), picture.medians[1]));
    ASSERT_EQ(finished.size(), 1u);
    const practice::PracticeResult& r = finished[0];
    EXPECT_EQ(r.level, Level::Recall);
    EXPECT_EQ(r.mistakes, 2);
    ASSERT_EQ(r.misses.size(), 2u);
    EXPECT_EQ(r.misses[0].stroke, 0);
    EXPECT_EQ(r.misses[0].fault, stroke::StrokeFault::TooEarly);
    EXPECT_EQ(r.misses[1].stroke, 1);
    EXPECT_EQ(r.misses[1].fault, stroke::StrokeFault::Reversed);
    EXPECT_EQ(r.hinted, std::vector<int>{1});
    // Once an attempt; the next attempt ends with its own.
    page.Restart();
    MouseDrag(Pad(), Along(Pad(), picture.medians[0]));
    MouseDrag(Pad(), Along(Pad(), picture.medians[1]));
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_TRUE(finished[1].misses.empty());
}

// 宽松 takes a 竖钩 without its hook and says it filled the hook in; 标准 refuses it.
TEST(PracticeLeniencyTest, LenientSaysWhatItFilledIn) {
    CharacterPicture gou;
    const auto at = [](int x, int y) { return PicturePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
    gou.medians.push_back({at(520, 120), at(520, 500), at(520, 840), at(440, 770)});
    gou.strokes.push_back({stroke::PathElement{stroke::PathElement::Kind::Move, {at(500, 100)}},
                           stroke::PathElement{stroke::PathElement::Kind::Line, {at(540, 100)}},
                           stroke::PathElement{stroke::PathElement::Kind::Line, {at(540, 860)}},
                           stroke::PathElement{stroke::PathElement::Kind::Line, {at(430, 790)}},
                           stroke::PathElement{stroke::PathElement::Kind::Close, {}}});
    PracticeMode page;
    page.resize(400, 380);
    page.show();
    const std::vector<PicturePoint> straight{at(520, 120), at(520, 500), at(520, 840)};
    for (const auto& [strictness, says] : {std::pair{stroke::Strictness::Lenient, "对了！少了钩，已经补上。"},
                                          std::pair{stroke::Strictness::Standard, "少了钩。"}}) {
        page.SetStrictness(strictness);
        page.Start(&gou, "亅", {"竖钩"}, Level::Trace);
        MouseDrag(page.Pad(), Along(page.Pad(), straight));
        EXPECT_TRUE(page.StatusText().startsWith(QString::fromUtf8(says)) || page.StatusText().endsWith(QString::fromUtf8(says)))
            << page.StatusText().toStdString();
        EXPECT_EQ(page.Pad()->Practice()->Done(), strictness == stroke::Strictness::Lenient);
    }
}

// No line of the texts under the pad holds a single character of a sentence's end.
TEST_F(PracticeModeTest, TextsNeverLeaveOneCharacterOnALine) {
    auto* status = page.findChild<QLabel*>("PracticeStatus");
    ASSERT_NE(status, nullptr);
    const auto check = [&] {
        for (int width = 120; width <= 420; ++width) {
            QTextLayout layout(status->text(), status->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(width);
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QString text = status->text().mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
                ASSERT_GE(QString(text).remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), u' ').trimmed().size(), 3)
                    << width << ": [" << text.toStdString() << "] " << page.StatusText().toStdString();
            }
        }
    };
    // Each text under the pad: the first, a fault and a hint, praise, the summary.
    page.SetLevel(Level::Recall);
    check();
    for (int i = 0; i < 3; ++i) MouseDrag(Pad(), Along(Pad(), picture.medians[1]));
    check();
    MouseDrag(Pad(), Along(Pad(), picture.medians[0]));
    check();
    MouseDrag(Pad(), Along(Pad(), picture.medians[1]));
    ASSERT_TRUE(Practice().Done());
    check();
}

TEST_F(PracticeModeTest, PenAndFingerWriteAsTheMouseDoes) {
    std::vector<void (*)(QWidget*, const std::vector<QPointF>&)> drags = {FingerDrag};
#if QT_CONFIG(tabletevent)
    drags.insert(drags.begin(), PenDrag);
#endif
    for (const auto& drag : drags) {
        page.Restart();
        drag(Pad(), Along(Pad(), picture.medians[1]));  // 竖 first: refused
        EXPECT_EQ(Practice().Mistakes(), 1);
        drag(Pad(), Along(Pad(), picture.medians[0]));
        drag(Pad(), Along(Pad(), picture.medians[1]));
        EXPECT_TRUE(Practice().Done());
        EXPECT_EQ(Practice().Mistakes(), 1);
    }
}

TEST_F(PracticeModeTest, AWrongStrokeFlashesThenVanishesAndThreeMissesHintTheStroke) {
    const auto vertical = Along(Pad(), picture.medians[1]);
    MouseDrag(Pad(), vertical);
    EXPECT_EQ(Practice().Current(), 0);
    EXPECT_TRUE(page.Pad()->Flashing());
    EXPECT_EQ(page.StatusText(), "写第 1 笔（共 2 笔），错误 1 次。这一笔要后写。先写第 1 笔「横」。");
    QTRY_VERIFY_WITH_TIMEOUT(!page.Pad()->Flashing(), 2000);
    MouseDrag(Pad(), vertical);
    EXPECT_FALSE(page.Pad()->Hinting());
    MouseDrag(Pad(), vertical);
    EXPECT_TRUE(page.Pad()->Hinting());
    EXPECT_EQ(page.StatusText(), "写第 1 笔（共 2 笔），错误 3 次。这一笔要后写。先写第 1 笔「横」。提示：这一笔是「横」，看绿色的笔画怎么写。");
    // The hinted stroke grows along its path: the pad looks different from one moment to the next.
    const QImage first = Pad()->grab().toImage();
    QTRY_VERIFY_WITH_TIMEOUT(Pad()->grab().toImage() != first, 2000);

    MouseDrag(Pad(), Along(Pad(), picture.medians[0]));
    EXPECT_FALSE(page.Pad()->Hinting());
    MouseDrag(Pad(), vertical);
    EXPECT_EQ(page.StatusText(), "写完了！十：共 2 笔，一次写对 1 笔，错误 3 次；用了提示的笔画：第 1 笔。");

    // 再写一遍 starts again; without names the hint points at the outline only.
    page.Start(&picture, "十", {}, Level::Trace);
    for (int i = 0; i < 3; ++i) MouseDrag(Pad(), vertical);
    EXPECT_EQ(page.StatusText(), "写第 1 笔（共 2 笔），错误 3 次。这一笔要后写。先写第 1 笔。提示：看绿色的笔画怎么写。");
    QTest::mouseClick(page.findChild<QPushButton*>("AgainButton"), Qt::LeftButton);
    EXPECT_EQ(Practice().Mistakes(), 0);
    EXPECT_FALSE(page.Pad()->Hinting());
}

TEST_F(PracticeModeTest, TracingShowsTheOutlineRecallDoesNot) {
    // The pixel in the middle of the 横's box: pale under 描红, white under 默写.
    const QPoint inStroke(Pad()->width() / 4, static_cast<int>(435 * Pad()->height() / 1024.0));
    const auto colour = [&] { return Pad()->grab().toImage().pixelColor(inStroke); };
    EXPECT_NE(colour(), QColor(Qt::white));
    QTest::mouseClick(page.findChild<QPushButton*>("RecallButton"), Qt::LeftButton);
    EXPECT_EQ(page.CurrentLevel(), Level::Recall);
    EXPECT_EQ(colour(), QColor(Qt::white));
    MouseDrag(Pad(), Along(Pad(), picture.medians[0]));  // a written stroke shows in ink
    EXPECT_EQ(colour().lightness(), QColor(0x1b, 0x1b, 0x1b).lightness());
}

// Each fault in one short line, as the learner reads it under the pad.
TEST_F(PracticeModeTest, AMissedStrokeSaysWhatWasWrong) {
    const auto reversed = [](std::vector<PicturePoint> median) {
        std::reverse(median.begin(), median.end());
        return median;
    };
    const auto shifted = [](std::vector<PicturePoint> median, int dy) {
        for (auto& p : median) p.y = static_cast<std::int16_t>(p.y + dy);
        return median;
    };
    struct Case {
        const char* name;
        int before;  // strokes written first
        std::vector<PicturePoint> drawn;
        const char* says;
    };
    const std::vector<Case> cases{
        {"竖 written upwards", 1, reversed(picture.medians[1]), "方向反了。"},
        {"竖 before 横", 0, picture.medians[1], "这一笔要后写。先写第 1 笔「横」。"},
        {"横 17% of the square too high", 0, shifted(picture.medians[0], -174), "位置偏了。"},
    };
    for (const Case& c : cases) {
        page.Restart();
        for (int i = 0; i < c.before; ++i) MouseDrag(Pad(), Along(Pad(), picture.medians[static_cast<std::size_t>(i)]));
        MouseDrag(Pad(), Along(Pad(), c.drawn));
        EXPECT_EQ(Practice().Current(), c.before) << c.name;
        EXPECT_TRUE(page.StatusText().endsWith(QString::fromUtf8(c.says))) << c.name << ": " << page.StatusText().toStdString();
    }
}

TEST_F(PracticeModeTest, TheHintButtonDrawsTheStrokeAndTheStrictnessIsKept) {
    QTest::mouseClick(page.findChild<QPushButton*>("HintButton"), Qt::LeftButton);
    EXPECT_TRUE(page.Pad()->Hinting());
    QTRY_VERIFY_WITH_TIMEOUT(page.Pad()->HintProgress() > 0.2 && page.Pad()->HintProgress() < 0.9, 3000);
    // In the hint colour, not the red of a mistake.
    EXPECT_TRUE(page.StatusText().contains("「横」"));
    MouseDrag(Pad(), Along(Pad(), picture.medians[0]));
    EXPECT_FALSE(page.Pad()->Hinting());
    MouseDrag(Pad(), Along(Pad(), picture.medians[1]));
    EXPECT_TRUE(page.StatusText().startsWith("写完了！")) << "a hinted stroke is not right the first time";

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velkorin-practice-test.conf";
    std::filesystem::remove(file);
    page.SetSettings(std::make_shared<settings::Settings>(file));
    EXPECT_EQ(page.CurrentStrictness(), stroke::Strictness::Standard);
    page.SetStrictness(stroke::Strictness::Strict);
    PracticeMode other;
    other.SetSettings(std::make_shared<settings::Settings>(file));
    EXPECT_EQ(other.CurrentStrictness(), stroke::Strictness::Strict);
    std::filesystem::remove(file);
}

TEST_F(PracticeModeTest, ClicksAreNoStrokes) {
    QTest::mouseClick(Pad(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(Practice().Mistakes(), 0);
    EXPECT_FALSE(page.Pad()->Flashing());
}

// The tab offers the mode for a character whose picture has medians, and the
// mode ends when the learner leaves it or goes to another character.
class PracticeOnTabTest : public WindowTest {
protected:
    void SetUp() override {
        LoadSmallTable();
        view = form->TabSheet3;
        view->SetPictureLoader([] {
            stroke::StrokePictures pictures;
            CharacterPicture zhong = Shi();  // four strokes with medians
            zhong.strokes.push_back(zhong.strokes[0]);
            zhong.strokes.push_back(zhong.strokes[1]);
            zhong.medians.push_back(zhong.medians[0]);
            zhong.medians.push_back(zhong.medians[1]);
            pictures.Add(U'中', zhong);
            CharacterPicture guo = Shi();  // eight strokes, no medians
            guo.medians.clear();
            for (int i = 0; i < 6; ++i) guo.strokes.push_back(guo.strokes[0]);
            pictures.Add(U'国', guo);
            return pictures;
        });
        form->show();
        form->ComboBox1->setEditText("中国");
        form->Button_SearchClick();
        FinishQuery(form.get());
        form->PageControl1->setCurrentWidget(view);
        QCoreApplication::processEvents();
    }
    QPushButton* Button(const char* name) { return view->findChild<QPushButton*>(name); }

    StrokePictureView* view = nullptr;
};

TEST_F(PracticeOnTabTest, OfferedWhereThePictureAllowsAndLeftByBackOrAnotherCharacter) {
    ASSERT_TRUE(view->CanPractise());
    EXPECT_TRUE(Button("StartTraceButton")->isVisible());
    QTest::mouseClick(Button("StartRecallButton"), Qt::LeftButton);
    EXPECT_TRUE(view->Practising());
    EXPECT_EQ(view->PracticePage()->CurrentLevel(), Level::Recall);
    EXPECT_TRUE(view->PracticePage()->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>("BigGrid")->isVisible());
    EXPECT_FALSE(Button("StartTraceButton")->isVisible());
    QTest::mouseClick(Button("BackButton"), Qt::LeftButton);
    EXPECT_FALSE(view->Practising());
    EXPECT_TRUE(view->findChild<QWidget*>("BigGrid")->isVisible());

    QTest::mouseClick(Button("StartTraceButton"), Qt::LeftButton);
    QTest::keyClick(view->PracticePage(), Qt::Key_Escape);
    EXPECT_FALSE(view->Practising());

    QTest::mouseClick(Button("StartTraceButton"), Qt::LeftButton);
    QTest::keyClick(view->PracticePage(), Qt::Key_PageDown);  // on to 国, whose picture has no medians
    EXPECT_FALSE(view->Practising());
    EXPECT_EQ(view->StepCount(), 8);
    EXPECT_FALSE(view->CanPractise());
    EXPECT_FALSE(Button("StartTraceButton")->isVisible());
    EXPECT_FALSE(Button("StartRecallButton")->isVisible());
}

// 放大 moves through the query's characters with Page Up / Page Down and its
// list, opens within the screen and shows the steps' names.
TEST_F(PracticeOnTabTest, ZoomMovesThroughTheQuerysCharacters) {
    form->ComboBox1->setEditText("中国中");
    form->Button_SearchClick();
    FinishQuery(form.get());
    QCoreApplication::processEvents();
    view->OpenZoom();
    ZoomWindow* zoom = view->Zoom();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->Characters(), (QStringList{"中", "国", "中"}));
    auto* list = zoom->findChild<QComboBox*>("ZoomCharacters");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), 0);
    if (const QScreen* screen = zoom->screen()) {
        EXPECT_TRUE(screen->availableGeometry().contains(zoom->geometry()));
    }
    // Page Down: 国 cannot be written (no medians), the next 中 can.
    QTest::keyClick(zoom->Page(), Qt::Key_PageDown);
    QTest::keyClick(zoom->Page(), Qt::Key_PageDown);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(zoom->windowTitle(), "放大 — 中");
    QTest::keyClick(zoom->Page(), Qt::Key_PageUp);  // to 国: the tab goes, 放大 stays on 中
    EXPECT_TRUE(view->RowText().startsWith("国"));
    list->activated(0);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(view->RowText().startsWith("中"));
    // The keys are listed once, by mode.
    const QString keys = ZoomWindow::KeyList();
    for (const char* key : {"Page Up", "Home", "Esc", "H　"}) EXPECT_EQ(keys.count(QString::fromUtf8(key)), 1) << key;
    const QString tabKeys = StrokePictureView::KeyList();
    for (const char* key : {"Page Up", "R　", "Home", "Esc"}) EXPECT_EQ(tabKeys.count(QString::fromUtf8(key)), 1) << key;
}

// 放大: the pad fills a window that grows with the screen, while the main
// window keeps its size; Page Down goes on in the same level.
TEST_F(PracticeOnTabTest, ZoomWindowsPadFillsItAndPageKeysStayInPractice) {
    const QSize mainSize = form->size();
    view->OpenZoom();
    ZoomWindow* zoom = view->Zoom();
    ASSERT_NE(zoom, nullptr);
    zoom->resize(1200, 800);
    QCoreApplication::processEvents();
    // The pad takes nearly the whole height (the picture beside it is smaller).
    EXPECT_GE(std::min(zoom->Page()->Pad()->width(), zoom->Page()->Pad()->height()), 680);
    EXPECT_EQ(form->size(), mainSize);
    EXPECT_TRUE(zoom->Animation()->Playing());  // the picture writes itself beside the pad
    MouseDrag(zoom->Page()->Pad(), Along(zoom->Page()->Pad(), Shi().medians[0]));
    EXPECT_EQ(zoom->Page()->Pad()->Practice()->Current(), 1);
    zoom->close();

    QTest::mouseClick(Button("StartRecallButton"), Qt::LeftButton);
    QTest::keyClick(view->PracticePage(), Qt::Key_PageDown);  // 国 cannot be written
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(view->StepCount(), 4);
    QTest::keyClick(view, Qt::Key_M);
    EXPECT_TRUE(view->Practising());
    EXPECT_EQ(view->PracticePage()->CurrentLevel(), Level::Recall);
}

// The 放大 window comes back at the size it was closed at.
TEST(ZoomWindowTest, KeepsItsSize) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velkorin-zoom-test.conf";
    std::filesystem::remove(file);
    const CharacterPicture picture = Shi();
    {
        ZoomWindow zoom(std::make_shared<settings::Settings>(file), std::make_shared<stroke::DataSet>(), nullptr);
        zoom.Start(&picture, "十", {"横", "竖"}, Level::Recall);
        zoom.show();
        zoom.resize(700, 520);
        QCoreApplication::processEvents();
        zoom.close();
    }
    ZoomWindow again(std::make_shared<settings::Settings>(file), std::make_shared<stroke::DataSet>(), nullptr);
    EXPECT_EQ(again.size(), QSize(700, 520));
    std::filesystem::remove(file);
}

// 默写 in 放大 is writing from memory: the picture beside the pad and the
// steps' names wait until the character is written, and come back in 描红.
TEST(ZoomWindowTest, RecallHidesTheAnswerUntilTheCharacterIsWritten) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velkorin-zoom-recall.conf";
    std::filesystem::remove(file);
    const CharacterPicture picture = Shi();
    ZoomWindow zoom(std::make_shared<settings::Settings>(file), std::make_shared<stroke::DataSet>(), nullptr);
    zoom.Start(&picture, "十", {"横", "竖"}, Level::Recall);
    zoom.show();
    zoom.resize(900, 560);
    QCoreApplication::processEvents();
    EXPECT_FALSE(zoom.AnswerShown());
    EXPECT_EQ(zoom.StepNames(), "");
    practice::WritingPad* pad = zoom.Page()->Pad();
    MouseDrag(pad, Along(pad, picture.medians[0]));
    EXPECT_FALSE(zoom.AnswerShown()) << "shown before the last stroke";
    MouseDrag(pad, Along(pad, picture.medians[1]));
    ASSERT_TRUE(pad->Practice()->Done());
    EXPECT_TRUE(zoom.AnswerShown());
    QTest::keyClick(zoom.Page(), Qt::Key_Home);  // 再写一遍: hidden again
    EXPECT_FALSE(zoom.AnswerShown());
    zoom.Page()->SetLevel(Level::Trace);
    EXPECT_TRUE(zoom.AnswerShown());
    EXPECT_EQ(zoom.StepNames(), QStringLiteral("1\u00a0横　2\u00a0竖"));
    zoom.close();
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace uitest
