#pragma once
// Checking a stroke the learner has drawn against the stroke the character
// expects, and the run of a whole character written stroke by stroke.
//
// Points are in the pictures' 1024 x 1024 box (x to the right, y downwards).
// A stroke is known by its median: the line along its middle, from where the
// brush starts to where it lifts.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "stroke/StrokePictures.h"

namespace stroke {

struct DrawnPoint {
    double x = 0;
    double y = 0;
};

// How closely drawn strokes are held to the expected ones.
enum class Strictness {
    Lenient,   // 宽松: the right stroke roughly; hooks and turns may be left out
    Standard,  // 标准: hooks and turns written, the stroke near its place
    Strict,    // 严格: closer in place, shape and length
};

// What is wrong with a drawn stroke, when it is not the expected one.
enum class StrokeFault {
    None,
    Reversed,     // the stroke's path, run the other way
    TooEarly,     // a later stroke of the character, written before its turn
    Misplaced,    // the stroke's shape, too far from its place
    MissingHook,  // the stroke without the short turn at its end
    ExtraHook,    // a short turn at the end that the stroke does not have
    MissingTurn,  // a turn of the stroke left out (drawn straight on)
    ExtraTurn,    // a sharp turn where the stroke has none
    TooShort,
    TooLong,
    WrongShape,   // none of these: another stroke altogether
};

// The largest offset, as a share of the square's side, between where a
// stroke is drawn and where it belongs, at each strictness: a stroke further
// off is refused (位置偏了), not drawn in at its place.
double MaxOffsetShare(Strictness strictness);

// How well a drawn stroke fits one expected stroke.
struct StrokeFit {
    bool fits = false;
    // Mean distance between the two paths, point by point along them (in
    // units of the box); smaller is closer.
    double distance = 0;
    // Why it does not fit (None when it fits).
    StrokeFault fault = StrokeFault::None;
};

// Whether `drawn` is written as the stroke of median `expected` is: it starts
// and ends near the median's ends, runs the same way, has a similar shape and
// length, lies in the same place and (from Standard on) has the median's
// hooks and sharp turns and no others. A drawn path of fewer than two points
// never fits.
StrokeFit FitStroke(std::span<const DrawnPoint> drawn, std::span<const PicturePoint> expected,
                    Strictness strictness = Strictness::Standard);

// One pass of writing a character: the strokes are expected in order; each
// drawn stroke is checked against the next one.
class StrokePractice {
public:
    // After this many misses on a stroke, the stroke is hinted.
    static constexpr int kMissesBeforeHint = 3;

    enum class Outcome {
        Matched,  // the drawn stroke is the expected one: the character moves on
        Missed,   // it is not; the expected stroke stays
        Ignored,  // too short to be a stroke (a tap), or the character is done
    };

    // `medians` holds one median per stroke, in writing order.
    explicit StrokePractice(std::vector<std::vector<PicturePoint>> medians,
                            Strictness strictness = Strictness::Standard);
    ~StrokePractice();
    StrokePractice(StrokePractice&&) noexcept;
    StrokePractice& operator=(StrokePractice&&) noexcept;

    Outcome Submit(std::span<const DrawnPoint> drawn);
    // Why the last stroke submitted was missed (None after a match).
    StrokeFault LastFault() const { return lastFault_; }

    Strictness CurrentStrictness() const { return strictness_; }
    void SetStrictness(Strictness strictness) { strictness_ = strictness; }

    int StrokeCount() const { return static_cast<int>(medians_.size()); }
    // The stroke expected next (StrokeCount() when the character is done).
    int Current() const { return current_; }
    bool Done() const { return current_ >= StrokeCount(); }
    // Misses in total, and on the current stroke.
    int Mistakes() const { return mistakes_; }
    int MissesOnCurrent() const { return missesOnCurrent_; }
    // Whether the current stroke is to be hinted (after kMissesBeforeHint misses).
    bool HintCurrent() const { return missesOnCurrent_ >= kMissesBeforeHint; }
    // The strokes (from 0, ascending) that needed a hint.
    const std::vector<int>& HintedStrokes() const { return hinted_; }
    // Marks the current stroke as hinted (the learner asked for the hint).
    void MarkHinted();
    // Strokes matched at the first try, so far.
    int RightFirstTime() const { return rightFirstTime_; }
    // Every miss so far, in order: the stroke expected (from 0) and what was wrong.
    struct Miss {
        int stroke = 0;
        StrokeFault fault = StrokeFault::None;
    };
    const std::vector<Miss>& Misses() const { return misses_; }

    // Starts the character again.
    void Restart();

private:
    struct Prepared;
    const Prepared& Expected(int stroke);

    std::vector<std::vector<PicturePoint>> medians_;
    std::vector<std::unique_ptr<Prepared>> prepared_;  // each median's measures, made when first needed
    Strictness strictness_ = Strictness::Standard;
    StrokeFault lastFault_ = StrokeFault::None;
    int rightFirstTime_ = 0;
    int current_ = 0;
    int mistakes_ = 0;
    int missesOnCurrent_ = 0;
    std::vector<int> hinted_;
    std::vector<Miss> misses_;
};

}  // namespace stroke
