#pragma once
// Stroke-order pictures: each character's strokes as outlines, in writing
// order, read from the picture file shipped next to the stroke table.
//
// Coordinates are integers in a 1024 x 1024 box whose origin is the top-left
// corner of the character's square, x to the right and y downwards, so that a
// drawing scales them by (side / 1024) and draws them as they are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace stroke {

inline constexpr int kPictureBox = 1024;

struct PicturePoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// One element of an outline, as a drawing path takes it.
struct PathElement {
    enum class Kind : std::uint8_t { Move, Line, Quad, Cubic, Close };
    Kind kind = Kind::Move;
    // Move and Line use p[0]; Quad uses p[0] (control) and p[1] (end);
    // Cubic uses p[0], p[1] (controls) and p[2] (end); Close uses none.
    std::array<PicturePoint, 3> p{};
    friend bool operator==(const PathElement&, const PathElement&) = default;
};

// The outline of one stroke: one or more closed sub-paths.
using StrokeOutline = std::vector<PathElement>;

// One character's picture: its strokes in writing order, the same order and
// number as the digits of its entry in the stroke table.
struct CharacterPicture {
    std::vector<StrokeOutline> strokes;
};

// A picture file that cannot be read or is damaged. what() names the file and
// the reason.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The pictures of a picture file, by character (a Unicode code point).
class StrokePictures {
public:
    // Reads a whole picture file; throws PictureError when it cannot be read
    // or is damaged (never a partial set).
    static StrokePictures Load(const std::filesystem::path& file);

    // Adds or replaces a character's picture (tests and tools build sets this way).
    void Add(char32_t character, CharacterPicture picture) { byChar_[character] = std::move(picture); }

    // The character's picture, or nullptr when the set has none.
    const CharacterPicture* Find(char32_t character) const {
        const auto it = byChar_.find(character);
        return it == byChar_.end() ? nullptr : &it->second;
    }

    std::size_t Count() const { return byChar_.size(); }

    // Bytes held by the loaded pictures (approximate).
    std::size_t MemoryBytes() const;

private:
    std::unordered_map<char32_t, CharacterPicture> byChar_;
};

}  // namespace stroke
