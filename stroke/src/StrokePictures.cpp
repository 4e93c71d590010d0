#include "stroke/StrokePictures.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "ByteReader.h"
#include "stroke/Checksum.h"
#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"

// The picture file (data/README.md, "Stroke-order pictures", has the full
// description). All numbers are little-endian.
//
//   header   8 bytes "VKSTROKE", u32 format version (3; 2 and 1 are read too), u32
//            number of characters, u32 Adler-32 of every byte after the header
//   record   per character, ascending by code point: u32 code point,
//            u8 number of strokes (at least 1), then each stroke:
//            varint number of elements (at least 1), then the elements;
//            from version 2 on, then its median: varint number of points (at
//            least 1), then the points; in version 3, after the strokes,
//            u8 number of the radical's strokes, then each one's number
//            (from 0, ascending, below the stroke count)
//   element  u8 kind (0 move, 1 line, 2 quadratic, 3 cubic, 4 close), then
//            its points (1, 1, 2, 3, 0); each point is x then y, each the
//            zigzag varint of the difference to the previous point of the
//            stroke's outline, or of its median (the first point of each
//            counts from 0, 0)
//
// A stroke begins with a move; coordinates stay within -1024 .. 2047.
//
// The file is untrusted: every count is checked against its limit and against
// the bytes that remain before anything is allocated for it.

namespace stroke {

namespace {

constexpr std::string_view kMagic = "VKSTROKE";
constexpr std::uint32_t kVersion = 3;
constexpr std::uint32_t kVersionWithoutRadicals = 2;
constexpr std::uint32_t kVersionWithoutMedians = 1;
constexpr std::size_t kHeaderSize = 20;
constexpr int kMinCoordinate = -1024;
constexpr int kMaxCoordinate = 2047;

// The smallest stroke: its element count, a move's kind and two coordinates.
constexpr std::size_t kMinStrokeBytes = 4;
// The smallest record: the code point, the stroke count and one stroke.
constexpr std::size_t kMinRecordBytes = 4 + 1 + kMinStrokeBytes;


class Reader : public ByteReader {
public:
    Reader(std::string_view bytes, std::size_t pos, std::filesystem::path file)
        : ByteReader(bytes, pos, "Picture file", std::move(file)) {}

    // Unsigned LEB128 of at most three bytes (21 bits).
    std::uint32_t Varint() {
        const std::size_t at = pos_;
        std::uint32_t v = 0;
        for (int shift = 0; shift < 21; shift += 7) {
            const std::uint8_t byte = U8();
            v |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return v;
        }
        FailAt(at, "a number is too long");
    }

    std::int16_t Coordinate(int previous) {
        const std::size_t at = pos_;
        const std::uint32_t zigzag = Varint();
        const int delta = (zigzag & 1) ? -static_cast<int>(zigzag >> 1) - 1 : static_cast<int>(zigzag >> 1);
        const int value = previous + delta;
        if (value < kMinCoordinate || value > kMaxCoordinate) FailAt(at, "a coordinate lies far outside the picture");
        return static_cast<std::int16_t>(value);
    }

    // A varint count of at least 1, checked as CheckCount does; `none` is
    // the fault of a count of 0.
    std::uint32_t NonZeroCount(const char* none, std::uint64_t limit, std::size_t minBytes, const char* what) {
        const std::size_t at = pos_;
        const std::uint32_t count = Varint();
        if (count == 0) FailAt(at, none);
        CheckCount(at, count, limit, minBytes, what);
        return count;
    }

