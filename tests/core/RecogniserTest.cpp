// The handwriting recogniser on a few shapes made by hand: the order and
// direction of the strokes, the size and place of the writing and its
// proportions do not mislead it; what it builds from; its index file, read
// back as built and refused when damaged; and the JSON it reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "stroke/Checksum.h"
#include "stroke/DataSet.h"
#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"

namespace {

using stroke::CharacterPicture;
using stroke::InkStroke;
using stroke::Recogniser;
using stroke::StrokePictures;

using Median = std::vector<stroke::PicturePoint>;

// The middle point is the integer mean of the two ends, so Line(100, 500, 920, 480) gives (100,
// 500), (510, 490), (920, 480). The casts are explicit because braces refuse to narrow an int; the
// numbers passed must fit in 16 bits.
Median Line(int x0, int y0, int x1, int y1) {
    return {{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0)},
            {static_cast<std::int16_t>((x0 + x1) / 2), static_cast<std::int16_t>((y0 + y1) / 2)},
            {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)}};
}

// Makes a picture with an empty outline for each median. The outlines are what say how many
// strokes a character has, so a caller can afterwards take medians away and get a picture that is
// incomplete.
CharacterPicture Picture(std::vector<Median> medians) {
    CharacterPicture picture;
    // The size is read here, before the move below; a moved-from vector no longer has a size to
    // rely on.
    picture.strokes.resize(medians.size(), stroke::StrokeOutline{{}});
    picture.medians = std::move(medians);
    return picture;
}

// 一 丨 二 三 川 十 土 士 干 and two that cannot be recognised: 口 without
// medians, 人 with a median for one stroke of two.
StrokePictures Shapes() {
    // y grows downwards, so the last stroke of 三, at y 800, is its lowest. The pictures are chosen
    // to be close to each other: 土 and 士 have the same three kinds of stroke and differ in which
    // bar is longer, 520 over 820 for 土 and 820 over 480 for 士. 干 has the same strokes again, but
    // its upright starts on the top bar and passes below the second.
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
    // The picture is made whole and its medians are then cleared, so three outlines stay with no
    // median at all.
    CharacterPicture mouth = Picture({Line(200, 200, 200, 800), Line(200, 200, 800, 200), Line(200, 800, 800, 800)});
    mouth.medians.clear();
    set.Add(U'口', mouth);
    CharacterPicture person = Picture({Line(500, 100, 150, 900), Line(500, 300, 900, 900)});
    // Two outlines are left with one median, which tests that a partly described character is
    // refused as a whole, not learnt as a character of one stroke.
    person.medians.pop_back();
    set.Add(U'人', person);
    return set;
}

// The character's medians as ink: in `order`, the strokes of `reversed`
// drawn from their other end, scaled by `scale` about the centre and moved.
std::vector<InkStroke> Written(const StrokePictures& set, char32_t character, std::vector<int> order,
                               std::vector<int> reversed = {}, double scale = 1.0, int dx = 0, int dy = 0) {
    // The result of Find is used unchecked, so the character must be in the set, and `order` may
    // hold only indexes of medians it has: 口 has none here, and 人 has just 0.
    const CharacterPicture* picture = set.Find(character);
    std::vector<InkStroke> ink;
    for (const int s : order) {
        InkStroke stroke;
        for (const auto p : picture->medians[static_cast<std::size_t>(s)]) {
            // The move is added after scaling and is not scaled itself, and the cast drops the
            // fraction. With scale 0.3 and dx -40, x 100 becomes 512 - 123.6 - 40 = 348.4, stored
            // as 348. At scale 1 without a move the points come out exactly as they were.
            stroke.push_back({static_cast<std::int16_t>(512 + (p.x - 512) * scale + dx),
                              static_cast<std::int16_t>(512 + (p.y - 512) * scale + dy)});
        }
        // `reversed` names strokes by their index in the picture, not by their position in
        // `order`: with order {2, 0, 1} and reversed {0}, the stroke written second is turned
        // around.
        if (std::find(reversed.begin(), reversed.end(), s) != reversed.end()) {
            std::reverse(stroke.begin(), stroke.end());
        }
        ink.push_back(stroke);
    }
    return ink;
}

