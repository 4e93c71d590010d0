// A layout drawn on a page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "SheetFixture.h"

using namespace sheettest;

// Paints one page into an image and reads single pixels to show that an outline as large as its
// 16-bit coordinates allow marks its own squares and nothing around them. The picture is built by
// hand, laid out with a matching one-stroke row, then painted.
TEST(SheetPaintTest, OutlinesStayInsideTheirSquare) {
    // One stroke to the format's limits in every direction.
    using K = stroke::PathElement::Kind;
    const auto pt = [](int x, int y) { return stroke::PicturePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
    stroke::CharacterPicture huge;
    huge.strokes.push_back({{K::Move, {pt(-32768, -32768)}},
                            {K::Line, {pt(32767, -32768)}},
                            {K::Line, {pt(32767, 32767)}},
                            {K::Line, {pt(-32768, 32767)}},
                            {K::Close, {}}});
    stroke::StrokePictures pictures;
    pictures.Add(U'一', huge);
    const auto rows = MakeSheetRows(SmallTable(), QStringLiteral("一"));
    ASSERT_EQ(rows.at(0).strokeCount, 1);
    SheetOptions options;
    // Without copies the square after the model is empty, which gives a blank neighbour to sample.
    options.copies = 0;
    const SheetLayout layout = LayOutSheet(QStringLiteral(" "), rows, pictures, options);
    const SheetBlock& block = layout.pages.at(0).blocks.at(0);
    ASSERT_TRUE(block.hasPicture);

    QImage image(layout.pageSize.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this scope, so drawing is finished before any pixel is read.
        QPainter painter(&image);
        PaintSheetPage(painter, 1.0, layout, layout.pages[0], pictures);
    }
    const auto dark = [&](const QPointF& p) { return qGray(image.pixel(p.toPoint())) < 100; };
    // A quarter in from the corner keeps off the middle lines that a grid such as 田字格 draws.
    const auto quarter = [](const QRectF& r) { return r.topLeft() + QPointF(r.width() / 4, r.height() / 4); };
    ASSERT_EQ(block.steps.size(), 1u);
    EXPECT_TRUE(dark(quarter(block.squares[0].rect)));   // the model
    EXPECT_TRUE(dark(quarter(block.steps[0].rect)));     // its one step
    EXPECT_FALSE(dark(quarter(block.squares[1].rect)));  // the empty square beside
    EXPECT_FALSE(dark(block.steps[0].rect.topRight() + QPointF(block.steps[0].rect.width() / 2, 4)));  // beside the step
    EXPECT_FALSE(dark(block.squares[0].rect.bottomLeft() + QPointF(8, 6)));  // below the model
    EXPECT_FALSE(dark(block.caption.center()));
    // The title is a single space, so a dark pixel here could not be its text.
    EXPECT_FALSE(dark(layout.pages[0].title.center()));
}
