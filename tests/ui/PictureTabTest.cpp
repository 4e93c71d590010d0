// The 笔顺图 tab: it shows the character of the row under the cursor, reads
// the picture file only when first needed, and never disturbs the rows.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>

#include "FactsPanel.h"
#include "QueryModel.h"
#include "StrokePictureView.h"
#include "WindowFixture.h"
#include "WordList.h"
#include "stroke/Checksum.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

namespace uitest {
namespace {

// Queries text as a click on 查询 does and lets the tab follow.
void QueryAndSettle(TForm1& form, const QString& text) {
    form.ComboBox1->setEditText(text);
    form.Button_SearchClick();
    FinishQuery(&form);
    QCoreApplication::processEvents();
}

using stroke::CharacterPicture;
using stroke::PathElement;

// A picture of n strokes, each a narrow upright bar written from top to
// bottom (its median down its middle).
CharacterPicture Squares(int n) {
    CharacterPicture picture;
    for (int i = 0; i < n; ++i) {
        const auto at = [](int x, int y) { return stroke::PicturePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
        const int x = 100 + 60 * i;
        picture.medians.push_back({at(x + 20, 120), at(x + 20, 880)});
        picture.strokes.push_back({PathElement{PathElement::Kind::Move, {at(x, 100)}},
                                   PathElement{PathElement::Kind::Line, {at(x + 40, 100)}},
                                   PathElement{PathElement::Kind::Line, {at(x + 40, 900)}},
                                   PathElement{PathElement::Kind::Line, {at(x, 900)}},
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
            CharacterPicture zhong = Squares(4);
            zhong.radicalStrokes = {1};  // the second bar is the radical's
            pictures.Add(U'中', zhong);
            pictures.Add(U'国', Squares(8));
            pictures.Add(U'不', Squares(3));  // the table says 4: it disagrees with the row
            return pictures;
        });
        view->Facts()->SetFactsLoader([this] {
            ++factLoads;
            if (!factsError.empty()) throw stroke::FactsError(factsError);
            return stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS);
        });
        form->show();
    }

    void Query(const QString& text) { QueryAndSettle(*form, text); }
    void OpenTab() {
        form->PageControl1->setCurrentWidget(view);
        QCoreApplication::processEvents();
    }
    int Strokes() const { return view->Picture() ? static_cast<int>(view->Picture()->strokes.size()) : 0; }

    StrokePictureView* view = nullptr;
    int loads = 0;
    std::string loadError;
    int factLoads = 0;
    std::string factsError;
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
    form->Memo_Info->SetCursor({0, 0});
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
    const QRect rect = form->Memo_Info->PlaceRect({1, 0});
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

// A picture file whose index is sound but whose record of 中 is damaged: the
// tab says so for 中, as for a file that cannot be read, and nothing more.
TEST_F(PictureTabTest, DamagedRecordIsExplainedOnTheTab) {
    view->SetPictureLoader([] {
        const auto u32 = [](std::uint32_t v) {
            return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                               static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
        };
        // One entry: 中, its record of 9 bytes at 42, 4 strokes, 4 path
        // elements and 4 median points, and a checksum its bytes do not give.
        const std::string index = u32(U'中') + u32(42) + u32(9) + u32(12345) + std::string{4, 0, 4, 0, 4, 0};
        return stroke::StrokePictures::FromBytes(
            "VKSTROKE" + u32(4) + u32(1) + u32(stroke::Adler32(index)) + index + std::string(9, '\1'), "strokes.dat");
    });
    Query("中国");
    OpenTab();
    EXPECT_EQ(view->Picture(), nullptr);
    EXPECT_EQ(view->MessageText(), "笔顺图不可用：Picture file \"strokes.dat\" is damaged: the checksum of the record "
                                   "of U+4E2D does not match (at byte 42)");
    EXPECT_TRUE(errors.isEmpty());  // no error box
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    Query("国");
    OpenTab();
    EXPECT_EQ(view->MessageText(), "暂无笔顺图");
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

// While the animation plays, the stroke grows from its start along its
// median: part way through, its top is drawn and its bottom is not yet; the
// time follows the stroke's length; stepping and a click on a numbered
// square show whole strokes.
TEST_F(PictureTabTest, AStrokeGrowsFromItsStartAlongItsPath) {
    Query("中");
    OpenTab();
    ASSERT_TRUE(view->Playing());
    auto* big = view->findChild<QWidget*>("BigGrid");
    const auto red = [big](double y) {
        const QImage image = big->grab().toImage();
        const QColor c = image.pixelColor(static_cast<int>(120 / 1024.0 * image.width()),
                                          static_cast<int>(y / 1024.0 * image.height()));
        return c.red() > 150 && c.green() < 100;
    };
    // The median is 760 units long: a stroke of 600 units takes FrameInterval().
    const double strokeMs = view->FrameInterval() * 760 / 600.0;
    view->Advance(static_cast<int>(strokeMs * 0.4));
    EXPECT_EQ(view->CurrentStroke(), 0);
    EXPECT_NEAR(view->StrokeProgress(), 0.4, 0.05);
    EXPECT_TRUE(red(200));   // near its start
    EXPECT_FALSE(red(800));  // not yet near its end
    view->Advance(static_cast<int>(strokeMs * 0.5));
    EXPECT_TRUE(red(720));
    EXPECT_EQ(view->CurrentStroke(), 0);  // it rests a moment, whole
    view->Advance(static_cast<int>(strokeMs));
    EXPECT_EQ(view->CurrentStroke(), 1);
    EXPECT_LT(view->StrokeProgress(), 1.0);
    // A slower speed, a longer time.
    view->SetSpeed(StrokePictureView::Speed::Slow);
    view->Restart();
    view->Advance(static_cast<int>(strokeMs * 0.4));
    EXPECT_LT(view->StrokeProgress(), 0.3);

    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_FALSE(view->Playing());
    EXPECT_EQ(view->StrokeProgress(), 1.0);
    // A click on the third numbered square shows its step, whole.
    QScrollArea* steps = view->findChild<QScrollArea*>("PictureSteps");
    const QPoint third(5 + 2 * 57 + 26, 5 + 26);
    QTest::mouseClick(steps->widget()->childAt(third), Qt::LeftButton);
    EXPECT_EQ(view->CurrentStroke(), 2);
    EXPECT_FALSE(view->Playing());
}

// The radical's strokes, once written, in a colour of their own (unless
// turned off), in the big square and the numbered ones.
TEST_F(PictureTabTest, TheRadicalsStrokesHaveAColourOfTheirOwn) {
    Query("中");
    OpenTab();
    view->ShowStep(4);  // the whole character
    auto* big = view->findChild<QWidget*>("BigGrid");
    const auto colourOf = [](QWidget* grid, int stroke) {
        const QImage image = grid->grab().toImage();
        return image.pixelColor(static_cast<int>((120 + 60 * stroke) / 1024.0 * image.width()), image.height() / 3);
    };
    ASSERT_TRUE(view->RadicalShown());
    EXPECT_EQ(colourOf(big, 1), QColor(0x1d, 0x5f, 0xa8));
    EXPECT_EQ(colourOf(big, 0), QColor(0x1b, 0x1b, 0x1b));
    QScrollArea* steps = view->findChild<QScrollArea*>("PictureSteps");
    QWidget* fourth = steps->widget()->childAt(QPoint(5 + 3 * 57 + 26, 5 + 26));
    EXPECT_EQ(colourOf(fourth, 1), QColor(0x1d, 0x5f, 0xa8));
    QTest::mouseClick(view->findChild<QToolButton*>("RadicalButton"), Qt::LeftButton);
    EXPECT_FALSE(view->RadicalShown());
    EXPECT_EQ(colourOf(big, 1), QColor(0x1b, 0x1b, 0x1b));
}

TEST_F(PictureTabTest, KeysAndButtonsStepPlayAndPace) {
    Query("国");
    OpenTab();
    ASSERT_TRUE(view->Playing());
    const auto key = [this](Qt::Key k) {
        QTest::keyClick(view, k);
        return view->CurrentStroke();
    };
    // Each key in turn, with the stroke the big grid then shows (8 strokes; 8 is the whole character).
    struct Step {
        Qt::Key key;
        int stroke;
        bool playing;
    };
    const std::vector<Step> steps{
        {Qt::Key_Right, 1, false}, {Qt::Key_Right, 2, false}, {Qt::Key_Left, 1, false},
        {Qt::Key_Left, 0, false},  {Qt::Key_Left, 0, false},  {Qt::Key_Space, 0, true},
        {Qt::Key_Space, 0, false}, {Qt::Key_Home, 0, true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(key(step.key), step.stroke) << step.key;
        EXPECT_EQ(view->Playing(), step.playing) << step.key;
    }
    for (int i = 0; i < 10; ++i) key(Qt::Key_Right);
    EXPECT_EQ(view->CurrentStroke(), 8);  // stepping stops at the whole character
    // The buttons do what the keys do, and each names its key.
    const auto button = [this](const char* name) { return view->findChild<QToolButton*>(name); };
    QTest::mouseClick(button("StepBackButton"), Qt::LeftButton);
    EXPECT_EQ(view->CurrentStroke(), 7);
    QTest::mouseClick(button("RestartButton"), Qt::LeftButton);
    EXPECT_EQ(view->CurrentStroke(), 0);
    EXPECT_TRUE(view->Playing());
    for (const char* name : {"RestartButton", "StepBackButton", "PlayButton", "StepForwardButton",
                             "PreviousCharacterButton", "NextCharacterButton", "SpeedButton1", "SpeedButton2",
                             "SpeedButton3", "RadicalButton"}) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_TRUE(button(name)->toolTip().contains(QRegularExpression("（.+）"))) << name;
    }
    // Three speeds, by key and by button.
    EXPECT_EQ(view->FrameInterval(), 700);
    QTest::keyClick(view, Qt::Key_1);
    EXPECT_EQ(view->FrameInterval(), 1200);
    QTest::mouseClick(button("SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(view->FrameInterval(), 350);
    EXPECT_TRUE(button("SpeedButton3")->isChecked());
}

TEST_F(PictureTabTest, PageKeysGoThroughTheResultAndTheBoxMarksTheRow) {
    Query("中国中");
    OpenTab();
    const auto marked = [this] {
        return static_cast<int>(form->Memo_Info->MarkedLine());
    };
    EXPECT_EQ(marked(), 0);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->RowText(), Row("国", "丨乛一一丨一丶一 "));
    EXPECT_EQ(marked(), 1);
    QTest::mouseClick(view->findChild<QToolButton*>("NextCharacterButton"), Qt::LeftButton);
    QTest::keyClick(view, Qt::Key_PageDown);  // the last row: it stays
    EXPECT_EQ(view->RowText(), Row("中", "丨乛一丨 "));
    EXPECT_EQ(marked(), 2);
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(Strokes(), 8);
    EXPECT_EQ(form->Memo_Info->Cursor().line, 1);  // the box's cursor went along
}

TEST_F(PictureTabTest, ALineThatIsNoRowGetsAHintAndNoPicture) {
    Query("中国");
    OpenTab();
    // The user edits the first row, and adds an empty line.
    const TextPlace end{0, form->Memo_Info->LineText(0).size()};
    form->Memo_Info->Replace(end, end, "x");
    QCoreApplication::processEvents();
    const auto* hint = view->findChild<QLabel*>("PictureHint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(view->Picture(), nullptr);
    EXPECT_FALSE(view->findChild<QWidget*>("BigGrid")->isVisible());
    EXPECT_EQ(form->Memo_Info->MarkedLine(), -1);  // no row is marked
    EXPECT_LE(hint->sizeHint().width(), view->width());           // one line
    // Page Down goes on to the next row, which shows again.
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(Strokes(), 8);
}

TEST_F(PictureTabTest, TheNumberedSquaresOfLongCharactersAllFit) {
    // 9 strokes (是), 22 (囊) and 30 show whole without scrolling, in squares
    // still readable; 48 (the shipped table's longest row) and the longest a
    // table file may hold scroll, on a tab of the window's size.
    for (const int strokes : {9, 22, 30, 48, static_cast<int>(stroke::kMaxStrokeCode)}) {
        SCOPED_TRACE(strokes);
        StrokePictureView tab(std::make_shared<stroke::DataSet>(), nullptr);
        tab.SetPictureLoader([strokes] {
            stroke::StrokePictures pictures;
            pictures.Add(U'中', Squares(strokes));
            return pictures;
        });
        tab.resize(405, 420);
        tab.show();
        tab.ShowRow({u"中", std::string(static_cast<std::size_t>(strokes), '1')});
        QCoreApplication::processEvents();
        ASSERT_EQ(tab.StepCount(), strokes);
        auto* scroll = tab.findChild<QScrollArea*>("PictureSteps");
        const QWidget* panel = scroll->widget();
        int bottom = 0;
        for (const QWidget* square : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            bottom = std::max(bottom, square->geometry().bottom());
        }
        EXPECT_LT(bottom, panel->height());  // the last line of squares is inside the panel
        EXPECT_GE(tab.StepSide(), 28);
        EXPECT_EQ(tab.StepsInView(), strokes <= 30);
        EXPECT_EQ(panel->height() > scroll->viewport()->height(), strokes > 30);
        if (strokes <= 9) {
            EXPECT_EQ(tab.StepSide(), 52);  // room to spare: full size
        }
        // The row's stroke glyphs wrap and show whole.
        const auto* row = tab.findChild<QLabel*>("PictureRow");
        EXPECT_GE(row->height(), row->heightForWidth(row->width()));
        // Beyond the shipped table's longest row, the first strokes stand for it.
        if (strokes > 48) {
            EXPECT_EQ(row->text(), QString(47, QChar(u'一')) + "…");
            EXPECT_EQ(row->toolTip(), QString(strokes, QChar(u'一')));
        } else {
            EXPECT_EQ(row->text(), QString(strokes, QChar(u'一')));
        }
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), std::max(0, panel->height() - scroll->viewport()->height()));
    }
}

TEST_F(PictureTabTest, FactsAboveThePictureAndNamesUnderTheSquares) {
    struct Case {
        QString character;
        QString pinyin;
        QString detail;
        QStringList names;  // under the squares: only where a picture agrees with the row
        QString list;       // else in a numbered list, where they are the standard's names
    };
    const Case cases[] = {
        {"中", "zhōng  zhòng", "部首 丨　4 画", {"竖", "横折", "横", "竖"}, ""},
        {"国", "guó", "部首 囗　8 画", {"竖", "横折", "横", "横", "竖", "横", "点", "横"}, ""},
        {"不", "bù", "部首 一　4 画", {}, "1 横　2 撇　3 竖　4 点"},  // its picture disagrees with the row
        {"〇", "líng", "1 画", {}, ""},  // no radical, no picture, only a class name (折)
    };
    Query("中国不〇");
    OpenTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character.toStdString());
        if (&c != cases) view->NextCharacter();  // the rows come in the cases' order
        ASSERT_TRUE(view->RowText().startsWith(c.character));
        EXPECT_EQ(view->Facts()->PinyinText(), c.pinyin);
        EXPECT_EQ(view->Facts()->DetailText(), c.detail);
        EXPECT_EQ(view->StepNames(), c.names);
        EXPECT_EQ(view->StepNameList(), QString(c.list).replace(u' ', QChar(QChar::Nbsp)));
        EXPECT_TRUE(view->Facts()->isVisible());
    }
    EXPECT_EQ(factLoads, 1);  // read on first use, once
    EXPECT_EQ(view->Facts()->StrokeNames(U'国', 7), QStringList());  // another row than the names'
}

TEST_F(PictureTabTest, UnreadableFactsLeaveThePictureAndSayWhy) {
    factsError = "Facts file \"facts.dat\" is damaged: its checksum does not match";
    Query("中");
    OpenTab();
    EXPECT_EQ(Strokes(), 4);
    EXPECT_TRUE(view->Facts()->PinyinText().isEmpty());
    EXPECT_EQ(view->Facts()->DetailText(), "4 画");
    EXPECT_EQ(view->Facts()->GlossText(), QString("拼音与笔画名称不可用：") + QString::fromStdString(factsError));
    EXPECT_TRUE(view->StepNames().isEmpty());
    EXPECT_EQ(view->StepCount(), 4);
}

TEST_F(PictureTabTest, AFactsFileThatCannotBeOpenedSaysWhyFirstAndWhole) {
    const std::filesystem::path file = "/home/a-teacher-with-a-long-name/Documents/汉字练习/velkorin/share/facts.dat";
    view->Facts()->SetFactsLoader([&]() -> stroke::FactsFile {
        throw stroke::FileReadError(file, "open", "Not a regular file");
    });
    Query("中");
    OpenTab();
    const QString expected = QStringLiteral("拼音与笔画名称不可用：Not a regular file\n文件：") +
                             QString::fromStdString(file.string());
    EXPECT_EQ(view->Facts()->GlossText(), expected);
    // Shown whole and wrapped on the narrow tab: nothing cut off.
    const auto* gloss = view->Facts()->findChild<QLabel*>("FactsGloss");
    ASSERT_NE(gloss, nullptr);
    EXPECT_TRUE(gloss->wordWrap());
    EXPECT_EQ(gloss->text().remove(QChar(0x200B)), expected);
    EXPECT_LE(gloss->width(), view->width());
    EXPECT_GE(gloss->height(), gloss->heightForWidth(gloss->width()));
}

// The tab takes each line's character and strokes from the record the query
// made for it, never from the line's text; a table with a character beyond
// the BMP (𠂇, a surrogate pair) and none for 𠀋.
class RowRecordTabTest : public WindowTest {
protected:
    void SetUp() override {
        const std::string table = "\xEF\xBB\xBF<--2-->\r\n2512 中\r\n25112141 国\r\n1234 𠂇\r\n<--/2-->";
        FirstTick(&table);
        ASSERT_TRUE(form->Button_Search->isEnabled()) << errors.join('\n').toStdString();
        view = form->TabSheet3;
        view->SetPictureLoader([] {
            stroke::StrokePictures pictures;
            pictures.Add(U'中', Squares(4));
            pictures.Add(U'国', Squares(8));
            pictures.Add(U'𠂇', Squares(4));
            return pictures;
        });
        view->Facts()->SetFactsLoader([] { return stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS); });
        form->show();
        QueryAndSettle(*form, "中𠂇𠀋国");
        // The user clicks the first row: from then on the tab follows the box's cursor.
        QTest::mouseClick(form->Memo_Info->viewport(), Qt::LeftButton, Qt::NoModifier,
                          form->Memo_Info->PlaceRect({0, 0}).center());
        form->PageControl1->setCurrentWidget(view);
        QCoreApplication::processEvents();
    }
    void PutCursorOn(int line) {
        form->Memo_Info->SetCursor({line, 0});
        QCoreApplication::processEvents();
    }
    // The character the tab shows ("" for a line that is no row) and its number of squares.
    QString Character() const { return view->findChild<QLabel*>("PictureCharacter")->text(); }
    bool Hinted() const { return view->findChild<QLabel*>("PictureHint")->isVisible(); }