TEST(RecogniserTest, KnowsTheCharactersWithAMedianForEveryStroke) {
    const StrokePictures set = Shapes();
    // A null set among the sources is passed over. Of the eleven characters added, 口 and 人 lack
    // medians, which leaves the nine counted below.
    const Recogniser recogniser = Recogniser::Build({&set, nullptr});
    EXPECT_EQ(recogniser.Count(), 9u);
    EXPECT_TRUE(recogniser.Knows(U'土'));
    EXPECT_FALSE(recogniser.Knows(U'口'));
    EXPECT_FALSE(recogniser.Knows(U'人'));
    // A recogniser that was never built is usable: it knows nothing and answers ink with an empty
    // list.
    EXPECT_EQ(Recogniser().Count(), 0u);
    EXPECT_TRUE(Recogniser().Recognise({{{1, 1}, {100, 100}}}).empty());
}

// Sets are asked in the order given to Build. A later set adds characters but does not replace one
// that an earlier set already supplied.
TEST(RecogniserTest, TheFirstSetsShapeWins) {
    const StrokePictures set = Shapes();
    StrokePictures other;
    other.Add(U'一', Picture({Line(512, 80, 512, 950)}));  // 一 drawn as 丨
    // This 口 has a median for each of its strokes. The first set has 口 too, but without medians,
    // so it does not stand in the way: nine characters from the first set and this one make ten.
    other.Add(U'口', Picture({Line(200, 200, 200, 800), Line(200, 200, 800, 200), Line(200, 800, 800, 800)}));
    const Recogniser recogniser = Recogniser::Build({&set, &other});
    EXPECT_EQ(recogniser.Count(), 10u);
    // Had the second set's upright 一 been taken, this flat stroke would have no flat single-stroke
    // shape left to match.
    EXPECT_EQ(recogniser.Recognise(Written(set, U'一', {0})).front(), U'一');
    EXPECT_EQ(recogniser.Recognise(Written(set, U'丨', {0})).front(), U'丨');
}

// Every order and direction of the strokes, at any size and place.
TEST(RecogniserTest, NeitherOrderNorDirectionNorSizeNorPlaceMatter) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    for (const char32_t character : {U'土', U'士', U'干', U'川', U'三'}) {
        // Starting from the sorted order, next_permutation goes through all 3! = 6 orders and then
        // returns false. All five characters have three strokes, so the same indexes serve for
        // each.
        std::vector<int> order = {0, 1, 2};
        int tried = 0;
        do {
            // The stroke turned around, the scale and the move all follow from `tried`, so the six
            // orders meet different mixtures without testing every combination. For tried = 5 the
            // last stroke of the order is reversed, the scale is 0.3 + 0.5 = 0.8, dx is 80 - 40 =
            // 40 and dy is -60.
            const std::vector<int> reversed = {order[tried % 3]};
            const double scale = 0.3 + 0.1 * (tried % 6);
            const int dx = 40 * (tried % 3) - 40, dy = -60 * (tried % 2);
            const std::vector<char32_t> found =
                recogniser.Recognise(Written(set, character, order, reversed, scale, dx, dy));
            // This has to be an ASSERT: front() on an empty vector is undefined, so the test must
            // stop here if nothing was found.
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

// The stroke count of the ink is lower than that of the character, so candidates cannot be ruled
// out by comparing counts alone.
TEST(RecogniserTest, TwoStrokesWrittenAsOne) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    // The four points are the ends of the two strokes of 十. Between (920, 450) and (512, 80) the
    // pen is dragged, a slanting line that no median of 十 contains and the match has to allow for.
    EXPECT_EQ(recogniser.Recognise({{{100, 450}, {920, 450}, {512, 80}, {512, 950}}}).front(), U'十');
    // Here the first two strokes of 土 are joined while the third stands alone, so a joined run
    // must be able to sit beside an ordinary stroke.
    EXPECT_EQ(recogniser.Recognise({{{250, 400}, {770, 400}, {512, 120}, {512, 800}}, {{100, 800}, {920, 800}}})
                  .front(),
              U'土');
}

// Thin characters keep their proportions: a flat stroke is 一, a tall one 丨,
// whatever their size.
TEST(RecogniserTest, ThinCharactersKeepTheirProportions) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    // This ink is 100 wide and 5 high, the next 10 wide and 90 high, and both run right and down.
    // If width and height were each stretched to fill the square, the two would become the same
    // diagonal and could not be told apart.
    EXPECT_EQ(recogniser.Recognise({{{400, 300}, {500, 305}}}).front(), U'一');
    EXPECT_EQ(recogniser.Recognise({{{500, 300}, {510, 390}}}).front(), U'丨');
    EXPECT_EQ(recogniser.Recognise({{{900, 700}, {100, 720}}}).front(), U'一');
    // The lower bar comes first and from its right end, at a fifth of the size: the writing is
    // about 156 wide and 84 high.
    EXPECT_EQ(recogniser.Recognise(Written(set, U'二', {1, 0}, {1}, 0.2)).front(), U'二');
}

