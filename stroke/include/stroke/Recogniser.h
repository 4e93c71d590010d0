#pragma once
// Recognises a character written by hand, whatever order and direction its
// strokes were written in: the learner who looks a character up does not
// know its stroke order yet. Each character's shape is taken from the
// medians of its strokes.
//
// How: the ink and every known character are brought to the same size and
// place (their box's longer side, so that 一 stays flat and 川 tall) and each
// stroke is resampled to a few points spaced evenly along it. A cheap first
// pass compares maps of where the strokes run in which of four directions
// (blind to order and to each stroke's direction) and keeps a few hundred
// characters; the second pairs the written strokes with each one's strokes one
// to one (the pairing that costs least, each pair taken in the better of its
// two directions), with a charge for every stroke left without a partner; a
// written stroke may also stand for a run of neighbouring strokes written as
// one (two, three or more). Between look-alikes a character comes before a
// form that is only a part of one (口 before 囗).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/DamagedFile.h"
#include "stroke/FileBytes.h"
#include "stroke/StrokePictures.h"

namespace stroke {

// One stroke as written: its points in the 1024 square of the pictures
// (x to the right, y downwards), in the order the pen drew them.
using InkStroke = std::vector<PicturePoint>;

class Recogniser {
public:
    static constexpr std::size_t kCandidates = 10;

    // Ink beyond these is not looked at: strokes after the first kMaxStrokes
    // and points after the first kMaxPoints of a stroke are left out.
    static constexpr std::size_t kMaxStrokes = 64;
    static constexpr std::size_t kMaxPoints = 4096;

    // The shapes of every character of the sets (null sets are skipped) that
    // has a median for each of its strokes; where two sets have the same
    // character, the first one's.
    static Recogniser Build(const std::vector<const StrokePictures*>& sets);

    // The same; gives up (returns an empty recogniser) as soon as `cancel`
    // becomes true.
    static Recogniser Build(const std::vector<const StrokePictures*>& sets, const std::atomic<bool>& cancel);

    // The index file (recogniser.dat, made by tools/make_recogniser): what
    // Build makes, stored as it is made, so that a recogniser is read in a
    // few milliseconds instead of built from every median. Throws
    // FileReadError when the file cannot be read and DamagedFileError when
    // it is no such index, is damaged or asks for more than the caps allow.
    static constexpr std::uintmax_t kMaxIndexBytes = std::uintmax_t{64} << 20;  // 64 MiB
    static constexpr std::size_t kMaxIndexCharacters = 65536;
    static Recogniser Load(const std::filesystem::path& file);
    // The same from the file's bytes; `file` names it in messages.
    static Recogniser FromBytes(std::string bytes, const std::filesystem::path& file);
    // The bytes of its index file; FromBytes(IndexBytes()) is the same recogniser.
    std::string IndexBytes() const;

    // Up to `count` characters the strokes may be, most likely first; none
    // for no strokes. Safe to call from several threads at once.
    std::vector<char32_t> Recognise(const std::vector<InkStroke>& ink, std::size_t count = kCandidates) const;

    // The same with each candidate's cost (0 for a perfect match; lower is better).
    struct Candidate {
        char32_t character = 0;
        float cost = 0;
    };
    std::vector<Candidate> Rank(const std::vector<InkStroke>& ink, std::size_t count = kCandidates) const;

    // Characters it knows.
    std::size_t Count() const;

    // Whether it knows the character.
    bool Knows(char32_t character) const;

    // Bytes its shapes take (approximate).
    std::size_t MemoryBytes() const;

private:
    static Recogniser FromKept(std::shared_ptr<const KeptFileBytes> bytes, const std::filesystem::path& file);
    float JoinedGain(std::uint32_t c, std::size_t n, const float* ink, const std::vector<float>& cost,
                     std::vector<std::size_t>& rowOfColumn) const;
    float OrderedJoins(std::uint32_t c, std::size_t n, const float* ink, const float* inkLengths) const;

    std::vector<char32_t> characters_;
    std::vector<std::uint8_t> strokeCounts_;
    std::vector<std::uint32_t> firstStroke_;  // index into points_ (in strokes), one past the last at the end
    // The numbers, where they lie: in the arrays Build made or in the bytes
    // of the index file that was read (shapes_ keeps either alive; copies
    // share them).
    struct Shapes {
        std::vector<float> points, lengths, features;
    };
    std::shared_ptr<const void> shapes_;
    std::span<const float> points_;           // kStrokePoints (x, y) pairs a stroke, normalised
    std::span<const float> lengths_;          // each stroke's length, normalised
    std::span<const float> features_;         // kFeatures a character: the direction map
};

// A file of handwriting that cannot be read. what() names the file, the fault
// and the place (line and byte of that line).
using InkError = DamagedFileError;

// Handwriting as JSON: one or more lists of strokes (one a character), each
// stroke a list of [x, y] points in the 1024 square, y downwards, e.g.
//   [[[100, 500], [900, 500]], [[500, 100], [500, 900]]]
// Several characters follow one another separated by white space (JSON lines).
// Limits: coordinates within −1024 … 2047, at most Recogniser::kMaxStrokes
// strokes a character and Recogniser::kMaxPoints points a stroke.
struct InkFile {
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;  // 64 MiB

    // Reads a whole file (a regular file of at most kMaxFileBytes); throws
    // FileReadError when it cannot be read and InkError when it is not such JSON.
    static std::vector<std::vector<InkStroke>> Load(const std::filesystem::path& file);

    // The same from text; `file` names it in messages.
    static std::vector<std::vector<InkStroke>> Parse(std::string_view text, const std::filesystem::path& file);
};

}  // namespace stroke
