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
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stroke/DamagedFile.h"

namespace stroke {

class OpenFile;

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
    // Each stroke's median, the line along its middle from where the brush
    // starts to where it lifts: one per stroke, or none when the file has none.
    std::vector<std::vector<PicturePoint>> medians;
    // The strokes (from 0, ascending) that make up the character's radical;
    // empty when the file does not tell (or the character is its own radical).
    std::vector<int> radicalStrokes;
};

// A picture file that cannot be read or is damaged. what() names the file and
// the reason.
using PictureError = DamagedFileError;

// The pictures of a picture file, by character (a Unicode code point).
// Load reads the file's index (which characters it has, where each record
// lies) and checks it whole; a character's record is read and checked the
// first time Find or Medians asks for it, so that a query takes only the
// records it shows. A record found damaged then gives no picture, and the
// fault is kept (Fault). The outlines unpacked are kept from then on. Files
// of the earlier versions, which have no index, are read and checked whole
// at once. The const members may be called from several threads at once (the
// window shows pictures while a sheet is written on another thread); Add,
// assignment and destruction may not run beside anything else.
class StrokePictures {
public:
    // Limits of the file's form (data/README.md), about twice what the shipped
    // strokes.dat holds: a file beyond them is refused before anything is
    // allocated for it. The totals bound what a file within the size may ask
    // of memory once read (its outlines unpacked, the handwriting recogniser's
    // shapes built from it), whatever its bytes say: with the worst file
    // within them the window with 查字 stays under 200 MB
    // (bench/worst_pictures.py, which reads these lines).
    static constexpr std::size_t kMaxFileBytes = std::size_t{20} << 20;  // 20 MiB
    static constexpr std::uint32_t kMaxCharacters = 20'000;
    static constexpr std::uint32_t kMaxStrokesPerCharacter = 64;
    static constexpr std::uint32_t kMaxElementsPerStroke = 256;
    static constexpr std::uint32_t kMaxMedianPoints = 256;
    static constexpr std::uint64_t kMaxStrokes = 220'000;            // in the whole file
    static constexpr std::uint64_t kMaxElements = 3'000'000;         // in the whole file
    static constexpr std::uint64_t kMaxAllMedianPoints = 1'200'000;  // in the whole file

    // Opens a picture file (a regular file of at most kMaxFileBytes) and
    // reads its index, or the whole file for the versions without one;
    // throws FileReadError when it cannot be read and PictureError when it is
    // damaged, naming the file, the fault and the byte where it was found.
    // The file stays open for the records read later.
    static StrokePictures Load(const std::filesystem::path& file);

    // The same from a file's bytes; `file` names them in messages.
    static StrokePictures FromBytes(std::string bytes, const std::filesystem::path& file);

    // Adds or replaces a character's picture (tests and tools build sets this way).
    void Add(char32_t character, CharacterPicture picture);

    // The character's picture, or nullptr when the set has none (or its
    // record is damaged: see Fault). The pointer stays valid until the set
    // is changed or destroyed.
    const CharacterPicture* Find(char32_t character) const;

    // The character's picture when it tells exactly `strokes` strokes, as the
    // character's row does; nullptr otherwise. Steps that disagree with the
    // row would teach another order than the one shown beside them.
    const CharacterPicture* FindAgreeing(char32_t character, int strokes) const;

    // The medians of the character's strokes (one a stroke), or none when the
    // set has no picture of it or the picture has no median for each stroke.
    // Unlike Find, it neither unpacks nor keeps the outlines (the recogniser
    // reads every character's medians once).
    std::vector<std::vector<PicturePoint>> Medians(char32_t character) const;

    std::size_t Count() const;

    // The strokes of every picture the file holds (those added later not counted).
    std::size_t StrokeCount() const { return strokeCount_; }

    // The characters the set has a picture of, ascending.
    std::vector<char32_t> Characters() const;

    // Bytes held by the loaded pictures (approximate).
    std::size_t MemoryBytes() const;

    // Reads the bytes of every record now, in one read (on a thread of its
    // own, ahead of a long text that will ask for many); each record is still
    // checked when first asked for. Nothing when they are read already; a
    // file that cannot be read now is left to the records' own reads.
    void ReadAhead() const;

    // The first damaged record a query met (its picture is then missing),
    // naming the file, the fault and the byte; empty while there is none.
    std::string Fault() const;
    // The fault of the character's record, when a query found it damaged.
    std::string Fault(char32_t character) const;

    // Each character's record, as the index (or, without one, the reading of
    // the whole file) tells it.
    struct Record {
        char32_t character = 0;
        std::uint32_t offset = 0;    // where its strokes begin in the file
        std::uint32_t length = 0;    // its bytes from there
        std::uint32_t checksum = 0;  // Adler-32 of them (files with an index)
        std::uint16_t strokes = 0, elements = 0, medianPoints = 0;
    };

private:
    static StrokePictures FromIndex(std::string_view head, std::uint64_t fileSize, const std::filesystem::path& file);
    static StrokePictures FromWhole(std::string bytes, const std::filesystem::path& file);
    const Record* Lookup(char32_t character) const;
    // The record read and checked into `picture` (only checked when null);
    // false when it is damaged, the fault then kept. Under byCharLock_.
    bool ReadRecord(const Record& record, CharacterPicture* picture, bool outlines) const;

    std::filesystem::path path_;                            // named in messages
    mutable std::shared_ptr<const std::string> file_;       // the whole file's bytes (no index, from bytes, or read ahead)
    std::shared_ptr<const OpenFile> open_;                  // the file, open (with an index, loaded)
    std::size_t fileSize_ = 0;
    std::size_t strokeCount_ = 0;
    std::vector<Record> records_;                           // ascending by character
    mutable std::unordered_map<char32_t, CharacterPicture> byChar_;  // added or unpacked pictures
    mutable std::unordered_map<char32_t, std::string> damaged_;  // the records found damaged, with their faults
    mutable std::string fault_;                             // the first fault met
    // Guards byChar_, damaged_ and fault_; copies share it, which is harmless.
    std::shared_ptr<std::mutex> byCharLock_ = std::make_shared<std::mutex>();
    std::size_t addedOnly_ = 0;                             // added characters the file does not have
    bool indexed_ = false;                                  // the file has an index (version 4)
    bool medians_ = false;                                  // the file's strokes carry medians (version 2 on)
    bool radicals_ = false;                                 // the file tells the radical's strokes (version 3 on)
};

}  // namespace stroke