TEST(RecogniserTest, CountsCostsAndEmptyInk) {
    const StrokePictures set = Shapes();
    const Recogniser recogniser = Recogniser::Build({&set});
    const auto ink = Written(set, U'十', {1, 0});
    EXPECT_TRUE(recogniser.Recognise({}).empty());
    // Strokes without points count as no ink at all, the same as an empty list.
    EXPECT_TRUE(recogniser.Recognise({{}, {}}).empty());
    EXPECT_TRUE(recogniser.Recognise(ink, 0).empty());
    EXPECT_EQ(recogniser.Recognise(ink, 2).size(), 2u);
    EXPECT_EQ(recogniser.Recognise(ink).size(), 9u);  // all it knows, fewer than 10
    const auto ranked = recogniser.Rank(ink);
    EXPECT_EQ(ranked.front().character, U'十');
    // The ink is the medians of 十 unscaled, with the strokes swapped, so a right pairing of
    // strokes leaves almost no difference to pay for.
    EXPECT_NEAR(ranked.front().cost, 0.0f, 0.05f);
    // The lowest cost comes first. Equal costs next to each other pass, since the comparison is
    // strict.
    EXPECT_TRUE(std::is_sorted(ranked.begin(), ranked.end(),
                               [](const auto& a, const auto& b) { return a.cost < b.cost; }));
    // Empty strokes are left out; strokes and points beyond the limits are not looked at.
    EXPECT_EQ(recogniser.Recognise({{}, ink[0], {}, ink[1]}).front(), U'十');
    // All points are (5, 5), so besides being over both limits the ink has neither width nor
    // height. Fitting it to the square must cope with a size of zero, and all nine characters are
    // still ranked.
    std::vector<InkStroke> scribble(Recogniser::kMaxStrokes + 10, InkStroke(Recogniser::kMaxPoints + 10, {5, 5}));
    EXPECT_EQ(recogniser.Recognise(scribble).size(), 9u);
}

TEST(RecogniserTest, CancelledBuildIsEmptyAndBuiltOneServesManyThreads) {
    const StrokePictures set = Shapes();
    // The flag is already set when Build starts, and a cancelled build gives an empty recogniser,
    // not one holding part of the characters.
    const std::atomic<bool> cancelled{true};
    EXPECT_EQ(Recogniser::Build({&set}, cancelled).Count(), 0u);

    const Recogniser recogniser = Recogniser::Build({&set});
    const auto ink = Written(set, U'士', {2, 0, 1}, {0});
    // The answer is worked out on one thread first, as the yardstick for the others.
    const auto expected = recogniser.Recognise(ink);
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Threads add up matches instead of using expectations of their own: a true comparison
            // adds 1, so four threads of 50 rounds must reach 200. The sum is atomic because all
            // of them write to it.
            for (int i = 0; i < 50; ++i) same += recogniser.Recognise(ink) == expected;
        });
    }
    // The threads hold references to locals of this test, so they must be joined before the total
    // is read and before those locals go away.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(same.load(), 200);
}

// Inks of every shape of the set, in and out of order, turned around, two
// strokes written as one, and a scribble: what a recogniser ranks.
std::vector<std::vector<InkStroke>> Inks(const StrokePictures& set) {
    std::vector<std::vector<InkStroke>> inks;
    for (const char32_t c : {U'一', U'丨', U'二', U'三', U'川', U'十', U'土', U'士', U'干'}) {
        const std::size_t n = set.Find(c)->medians.size();
        std::vector<int> order(n), backwards(n);
        // Fills both lists in one pass: for n = 3, `order` becomes 0, 1, 2 and `backwards` 2, 1,
        // 0.
        for (std::size_t i = 0; i < n; ++i) order[i] = backwards[n - 1 - i] = static_cast<int>(i);
        inks.push_back(Written(set, c, order));
        // `order` is passed as the strokes to reverse and names all of them, so this ink has the
        // last stroke first and each stroke drawn from its far end.
        inks.push_back(Written(set, c, backwards, order, 0.6, 40, -30));
    }
    inks.push_back({{{200, 300}, {800, 300}, {200, 700}, {800, 700}}});
    // The scribble starts with a stroke of a single point, which has no length and no direction, a
    // case the numbers of an index must also handle alike.
    inks.push_back({{{5, 5}}, {{900, 900}, {100, 950}}, {{512, 0}, {512, 1000}}, {{0, 512}, {1000, 512}}});
    return inks;
}

