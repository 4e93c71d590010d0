#pragma once
// Checking a stroke the learner has drawn against the stroke the character
// expects (the run of a whole character is StrokePractice.h).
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

// A stroke measured once for matching: the measures of a path that do not
// depend on what it is compared with (a median is compared with every drawn
// stroke; a drawn stroke with the expected one and the later ones).
class MeasuredStroke {
public:
    // A stroke the learner drew; a median of a picture, the stroke expected.
    static MeasuredStroke Drawn(std::span<const DrawnPoint> drawn);
    static MeasuredStroke Expected(std::span<const PicturePoint> median);
    ~MeasuredStroke();
    MeasuredStroke(MeasuredStroke&&) noexcept;
    MeasuredStroke& operator=(MeasuredStroke&&) noexcept;

    // Whether both can be compared and start within `reach` of each other.
    bool StartsWithin(const MeasuredStroke& other, double reach) const;

private:
    friend StrokeFit FitMeasured(const MeasuredStroke& drawn, const MeasuredStroke& expected, Strictness strictness);
    struct Measures;
    explicit MeasuredStroke(std::unique_ptr<Measures> measures);
    std::unique_ptr<Measures> measures_;
};

// FitStroke on strokes measured beforehand.
StrokeFit FitMeasured(const MeasuredStroke& drawn, const MeasuredStroke& expected, Strictness strictness);

// How far apart the starts of the drawn and the expected stroke may be at
// this strictness.
double StartReach(Strictness strictness);

// Whether a drawn path is too short to be a stroke (a click, a tap).
bool IsTap(std::span<const DrawnPoint> drawn);

}  // namespace stroke
