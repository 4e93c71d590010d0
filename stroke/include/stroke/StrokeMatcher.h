#pragma once
// Checking a stroke the learner has drawn against the stroke the character
// expects, and the run of a whole character written stroke by stroke.
//
// Points are in the pictures' 1024 x 1024 box (x to the right, y downwards).
// A stroke is known by its median: the line along its middle, from where the
// brush starts to where it lifts.

#include <cstddef>
#include <span>
#include <vector>

#include "stroke/StrokePictures.h"

namespace stroke {

struct DrawnPoint {
    double x = 0;
    double y = 0;
};

// How well a drawn stroke fits one expected stroke.
struct StrokeFit {
    bool fits = false;
    // Mean distance between the two paths, point by point along them (in
    // units of the box); smaller is closer.
    double distance = 0;
};

// Whether `drawn` is written as the stroke of median `expected` is: it starts
// and ends near the median's ends, runs the same way, has a similar shape and
// length, and lies in the same place. A drawn path of fewer than two points
// never fits.
StrokeFit FitStroke(std::span<const DrawnPoint> drawn, std::span<const PicturePoint> expected);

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
    explicit StrokePractice(std::vector<std::vector<PicturePoint>> medians);

    Outcome Submit(std::span<const DrawnPoint> drawn);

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

    // Starts the character again.
    void Restart();

private:
    std::vector<std::vector<PicturePoint>> medians_;
    int current_ = 0;
    int mistakes_ = 0;
    int missesOnCurrent_ = 0;
    std::vector<int> hinted_;
};

}  // namespace stroke