// Compares two recognisers by what they answer, over all inks of Inks. An ASSERT that fails in
// here leaves this helper but not the test that called it.
void ExpectSameRanking(const Recogniser& read, const Recogniser& built, const StrokePictures& set) {
    ASSERT_EQ(read.Count(), built.Count());
    EXPECT_EQ(read.MemoryBytes(), built.MemoryBytes());
    for (const auto& ink : Inks(set)) {
        // 20 is more than the characters these recognisers know, nine from Shapes and one more
        // from the second set, so the whole ranking is compared and not just its top.
        const auto a = read.Rank(ink, 20), b = built.Rank(ink, 20);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].character, b[i].character) << i;
            // The very same bits, not nearly the same cost.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i].cost), std::bit_cast<std::uint32_t>(b[i].cost)) << i;
        }
    }
}

TEST(RecogniserIndexTest, ReadBackRanksAsBuilt) {
    const StrokePictures set = Shapes(), other = [] {
        StrokePictures more;
        // 𠀀 lies beyond U+FFFF, so a reader or writer that kept characters in 16 bits would lose
        // it.
        more.Add(U'𠀀', Picture({Line(300, 100, 300, 900), Line(100, 500, 900, 500), Line(700, 100, 700, 900)}));
        more.Add(U'十', Picture({Line(0, 0, 1000, 1000), Line(1000, 0, 0, 1000)}));  // the first set's 十 wins
        return more;
    }();
    const Recogniser built = Recogniser::Build({&set, &other});
    const std::string bytes = built.IndexBytes();
    const Recogniser read = Recogniser::FromBytes(bytes, "recogniser.dat");
    // Writing out what was read gives the same bytes, so nothing is lost or rearranged on the way
    // through the file.
    EXPECT_EQ(read.IndexBytes(), bytes);
    EXPECT_TRUE(read.Knows(U'𠀀'));
    EXPECT_FALSE(read.Knows(U'口'));
    ExpectSameRanking(read, built, set);
    // A copy shares the bytes it reads its numbers from, and outlives the original.
    const Recogniser copy = [&] {
        const Recogniser first = Recogniser::FromBytes(bytes, "recogniser.dat");
        return first;
    }();
    ExpectSameRanking(copy, built, set);
}

// The index is made on Linux, where the recogniser was tuned; a build on
// Windows computes some of its numbers a little apart (the C runtime's atan2
// is another), which is why every system reads the index.
TEST(RecogniserIndexTest, ShippedIndexIsTheRecogniserBuiltFromShippedPictures) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' float functions build other bits; the index is made on Linux";
#endif
    const std::filesystem::path data = VELKORIN_DATA_DIR;
    const StrokePictures pictures = StrokePictures::Load(data / "strokes.dat");
    const StrokePictures shapes = StrokePictures::Load(data / "shapes.dat");
    // The order matters: where both files have a character, the picture of the first is used, and
    // the index holds the result.
    const Recogniser built = Recogniser::Build({&pictures, &shapes});
    const Recogniser read = Recogniser::Load(data / "recogniser.dat");
    // Guards the comparison below, which two nearly empty recognisers would pass as well.
    EXPECT_GT(read.Count(), 10000u);
    // The comparison is made inside EXPECT_TRUE so that a failure prints this message and not the
    // bytes of two whole indexes.
    EXPECT_TRUE(read.IndexBytes() == built.IndexBytes()) << "data/recogniser.dat is not what the pictures make: "
                                                            "rebuild it with make_recogniser";
}

// Offsets of the header's numbers (the file's form is in Recogniser.cpp).
constexpr std::size_t kVersionAt = 8, kCharactersAt = 16, kStrokesAt = 20, kPointsAt = 24, kSectionsAt = 32;
// Five sections have an entry of 8 bytes each from byte 32, a start and then a length, so the
// header ends at 32 + 5 * 8 = 72. The length of section 3, for instance, is at 32 + 8 * 3 + 4,
// which is kSectionsAt + 28.
constexpr std::size_t kHeaderBytes = 72;

