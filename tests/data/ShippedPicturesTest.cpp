// Checks of the shipped picture file data/strokes.dat against the shipped
// stroke table: every picture belongs to an entry of the table and has as
// many strokes as that entry has digits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "PointerPath.h"
#include "stroke/CharacterFacts.h"
#include "stroke/DataFiles.h"
#include "stroke/StrokePractice.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

namespace {

TEST(ShippedPictures, EveryPictureHasTheStrokesOfItsEntry) {
    const stroke::StrokePictures pictures = stroke::StrokePictures::Load(STROKES_DAT_PATH);
    stroke::StrokeTable table;
    stroke::LoadStrokeTables(table, BH_DAT_PATH, {});  // with BH-ext.dat beside it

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

// The radical's strokes, as the outline data marks them, in writing order:
// 女 in 妈, 戈 in 我, 囗 round 国, 心 under 想; none for a character that is
// its own radical.
TEST(ShippedPictures, TheRadicalsStrokesAreKnown) {
    const stroke::StrokePictures pictures = stroke::StrokePictures::Load(STROKES_DAT_PATH);
    const std::vector<std::pair<char32_t, std::vector<int>>> cases{
        {U'妈', {0, 1, 2}}, {U'我', {1, 4, 5, 6}}, {U'国', {0, 1, 7}}, {U'想', {9, 10, 11, 12}}, {U'女', {}}};
    for (const auto& [ch, strokes] : cases) {
        const stroke::CharacterPicture* picture = pictures.Find(ch);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->radicalStrokes, strokes) << static_cast<unsigned>(ch);
    }
    std::size_t marked = 0;
    for (const char32_t ch : pictures.Characters()) marked += pictures.Find(ch)->radicalStrokes.empty() ? 0 : 1;
    EXPECT_GT(marked, pictures.Count() * 9 / 10);
}

// Every shipped picture can be written: each stroke has a median inside the
// box, and the character written with its medians in order (as a pointer
// reports them, a point every 15 units) ends without a mistake; a median
// given in place of the one before it is refused.
TEST(ShippedPictures, EveryCharacterWrittenInOrderEndsWithoutMistakes) {
    const stroke::StrokePictures pictures = stroke::StrokePictures::Load(STROKES_DAT_PATH);
    const auto pointer = testsupport::PointerPath;
    std::vector<std::string> faults;
    std::size_t refusedEarly = 0, strokePairs = 0;
    for (const char32_t ch : pictures.Characters()) {
        const stroke::CharacterPicture* picture = pictures.Find(ch);
        ASSERT_EQ(picture->medians.size(), picture->strokes.size());
        stroke::StrokePractice practice(picture->medians);
        for (const auto& median : picture->medians) {
            ASSERT_FALSE(median.empty());
            for (const auto& p : median) ASSERT_TRUE(p.x >= -100 && p.x <= 1124 && p.y >= -100 && p.y <= 1124);
            practice.Submit(pointer(median));
        }
        if (!practice.Done() || practice.Mistakes() > 0) {
            faults.push_back(std::to_string(static_cast<unsigned>(ch)) + " (decimal) stopped at stroke " +
                             std::to_string(practice.Current() + 1) + " after " + std::to_string(practice.Mistakes()) +
                             " mistakes");
        }
        // The second stroke first: refused unless the two strokes are alike.
        if (picture->medians.size() >= 2) {
            stroke::StrokePractice early(picture->medians);
            ++strokePairs;
            if (early.Submit(pointer(picture->medians[1])) == stroke::StrokePractice::Outcome::Missed) ++refusedEarly;
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " characters, first: " << faults.front();
    std::cout << "second stroke written first: refused in " << refusedEarly << " of " << strokePairs << " characters\n";
    EXPECT_GT(refusedEarly, strokePairs * 9 / 10);
}

// The checking can be trusted at each strictness that holds hooks to be
// written: every character written with its own medians still ends without
// a mistake, and every stroke whose name ends in 钩 (the facts file names
// them from the standard), written with its hook cut off, is refused.
TEST(ShippedPictures, HooksMustBeWrittenAndTheMediansStillPass) {
    const stroke::StrokePictures pictures = stroke::StrokePictures::Load(STROKES_DAT_PATH);
    const stroke::FactsFile facts = stroke::FactsFile::Load(FACTS_DAT_PATH);
    const auto pointer = testsupport::PointerPath;
    // The median up to the vertex in its second half where it turns most
    // sharply towards its end: the stroke without its hook.
    const auto withoutHook = [](const std::vector<stroke::PicturePoint>& median) {
        const auto length = [&](std::size_t from, std::size_t to) {
            double total = 0;
            for (std::size_t i = from + 1; i <= to; ++i) {
                total += std::hypot(median[i].x - median[i - 1].x, median[i].y - median[i - 1].y);
            }
            return total;
        };
        const double whole = length(0, median.size() - 1);
        std::size_t cut = median.size() - 1;
        double sharpest = -2;
        for (std::size_t i = 1; i + 1 < median.size(); ++i) {
            if (length(0, i) < whole / 2) continue;
            const double ux = median[i].x - median[i - 1].x, uy = median[i].y - median[i - 1].y;
            const double vx = median.back().x - median[i].x, vy = median.back().y - median[i].y;
            const double norms = std::hypot(ux, uy) * std::hypot(vx, vy);
            // The chord to the end must be long enough to have a way: a
            // flick of a few units at the very end is not the hook.
            if (norms <= 0 || std::hypot(vx, vy) < 40) continue;
            const double turn = 1 - (ux * vx + uy * vy) / norms;
            if (turn > sharpest) {
                sharpest = turn;
                cut = i;
            }
        }
        return std::vector<stroke::PicturePoint>(median.begin(), median.begin() + static_cast<std::ptrdiff_t>(cut) + 1);
    };
    for (const stroke::Strictness strictness : {stroke::Strictness::Standard, stroke::Strictness::Strict}) {
        std::vector<std::string> faults;
        std::vector<std::string> hooksTaken;
        std::size_t hooks = 0;
        for (const char32_t ch : pictures.Characters()) {
            const stroke::CharacterPicture* picture = pictures.Find(ch);
            stroke::StrokePractice practice(picture->medians, strictness);
            for (const auto& median : picture->medians) practice.Submit(pointer(median));
            if (!practice.Done() || practice.Mistakes() > 0) {
                faults.push_back(std::to_string(static_cast<unsigned>(ch)) + " stopped at stroke " +
                                 std::to_string(practice.Current() + 1));
            }
            const stroke::CharacterFacts* known = facts.Find(ch);
            if (!known) continue;
            const auto& names = known->NamesAgreeing(static_cast<int>(picture->medians.size()));
            for (std::size_t s = 0; s < names.size(); ++s) {
                if (!names[s].ends_with("钩") || picture->medians[s].size() < 3) continue;
                ++hooks;
                const auto cut = withoutHook(picture->medians[s]);
                if (stroke::FitStroke(pointer(cut), picture->medians[s], strictness).fits) {
                    hooksTaken.push_back(std::to_string(static_cast<unsigned>(ch)) + " stroke " + std::to_string(s + 1) +
                                         " " + names[s]);
                }
            }
        }
        const int level = static_cast<int>(strictness);
        EXPECT_TRUE(faults.empty()) << "strictness " << level << ": " << faults.size()
                                    << " characters with mistakes, first: " << faults.front();
        EXPECT_GT(hooks, 1000U);
        // A few hooks still escape: medians that stop before the hook their
        // name has (繁's 母, 練's 東, 綵 彝), one that zigzags where its hook
        // begins (晃's 儿), and small 竖弯钩 and 横折钩 whose medians round the
        // hook off (瀘 讞 遞 驢 囪): 10 of 6,574 at the default strictness, 7
        // at the strict one. The share refused must not fall.
        EXPECT_LE(hooksTaken.size() * 1000, hooks * 2)
            << "strictness " << level << ": " << hooksTaken.size() << " of " << hooks
            << " hooks left out were taken, first: " << hooksTaken.front();
        for (const auto& h : hooksTaken) std::cout << "taken without its hook: " << h << "\n";
        std::cout << "strictness " << level << ": " << hooksTaken.size() << " of " << hooks
                  << " strokes taken without their hook\n";
    }
}

}  // namespace
