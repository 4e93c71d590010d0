// Checks of the shipped picture file data/strokes.dat against the shipped
// stroke table: every picture belongs to an entry of the table and has as
// many strokes as that entry has digits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

namespace {

TEST(ShippedPictures, EveryPictureHasTheStrokesOfItsEntry) {
    const stroke::StrokePictures pictures = stroke::StrokePictures::Load(STROKES_DAT_PATH);
    stroke::StrokeTable table;
    table.Load(BH_DAT_PATH);

    EXPECT_GT(pictures.Count(), 9000u);
    std::set<char32_t> seen;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const std::u16string_view line = table.Line(i);
        const std::size_t space = line.find(u' ');
        if (space == std::u16string_view::npos || space + 2 != line.size()) continue;  // markers
        const char32_t ch = line.back();
        const stroke::CharacterPicture* picture = pictures.Find(ch);
        if (!picture) continue;
        seen.insert(ch);
        EXPECT_EQ(picture->strokes.size(), space) << "U+" << std::hex << static_cast<unsigned>(ch);
        for (const auto& outline : picture->strokes) {
            ASSERT_FALSE(outline.empty());
            EXPECT_EQ(outline.front().kind, stroke::PathElement::Kind::Move);
            EXPECT_EQ(outline.back().kind, stroke::PathElement::Kind::Close);
        }
    }
    EXPECT_EQ(seen.size(), pictures.Count()) << "pictures of characters that are not in the table";
    ASSERT_NE(pictures.Find(U'中'), nullptr);
    EXPECT_EQ(pictures.Find(U'中')->strokes.size(), 4u);
    ASSERT_NE(pictures.Find(U'国'), nullptr);
    EXPECT_EQ(pictures.Find(U'国')->strokes.size(), 8u);
    // The outline data draws 冉's inner 一 before its second 丨; the picture
    // follows the row 丨 乛 丨 一 一: its third stroke is upright, its fourth flat.
    const stroke::CharacterPicture* ran = pictures.Find(U'冉');
    ASSERT_NE(ran, nullptr);
    ASSERT_EQ(ran->strokes.size(), 5u);
    const auto aspect = [](const stroke::StrokeOutline& outline) {
        int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
        using Kind = stroke::PathElement::Kind;
        for (const auto& element : outline) {
            const int used = element.kind == Kind::Close ? 0 : element.kind == Kind::Quad ? 2 : element.kind == Kind::Cubic ? 3 : 1;
            for (int k = 0; k < used; ++k) {
                const auto& point = element.p[static_cast<std::size_t>(k)];
                left = std::min(left, int{point.x}), right = std::max(right, int{point.x});
                top = std::min(top, int{point.y}), bottom = std::max(bottom, int{point.y});
            }
        }
        return double(bottom - top) / double(std::max(1, right - left));
    };
    EXPECT_GT(aspect(ran->strokes[2]), 2.0);
    EXPECT_LT(aspect(ran->strokes[3]), 0.5);
    std::cout << "pictures: " << pictures.Count() << ", memory " << pictures.MemoryBytes() << " bytes\n";
}

}  // namespace
