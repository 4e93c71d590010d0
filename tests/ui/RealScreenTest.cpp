// Under a real X server (Xvfb, see xvfb_test.sh): screenshots taken from the
// server while a 100,000-character query runs show rows in the result box.
// Skipped on other platforms.

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "SampleText.h"
#include "WindowFixture.h"

namespace uitest {
namespace {

// Dark pixels in the box: row text (the box is white when empty).
int InkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    }
    return ink;
}

TEST_F(WindowTest, RealScreenShowsRowsThroughALongQuery) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run by xvfb_test.sh)";
    const std::filesystem::path shipped = VELKORIN_SHIPPED_TABLE;
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "no shipped table at " << shipped;
    {
        CurrentDir cd(shipped.parent_path());
        form->Timer1Timer();
    }
    ASSERT_TRUE(form->Button_Search->isEnabled());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const std::u16string sample = bench::SampleText(100000);
    form->ComboBox1->setEditText(QString::fromUtf16(sample.data(), static_cast<qsizetype>(sample.size())));
    QTest::qWait(200);

    // The text area of the box, in screen pixels, as the X server has it.
    QWidget* view = form->Memo_Info->viewport();
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    QScreen* screen = form->screen();
    const auto shoot = [&] {
        return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    };
    ASSERT_EQ(InkPixels(shoot()), 0) << "rows before the query";

    // One screenshot on every turn of the event loop while the query runs.
    // The query makes 1,000 rows a slice, one slice a turn: 100 turns on any
    // machine, each with a chance to paint the rows made so far.
    form->SetSliceRows(1000);
    QList<int> ink;
    QTimer camera;
    camera.setInterval(0);
    // VELKORIN_SHOT=file.png keeps one picture of the whole window mid-query.
    const QString keep = qEnvironmentVariable("VELKORIN_SHOT");
    QObject::connect(&camera, &QTimer::timeout, [&] {
        if (!form->Querying()) return;
        ink << InkPixels(shoot());
        if (ink.size() == 50 && !keep.isEmpty()) {
            const QRect frame = form->frameGeometry();
            screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(keep);
        }
    });
    camera.start();
    QTest::mouseClick(form->Button_Search, Qt::LeftButton);
    FinishQuery(form.get());
    camera.stop();

    ASSERT_EQ(form->Memo_Info->LineCount(), 100000);
    ASSERT_GE(ink.size(), 50) << "too few turns of the event loop during the query";
    const auto withRows = std::count_if(ink.begin(), ink.end(), [](int n) { return n > 200; });
    std::printf("%d of %d screenshots during the query show rows\n", static_cast<int>(withRows),
                static_cast<int>(ink.size()));
    EXPECT_GE(withRows * 10, ink.size() * 8) << withRows << " of " << ink.size() << " screenshots show rows";
    EXPECT_GT(InkPixels(shoot()), 200) << "no rows after the query";
}

}  // namespace
}  // namespace uitest