// Reads the lowest byte first, as the file stores it: 01 02 00 00 is 0x0201, or 513. Without the
// cast to an unsigned byte, a char such as 0xF0 could be negative and fill the higher bits with
// ones.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// The counterpart of U32At. It overwrites four bytes in place and never lengthens the string, so
// `at` + 4 must not pass its end.
void SetU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Where section s (0 characters, 1 stroke counts, 2 points, 3 lengths, 4 maps) begins.
std::size_t Section(const std::string& bytes, std::size_t s) { return U32At(bytes, kSectionsAt + 8 * s); }

// The checksum redone, so that a change reaches the checks after it.
void Resum(std::string& bytes) { SetU32(bytes, 12, stroke::Adler32(std::string_view(bytes).substr(kHeaderBytes))); }

// Each case spoils a good index in one way and states the exact place and reason expected. Damage
// in the header or the padding is reported before the checksum is looked at; damage to the
// contents needs the checksum redone, or the checksum would be what is reported.
TEST(RecogniserIndexTest, DamagedIndexIsRefusedNamingThePlace) {
    const StrokePictures set = Shapes();
    const std::string good = Recogniser::Build({&set}).IndexBytes();
    // The starts are read from the good index, so the places the cases expect follow the layout
    // and are not written out as numbers.
    const std::size_t characters = Section(good, 0), counts = Section(good, 1), points = Section(good, 2),
                      lengths = Section(good, 3), maps = Section(good, 4);
    ASSERT_EQ(characters, kHeaderBytes);
    // Works on a copy, so the cases do not affect each other. The checksum covers what follows the
    // header; a change inside the header therefore needs no `resum`.
    const auto changed = [&](std::function<void(std::string&)> change, bool resum) {
        std::string bytes = good;
        change(bytes);
        if (resum) Resum(bytes);
        return bytes;
    };
    // The inner lambda must hold `at` and `v` by value, because it runs after the call that made
    // it has returned.
    const auto u32 = [](std::size_t at, std::uint32_t v) { return [=](std::string& b) { SetU32(b, at, v); }; };
    // Stores the float by its bit pattern, so NaN and infinity reach the reader exactly as given.
    const auto f32 = [](std::size_t at, float f) {
        return [=](std::string& b) { SetU32(b, at, std::bit_cast<std::uint32_t>(f)); };
    };
    // Some expected numbers can be worked out: 24 strokes of 10 points with two 4-byte floats ask
    // for 1920 bytes, and changing the first character's count from 1 to 2 turns the total of 21
    // into 22. A section that runs past the end is named by its header entry, 32 + 8 * 4 = 64 for
    // the maps; a bad character or count by its own byte; a bad point, length or map number here
    // by the start of its section.
    const struct Case {
        const char* name;
        std::string bytes;
        std::string place;  // "" for the whole file
        std::string reason;
    } cases[] = {
        {"empty", "", "", "is empty"},
        {"another kind", "VKSTROKE" + good.substr(8), "", "is not a recogniser index"},
        {"shorter than its header", good.substr(0, 40), "", "is not a recogniser index"},
        {"another version", changed(u32(kVersionAt, 2), false), "", "has format version 2; this program reads version 1"},
        {"cut short by a byte", good.substr(0, good.size() - 1), "byte 64", "the direction maps run past the end of the file"},
        {"its header alone", good.substr(0, kHeaderBytes), "byte 32", "the characters run past the end of the file"},
        {"a byte more", good + '\0', "byte " + std::to_string(good.size()), "bytes follow the last section"},
        {"no characters", changed(u32(kCharactersAt, 0), false), "byte 16", "it counts no characters"},
        {"too many characters", changed(u32(kCharactersAt, 70000), false), "byte 16",
         "it counts 70000 characters, more than the 65536 allowed"},
        {"fewer strokes than characters", changed(u32(kStrokesAt, 3), false), "byte 20",
         "it counts 3 strokes for 9 characters of 1 to 64 strokes each"},
        {"another resampling", changed(u32(kPointsAt, 12), false), "byte 24",
         "it was made for a recogniser of 12 points a stroke and 256 numbers a map, not 10 and 256"},
        {"a section out of place", changed(u32(kSectionsAt + 8, static_cast<std::uint32_t>(counts + 4)), false),
         "byte 40", "the stroke counts begin at byte " + std::to_string(counts + 4) + ", not at " +
                        std::to_string(counts) + " where the section before them ends"},
        {"an offset far beyond the file", changed(u32(kSectionsAt + 16, 0xFFFFFFF0u), false), "byte 48",
         "the points begin at byte 4294967280, not at " + std::to_string(points) +
             " where the section before them ends"},
        {"a section's length not its count's", changed(u32(kSectionsAt + 28, 4), false), "byte 56",
         "the lengths take 4 bytes, not the " + std::to_string(maps - lengths) + " their count asks for"},
        {"more strokes than the sections hold", changed(u32(kStrokesAt, 24), false), "byte 48",
         "the points take " + std::to_string(lengths - points) + " bytes, not the 1920 their count asks for"},
        {"padding that is not zero", changed([&](std::string& b) { b[points - 1] = 'x'; }, false),
         "byte " + std::to_string(points - 1), "a byte between two sections is not zero"},
        {"a number changed", changed([&](std::string& b) { b[maps + 5] ^= 0x10; }, false), "",
         "is damaged: its checksum does not match"},
        {"a surrogate", changed(u32(characters + 8, 0xD800), true), "byte " + std::to_string(characters + 8),
         "a character is no Unicode character"},
        {"beyond Unicode", changed(u32(characters, 0x110000), true), "byte " + std::to_string(characters),
         "a character is no Unicode character"},
        {"a character twice", changed(u32(characters + 4, U32At(good, characters)), true),
         "byte " + std::to_string(characters), "a character is there twice"},
        {"a character without strokes", changed([&](std::string& b) { b[counts] = 0; }, true),
         "byte " + std::to_string(counts), "a character has 0 strokes, not 1 to 64"},
        {"a character of 65 strokes", changed([&](std::string& b) { b[counts + 1] = 65; }, true),
         "byte " + std::to_string(counts + 1), "a character has 65 strokes, not 1 to 64"},
        {"counts that do not add up", changed([&](std::string& b) { b[counts] = 2; }, true),
         "byte 20", "it counts 21 strokes, but its characters have 22"},
        {"a point that is no number", changed(f32(points + 4, std::numeric_limits<float>::quiet_NaN()), true),
         "byte " + std::to_string(points), "a point lies outside the shape's square"},
        {"a point outside", changed(f32(points, -1.5f), true), "byte " + std::to_string(points),
         "a point lies outside the shape's square"},
        {"an endless length", changed(f32(lengths + 8, std::numeric_limits<float>::infinity()), true),
         "byte " + std::to_string(lengths), "a stroke's length is not a length"},
        {"a map's number too large", changed(f32(maps + 4 * 300, 1e6f), true), "byte " + std::to_string(maps),
         "a direction map holds a number out of its range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)Recogniser::FromBytes(c.bytes, "/d/recogniser.dat");
            // Reached when the damaged bytes were read without an exception. An exception of
            // another type is not caught below and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const stroke::DamagedFileError& e) {
            EXPECT_EQ(e.file(), std::filesystem::path("/d/recogniser.dat"));
            EXPECT_EQ(e.place(), c.place) << e.what();
            EXPECT_EQ(e.reason(), c.reason) << e.what();
            // The message has to carry the file's path in quotes, since it is what a user gets to
            // see.
            EXPECT_NE(std::string(e.what()).find("\"/d/recogniser.dat\""), std::string::npos) << e.what();
        }
    }
    // The control for the cases above: the good index with its checksum redone is accepted, so
    // Resum writes the sum the reader expects and the refusals come from the changes.
    EXPECT_NO_THROW((void)Recogniser::FromBytes(changed([](std::string&) {}, true), "/d/recogniser.dat"));
}