    // A point: x, then y, each counted from `previous`.
    PicturePoint Point(PicturePoint previous) {
        const std::int16_t x = Coordinate(previous.x);
        return {x, Coordinate(previous.y)};
    }
};

// Reads a stroke's median; into `median` when given, else only checks it.
// Returns its points.
std::uint32_t ReadMedian(Reader& in, std::vector<PicturePoint>* median) {
    // Every point takes at least two bytes.
    const std::uint32_t count = in.NonZeroCount("a stroke's median has no points", StrokePictures::kMaxMedianPoints, 2,
                                                "points in a stroke's median");
    if (median) median->reserve(count);
    PicturePoint pen;
    for (std::uint32_t i = 0; i < count; ++i) {
        pen = in.Point(pen);
        if (median) median->push_back(pen);
    }
    return count;
}

// Reads one stroke; into `outline` when given, else only checks it.
// Returns its elements.
std::uint32_t ReadStroke(Reader& in, StrokeOutline* outline) {
    // Every element takes at least its kind's byte.
    const std::uint32_t count = in.NonZeroCount("a stroke has no outline", StrokePictures::kMaxElementsPerStroke, 1,
                                                "path elements in a stroke");
    if (outline) outline->reserve(count);
    PicturePoint pen;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t elementAt = in.Position();
        const std::uint8_t kind = in.U8();
        int points = 0;
        switch (kind) {
            case 0: case 1: points = 1; break;
            case 2: points = 2; break;
            case 3: points = 3; break;
            case 4: points = 0; break;
            default: in.FailAt(elementAt, "unknown path element " + std::to_string(kind));
        }
        if (i == 0 && kind != 0) in.FailAt(elementAt, "a stroke does not begin with a move");
        PathElement element;
        element.kind = static_cast<PathElement::Kind>(kind);
        for (int p = 0; p < points; ++p) {
            pen = in.Point(pen);
            element.p[static_cast<std::size_t>(p)] = pen;
        }
        if (outline) outline->push_back(element);
    }
    return count;
}

// Reads a record's stroke count, which the reader stands at.
// The radical's strokes of a character of `strokes` strokes (into `out` when given).
void ReadRadical(Reader& in, std::uint8_t strokes, std::vector<int>* out) {
    const std::size_t at = in.Position();
    const std::uint8_t count = in.U8();
    in.CheckCount(at, count, strokes, 1, "radical strokes");
    int previous = -1;
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::size_t where = in.Position();
        const int stroke = in.U8();
        if (stroke >= strokes || stroke <= previous) in.FailAt(where, "a radical stroke is out of order or range");
        previous = stroke;
        if (out) out->push_back(stroke);
    }
}

std::uint8_t ReadStrokeCount(Reader& in) {
    const std::size_t at = in.Position();
    const std::uint8_t strokes = in.U8();
    if (strokes == 0) in.FailAt(at, "a character has no strokes");
    in.CheckCount(at, strokes, StrokePictures::kMaxStrokesPerCharacter, kMinStrokeBytes, "strokes in a character");
    return strokes;
}

// The strokes, medians and radical of a record checked in one pass over the
// bytes, as the careful reading above checks them, where a stroke cannot run
// past the end of the bytes (kSkimStrokeBytes are left before each): the
// position after the record, or 0 for anything else, a fault or a stroke too
// near the end, which the careful reading then reads and names.
constexpr std::size_t kSkimStrokeBytes =
    3 + StrokePictures::kMaxElementsPerStroke * (1 + 3 * 2 * 3) + 3 + StrokePictures::kMaxMedianPoints * 2 * 3;

class Skim {
public:
    Skim(std::string_view bytes, std::size_t pos)
        : p_(reinterpret_cast<const unsigned char*>(bytes.data()) + pos),
          end_(reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size()) {}

    // What the record holds, once Record has read it whole.
    std::uint64_t strokes = 0, elements = 0, medianPoints = 0;

    std::size_t Record(std::string_view bytes, bool medians, bool radicals) {
        if (p_ == end_) return 0;
        const unsigned strokes = *p_++;
        this->strokes = strokes;
        if (strokes == 0 || strokes > StrokePictures::kMaxStrokesPerCharacter || strokes * kMinStrokeBytes > Left()) {
            return 0;
        }
        for (unsigned s = 0; s < strokes; ++s) {
            if (Left() < kSkimStrokeBytes) return 0;
            if (!Stroke() || (medians && !Median())) return 0;
        }
        if (radicals) {
            if (p_ == end_) return 0;
            const unsigned count = *p_++;
            if (count > strokes || count > Left()) return 0;
            int previous = -1;
            for (unsigned i = 0; i < count; ++i) {
                const int stroke = *p_++;
                if (stroke >= static_cast<int>(strokes) || stroke <= previous) return 0;
                previous = stroke;
            }
        }
        return static_cast<std::size_t>(p_ - reinterpret_cast<const unsigned char*>(bytes.data()));
    }

private:
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

    // Unsigned LEB128 of at most three bytes; false for a longer one.
    bool Varint(std::uint32_t& v) {
        std::uint32_t byte = *p_++;
        v = byte & 0x7F;
        if (byte < 0x80) return true;
        byte = *p_++;
        v |= (byte & 0x7F) << 7;
        if (byte < 0x80) return true;
        byte = *p_++;
        v |= (byte & 0x7F) << 14;
        return byte < 0x80;
    }

    bool Coordinate(int& value) {
        std::uint32_t zigzag = 0;
        if (!Varint(zigzag)) return false;
        value += static_cast<int>((zigzag >> 1) ^ (0u - (zigzag & 1)));  // -(n + 1) for the odd 2n + 1
        return static_cast<unsigned>(value - kMinCoordinate) <= static_cast<unsigned>(kMaxCoordinate - kMinCoordinate);
    }

