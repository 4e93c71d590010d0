#pragma once
// The run of a whole character written stroke by stroke: each drawn stroke is
// checked (StrokeMatcher.h) against the stroke expected next, misses are
// counted, and a stroke missed often is hinted.

#include <memory>
#include <span>
#include <vector>

#include "stroke/StrokeMatcher.h"
#include "stroke/StrokePictures.h"

namespace stroke {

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
    const MeasuredStroke& Expected(int stroke);

    std::vector<std::vector<PicturePoint>> medians_;
    std::vector<std::unique_ptr<MeasuredStroke>> prepared_;  // each median's measures, made when first needed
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
