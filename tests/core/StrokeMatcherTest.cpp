// Checking drawn strokes: pointer paths made from the medians of a few
// characters (the outline data's, y down), moved, scaled, shaken, reversed or
// put in the wrong place, against the stroke the character expects next.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PointerPath.h"
#include "stroke/StrokePractice.h"

namespace {

using stroke::DrawnPoint;
using stroke::PicturePoint;
using stroke::StrokePractice;
using Median = std::vector<PicturePoint>;
using Path = std::vector<DrawnPoint>;

// The table is a function-local static, built on the first call, so the references the tests take
// from it stay valid for the whole run. Strokes stand in writing order and are indexed from 0, and
// the points of a median run in writing direction, which is what the reversed cases rely on.
const std::map<std::string, std::vector<Median>>& Medians() {
    static const std::map<std::string, std::vector<Median>> medians{
        {"十", {{{109, 458}, {177, 478}, {373, 444}, {819, 395}, {869, 401}, {932, 424}},
                {{456, 89}, {484, 97}, {522, 133}, {512, 307}, {507, 933}}}},
        {"三", {{{316, 245}, {367, 255}, {416, 252}, {660, 208}, {722, 208}},
                {{331, 493}, {375, 495}, {628, 457}, {657, 457}, {700, 468}},
                {{127, 748}, {158, 758}, {195, 761}, {500, 722}, {846, 696}, {881, 700}, {955, 726}}}},
        {"人", {{{483, 164}, {508, 198}, {511, 222}, {473, 348}, {408, 484}, {328, 597}, {271, 656}, {144, 761}, {72, 805}},
                {{474, 423}, {477, 441}, {490, 461}, {571, 567}, {691, 700}, {753, 755}, {798, 781}, {986, 810}}}},
        {"六", {{{441, 144}, {455, 157}, {531, 195}, {568, 246}},
                {{125, 445}, {184, 456}, {454, 416}, {805, 383}, {851, 385}, {918, 406}},
                {{360, 553}, {383, 603}, {347, 658}, {292, 719}, {249, 755}, {162, 803}},
                {{611, 567}, {753, 714}, {774, 746}, {789, 803}}}},
        {"中", {{{194, 302}, {229, 328}, {236, 347}, {295, 577}},
                {{262, 309}, {281, 321}, {471, 289}, {719, 259}, {741, 262}, {777, 304}, {732, 440}, {702, 454}},
                {{316, 550}, {330, 535}, {689, 491}, {749, 495}, {768, 502}},
                {{449, 77}, {476, 83}, {513, 119}, {505, 244}, {499, 910}}}},
        {"国", {{{216, 155}, {248, 193}, {256, 277}, {246, 579}, {219, 804}, {224, 875}},
                {{291, 216}, {303, 200}, {346, 192}, {722, 141}, {764, 146}, {798, 177}, {804, 186}, {803, 318},
                 {828, 749}, {825, 798}, {815, 832}, {823, 899}},
                {{369, 335}, {390, 341}, {430, 340}, {524, 324}, {618, 299}, {663, 301}},
                {{359, 510}, {407, 518}, {581, 486}, {643, 491}},
                {{478, 354}, {506, 379}, {509, 458}, {505, 623}, {489, 646}},
                {{318, 692}, {373, 696}, {632, 654}, {668, 656}, {713, 669}},
                {{657, 525}, {719, 562}, {745, 598}},
                {{257, 850}, {273, 833}, {320, 828}, {709, 796}, {772, 802}}}},
    };
    return medians;
}

using testsupport::PointerPath;

using Change = std::function<Path(Path)>;

// Moves every point by the same amount, so shape, size and direction stay as they were. As y runs
// down, a positive dy lowers the path and a negative one raises it.
Change Shift(double dx, double dy) {
    // The numbers are captured by value because the returned function outlives this call. The path
    // too comes in by value, so the caller's own is left as it was.
    return [=](Path path) {
        for (auto& p : path) p = {p.x + dx, p.y + dy};
        return path;
    };
}

// Scaled about the path's own centre.
Change Scale(double factor) {
    // The centre is the mean of the points, not the middle of their bounding box, so it leans
    // towards where points lie close together. For (0, 0) and (100, 0) it is (50, 0), and a factor
    // of 0.8 gives x = 10 and x = 90.
    return [=](Path path) {
        DrawnPoint c;
        // Dividing each term makes the running sum end as the mean. It has to start from the
        // origin, which is what a default DrawnPoint must be here. With an empty path neither loop
        // runs, so nothing is divided by zero.
        for (const auto& p : path) c = {c.x + p.x / static_cast<double>(path.size()), c.y + p.y / static_cast<double>(path.size())};
        for (auto& p : path) p = {c.x + (p.x - c.x) * factor, c.y + (p.y - c.y) * factor};
        return path;
    };
}

// Each point moved by up to ±amount in x and y (a fixed pseudo-random sequence).
Change Jitter(double amount, std::uint32_t seed) {
    return [=](Path path) {
        // The state starts afresh from the seed on each call of the returned function, so one
        // Jitter shakes equal paths in the same way and a failure can be repeated.
        std::uint32_t state = seed;
        const auto next = [&] {
            // Unsigned arithmetic wraps at 32 bits, which this generator needs; a signed type
            // would overflow with undefined behaviour.
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits are used, as the low bits of such a generator repeat after short
            // periods. They give a fraction from 0 up to but not including 1, stretched here to -1
            // up to 1. Seed 1 first gives the state 1015568748, hence about -0.527, which an
            // amount of 30.7 turns into a move of -16.2.
            return (static_cast<double>(state >> 8) / (1u << 24)) * 2 - 1;
        };
        // Braces evaluate from left to right, so x takes the first number and y the second
        // whatever the compiler; as arguments of a function call the order would be open.
        for (auto& p : path) p = {p.x + amount * next(), p.y + amount * next()};
        return path;
    };
}

// The points are the same and only their order is turned round, so a refusal of the result can
// come from nothing but the direction.
Change Reverse() {
    return [](Path path) { return Path(path.rbegin(), path.rend()); };
}

// Lets the unchanged path go through the same tables and loops as the altered ones.
Change Same() {
    return [](Path path) { return path; };
}

// Whether the practice of `character`, its strokes before `stroke` written
// as their medians, takes `drawn` as the stroke `stroke`.
bool Takes(const std::string& character, int stroke, const Path& drawn) {
    // A character that is not in the table makes at() throw, which fails the test instead of
    // checking against nothing.
    const auto& medians = Medians().at(character);
    StrokePractice practice(medians);
    for (int i = 0; i < stroke; ++i) {
        // The practice moves on only when a stroke is matched. A miss here would leave an earlier
        // stroke due, and the result below would then be about the wrong stroke, so it is reported
        // as a failure of its own.
        EXPECT_EQ(practice.Submit(PointerPath(medians[static_cast<std::size_t>(i)])), StrokePractice::Outcome::Matched);
    }
    // Missed and Ignored both come out as false: to the callers a stroke is either taken or not.
    return practice.Submit(drawn) == StrokePractice::Outcome::Matched;
}

// 10% of the square, 3% of the square.
constexpr double kTenth = 102.4;
// The amount holds for x and y separately, so a point shaken on both axes can end up about 43
// units from its place.
constexpr double kJitter = 30.7;

TEST(StrokeMatcherTest, TheMedianMovedScaledOrShakenIsTheStroke) {
    // Every change keeps the direction and the general shape of the stroke. The diagonal shift
    // uses 0.7 of a tenth on each axis, 71.7 units, so its whole length of about 101 stays close
    // to that of the straight shifts.
    const std::vector<std::pair<std::string, Change>> changes{
        {"itself", Same()},
        {"shifted right", Shift(kTenth, 0)},
        {"shifted left", Shift(-kTenth, 0)},
        {"shifted up", Shift(0, -kTenth)},
        {"shifted down", Shift(0, kTenth)},
        {"shifted diagonally", Shift(kTenth * 0.7, kTenth * 0.7)},
        {"scaled 0.8", Scale(0.8)},
        {"scaled 0.9", Scale(0.9)},
        {"scaled 1.1", Scale(1.1)},
        {"scaled 1.2", Scale(1.2)},
        {"jitter 1", Jitter(kJitter, 1)},
        {"jitter 2", Jitter(kJitter, 2)},
        {"jitter 3", Jitter(kJitter, 3)},
    };
    // Characters whose strokes lie more than 20% of the square apart: a move
    // of 10% in any direction still leaves each closest to its own place.
    for (const std::string character : {"十", "三", "人", "六", "中"}) {
        const auto& medians = Medians().at(character);
        for (int stroke = 0; stroke < static_cast<int>(medians.size()); ++stroke) {
            for (const auto& [name, change] : changes) {
                // The change is applied to the pointer path, not to the median, so the jitter
                // shakes the points as they are submitted. Takes starts a new practice each time,
                // so no miss is carried from one change to the next.
                EXPECT_TRUE(Takes(character, stroke, change(PointerPath(medians[static_cast<std::size_t>(stroke)]))))
                    << character << " stroke " << stroke + 1 << ", " << name;
            }
        }
    }
}

TEST(StrokeMatcherTest, TheWrongStrokeIsRefused) {
    const auto median = [](const std::string& character, int stroke) {
        return PointerPath(Medians().at(character)[static_cast<std::size_t>(stroke)]);
    };
    // A short mark, 35 units wide and 35 high, just beside (127, 748), where the long third stroke
    // of 三 starts. Shifted by (380, -20) it begins at (530, 720), close to that stroke's middle
    // point (500, 722).
    const Path dot = Path{{150, 740}, {170, 755}, {185, 775}};
    struct Case {
        std::string name;
        std::string character;
        int stroke;  // from 0
        Path drawn;
    };
    // The cases fall into groups: the right stroke backwards, another stroke of the same
    // character, a mark far too short or too long, the right shape in the wrong place, and a path
    // without any length. The shift of 340 is a third of the 1024 units of the square.
    const std::vector<Case> cases{
        {"十's 横 reversed", "十", 0, Reverse()(median("十", 0))},
        {"十's 竖 reversed", "十", 1, Reverse()(median("十", 1))},
        {"人's 撇 reversed", "人", 0, Reverse()(median("人", 0))},
        {"国's 横折 reversed", "国", 1, Reverse()(median("国", 1))},
        {"六's 点 reversed", "六", 0, Reverse()(median("六", 0))},
        {"十's 竖 first", "十", 0, median("十", 1)},
        {"人's 捺 first", "人", 0, median("人", 1)},
        {"三's second 横 first", "三", 0, median("三", 1)},
        {"国's fourth stroke in place of the third", "国", 2, median("国", 3)},
        {"国's last 横 in place of the sixth", "国", 5, median("国", 7)},
        {"中's 竖 before its 横", "中", 2, median("中", 3)},
        {"a dot where 三's long 横 starts", "三", 2, dot},
        {"a dot in the middle of 三's long 横", "三", 2, Shift(380, -20)(dot)},
        {"a 横 where 六's dot belongs", "六", 0, median("六", 1)},
        {"the 横 of 十 shifted by a third", "十", 0, Shift(0, 340)(median("十", 0))},
        {"a single point", "十", 0, Path{{500, 450}}},
    };
    for (const auto& c : cases) {
        // Takes writes the preceding strokes first, so for the sixth stroke of 国 five others have
        // to be matched before the wrong one is tried.
        EXPECT_FALSE(Takes(c.character, c.stroke, c.drawn)) << c.name;
    }
}

// A missed stroke says what was wrong with it, at the default strictness.
TEST(StrokeMatcherTest, AMissedStrokeNamesItsFault) {
    using stroke::StrokeFault;
    const Median heng = Medians().at("十")[0];
    const Median shu = Medians().at("十")[1];
    const Median hengZhe = Medians().at("国")[1];
    const Median longHeng = Medians().at("三")[2];
    const Median dot = Medians().at("六")[0];
    // 我's 竖钩, as the outline data has it.
    const Median shuGou{{323, 344}, {351, 358}, {365, 378}, {361, 784}, {340, 833}, {246, 787}};
    // 攒's 竖弯钩 (the 儿 of 先, small), which rounds its bend into its hook.
    const Median smallShuWanGou{{756, 319}, {771, 350}, {765, 388}, {769, 418}, {784, 436},
                                {809, 447}, {868, 449}, {906, 431}, {913, 358}};
    // A negative dy raises the stroke, as y runs down: -174 of 1024 is 17% of the square. The sum
    // is an int, hence the cast back to the 16 bits of a picture point.
    const auto raised = [](Median m, int dy) {
        for (auto& p : m) p.y = static_cast<std::int16_t>(p.y + dy);
        return m;
    };
    // Keeps the first points of a median, as if the pen were lifted early; the count must not
    // exceed the median's size. Four points of shuGou end at (361, 784), before it bends to the
    // left, and seven of hengZhe end at (804, 186), at its corner.
    const auto upTo = [](const Median& m, std::size_t points) { return Median(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(points)); };
    Median shuWithHook = shu;
    // The stroke ends at (507, 933), so this last piece goes back up and to the left, 67 units
    // across and 53 up, like a hook.
    shuWithHook.push_back({440, 880});
    struct Case {
        const char* name;
        Median drawn;
        Median expected;
        StrokeFault fault;
    };
    const std::vector<Case> cases{
        {"十's 横 from right to left", Median(heng.rbegin(), heng.rend()), heng, StrokeFault::Reversed},
        {"十's 竖 from bottom to top", Median(shu.rbegin(), shu.rend()), shu, StrokeFault::Reversed},
        {"十's 横 17% of the square too high", raised(heng, -174), heng, StrokeFault::Misplaced},
        {"十's 横 a third too low", raised(heng, 340), heng, StrokeFault::Misplaced},
        {"我's 竖钩 without its hook", upTo(shuGou, 4), shuGou, StrokeFault::MissingHook},
        {"a small 竖弯钩 without its hook", upTo(smallShuWanGou, 7), smallShuWanGou, StrokeFault::MissingHook},
        {"十's 竖 with a hook", shuWithHook, shu, StrokeFault::ExtraHook},
        {"国's 横折 stopped at its turn", upTo(hengZhe, 7), hengZhe, StrokeFault::MissingTurn},
        {"国's 横折 drawn on straight", Median{{291, 216}, {600, 180}, {823, 150}}, hengZhe, StrokeFault::MissingTurn},
        {"三's long 横 turned down", Median{{127, 748}, {540, 725}, {560, 900}}, longHeng, StrokeFault::ExtraTurn},
        {"十's 横 stopped halfway", upTo(heng, 3), heng, StrokeFault::TooShort},
        {"六's dot drawn on", Median{{441, 144}, {700, 350}}, dot, StrokeFault::TooLong},
        {"a ring for 十's 横",
         Median{{400, 300}, {500, 250}, {600, 300}, {650, 400}, {600, 500}, {500, 550}, {400, 500}, {350, 400}, {400, 310}},
         heng, StrokeFault::WrongShape},
    };
    for (const Case& c : cases) {
        // FitStroke gets one path and one median and knows nothing of the other strokes, so the
        // fault has to follow from the two shapes and places alone.
        const stroke::StrokeFit fit = stroke::FitStroke(PointerPath(c.drawn), c.expected);
        EXPECT_FALSE(fit.fits) << c.name;
        EXPECT_EQ(fit.fault, c.fault) << c.name;
    }
    // A later stroke written first: the practice knows which stroke is due.
    StrokePractice practice(Medians().at("十"));
    EXPECT_EQ(practice.Submit(PointerPath(shu)), StrokePractice::Outcome::Missed);
    // Vertical and horizontal differ in shape as well, yet the practice names the order as the
    // fault, because the path fits a stroke that is still to come.
    EXPECT_EQ(practice.LastFault(), StrokeFault::TooEarly);
    // The miss has not moved the practice on: the first stroke is still due and is taken now,
    // which also clears the last fault.
    EXPECT_EQ(practice.Submit(PointerPath(heng)), StrokePractice::Outcome::Matched);
    EXPECT_EQ(practice.LastFault(), StrokeFault::None);
}

// Each strictness states how far off a stroke may lie: a little less is
// taken (and drawn in at its place), a little more is refused.
TEST(StrokeMatcherTest, EachStrictnessRefusesAStrokeFurtherOffThanItsShare) {
    using stroke::Strictness;
    const Median heng = Medians().at("十")[0];
    for (const Strictness strictness : {Strictness::Lenient, Strictness::Standard, Strictness::Strict}) {
        const double share = stroke::MaxOffsetShare(strictness);
        // Both directions are tried, up for -1 and down for 1, so that a limit that holds on one
        // side only is noticed.
        for (const double sign : {-1.0, 1.0}) {
            // A share is a fraction of the square's side, so it is multiplied by 1024. The 0.02 on
            // either side of the limit is about 20 units, leaving room for how the offset is
            // measured.
            const auto moved = [&](double by) { return Shift(0, sign * by * 1024)(PointerPath(heng)); };
            EXPECT_TRUE(stroke::FitStroke(moved(share - 0.02), heng, strictness).fits) << share;
            const stroke::StrokeFit off = stroke::FitStroke(moved(share + 0.02), heng, strictness);
            EXPECT_FALSE(off.fits) << share;
            EXPECT_EQ(off.fault, stroke::StrokeFault::Misplaced) << share;
        }
    }
    // Ties the limit to the case above in which 十's 横 lies 174 units, 17% of the square, too high.
    EXPECT_LT(stroke::MaxOffsetShare(Strictness::Standard), 0.17);
    // Only the lenient checking lets a hook be left out.
    const Median shuGou{{323, 344}, {351, 358}, {365, 378}, {361, 784}, {340, 833}, {246, 787}};
    // The first four points run down to (361, 784); the two left out are the turn to the left.
    const Path withoutHook = PointerPath(Median(shuGou.begin(), shuGou.begin() + 4));
    EXPECT_TRUE(stroke::FitStroke(withoutHook, shuGou, Strictness::Lenient).fits);
    EXPECT_FALSE(stroke::FitStroke(withoutHook, shuGou, Strictness::Strict).fits);
}

TEST(StrokeMatcherTest, ACharacterWrittenInOrderEndsWithoutMistakes) {
    // Here 国 is included, which the shifted and scaled strokes leave out: its strokes lie close
    // together, but in their own places they must still be told apart.
    for (const auto& [character, medians] : Medians()) {
        for (const auto& change : {Same(), Jitter(kJitter, 7)}) {
            StrokePractice practice(medians);
            // The outcomes can be dropped, since a refused stroke would stay due, leave the
            // practice unfinished and count as a mistake, and the checks below look at both.
            for (const auto& median : medians) practice.Submit(change(PointerPath(median)));
            EXPECT_TRUE(practice.Done()) << character;
            EXPECT_EQ(practice.Mistakes(), 0) << character;
            EXPECT_TRUE(practice.HintedStrokes().empty()) << character;
        }
    }
}

TEST(StrokeMatcherTest, MissesCountAndTheThirdOnAStrokeHintsIt) {
    const auto& medians = Medians().at("十");
    StrokePractice practice(medians);
    const Path vertical = PointerPath(medians[1]);
    using Outcome = StrokePractice::Outcome;
    // A movement of 3 by 2 units is taken for a slip of the finger, not an attempt, so it is
    // absent from the three mistakes counted at the end.
    EXPECT_EQ(practice.Submit(Path{{500, 450}, {503, 452}}), Outcome::Ignored);  // a tap
    EXPECT_EQ(practice.Submit(vertical), Outcome::Missed);
    EXPECT_EQ(practice.Submit(vertical), Outcome::Missed);
    EXPECT_FALSE(practice.HintCurrent());
    EXPECT_EQ(practice.Submit(vertical), Outcome::Missed);
    EXPECT_TRUE(practice.HintCurrent());
    EXPECT_EQ(practice.Submit(PointerPath(medians[0])), Outcome::Matched);
    EXPECT_FALSE(practice.HintCurrent());  // the next stroke starts without a hint
    // The path that was missed three times is taken now, as the second stroke is the one due.
    EXPECT_EQ(practice.Submit(vertical), Outcome::Matched);
    EXPECT_TRUE(practice.Done());
    // Once the character is done, further strokes change nothing, so the count of mistakes stays
    // at 3.
    EXPECT_EQ(practice.Submit(vertical), Outcome::Ignored);
    EXPECT_EQ(practice.Mistakes(), 3);
    // Strokes are listed by their index from 0, and the hinted one stays listed after it has been
    // matched, although HintCurrent has gone back to false.
    EXPECT_EQ(practice.HintedStrokes(), std::vector<int>{0});

    practice.Restart();
    EXPECT_EQ(practice.Current(), 0);
    EXPECT_EQ(practice.Mistakes(), 0);
    EXPECT_TRUE(practice.HintedStrokes().empty());
}

}  // namespace

// The picture format allows a median of one point (or of points all in one
// place): a dot written there is that stroke, so a learner is never stuck on it.
TEST(StrokeMatcherTest, AMedianOfOnePointIsMatchedByADotThere) {
    const std::vector<Median> medians{{{500, 500}}, {{200, 800}, {200, 800}}, {{100, 100}, {900, 100}}};
    StrokePractice practice(medians);
    using Outcome = StrokePractice::Outcome;
    // The path starts about 566 units from the point at (500, 500): a median without length still
    // demands its place.
    EXPECT_EQ(practice.Submit(Path{{900, 900}, {960, 960}}), Outcome::Missed);  // elsewhere
    EXPECT_EQ(practice.Submit(Path{{490, 490}, {505, 505}, {520, 530}}), Outcome::Matched);
    EXPECT_EQ(practice.Submit(Path{{230, 790}, {215, 800}, {200, 815}}), Outcome::Matched);  // any direction
    // An ordinary stroke after the two dots shows that they moved the practice on by exactly one
    // stroke each.
    EXPECT_EQ(practice.Submit(PointerPath(medians[2])), Outcome::Matched);
    EXPECT_TRUE(practice.Done());
}
