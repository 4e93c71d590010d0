// The handwriting recogniser on a few shapes made by hand: the order and
// direction of the strokes, the size and place of the writing and its
// proportions do not mislead it; what it builds from; and the JSON it reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"

namespace {

using stroke::CharacterPicture;
using stroke::InkStroke;
using stroke::Recogniser;
using stroke::StrokePictures;

using Median = std::vector<stroke::PicturePoint>;

Median Line(int x0, int y0, int x1, int y1) {
    return {{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0)},
            {static_cast<std::int16_t>((x0 + x1) / 2), static_cast<std::int16_t>((y0 + y1) / 2)},
            {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)}};
}

CharacterPicture Picture(std::vector<Median> medians) {
    CharacterPicture picture;
    picture.strokes.resize(medians.size(), stroke::StrokeOutline{{}});
    picture.medians = std::move(medians);
    return picture;
}

// 一 丨 二 三 川 十 土 士 干 and two that cannot be recognised: 口 without
// medians, 人 with a median for one stroke of two.
StrokePictures Shapes() {
    StrokePictures set;
    set.Add(U'一', Picture({Line(100, 500, 920, 480)}));
    set.Add(U'丨', Picture({Line(512, 80, 512, 950)}));
    set.Add(U'二', Picture({Line(250, 300, 770, 300), Line(120, 720, 900, 720)}));
    set.Add(U'三', Picture({Line(220, 200, 800, 200), Line(280, 480, 740, 480), Line(120, 800, 900, 800)}));
    set.Add(U'川', Picture({Line(250, 150, 200, 850), Line(500, 250, 500, 750), Line(780, 120, 780, 920)}));
    set.Add(U'十', Picture({Line(100, 450, 920, 450), Line(512, 80, 512, 950)}));
    set.Add(U'土', Picture({Line(250, 400, 770, 400), Line(512, 120, 512, 800), Line(100, 800, 920, 800)}));
    set.Add(U'士', Picture({Line(100, 400, 920, 400), Line(512, 120, 512, 800), Line(270, 800, 750, 800)}));
    set.Add(U'干', Picture({Line(200, 250, 820, 250), Line(100, 550, 920, 550), Line(512, 250, 512, 950)}));
    CharacterPicture mouth = Picture({Line(200, 200, 200, 800), Line(200, 200, 800, 200), Line(200, 800, 800, 800)});
    mouth.medians.clear();
    set.Add(U'口', mouth);
    CharacterPicture person = Picture({Line(500, 100, 150, 900), Line(500, 300, 900, 900)});
    person.medians.pop_back();
    set.Add(U'人', person);
    return set;
}

// The character's medians as ink: in `order`, the strokes of `reversed`
// drawn from their other end, scaled by `scale` about the centre and moved.
std::vector<InkStroke> Written(const StrokePictures& set, char32_t character, std::vector<int> order,
                               std::vector<int> reversed = {}, double scale = 1.0, int dx = 0, int dy = 0) {
    const CharacterPicture* picture = set.Find(character);
    std::vector<InkStroke> ink;
    for (const int s : order) {
        InkStroke stroke;
        for (const auto p : picture->medians[static_cast<std::size_t>(s)]) {
            stroke.push_back({static_cast<std::int16_t>(512 + (p.x - 512) * scale + dx),
                              static_cast<std::int16_t>(512 + (p.y - 512) * scale + dy)});
        }
        if (std::find(reversed.begin(), reversed.end(), s) != reversed.end()) {
            std::reverse(stroke.begin(), stroke.end());
        }
        ink.push_back(stroke);
    }
    return ink;
}

TEST(RecogniserTest, KnowsTheCharactersWithAMedianForEveryStroke) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set, nullptr});
    EXPECT_EQ(recogniser.Count(), 9u);
    EXPECT_TRUE(recogniser.Knows(U'土'));
    EXPECT_FALSE(recogniser.Knows(U'口'));
    EXPECT_FALSE(recogniser.Knows(U'人'));
    EXPECT_EQ(Recogniser().Count(), 0u);
    EXPECT_TRUE(Recogniser().Recognise({{{1, 1}, {100, 100}}}).empty());
}

TEST(RecogniserTest, TheFirstSetsShapeWins) {
    const StrokePictures set = Shapes();
    StrokePictures other;
    other.Add(U'一', Picture({Line(512, 80, 512, 950)}));  // 一 drawn as 丨
    other.Add(U'口', Picture({Line(200, 200, 200, 800), Line(200, 200, 800, 200), Line(200, 800, 800, 800)}));
    const Recogniser recogniser = Recogniser::Build({&set, &other});
    EXPECT_EQ(recogniser.Count(), 10u);
    EXPECT_EQ(recogniser.Recognise(Written(set, U'一', {0})).front(), U'一');
    EXPECT_EQ(recogniser.Recognise(Written(set, U'丨', {0})).front(), U'丨');
}