// The data set reads the index only beside the pictures and shapes it was
// made from, and neither from elsewhere nor for pictures given by a loader.
TEST(RecogniserIndexTest, DataSetReadsTheIndexBesideThePictures) {
    const std::filesystem::path data = VELKORIN_DATA_DIR;
    const StrokePictures set = Shapes();
    const std::string small = Recogniser::Build({&set}).IndexBytes();  // 9 characters: told apart from a build
    // Copies the real pictures and shapes into the folder, and on request puts the small index
    // beside them. The count then tells which way was taken: 9 means the index was read, over
    // 10000 that the recogniser was built.
    const auto folder = [&](const testsupport::TempDir& dir, bool index) {
        for (const char* name : {"strokes.dat", "shapes.dat"}) std::filesystem::copy_file(data / name, dir.path() / name);
        if (index) dir.Write("recogniser.dat", small);
    };
    {
        const testsupport::TempDir dir;
        folder(dir, true);
        stroke::DataSet beside(dir.path());
        ASSERT_NE(beside.Handwriting(), nullptr) << beside.HandwritingError();
        EXPECT_EQ(beside.Handwriting()->Count(), 9u);
        EXPECT_EQ(beside.Pictures(), beside.Pictures());

        // The same folder with the same index, but the pictures come from a loader. The index
        // cannot be known to belong to them, so it is passed over and the recogniser is built,
        // even though this loader happens to read the same file.
        stroke::DataSet given(dir.path());
        given.SetPicturesLoader([&] { return StrokePictures::Load(dir.path() / "strokes.dat"); });
        ASSERT_NE(given.Handwriting(), nullptr) << given.HandwritingError();
        EXPECT_GT(given.Handwriting()->Count(), 10000u);
    }
    {
        const testsupport::TempDir dir;
        folder(dir, false);
        stroke::DataSet without(dir.path());
        ASSERT_NE(without.Handwriting(), nullptr) << without.HandwritingError();
        // Without an index the recogniser is built from the pictures, and it must know as many
        // characters as the shipped index does.
        EXPECT_EQ(without.Handwriting()->Count(), Recogniser::Load(data / "recogniser.dat").Count());
    }
    {
        const testsupport::TempDir dir;
        folder(dir, true);
        std::string damaged = small;
        // XOR with a value that is not zero is sure to change the byte, and the middle of the file
        // lies past the header, where the checksum covers it.
        damaged[damaged.size() / 2] ^= 0x55;
        dir.Write("recogniser.dat", damaged);
        stroke::DataSet refused(dir.path());
        // A damaged index is not quietly replaced by a build from the pictures beside it: there is
        // no recogniser, and the error names the file and the reason.
        EXPECT_EQ(refused.Handwriting(), nullptr);
        const std::string error = refused.HandwritingError();
        EXPECT_NE(error.find((dir.path() / "recogniser.dat").string()), std::string::npos) << error;
        EXPECT_NE(error.find("its checksum does not match"), std::string::npos) << error;
    }
}

