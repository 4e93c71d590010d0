// The learners' history on the 笔顺图 tab and in 放大: a practice that ends
// in either writing pad is kept for the learner chosen (one for the window,
// chosen in either), 复习 takes the due characters one by one in 默写,
// learners are added and deleted after a question, the learner chosen is
// kept in the program's settings for the next start, the progress window
// counts, and without a history file the tab works on.

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QDeadlineTimer>
#include <QTimer>
#include <array>
#include <chrono>
#include <limits>
#include <optional>
#include <string>

#include "HistoryPanel.h"
#include "PracticeInk.h"
#include "PracticeMode.h"
#include "ProgressWindow.h"
#include "StrokePictureView.h"
#include "WindowFixture.h"
#include "ZoomWindow.h"
#include "stroke/History.h"
#include "stroke/SettingsFile.h"

namespace uitest {
namespace {

using practice::Level;
using stroke::CharacterPicture;
using stroke::PathElement;
using stroke::PicturePoint;

// Draws along a median in the pad's square.
void Draw(QWidget* pad, const std::vector<PicturePoint>& median) { MouseDrag(pad, Along(pad, median)); }

std::vector<PicturePoint> Reversed(std::vector<PicturePoint> median) {
    std::reverse(median.begin(), median.end());
    return median;
}

stroke::StrokePictures Pictures() {
    stroke::StrokePictures pictures;
    CharacterPicture zhong = Shi();  // four strokes with medians
    zhong.strokes.push_back(zhong.strokes[0]);
    zhong.strokes.push_back(zhong.strokes[1]);
    zhong.medians.push_back(zhong.medians[0]);
    zhong.medians.push_back(zhong.medians[1]);
    pictures.Add(U'中', zhong);
    CharacterPicture yi = Shi();  // one stroke
    yi.strokes.resize(1);
    yi.medians.resize(1);
    pictures.Add(U'一', yi);
    return pictures;
}

class HistoryTabTest : public WindowTest {
protected:
    void SetUp() override {
        NewForm(std::make_shared<settings::Settings>(Settings()));
        LoadSmallTable();
        view = form->TabSheet3;
        view->SetPictureLoader(Pictures);
        store = stroke::HistoryStore::Open(dir.path() / "history.db");
        learner = store->AddLearner("小明").id;
        form->SetHistory(store, QString());
        panel = form->HistoryPanel;
        form->show();
        Query("中一");
    }
    void Query(const QString& text) {
        form->ComboBox1->setEditText(text);
        form->Button_SearchClick();
        FinishQuery(form.get());
        form->PageControl1->setCurrentWidget(view);
        QCoreApplication::processEvents();
    }
    QWidget* Pad() { return view->PracticePage()->Pad(); }
    std::filesystem::path Settings() const { return dir.path() / "settings.conf"; }
    std::optional<std::string> KeptLearner() const {
        return stroke::SettingsFile(Settings()).Value("History", "learner");
    }
    // 中 with two mistakes (its second stroke first, then its first stroke
    // backwards), then right; 一 clean.
    void WriteBoth() {
        view->StartPractice(Level::Recall);
        const auto& m = Shi().medians;
        Draw(Pad(), m[1]);
        Draw(Pad(), Reversed(m[0]));
        for (const auto& median : {m[0], m[1], m[0], m[1]}) Draw(Pad(), median);
        ASSERT_TRUE(view->PracticePage()->Pad()->Practice()->Done());
        QTest::keyClick(view->PracticePage(), Qt::Key_PageDown);  // on to 一, still in 默写
        Draw(Pad(), m[0]);
        ASSERT_TRUE(view->PracticePage()->Pad()->Practice()->Done());
    }
    QString ExpectedDueText() const {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        return QStringLiteral("今天复习 %1 个字").arg(store->Due(learner, stroke::EndOfLocalDay(now) - 1).size());
    }

