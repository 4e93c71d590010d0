#include "stroke/StrokePictures.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "ByteReader.h"
#include "stroke/Checksum.h"
#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"

// The picture file (data/README.md, "Stroke-order pictures", has the full
// description). All numbers are little-endian.
//
//   header   8 bytes "VKSTROKE", u32 format version (4; 3, 2 and 1 are read
//            too), u32 number of characters N, u32 Adler-32 of the index (in
//            version 4; before, of every byte after the header)
//   index    version 4: N entries of 22 bytes, ascending by code point:
//            u32 code point, u32 offset and u32 length of its record, u32
//            Adler-32 of the record, u16 strokes, u16 path elements and u16
//            median points it holds. The records follow the index one after
//            the other in its order, the last ending with the file.
//   record   per character, ascending by code point: u32 code point (not
//            in version 4, where the index has it),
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
constexpr std::uint32_t kVersion = 4;
constexpr std::uint32_t kVersionWithoutIndex = 3;
constexpr std::uint32_t kVersionWithoutRadicals = 2;
constexpr std::uint32_t kVersionWithoutMedians = 1;
constexpr std::size_t kHeaderSize = 20;
constexpr int kMinCoordinate = -1024;
constexpr int kMaxCoordinate = 2047;

// The smallest stroke: its element count, a move's kind and two coordinates.
constexpr std::size_t kMinStrokeBytes = 4;
// The smallest record: the code point, the stroke count and one stroke.
constexpr std::size_t kMinRecordBytes = 4 + 1 + kMinStrokeBytes;
// An entry of the index, and the smallest record it may point to: the stroke
// count, one stroke, its median's count and point, the radical's count.
constexpr std::size_t kIndexEntryBytes = 22;
constexpr std::size_t kMinIndexedRecordBytes = 1 + kMinStrokeBytes + 3 + 1;

std::string CharacterName(char32_t character) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    for (std::uint32_t v = character; v != 0 || digits.size() < 4; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xF]);
    return "U+" + digits;
}


class Reader : public ByteReader {
public:
    Reader(std::string_view bytes, std::size_t pos, std::filesystem::path file, std::size_t origin = 0)
        : ByteReader(bytes, pos, "Picture file", std::move(file), origin) {}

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
    auto open = std::make_shared<const OpenFile>(file, kMaxFileBytes);
    const std::filesystem::path& path = open->Path();
    const std::uint64_t size = open->Size();
    if (size == 0) throw DamagedFileError::Whole("Picture file", path, "is empty");
    const std::string header = open->Read(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderSize)));
    if (header.size() < kHeaderSize || std::string_view(header).substr(0, kMagic.size()) != kMagic) {
        throw DamagedFileError::Whole("", path, "is not a picture file");
    }
    Reader in(header, kMagic.size(), path);
    if (in.U32() != kVersion) return FromWhole(open->Read(0, static_cast<std::size_t>(size)), path);
    // The index alone; a count the file cannot hold is refused before it is read.
    const std::uint32_t characters = in.U32();
    const std::uint64_t indexBytes = std::uint64_t{characters} * kIndexEntryBytes;
    const std::uint64_t head = size - kHeaderSize < indexBytes ? size : kHeaderSize + indexBytes;
    StrokePictures pictures =
        FromIndex(header + open->Read(kHeaderSize, static_cast<std::size_t>(head - kHeaderSize)), size, path);
    pictures.open_ = std::move(open);
    return pictures;
}

StrokePictures StrokePictures::FromBytes(std::string fileBytes, const std::filesystem::path& file) {
    const std::string_view bytes(fileBytes);
    if (bytes.size() >= kHeaderSize && bytes.substr(0, kMagic.size()) == kMagic &&
        Reader(bytes, kMagic.size(), file).U32() == kVersion && bytes.size() <= kMaxFileBytes) {
        StrokePictures pictures = FromIndex(bytes, bytes.size(), file);
        pictures.file_ = std::make_shared<const std::string>(std::move(fileBytes));
        return pictures;
    }
    return FromWhole(std::move(fileBytes), file);
}