TEST(InkFileTest, ReadsNumbersAsJsonWritesThem) {
    // The text holds three characters one after another, with no outer list around them and any
    // white space between. Each is a list of strokes, and each stroke a list of points.
    const auto characters = stroke::InkFile::Parse(
        "[[[0, 0], [1023.4, -5e2]], [[2047, -1024]]]\n[]\n[ [ [ 1.5e1 ,7.6 ] ] ]", "ink.json");
    ASSERT_EQ(characters.size(), 3u);
    ASSERT_EQ(characters[0].size(), 2u);
    // Fractions go to the nearest whole number: 1023.4 becomes 1023 here and 7.6 becomes 8 below,
    // where cutting off would give 7. Exponents are read as well, -5e2 being -500.
    EXPECT_EQ(characters[0][0], (InkStroke{{0, 0}, {1023, -500}}));
    EXPECT_EQ(characters[0][1], (InkStroke{{2047, -1024}}));
    // An empty list is a character without strokes and keeps its place, so the one after it is
    // still the third.
    EXPECT_TRUE(characters[1].empty());
    EXPECT_EQ(characters[2], (std::vector<InkStroke>{{{15, 8}}}));
    EXPECT_TRUE(stroke::InkFile::Parse(" \n\t", "ink.json").empty());
    // Forms JSON does not allow.
    for (const char* text : {"[[[1, 2]]", "[[[01, 2]]]", "[[[+1, 2]]]", "[[[1., 2]]]", "[[[.5, 2]]]", "[[[1, 2],]]",
                             "[[[1, 2]]] x", "[[[NaN, 2]]]", "[[[1e999, 2]]]"}) {
        // The last text, 1e999, is well formed, but its value is too large for a double; it is
        // refused like the others and not cut down to some limit.
        EXPECT_THROW(stroke::InkFile::Parse(text, "ink.json"), stroke::InkError) << text;
    }
}

}  // namespace