    StrokePictureView* view = nullptr;
    std::shared_ptr<stroke::HistoryStore> store;
    std::int64_t learner = 0;
    history::HistoryPanel* panel = nullptr;
};

TEST_F(HistoryTabTest, EachEndedPracticeIsKeptForTheLearnerChosen) {
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(panel->CurrentLearner());
    EXPECT_EQ(panel->CurrentLearner()->name, "小明");
    WriteBoth();
    const auto practices = store->Practices(learner);
    ASSERT_EQ(practices.size(), 2u);
    EXPECT_EQ(practices[0].character, "中");
    EXPECT_EQ(practices[0].level, stroke::PracticeLevel::Recall);
    EXPECT_EQ(practices[0].strokes, 4);
    ASSERT_EQ(practices[0].misses.size(), 2u);
    EXPECT_EQ(practices[0].misses[0], (stroke::Miss{0, stroke::StrokeFault::TooEarly}));
    EXPECT_EQ(practices[0].misses[1].stroke, 0);
    EXPECT_FALSE(practices[0].clean);
    EXPECT_EQ(practices[1].character, "一");
    EXPECT_TRUE(practices[1].clean);
    // 中 (mistakes: Hard) is due before 一 (clean: Good).
    const auto due = store->Due(learner, std::numeric_limits<std::int64_t>::max());
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].character, "中");
    EXPECT_EQ(panel->DueText(), ExpectedDueText());

    // The attempt already kept is not kept twice (a later stroke event, the same attempt).
    QTest::keyClick(view->PracticePage(), Qt::Key_R);  // 再写一遍: a new attempt, not yet ended
    EXPECT_EQ(store->Practices(learner).size(), 2u);

    panel->ShowProgress();
    ASSERT_NE(panel->Progress(), nullptr);
    EXPECT_TRUE(panel->Progress()->SummaryText().startsWith("练过 2 个字")) << panel->Progress()->SummaryText().toStdString();
    EXPECT_TRUE(panel->Progress()->SummaryText().contains("应该后写 1 次")) << panel->Progress()->SummaryText().toStdString();
    EXPECT_EQ(panel->Progress()->Chart()->Counts().size(), 30u);
    EXPECT_EQ(panel->Progress()->Chart()->Counts().back(), 2);
    EXPECT_FALSE(panel->Progress()->geometry().intersects(form->geometry()));  // beside the window
}

TEST_F(HistoryTabTest, ReviewTakesTheDueCharactersOneByOneInRecall) {
    // Both due now: 一 first (it was practised first and is due first).
    stroke::PracticeRecord old;
    old.time = 1'767'254'400'000;  // 2026-01-01
    old.character = "一";
    old.strokes = 1;
    old.misses = {{0, stroke::StrokeFault::TooShort}};
    store->Record(learner, old);
    old.time += 60'000;
    old.character = "中";
    old.misses.clear();
    old.clean = true;
    store->Record(learner, old);
    Query("国");
    panel->ChooseLearner("小明");
    form->HistoryPanel->ReviewClicked();  // as 复习's click
    FinishQuery(form.get());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ComboBox1->currentText(), "一中");
    EXPECT_EQ(form->PageControl1->currentWidget(), view);
    ASSERT_TRUE(view->Practising());
    EXPECT_EQ(view->PracticePage()->CurrentLevel(), Level::Recall);
    EXPECT_TRUE(view->RowText().startsWith("一")) << view->RowText().toStdString();
    EXPECT_EQ(panel->ReviewButtonText(), "下一个（1）");
    Draw(Pad(), Shi().medians[0]);
    panel->ReviewClicked();
    EXPECT_TRUE(view->RowText().startsWith("中")) << view->RowText().toStdString();
    EXPECT_TRUE(view->Practising());
    EXPECT_EQ(view->PracticePage()->CurrentLevel(), Level::Recall);
    EXPECT_EQ(panel->ReviewButtonText(), "复习");
    EXPECT_EQ(store->Practices(learner).size(), 3u);
}

// 错字本…: the most missed characters queried, and the sheet's dialog opened for them.
TEST_F(HistoryTabTest, MistakesSheetOpensTheSheetDialogForTheMostMissed) {
    WriteBoth();
    QString dialogTitle;
    QTimer closer;  // the sheet's options dialog, whichever way it is shown, is closed once seen
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->inherits("QDialog")) {
                dialogTitle = top->windowTitle();
                top->close();
            }
        }
    });
    closer.start(20);
    panel->MistakesSheet();
    FinishQuery(form.get());
    const QDeadlineTimer deadline(10'000);
    while (dialogTitle.isEmpty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(form->ComboBox1->currentText(), "中");  // 一 was clean
    EXPECT_EQ(dialogTitle, "导出字帖");
}

TEST_F(HistoryTabTest, LearnersAreAddedAndDeletedAfterAQuestion) {
    panel->AskAddLearner();
    auto* ask = panel->findChild<QInputDialog*>();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->isVisible());
    ask->setTextValue(" 小红 ");
    ask->accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->LearnerNames(), (QStringList{"小明", "小红"}));
    EXPECT_EQ(panel->CurrentLearner()->name, "小红");

    panel->AskDeleteLearner();
    auto* question = panel->findChild<QMessageBox*>();
    ASSERT_NE(question, nullptr);
    question->button(QMessageBox::No)->click();  // asked, and kept
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->LearnerNames().size(), 2);
    panel->AskDeleteLearner();
    question = panel->findChild<QMessageBox*>();
    ASSERT_NE(question, nullptr);
    question->button(QMessageBox::Yes)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->LearnerNames(), QStringList{"小明"});
    EXPECT_EQ(store->Learners().size(), 1u);
}