// The header and the index (or as much of them as the file holds) of a file
// of `fileSize` bytes: every entry checked, and that the records it points to
// follow one another to the end of the file.
StrokePictures StrokePictures::FromIndex(std::string_view head, std::uint64_t fileSize, const std::filesystem::path& file) {
    if (fileSize > kMaxFileBytes) {
        throw DamagedFileError::Whole("Picture file", file, "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    Reader in(head, kMagic.size() + 4, file);
    const std::size_t countAt = in.Position();
    const std::uint32_t characters = in.U32();
    const std::uint32_t checksum = in.U32();
    const std::uint64_t follow = fileSize - kHeaderSize;
    if (characters > kMaxCharacters) {
        in.FailAt(countAt, "it counts " + std::to_string(characters) + " characters, more than the " +
                               std::to_string(kMaxCharacters) + " allowed");
    }
    const std::uint64_t indexBytes = std::uint64_t{characters} * kIndexEntryBytes;
    if (std::uint64_t{characters} * (kIndexEntryBytes + kMinIndexedRecordBytes) > follow) {
        in.FailAt(countAt, "it counts " + std::to_string(characters) + " characters, more than the " +
                               std::to_string(follow) + " bytes that follow can hold");
    }
    const std::string_view index = head.substr(kHeaderSize, static_cast<std::size_t>(indexBytes));
    if (Adler32(index) != checksum) {
        throw DamagedFileError::Whole("Picture file", file, "is damaged: its index's checksum does not match");
    }

    StrokePictures pictures;
    pictures.path_ = file;
    pictures.indexed_ = pictures.medians_ = pictures.radicals_ = true;
    pictures.records_.reserve(characters);
    std::uint64_t allStrokes = 0, allElements = 0, allPoints = 0;
    const auto total = [&in](std::size_t at, std::uint64_t& sum, std::uint64_t count, std::uint64_t limit,
                             const char* what) {
        sum += count;
        if (sum > limit) in.FailAt(at, "it holds more than the " + std::to_string(limit) + " " + what + " a file may have");
    };
    std::uint64_t next = kHeaderSize + indexBytes;  // where the next record must begin
    for (std::uint32_t i = 0; i < characters; ++i) {
        const std::size_t at = in.Position();
        Record record;
        const std::uint32_t code = in.U32();
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) in.FailAt(at, "a character is not a code point");
        record.character = static_cast<char32_t>(code);
        const auto name = [&record] { return CharacterName(record.character); };  // for messages only
        if (i > 0 && code == pictures.records_.back().character) in.FailAt(at, "the index holds " + name() + " twice");
        if (i > 0 && code < pictures.records_.back().character) in.FailAt(at, "the characters are out of order");
        const std::size_t offsetAt = in.Position();
        record.offset = in.U32();
        record.length = in.U32();
        record.checksum = in.U32();
        const std::size_t countsAt = in.Position();
        record.strokes = static_cast<std::uint16_t>(in.U16());
        record.elements = static_cast<std::uint16_t>(in.U16());
        record.medianPoints = static_cast<std::uint16_t>(in.U16());
        if (record.offset > fileSize || record.length > fileSize - record.offset) {
            in.FailAt(offsetAt, "the record of " + name() + " lies outside the file");
        }
        if (record.offset < next) {
            in.FailAt(offsetAt, i == 0 ? "the record of " + name() + " overlaps the index"
                                       : "the record of " + name() + " overlaps the one before it");
        }
        if (record.offset > next) in.FailAt(offsetAt, "bytes of no character lie before the record of " + name());
        if (record.length < kMinIndexedRecordBytes) in.FailAt(offsetAt, "the record of " + name() + " is too short");
        next = std::uint64_t{record.offset} + record.length;
        if (record.strokes == 0 || record.strokes > kMaxStrokesPerCharacter) {
            in.FailAt(countsAt, "the index gives " + name() + " " + std::to_string(record.strokes) +
                                    " strokes, not 1 to " + std::to_string(kMaxStrokesPerCharacter));
        }
        const std::uint32_t most = std::uint32_t{record.strokes} * kMaxElementsPerStroke;
        if (record.elements < record.strokes || record.elements > most || record.medianPoints < record.strokes ||
            record.medianPoints > std::uint32_t{record.strokes} * kMaxMedianPoints) {
            in.FailAt(countsAt, "the index gives " + name() + " more or fewer path elements or median points than " +
                                    std::to_string(record.strokes) + " strokes can have");
        }
        total(countsAt, allStrokes, record.strokes, kMaxStrokes, "strokes");
        total(countsAt, allElements, record.elements, kMaxElements, "path elements");
        total(countsAt, allPoints, record.medianPoints, kMaxAllMedianPoints, "median points");
        pictures.records_.push_back(record);
    }
    if (next != fileSize) {
        throw DamagedFileError::AtByte("Picture file", file, static_cast<std::size_t>(next),
                                       "bytes follow the last character");
    }
    pictures.fileSize_ = static_cast<std::size_t>(fileSize);
    pictures.strokeCount_ = static_cast<std::size_t>(allStrokes);
    return pictures;
}

// A file of the versions without an index, read and checked whole.
StrokePictures StrokePictures::FromWhole(std::string fileBytes, const std::filesystem::path& file) {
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
    if (version != kVersionWithoutIndex && version != kVersionWithoutRadicals && version != kVersionWithoutMedians) {
        throw DamagedFileError::Whole("Picture file", file, "has format version " + std::to_string(version) +
                           "; this program reads versions " + std::to_string(kVersionWithoutMedians) + " to " +
                           std::to_string(kVersion));
    }
    const bool medians = version >= kVersionWithoutRadicals;
    const bool radicals = version >= kVersionWithoutIndex;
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
    pictures.path_ = file;
    pictures.records_.reserve(characters);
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
        if (i > 0 && code <= pictures.records_.back().character) reader.FailAt(start, "the characters are out of order");
        const std::size_t strokesAt = reader.Position();
        const std::uint64_t strokesBefore = allStrokes, elementsBefore = allElements, pointsBefore = allPoints;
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
        } else {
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
        Record record;
        record.character = static_cast<char32_t>(code);
        record.offset = static_cast<std::uint32_t>(strokesAt);
        record.length = static_cast<std::uint32_t>(reader.Position() - strokesAt);
        record.strokes = static_cast<std::uint16_t>(allStrokes - strokesBefore);
        record.elements = static_cast<std::uint16_t>(allElements - elementsBefore);
        record.medianPoints = static_cast<std::uint16_t>(allPoints - pointsBefore);
        pictures.records_.push_back(record);
    }
    if (!reader.AtEnd()) reader.Fail("bytes follow the last character");
    pictures.fileSize_ = bytes.size();
    pictures.strokeCount_ = static_cast<std::size_t>(allStrokes);
    pictures.medians_ = medians;
    pictures.radicals_ = radicals;
    pictures.file_ = std::make_shared<const std::string>(std::move(fileBytes));
    return pictures;
}

