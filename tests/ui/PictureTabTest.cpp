// The 笔顺图 tab: it shows the character of the row under the cursor, reads
// the picture file only when first needed, and never disturbs the rows.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include "StrokePictureView.h"
#include "WindowFixture.h"
#include "stroke/StrokePictures.h"

namespace uitest {
namespace {

using stroke::CharacterPicture;
using stroke::PathElement;

// A picture of n strokes, each a small square.
CharacterPicture Squares(int n) {
    CharacterPicture picture;
    for (int i = 0; i < n; ++i) {
        const auto at = [](int x, int y) { return stroke::PicturePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
        const int x = 100 + 60 * i;
        picture.strokes.push_back({PathElement{PathElement::Kind::Move, {at(x, 100)}},
                                   PathElement{PathElement::Kind::Line, {at(x + 40, 100)}},
                                   PathElement{PathElement::Kind::Line, {at(x + 40, 900)}},
                                   PathElement{PathElement::Kind::Close, {}}});
    }
    return picture;
}

class PictureTabTest : public WindowTest {
protected:
    void SetUp() override {
        LoadSmallTable();
        view = form->TabSheet3;
        ASSERT_NE(view, nullptr);
        view->SetPictureLoader([this] {
            ++loads;
            if (!loadError.empty()) throw stroke::PictureError(loadError);
            stroke::StrokePictures pictures;
            pictures.Add(U'中', Squares(4));
            pictures.Add(U'国', Squares(8));
            pictures.Add(U'不', Squares(3));  // the table says 4: it disagrees with the row
            return pictures;
        });
        form->show();
    }

    void Query(const QString& text) {
        form->ComboBox1->setEditText(text);
        form->Button_SearchClick();
        QCoreApplication::processEvents();
    }
    void OpenTab() {
        form->PageControl1->setCurrentWidget(view);
        QCoreApplication::processEvents();
    }
    int Strokes() const { return view->Picture() ? static_cast<int>(view->Picture()->strokes.size()) : 0; }

    StrokePictureView* view = nullptr;
    int loads = 0;
    std::string loadError;
};

TEST_F(PictureTabTest, IsTheThirdTab) {
    EXPECT_EQ(form->PageControl1->count(), 3);
    EXPECT_EQ(form->PageControl1->tabText(2), "笔顺图");
    EXPECT_EQ(form->PageControl1->widget(2), view);
}

TEST_F(PictureTabTest, ShowsTheFirstRowAfterAQueryThenTheRowUnderTheCursor) {
    Query("中国");
    OpenTab();
    EXPECT_EQ(view->RowText(), Row("中", "丨乛一丨 "));
    EXPECT_EQ(Strokes(), 4);
    EXPECT_EQ(view->StepCount(), 4);
    EXPECT_EQ(view->MessageText(), "");

    // The user goes to the second row, on the tab that shows the rows.
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->Memo_Info->setFocus();
    QTest::keyClick(form->Memo_Info, Qt::Key_Down);
    OpenTab();
    EXPECT_EQ(view->RowText(), Row("国", "丨乛一一丨一丶一 "));
    EXPECT_EQ(Strokes(), 8);
    EXPECT_EQ(view->StepCount(), 8);

    // While the tab shows, a move of the cursor is followed at once.
    QTextCursor cursor(form->Memo_Info->document()->firstBlock());
    form->Memo_Info->setTextCursor(cursor);
    QCoreApplication::processEvents();
    EXPECT_EQ(Strokes(), 4);

    // A new query, with the tab showing: its first row.
    form->Memo_Info->setFocus();
    QTest::keyClick(form->Memo_Info, Qt::Key_Down);
    Query("国中");  // the cursor ends on the last row
    EXPECT_EQ(view->RowText(), Row("国", "丨乛一一丨一丶一 "));
}

TEST_F(PictureTabTest, DoubleClickOnARowOpensTheTabAtIt) {
    Query("中国");
    const QTextBlock second = form->Memo_Info->document()->findBlockByNumber(1);
    const QRect rect = form->Memo_Info->cursorRect(QTextCursor(second));
    QTest::mouseDClick(form->Memo_Info->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->PageControl1->currentWidget(), view);
    EXPECT_EQ(view->RowText(), Row("国", "丨乛一一丨一丶一 "));
    EXPECT_EQ(Strokes(), 8);
}

TEST_F(PictureTabTest, CharactersWithoutAPictureSaySo) {
    // 龘 has no picture; 不's picture has another number of strokes than its row.
    for (const QString& input : {QString("龘"), QString("不")}) {
        SCOPED_TRACE(input.toStdString());
        Query(input);
        OpenTab();
        EXPECT_EQ(view->RowText(), Rows().first());
        EXPECT_EQ(view->Picture(), nullptr);
        EXPECT_EQ(view->StepCount(), 0);
        EXPECT_EQ(view->MessageText(), "暂无笔顺图");
        form->PageControl1->setCurrentWidget(form->TabSheet1);
    }
}

TEST_F(PictureTabTest, PictureFileIsReadOnFirstUseOnly) {
    Query("中国");
    EXPECT_EQ(loads, 0);  // neither the start nor a query reads it
    OpenTab();
    EXPECT_EQ(loads, 1);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    Query("国中");
    OpenTab();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Strokes(), 8);
}

TEST_F(PictureTabTest, DamagedPictureFileIsExplainedOnTheTab) {
    loadError = "Picture file \"strokes.dat\" is damaged: its checksum does not match";
    Query("中国");
    OpenTab();
    EXPECT_EQ(view->Picture(), nullptr);
    EXPECT_EQ(view->MessageText(), QString("笔顺图不可用：") + QString::fromStdString(loadError));
    EXPECT_TRUE(errors.isEmpty());  // no error box
    // The rows and the query still work.
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    Query("国");
    EXPECT_EQ(Rows(), QStringList{Row("国", "丨乛一一丨一丶一 ")});
}

TEST_F(PictureTabTest, SwitchingTabsKeepsRowsAndInput) {
    Query("中国");
    const QStringList rows = Rows();
    for (int round = 0; round < 2; ++round) {
        for (int tab : {2, 1, 0, 2}) {
            form->PageControl1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
        }
        QTest::keyClick(form->PageControl1->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
    }
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(form->ComboBox1->currentText(), "中国");
    EXPECT_EQ(form->StatusText(), "...");
}

TEST_F(PictureTabTest, BigGridWritesStrokeByStrokeInALoop) {
    Query("中");
    OpenTab();
    EXPECT_EQ(view->CurrentStroke(), 0);
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        view->NextFrame();
        frames.push_back(view->CurrentStroke());
    }
    // Strokes 1 to 3 (from 0), two resting frames with the whole character, then again.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
}

}  // namespace
}  // namespace uitest