// 放大 has the tab's learner line: the same learner chosen (a choice in
// either is the other's), the characters due, and its practices kept as
// the tab's are.
TEST_F(HistoryTabTest, ZoomChoosesTheSameLearnerAndKeepsItsPractices) {
    const std::int64_t other = store->AddLearner("小红").id;
    panel->Refresh();
    panel->ChooseLearner("小红");
    view->StartPractice(Level::Recall);
    view->OpenZoom();  // writes 中 in 默写, as the tab does
    ZoomWindow* zoom = view->Zoom();
    ASSERT_NE(zoom, nullptr);
    zoom->resize(1100, 640);
    QCoreApplication::processEvents();
    history::HistoryPanel* own = form->ZoomHistoryPanel;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(zoom->HistoryBar(), own);
    EXPECT_EQ(own->window(), zoom);
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->LearnerNames(), (QStringList{"小明", "小红"}));
    ASSERT_TRUE(own->CurrentLearner());
    EXPECT_EQ(own->CurrentLearner()->name, "小红");
    EXPECT_EQ(own->DueText(), "今天复习 0 个字");

    // Chosen in 放大: the tab follows, and the other way.
    own->findChild<QComboBox*>("Learners")->setCurrentIndex(0);
    EXPECT_EQ(panel->CurrentLearner()->name, "小明");
    panel->findChild<QComboBox*>("Learners")->setCurrentIndex(1);
    EXPECT_EQ(own->CurrentLearner()->name, "小红");

    // 中 in 放大's pad (默写) with two mistakes: kept for 小红, due in both lines.
    ASSERT_EQ(zoom->Page()->CurrentLevel(), Level::Recall);
    const auto& m = Shi().medians;
    QWidget* pad = zoom->Page()->Pad();
    Draw(pad, m[1]);
    Draw(pad, Reversed(m[0]));
    for (const auto& median : {m[0], m[1], m[0], m[1]}) Draw(pad, median);
    ASSERT_TRUE(zoom->Page()->Pad()->Practice()->Done());
    EXPECT_TRUE(store->Practices(learner).empty());
    const auto practices = store->Practices(other);
    ASSERT_EQ(practices.size(), 1u);
    EXPECT_EQ(practices[0].character, "中");
    EXPECT_EQ(practices[0].level, stroke::PracticeLevel::Recall);
    EXPECT_EQ(practices[0].strokes, 4);
    EXPECT_EQ(practices[0].misses.size(), 2u);
    EXPECT_FALSE(practices[0].clean);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const auto dueToday = store->Due(other, stroke::EndOfLocalDay(now) - 1);
    ASSERT_EQ(dueToday.size(), 1u);
    const QString due = QStringLiteral("今天复习 %1 个字").arg(dueToday.size());
    EXPECT_EQ(own->DueText(), due);
    EXPECT_EQ(panel->DueText(), due);

    // A learner added in 放大 is in the tab's line too, and chosen in both.
    own->AskAddLearner();
    auto* ask = own->findChild<QInputDialog*>();
    ASSERT_NE(ask, nullptr);
    ask->setTextValue("小刚");
    ask->accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->LearnerNames(), (QStringList{"小刚", "小明", "小红"}));
    EXPECT_EQ(panel->CurrentLearner()->name, "小刚");
    EXPECT_EQ(own->CurrentLearner()->name, "小刚");
    EXPECT_EQ(KeptLearner(), "小刚");
}