    bool Points(std::uint32_t count) {
        int x = 0, y = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!Coordinate(x) || !Coordinate(y)) return false;
        }
        return true;
    }

    bool Stroke() {
        std::uint32_t count = 0;
        if (!Varint(count) || count == 0 || count > StrokePictures::kMaxElementsPerStroke || count > Left()) return false;
        elements += count;
        int x = 0, y = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned kind = *p_++;
            if (kind > 4 || (i == 0 && kind != 0)) return false;
            switch (kind) {  // its points: 1, 1, 2, 3, 0
                case 3:
                    if (!Coordinate(x) || !Coordinate(y)) return false;
                    [[fallthrough]];
                case 2:
                    if (!Coordinate(x) || !Coordinate(y)) return false;
                    [[fallthrough]];
                case 0:
                case 1:
                    if (!Coordinate(x) || !Coordinate(y)) return false;
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    bool Median() {
        std::uint32_t count = 0;
        if (!Varint(count) || count == 0 || count > StrokePictures::kMaxMedianPoints || count * 2 > Left()) return false;
        medianPoints += count;
        return Points(count);
    }

    const unsigned char* p_;
    const unsigned char* const end_;
};

}  // namespace

StrokePictures StrokePictures::Load(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return FromBytes(ReadFileBytes(file, kMaxFileBytes), ec ? file : absolute);
}

StrokePictures StrokePictures::FromBytes(std::string fileBytes, const std::filesystem::path& file) {
    const std::string_view bytes(fileBytes);
    if (bytes.empty()) throw DamagedFileError::Whole("Picture file", file, "is empty");
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
        throw DamagedFileError::Whole("", file, "is not a picture file");
    }
    if (bytes.size() > kMaxFileBytes) {
        throw DamagedFileError::Whole("Picture file", file, "is larger than " + std::to_string(kMaxFileBytes) +
                           " bytes");
    }
    Reader header(bytes, kMagic.size(), file);
    const std::uint32_t version = header.U32();
    if (version != kVersion && version != kVersionWithoutRadicals && version != kVersionWithoutMedians) {
        throw DamagedFileError::Whole("Picture file", file, "has format version " + std::to_string(version) +
                           "; this program reads versions " + std::to_string(kVersionWithoutMedians) + " to " +
                           std::to_string(kVersion));
    }
    const bool medians = version >= kVersionWithoutRadicals;
    const bool radicals = version >= kVersion;
    const std::size_t countAt = header.Position();
    const std::uint32_t characters = header.U32();
    const std::uint32_t checksum = header.U32();
    if (Adler32(bytes.substr(kHeaderSize)) != checksum) {
        throw DamagedFileError::Whole("Picture file", file, "is damaged: its checksum does not match");
    }

    // Every record is checked now, so that unpacking one later cannot fail.
    Reader reader(bytes, kHeaderSize, file);
    reader.CheckCount(countAt, characters, kMaxCharacters, kMinRecordBytes + (radicals ? 1 : 0), "characters");
    StrokePictures pictures;
    pictures.packed_.reserve(characters);
    std::uint32_t previous = 0;
    std::uint64_t allStrokes = 0, allElements = 0, allPoints = 0;
    const auto total = [&reader](std::size_t at, std::uint64_t& sum, std::uint64_t count, std::uint64_t limit,
                                 const char* what) {
        sum += count;
        if (sum > limit) {
            reader.FailAt(at, "it holds more than the " + std::to_string(limit) + " " + what + " a file may have");
        }
    };
    for (std::uint32_t i = 0; i < characters; ++i) {
        const std::size_t start = reader.Position();
        const std::uint32_t code = reader.U32();
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) reader.FailAt(start, "a character is not a code point");
        if (i > 0 && code <= previous) reader.FailAt(start, "the characters are out of order");
        previous = code;
        pictures.packed_.emplace(static_cast<char32_t>(code), start);
        const std::size_t strokesAt = reader.Position();
        Skim skim(bytes, strokesAt);
        // A record that would take a total past its bound is read carefully,
        // which names the place where it does.
        if (const std::size_t next = skim.Record(bytes, medians, radicals);
            next != 0 && allStrokes + skim.strokes <= kMaxStrokes && allElements + skim.elements <= kMaxElements &&
            allPoints + skim.medianPoints <= kMaxAllMedianPoints) {
            allStrokes += skim.strokes;
            allElements += skim.elements;
            allPoints += skim.medianPoints;
            reader.Seek(next);
            continue;
        }
        const std::uint8_t strokes = ReadStrokeCount(reader);
        total(strokesAt, allStrokes, strokes, kMaxStrokes, "strokes");
        for (std::uint8_t s = 0; s < strokes; ++s) {
            const std::size_t strokeAt = reader.Position();
            total(strokeAt, allElements, ReadStroke(reader, nullptr), kMaxElements, "path elements");
            const std::size_t medianAt = reader.Position();
            if (medians) total(medianAt, allPoints, ReadMedian(reader, nullptr), kMaxAllMedianPoints, "median points");
        }
        if (radicals) ReadRadical(reader, strokes, nullptr);
    }
    if (!reader.AtEnd()) reader.Fail("bytes follow the last character");
    pictures.fileSize_ = bytes.size();
    pictures.strokeCount_ = static_cast<std::size_t>(allStrokes);
    pictures.medians_ = medians;
    pictures.radicals_ = radicals;
    pictures.file_ = std::make_shared<const std::string>(std::move(fileBytes));
    return pictures;
}