    StrokePictureView* view = nullptr;
};

TEST_F(RowRecordTabTest, EachRowShowsItsRecordsCharacterAndStrokes) {
    ASSERT_EQ(form->Model()->Count(), 4);
    struct Case {
        QString character;
        QString row;
        int squares;
        QString message;
        QString detail;
    };
    const Case cases[] = {
        {"中", Row("中", "丨乛一丨 "), 4, "", "4 画"},
        {"𠂇", Row("𠂇", "一丨丿丶 "), 4, "", "4 画"},
        {"𠀋", Row("𠀋", "未收录"), 0, "暂无笔顺图", ""},
        {"国", Row("国", "丨乛一一丨一丶一 "), 8, "", "8 画"},
    };
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.row.toStdString());
        PutCursorOn(i);
        EXPECT_FALSE(Hinted());
        EXPECT_EQ(Character(), c.character);
        EXPECT_EQ(view->RowText(), c.row);
        EXPECT_EQ(view->StepCount(), c.squares);
        EXPECT_EQ(view->MessageText(), c.message);
        EXPECT_EQ(view->Facts()->DetailText().section(QStringLiteral("　"), -1), c.detail);
    }
}

TEST_F(RowRecordTabTest, EditsOfTheBoxLeaveEachRowItsRecordAndMakeNoNewOnes) {
    // A line typed above the rows: it is none, and the rows below still are.
    form->Memo_Info->Replace({0, 0}, {0, 0}, "中国\n");
    PutCursorOn(0);
    EXPECT_TRUE(Hinted());
    EXPECT_EQ(form->Memo_Info->MarkedLine(), -1);
    PutCursorOn(2);
    EXPECT_EQ(Character(), "𠂇");
    EXPECT_EQ(view->StepCount(), 4);

    // A row edited into one the table would not make: its last space gone, a
    // stroke taken away, a row of another character typed over it.
    const QString rows[] = {Row("国", "丨乛一一丨一丶一"), Row("国", "丨乛一一丨一丶 "), Row("𠂇", "丨乛一丨 ")};
    for (const QString& edited : rows) {
        SCOPED_TRACE(edited.toStdString());
        form->Memo_Info->Replace({4, 0}, {4, form->Memo_Info->LineText(4).size()}, edited);
        PutCursorOn(4);
        EXPECT_TRUE(Hinted());
        EXPECT_EQ(view->Picture(), nullptr);
        form->Memo_Info->Undo();  // the row as made is back, and with it its record
        PutCursorOn(4);
        EXPECT_FALSE(Hinted());
        EXPECT_EQ(Character(), "国");
        EXPECT_EQ(view->StepCount(), 8);
    }

    // The 中 row deleted: Page Up from 𠂇 passes over the typed line.
    form->Memo_Info->Replace({1, 0}, {2, 0}, {});
    PutCursorOn(1);
    EXPECT_EQ(Character(), "𠂇");
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(Character(), "𠂇");
    EXPECT_EQ(form->Memo_Info->Cursor().line, 1);
}

