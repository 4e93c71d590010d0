// Checks of the shipped picture file data/strokes.dat against the shipped
// stroke table: every picture belongs to an entry of the table and has as
// many strokes as that entry has digits.

#include <gtest/gtest.h>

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
    EXPECT_EQ(pictures.Find(U'冉'), nullptr);  // drawn in another order than the table's
    std::cout << "pictures: " << pictures.Count() << ", memory " << pictures.MemoryBytes() << " bytes\n";
}

}  // namespace