const StrokePictures::Record* StrokePictures::Lookup(char32_t character) const {
    const auto it = std::lower_bound(records_.begin(), records_.end(), character,
                                     [](const Record& record, char32_t c) { return record.character < c; });
    return it != records_.end() && it->character == character ? &*it : nullptr;
}

bool StrokePictures::ReadRecord(const Record& record, CharacterPicture* picture, bool outlines) const {
    if (damaged_.contains(record.character)) return false;
    try {
        std::string read;
        std::string_view bytes;
        if (file_) {
            bytes = std::string_view(*file_).substr(record.offset, record.length);
        } else {
            read = open_->Read(record.offset, record.length);
            bytes = read;
        }
        const auto name = [&record] { return CharacterName(record.character); };  // for messages only
        Reader in(bytes, 0, path_, record.offset);
        if (indexed_ && Adler32(bytes) != record.checksum) in.Fail("the checksum of the record of " + name() + " does not match");
        const std::uint8_t strokes = ReadStrokeCount(in);
        std::uint64_t elements = 0, points = 0;
        if (picture) {
            if (outlines) picture->strokes.resize(strokes);
            if (medians_) picture->medians.resize(strokes);
        }
        for (std::size_t s = 0; s < strokes; ++s) {
            elements += ReadStroke(in, picture && outlines ? &picture->strokes[s] : nullptr);
            if (medians_) points += ReadMedian(in, picture ? &picture->medians[s] : nullptr);
        }
        if (radicals_) ReadRadical(in, strokes, picture && outlines ? &picture->radicalStrokes : nullptr);
        if (strokes != record.strokes || elements != record.elements || points != record.medianPoints) {
            in.FailAt(0, "the record of " + name() + " holds other strokes than its index gives");
        }
        if (!in.AtEnd()) in.Fail("bytes follow the strokes of " + name());
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        damaged_.emplace(record.character, e.what());
        if (fault_.empty()) fault_ = e.what();
        return false;
    }
}