// The reading each row's character has in the queried text, and the
// character's common words, with a words file of three words.
class ReadingsTabTest : public WindowTest {
protected:
    void SetUp() override {
        const std::string table = "\xEF\xBB\xBF<--1-->\r\n1212134 走\r\n<--/1-->\r\n"
                                  "<--3-->\r\n332112 行\r\n31115511534 银\r\n<--/3-->";
        FirstTick(&table);
        ASSERT_TRUE(form->Button_Search->isEnabled()) << errors.join('\n').toStdString();
        view = form->TabSheet3;
        view->SetPictureLoader([] { return stroke::StrokePictures(); });
        view->Facts()->SetFactsLoader([] { return stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS); });
        form->Data()->SetWordsLoader([] {
            return stroke::WordsFile::FromBytes("velkorin-words 1 3\n银行\tyín háng\tbank\n行走\txíng zǒu\tto walk\n"
                                                "走行\t~zǒu xíng\t\n",
                                                "words.dat");
        });
        form->show();
    }
    void Query(const QString& text) { QueryAndSettle(*form, text); }
    StrokePictureView* view = nullptr;
};

TEST_F(ReadingsTabTest, TheReadingInTheTextComesFirstAndMarked) {
    Query("银行行走");
    form->PageControl1->setCurrentWidget(view);
    struct Case {
        int move;        // rows on (Page Down) or back (Page Up)
        QString pinyin;  // the reading in the text first
    };
    const Case cases[] = {
        {1, "háng  xíng  héng  hàng"},
        {1, "xíng  háng  héng  hàng"},  // the same row text: the tab keeps its picture, the reading follows
        {-1, "háng  xíng  héng  hàng"},
        {2, "zǒu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pinyin.toStdString());
        for (int i = 0; i < std::abs(c.move); ++i) c.move > 0 ? view->NextCharacter() : view->PreviousCharacter();
        QCoreApplication::processEvents();
        EXPECT_EQ(view->Facts()->PinyinText(), c.pinyin);
        EXPECT_EQ(view->Facts()->ContextReading(), c.pinyin.section(QStringLiteral("  "), 0, 0));
        const auto* label = view->Facts()->findChild<QLabel*>("FactsPinyin");
        EXPECT_TRUE(label->text().startsWith("<span style=\"color:#c62828")) << label->text().toStdString();
    }
    // A text typed after the query does not change what the rows read.
    form->ComboBox1->setEditText("行走");
    view->PreviousCharacter();
    view->PreviousCharacter();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Facts()->ContextReading(), "háng");
}

