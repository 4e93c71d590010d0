#pragma once
// Recognises a character written by hand, whatever order and direction its
// strokes were written in: the learner who looks a character up does not
// know its stroke order yet. Each character's shape is taken from the
// medians of its strokes.

#include <cstddef>
#include <vector>

#include "stroke/StrokePictures.h"

namespace stroke {

// One stroke as written: its points in the 1024 square of the pictures
// (x to the right, y downwards), in the order the pen drew them.
using InkStroke = std::vector<PicturePoint>;

class Recogniser {
public:
    static constexpr std::size_t kCandidates = 10;

    // The shapes of every character of the sets (null sets are skipped) that
    // has a median for each of its strokes; where two sets have the same
    // character, the first one's.
    static Recogniser Build(const std::vector<const StrokePictures*>& sets);

    // Up to `count` characters the strokes may be, most likely first; none
    // for no strokes.
    std::vector<char32_t> Recognise(const std::vector<InkStroke>& ink, std::size_t count = kCandidates) const;

    // Characters it knows.
    std::size_t Count() const;
};

}  // namespace stroke