// Every order and direction of the strokes, at any size and place.
TEST(RecogniserTest, NeitherOrderNorDirectionNorSizeNorPlaceMatter) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    for (const char32_t character : {U'土', U'士', U'干', U'川', U'三'}) {
        std::vector<int> order = {0, 1, 2};
        int tried = 0;
        do {
            const std::vector<int> reversed = {order[tried % 3]};
            const double scale = 0.3 + 0.1 * (tried % 6);
            const int dx = 40 * (tried % 3) - 40, dy = -60 * (tried % 2);
            const std::vector<char32_t> found =
                recogniser.Recognise(Written(set, character, order, reversed, scale, dx, dy));
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(found.front(), character) << "order " << order[0] << order[1] << order[2];
            ++tried;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Two strokes written as one, the pen dragged from the end of one to the
// start of the next, are the two strokes joined.
// Three strokes as one, and runs of two and three in one character.
TEST(RecogniserTest, ThreeOrMoreStrokesWrittenAsOne) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    // 三 in one stroke, the pen dragged back from each end to the next start.
    EXPECT_EQ(recogniser.Recognise({{{220, 200}, {800, 200}, {280, 480}, {740, 480}, {120, 800}, {900, 800}}}).front(),
              U'三');
    // 干 as 横 + 横 joined, then its 竖.
    EXPECT_EQ(recogniser.Recognise({{{200, 250}, {820, 250}, {100, 550}, {920, 550}}, {{512, 250}, {512, 950}}}).front(),
              U'干');
}

TEST(RecogniserTest, TwoStrokesWrittenAsOne) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    EXPECT_EQ(recogniser.Recognise({{{100, 450}, {920, 450}, {512, 80}, {512, 950}}}).front(), U'十');
    EXPECT_EQ(recogniser.Recognise({{{250, 400}, {770, 400}, {512, 120}, {512, 800}}, {{100, 800}, {920, 800}}})
                  .front(),
              U'土');
}

// Thin characters keep their proportions: a flat stroke is 一, a tall one 丨,
// whatever their size.
TEST(RecogniserTest, ThinCharactersKeepTheirProportions) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    EXPECT_EQ(recogniser.Recognise({{{400, 300}, {500, 305}}}).front(), U'一');
    EXPECT_EQ(recogniser.Recognise({{{500, 300}, {510, 390}}}).front(), U'丨');
    EXPECT_EQ(recogniser.Recognise({{{900, 700}, {100, 720}}}).front(), U'一');
    EXPECT_EQ(recogniser.Recognise(Written(set, U'二', {1, 0}, {1}, 0.2)).front(), U'二');
}

TEST(RecogniserTest, CountsCostsAndEmptyInk) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    const auto ink = Written(set, U'十', {1, 0});
    EXPECT_TRUE(recogniser.Recognise({}).empty());
    EXPECT_TRUE(recogniser.Recognise({{}, {}}).empty());
    EXPECT_TRUE(recogniser.Recognise(ink, 0).empty());
    EXPECT_EQ(recogniser.Recognise(ink, 2).size(), 2u);
    EXPECT_EQ(recogniser.Recognise(ink).size(), 9u);  // all it knows, fewer than 10
    const auto ranked = recogniser.Rank(ink);
    EXPECT_EQ(ranked.front().character, U'十');
    EXPECT_NEAR(ranked.front().cost, 0.0f, 0.05f);
    EXPECT_TRUE(std::is_sorted(ranked.begin(), ranked.end(),
                               [](const auto& a, const auto& b) { return a.cost < b.cost; }));
    // Empty strokes are left out; strokes and points beyond the limits are not looked at.
    EXPECT_EQ(recogniser.Recognise({{}, ink[0], {}, ink[1]}).front(), U'十');
    std::vector<InkStroke> scribble(Recogniser::kMaxStrokes + 10, InkStroke(Recogniser::kMaxPoints + 10, {5, 5}));
    EXPECT_EQ(recogniser.Recognise(scribble).size(), 9u);
}

TEST(RecogniserTest, CancelledBuildIsEmptyAndBuiltOneServesManyThreads) {
    const StrokePictures set = Shapes();
    const std::atomic<bool> cancelled{true};
    EXPECT_EQ(Recogniser::Build({&set}, cancelled).Count(), 0u);

    const Recogniser recogniser = Recogniser::Build({&set});
    const auto ink = Written(set, U'士', {2, 0, 1}, {0});
    const auto expected = recogniser.Recognise(ink);
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) same += recogniser.Recognise(ink) == expected;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(same.load(), 200);
}

TEST(InkFileTest, ReadsNumbersAsJsonWritesThem) {
    const auto characters = stroke::InkFile::Parse(
        "[[[0, 0], [1023.4, -5e2]], [[2047, -1024]]]\n[]\n[ [ [ 1.5e1 ,7.6 ] ] ]", "ink.json");
    ASSERT_EQ(characters.size(), 3u);
    ASSERT_EQ(characters[0].size(), 2u);
    EXPECT_EQ(characters[0][0], (InkStroke{{0, 0}, {1023, -500}}));
    EXPECT_EQ(characters[0][1], (InkStroke{{2047, -1024}}));
    EXPECT_TRUE(characters[1].empty());
    EXPECT_EQ(characters[2], (std::vector<InkStroke>{{{15, 8}}}));
    EXPECT_TRUE(stroke::InkFile::Parse(" \n\t", "ink.json").empty());
    // Forms JSON does not allow.
    for (const char* text : {"[[[1, 2]]", "[[[01, 2]]]", "[[[+1, 2]]]", "[[[1., 2]]]", "[[[.5, 2]]]", "[[[1, 2],]]",
                             "[[[1, 2]]] x", "[[[NaN, 2]]]", "[[[1e999, 2]]]"}) {
        EXPECT_THROW(stroke::InkFile::Parse(text, "ink.json"), stroke::InkError) << text;
    }
}

}  // namespace