// The query model knows which row the box's cursor is on and where its
// character stands in the text; the tab shows what the model says. Lines
// typed above the rows, or a row taken away, move the rows but leave each
// its own place: each 行 keeps its own reading.
TEST_F(ReadingsTabTest, EachLineKeepsItsRowsPlaceThroughEditsAbove) {
    Query("银行行走");
    form->PageControl1->setCurrentWidget(view);
    QueryModel* model = form->Model();
    ASSERT_EQ(model->Count(), 4);
    const auto putCursorOn = [this](int line) {
        form->Memo_Info->SetCursor({line, 0});
        QCoreApplication::processEvents();
    };
    const auto place = [model] {
        return model->CurrentRow() < 0 ? -1 : static_cast<int>(model->Rows().OffsetAt(static_cast<std::size_t>(model->CurrentRow())));
    };
    EXPECT_EQ(model->CurrentRow(), 0);  // the first row, until the user moves the cursor
    QTest::mouseClick(form->Memo_Info->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form->Memo_Info->PlaceRect({0, 0}).center());
    putCursorOn(2);
    EXPECT_EQ(model->CurrentRow(), 2);
    EXPECT_EQ(place(), 2);
    EXPECT_EQ(view->Facts()->ContextReading(), "xíng");

    // Two lines typed above the rows, one of them a copy of a 行 row.
    form->Memo_Info->Replace({0, 0}, {0, 0}, model->TextAt(1) + "\n行走\n");
    const struct {
        int line;
        int row;  // -1: no row
        QString reading;
    } cases[] = {{0, 1, "háng"}, {1, -1, ""}, {2, 0, "yín"}, {3, 1, "háng"}, {4, 2, "xíng"}, {5, 3, "zǒu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        putCursorOn(c.line);
        EXPECT_EQ(model->CurrentRow(), c.row);
        EXPECT_EQ(model->CurrentLine(), form->Memo_Info->LineText(c.line));
        EXPECT_EQ(view->findChild<QLabel*>("PictureHint")->isVisible(), c.row < 0);
        if (c.row >= 0) {
            EXPECT_EQ(view->Facts()->ContextReading(), c.reading);
        }
    }
    // The tab steps through the model: the box's cursor goes along, over the typed line.
    putCursorOn(0);
    view->NextCharacter();
    EXPECT_EQ(form->Memo_Info->Cursor().line, 2);
    EXPECT_EQ(model->CurrentRow(), 0);

    // The 银 row taken away: the rows after it keep theirs.
    form->Memo_Info->Replace({2, 0}, {3, 0}, {});
    putCursorOn(3);
    EXPECT_EQ(model->CurrentRow(), 2);
    EXPECT_EQ(view->Facts()->ContextReading(), "xíng");

    // A new query: no row until its rows come, then its first.
    Query("走");
    EXPECT_EQ(model->Count(), 1);
    EXPECT_EQ(model->CurrentRow(), 0);
    EXPECT_EQ(model->Query(), "走");
}

TEST_F(ReadingsTabTest, CommonWordsAreShownAndAClickQueriesOne) {
    Query("行");
    form->PageControl1->setCurrentWidget(view);
    WordList* words = view->Facts()->Words();
    EXPECT_EQ(words->Lines(), (QStringList{"银行 yín háng bank", "行走 xíng zǒu to walk"}));
    EXPECT_TRUE(words->isVisible());
    ASSERT_NE(words->Button(1), nullptr);
    EXPECT_EQ(words->Button(2), nullptr);
    QTest::mouseClick(words->Button(1), Qt::LeftButton);
    FinishQuery(form.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ComboBox1->currentText(), "行走");
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_EQ(view->Facts()->ContextReading(), "xíng");  // 行 of 行走
    Query("银");
    EXPECT_EQ(words->Lines(), (QStringList{"银行 yín háng bank"}));
    Query("走");
    EXPECT_EQ(words->Lines(), (QStringList{"行走 xíng zǒu to walk"}));
}

// A meaning too long for its column ends in "…" on the word's line; the word
// and its pinyin stay whole, and the whole meaning is in the tooltip.
TEST(WordListTest, ALongMeaningIsCutWithAnEllipsis) {
    WordList words;
    words.resize(480, 60);
    words.SetWords({{"中奖", "zhòng jiǎng", "to win a prize (in a lottery, etc.); to be hit by a bullet"},
                    {"中", "zhōng", "middle"}});
    words.show();
    QCoreApplication::processEvents();
    const QString cut = words.Button(0)->text();
    EXPECT_TRUE(cut.startsWith("中奖 zhòng jiǎng to")) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_LE(words.Button(0)->fontMetrics().horizontalAdvance(cut), words.Button(0)->width());
    EXPECT_TRUE(words.Button(0)->toolTip().contains("to be hit by a bullet"));
    EXPECT_EQ(words.Button(1)->text(), "中 zhōng middle");
    // Wider, the whole meaning shows.
    words.resize(1200, 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(words.Button(0)->text(), "中奖 zhòng jiǎng to win a prize (in a lottery, etc.)");
}

}  // namespace
}  // namespace uitest