void StrokePictures::Add(char32_t character, CharacterPicture picture) {
    if (!Lookup(character) && !byChar_.contains(character)) ++addedOnly_;
    byChar_[character] = std::move(picture);
}

const CharacterPicture* StrokePictures::Find(char32_t character) const {
    // Nodes of an unordered_map stay where they are as it grows: the pointer
    // handed out stays good after the lock is let go.
    const std::lock_guard lock(*byCharLock_);
    if (const auto it = byChar_.find(character); it != byChar_.end()) return &it->second;
    const Record* record = Lookup(character);
    if (!record) return nullptr;
    CharacterPicture picture;
    if (!ReadRecord(*record, &picture, true)) return nullptr;
    return &byChar_.emplace(character, std::move(picture)).first->second;
}

const CharacterPicture* StrokePictures::FindAgreeing(char32_t character, int strokes) const {
    if (strokes <= 0) return nullptr;
    const CharacterPicture* picture = nullptr;
    {
        const std::lock_guard lock(*byCharLock_);
        if (const auto it = byChar_.find(character); it != byChar_.end()) picture = &it->second;
    }
    // The index tells the strokes: a picture that cannot agree is not read.
    if (!picture) {
        const Record* record = Lookup(character);
        if (!record || record->strokes != strokes) return nullptr;
        picture = Find(character);
    }
    return picture && static_cast<int>(picture->strokes.size()) == strokes ? picture : nullptr;
}

std::vector<std::vector<PicturePoint>> StrokePictures::Medians(char32_t character) const {
    const std::lock_guard lock(*byCharLock_);
    if (const auto it = byChar_.find(character); it != byChar_.end()) {
        const CharacterPicture& picture = it->second;
        return picture.medians.size() == picture.strokes.size() ? picture.medians
                                                                  : std::vector<std::vector<PicturePoint>>();
    }
    const Record* record = Lookup(character);
    if (!record || !medians_) return {};
    CharacterPicture picture;
    if (!ReadRecord(*record, &picture, false)) return {};
    return std::move(picture.medians);
}

std::size_t StrokePictures::Count() const { return records_.size() + addedOnly_; }

std::vector<char32_t> StrokePictures::Characters() const {
    std::vector<char32_t> characters;
    characters.reserve(Count());
    for (const Record& record : records_) characters.push_back(record.character);
    const std::lock_guard lock(*byCharLock_);
    for (const auto& entry : byChar_) {
        if (!Lookup(entry.first)) characters.push_back(entry.first);
    }
    std::sort(characters.begin(), characters.end());
    return characters;
}

void StrokePictures::ReadAhead() const {
    {
        const std::lock_guard lock(*byCharLock_);
        if (file_ || !open_) return;
    }
    std::shared_ptr<const std::string> bytes;
    try {
        bytes = std::make_shared<const std::string>(open_->Read(0, fileSize_));
    } catch (const FileReadError&) {
        return;
    }
    const std::lock_guard lock(*byCharLock_);
    if (!file_) file_ = std::move(bytes);
}

std::string StrokePictures::Fault() const {
    const std::lock_guard lock(*byCharLock_);
    return fault_;
}

std::string StrokePictures::Fault(char32_t character) const {
    const std::lock_guard lock(*byCharLock_);
    const auto it = damaged_.find(character);
    return it != damaged_.end() ? it->second : std::string();
}

std::size_t StrokePictures::MemoryBytes() const {
    std::size_t bytes = file_ ? file_->size() : 0;
    bytes += records_.capacity() * sizeof(Record);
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