// 复习 in 放大: the due characters written there, one by one, in 默写.
TEST_F(HistoryTabTest, ReviewInZoomWritesThereInRecall) {
    stroke::PracticeRecord old;
    old.time = 1'767'254'400'000;  // 2026-01-01: 一 due first, then 中
    old.character = "一";
    old.strokes = 1;
    old.clean = true;
    store->Record(learner, old);
    old.time += 60'000;
    old.character = "中";
    store->Record(learner, old);
    view->OpenZoom();
    ZoomWindow* zoom = view->Zoom();
    ASSERT_NE(zoom, nullptr);
    history::HistoryPanel* own = form->ZoomHistoryPanel;
    ASSERT_NE(own, nullptr);
    own->Refresh();
    own->ReviewClicked();
    FinishQuery(form.get());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ComboBox1->currentText(), "一中");
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->windowTitle(), "放大 — 一");
    EXPECT_EQ(zoom->Page()->CurrentLevel(), Level::Recall);
    EXPECT_EQ(own->ReviewButtonText(), "下一个（1）");
    own->ReviewClicked();
    EXPECT_EQ(zoom->windowTitle(), "放大 — 中");
    EXPECT_EQ(zoom->Page()->CurrentLevel(), Level::Recall);
    EXPECT_EQ(own->ReviewButtonText(), "复习");
}

// The learner chosen is chosen again at the next start; renamed or deleted
// (in the tab or in 放大), the kept name follows.
TEST_F(HistoryTabTest, TheLearnerChosenIsKeptForTheNextStart) {
    store->AddLearner("小红");
    panel->Refresh();
    EXPECT_EQ(panel->CurrentLearner()->name, "小明");
    panel->ChooseLearner("小红");
    EXPECT_EQ(KeptLearner(), "小红");
    const auto reopen = [this] {
        NewForm(std::make_shared<settings::Settings>(Settings()));  // read again, as at a new start
        form->SetHistory(store, QString());
        panel = form->HistoryPanel;
    };
    reopen();
    ASSERT_TRUE(panel->CurrentLearner());
    EXPECT_EQ(panel->CurrentLearner()->name, "小红");

    // Renamed in 放大: the new name is kept, and the tab shows it chosen.
    LoadSmallTable();
    view = form->TabSheet3;
    view->SetPictureLoader(Pictures);
    form->show();
    Query("中");
    view->OpenZoom();
    history::HistoryPanel* own = form->ZoomHistoryPanel;
    ASSERT_NE(own, nullptr);
    own->AskRenameLearner();
    auto* ask = own->findChild<QInputDialog*>();
    ASSERT_NE(ask, nullptr);
    ask->setTextValue("小芳");
    ask->accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(KeptLearner(), "小芳");
    EXPECT_EQ(panel->CurrentLearner()->name, "小芳");
    EXPECT_EQ(own->CurrentLearner()->name, "小芳");
    EXPECT_EQ(panel->LearnerNames(), (QStringList{"小明", "小芳"}));

    // Deleted in the tab: the one chosen instead is kept.
    panel->AskDeleteLearner();
    auto* question = panel->findChild<QMessageBox*>();
    ASSERT_NE(question, nullptr);
    question->button(QMessageBox::Yes)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(KeptLearner(), "小明");
    EXPECT_EQ(own->CurrentLearner()->name, "小明");
    EXPECT_EQ(own->LearnerNames(), QStringList{"小明"});

    // A kept name no learner has any more: the first learner.
    {
        stroke::SettingsFile settings(Settings());
        settings.SetValue("History", "learner", "小芳");
        ASSERT_TRUE(settings.Save());
    }
    store->AddLearner("小冬");
    reopen();
    EXPECT_EQ(panel->CurrentLearner()->name, "小冬");
}

// A history file that cannot be used: the panel says so, the tab works on.
TEST(HistoryPanelTest, WithoutAStoreThePanelSaysWhy) {
    history::HistoryPanel panel(nullptr, "History file \"/x/history.db\" cannot be used: it is damaged", {});
    EXPECT_EQ(panel.DueText(), "没有学习记录");
    EXPECT_FALSE(panel.CurrentLearner());
    EXPECT_EQ(panel.findChild<QLabel*>("DueToday")->toolTip(), "History file \"/x/history.db\" cannot be used: it is damaged");
    EXPECT_FALSE(panel.findChild<QPushButton*>("Review")->isEnabled());
}

}  // namespace
}  // namespace uitest