void StrokePictures::Add(char32_t character, CharacterPicture picture) {
    if (!packed_.contains(character) && !byChar_.contains(character)) ++addedOnly_;
    byChar_[character] = std::move(picture);
}

const CharacterPicture* StrokePictures::Find(char32_t character) const {
    // Nodes of an unordered_map stay where they are as it grows: the pointer
    // handed out stays good after the lock is let go.
    const std::lock_guard lock(*byCharLock_);
    if (const auto it = byChar_.find(character); it != byChar_.end()) return &it->second;
    const auto packed = packed_.find(character);
    if (packed == packed_.end()) return nullptr;
    Reader reader(*file_, packed->second + 4, "picture file");
    CharacterPicture picture;
    picture.strokes.resize(ReadStrokeCount(reader));
    if (medians_) picture.medians.resize(picture.strokes.size());
    for (std::size_t s = 0; s < picture.strokes.size(); ++s) {
        ReadStroke(reader, &picture.strokes[s]);
        if (medians_) ReadMedian(reader, &picture.medians[s]);
    }
    if (radicals_) ReadRadical(reader, static_cast<std::uint8_t>(picture.strokes.size()), &picture.radicalStrokes);
    return &byChar_.emplace(character, std::move(picture)).first->second;
}

std::vector<std::vector<PicturePoint>> StrokePictures::Medians(char32_t character) const {
    {
        const std::lock_guard lock(*byCharLock_);
        if (const auto it = byChar_.find(character); it != byChar_.end()) {
            const CharacterPicture& picture = it->second;
            return picture.medians.size() == picture.strokes.size() ? picture.medians
                                                                      : std::vector<std::vector<PicturePoint>>();
        }
    }
    const auto packed = packed_.find(character);
    if (packed == packed_.end() || !medians_) return {};
    Reader reader(*file_, packed->second + 4, "picture file");
    std::vector<std::vector<PicturePoint>> medians(ReadStrokeCount(reader));
    for (auto& median : medians) {
        ReadStroke(reader, nullptr);
        ReadMedian(reader, &median);
    }
    return medians;
}

std::size_t StrokePictures::Count() const { return packed_.size() + addedOnly_; }

std::vector<char32_t> StrokePictures::Characters() const {
    std::vector<char32_t> characters;
    characters.reserve(Count());
    for (const auto& entry : packed_) characters.push_back(entry.first);
    const std::lock_guard lock(*byCharLock_);
    for (const auto& entry : byChar_) {
        if (!packed_.contains(entry.first)) characters.push_back(entry.first);
    }
    std::sort(characters.begin(), characters.end());
    return characters;
}

std::size_t StrokePictures::MemoryBytes() const {
    std::size_t bytes = fileSize_;
    // Hash tables: the buckets, and per node the link, the key and the value.
    bytes += packed_.bucket_count() * sizeof(void*) +
             packed_.size() * (sizeof(void*) + sizeof(char32_t) + sizeof(std::size_t));
    const std::lock_guard lock(*byCharLock_);
    bytes += byChar_.bucket_count() * sizeof(void*);
    for (const auto& [ch, picture] : byChar_) {
        bytes += sizeof(void*) + sizeof(ch) + sizeof(picture);
        bytes += picture.strokes.capacity() * sizeof(StrokeOutline);
        for (const auto& s : picture.strokes) bytes += s.capacity() * sizeof(PathElement);
        bytes += picture.medians.capacity() * sizeof(picture.medians.front());
        for (const auto& m : picture.medians) bytes += m.capacity() * sizeof(PicturePoint);
        bytes += picture.radicalStrokes.capacity() * sizeof(int);
    }
    return bytes;
}

}  // namespace stroke
