// Reading the picture file: a file written by hand in the file's format reads
// back element for element, and every kind of damage is refused with a message
// that names the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "SpecialFiles.h"
#include "PlainPictures.h"
#include "TestFolder.h"
#include "stroke/Checksum.h"
#include "stroke/FileBytes.h"
#include "stroke/StrokePictures.h"

namespace {

using stroke::CharacterPicture;
using stroke::PathElement;
using stroke::PictureError;
using stroke::StrokePictures;
using testsupport::TempDir;
using Kind = PathElement::Kind;

// The Adler-32 sum of the bytes from `from` to the end: a is 1 plus the sum of the bytes, b the
// sum of all the values a has taken, both modulo 65521. The single byte 120 gives a = b = 121 and
// so 0x00790079; an empty range gives 1.
std::uint32_t Adler32(const std::string& bytes, std::size_t from) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        // The cast matters where char is signed: a byte above 127 would otherwise be added as a
        // huge unsigned number. Reducing at each step keeps both sums far from overflowing.
        a = (a + static_cast<unsigned char>(bytes[i])) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Writes the lowest byte first, whatever the byte order of the machine: U'一', 0x4E00, becomes 00
// 4E 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Writes seven bits at a time, lowest group first, with the top bit set on each byte that has
// another after it. 200 becomes C8 01, and 0 still takes one byte.
void PutVarint(std::string& out, std::uint32_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

// Folds the sign into the lowest bit so that small steps either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3, and -20 becomes 39, a single byte. Without this a negative step would turn
// into a number near 4 billion and take five bytes.
void PutDelta(std::string& out, int delta) {
    PutVarint(out, delta >= 0 ? static_cast<std::uint32_t>(delta) << 1 : (static_cast<std::uint32_t>(-delta) << 1) - 1);
}

// The body of a picture file: records of the given characters, encoded as the
// generator encodes them; with each stroke's median (version 2) when
// `medians` is set, and the radical's strokes too (version 3) when `radicals` is.
std::string Body(const std::vector<std::pair<char32_t, CharacterPicture>>& pictures, bool medians = false,
                 bool radicals = false) {
    std::string out;
    for (const auto& [ch, picture] : pictures) {
        PutU32(out, static_cast<std::uint32_t>(ch));
        // The count is a single byte and nothing here checks it, so a test can also write more
        // strokes than the reader allows.
        out += static_cast<char>(picture.strokes.size());
        for (std::size_t s = 0; s < picture.strokes.size(); ++s) {
            const auto& outline = picture.strokes[s];
            PutVarint(out, static_cast<std::uint32_t>(outline.size()));
            // Steps are counted from the origin again in each stroke, so a stroke can be read
            // without knowing where the one before it ended.
            int x = 0, y = 0;
            for (const auto& e : outline) {
                out += static_cast<char>(e.kind);
                // The number of points is not written, as it follows from the kind: two for a
                // Quad, three for a Cubic, none for a Close and one for a Move or Line.
                const int points = e.kind == Kind::Quad ? 2 : e.kind == Kind::Cubic ? 3 : e.kind == Kind::Close ? 0 : 1;
                for (int p = 0; p < points; ++p) {
                    // Each point is a step from the point just before it, control points included,
                    // not from the start of the curve. After (900, 500) the Quad through (920,
                    // 520) to (900, 540) is written as 20, 20, -20, 20.
                    PutDelta(out, e.p[static_cast<std::size_t>(p)].x - x);
                    PutDelta(out, e.p[static_cast<std::size_t>(p)].y - y);
                    x = e.p[static_cast<std::size_t>(p)].x;
                    y = e.p[static_cast<std::size_t>(p)].y;
                }
            }
            if (!medians) continue;
            // Needs a median for each stroke, in the same order as the strokes; with fewer, this
            // would read past the end.
            const auto& median = picture.medians[s];
            PutVarint(out, static_cast<std::uint32_t>(median.size()));
            // The median does not go on from the last outline point but starts from the origin
            // again.
            x = y = 0;
            for (const auto& point : median) {
                PutDelta(out, point.x - x);
                PutDelta(out, point.y - y);
                x = point.x;
                y = point.y;
            }
        }
        if (!radicals) continue;
        // The radical comes once for each character, after all its strokes: a count, then the
        // strokes' indexes from 0, a byte each. A character without any still gets the count 0.
        out += static_cast<char>(picture.radicalStrokes.size());
        for (const int stroke : picture.radicalStrokes) out += static_cast<char>(stroke);
    }
    return out;
}

// Puts the 20-byte header before the body: eight letters, then the version at byte 8, the number
// of characters at 12 and the checksum at 16. Version and number are taken as given and not
// compared with the body, which is how the damaged files below are made.
std::string File(const std::string& body, std::uint32_t characters, std::uint32_t version = 1) {
    std::string out = "VKSTROKE";
    PutU32(out, version);
    PutU32(out, characters);
    // Holds the place of the checksum, which can be worked out only when the body is there.
    PutU32(out, 0);
    out += body;
    // The sum covers the body alone, from byte 20. A wrong version or count therefore leaves it
    // valid, and the reader has to find such a fault by other means.
    const std::uint32_t sum = Adler32(out, 20);
    // Lowest byte first, as PutU32 writes it, but put over the four zeros instead of added at the
    // end.
    out.replace(16, 4, std::string{static_cast<char>(sum & 0xFF), static_cast<char>((sum >> 8) & 0xFF),
                                    static_cast<char>((sum >> 16) & 0xFF), static_cast<char>(sum >> 24)});
    return out;
}

void PutU16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32At(std::string& bytes, std::size_t at, std::uint32_t v) {
    std::string four;
    PutU32(four, v);
    bytes.replace(at, 4, four);
}

// A file of version 4: the header, one index entry a character (its code
// point, the offset, length and checksum of its record, its strokes, path
// elements and median points), then the records, each as version 3 writes
// it without the code point.
std::string Indexed(const std::vector<std::pair<char32_t, CharacterPicture>>& pictures) {
    std::string index, records;
    const std::size_t start = 20 + 22 * pictures.size();
    for (const auto& [ch, picture] : pictures) {
        const std::string record = Body({{ch, picture}}, true, true).substr(4);
        std::size_t elements = 0, points = 0;
        for (const auto& outline : picture.strokes) elements += outline.size();
        for (const auto& median : picture.medians) points += median.size();
        PutU32(index, static_cast<std::uint32_t>(ch));
        PutU32(index, static_cast<std::uint32_t>(start + records.size()));
        PutU32(index, static_cast<std::uint32_t>(record.size()));
        PutU32(index, Adler32(record, 0));
        PutU16(index, static_cast<std::uint32_t>(picture.strokes.size()));
        PutU16(index, static_cast<std::uint32_t>(elements));
        PutU16(index, static_cast<std::uint32_t>(points));
        records += record;
    }
    std::string out = "VKSTROKE";
    PutU32(out, 4);
    PutU32(out, static_cast<std::uint32_t>(pictures.size()));
    PutU32(out, Adler32(index, 0));
    return out + index + records;
}

// An indexed file's checksums made to fit its bytes again: each record's
// whose entry lies within the file, then the index's.
std::string Resummed(std::string bytes) {
    const auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return v;
    };
    const std::uint64_t characters = u32(12);
    if (20 + characters * 22 > bytes.size()) return bytes;
    for (std::uint64_t i = 0; i < characters; ++i) {
        const std::size_t at = static_cast<std::size_t>(20 + 22 * i);
        const std::uint64_t offset = u32(at + 4), length = u32(at + 8);
        if (offset + length <= bytes.size()) PutU32At(bytes, at + 12, Adler32(bytes.substr(offset, length), 0));
    }
    PutU32At(bytes, 16, Adler32(bytes.substr(20, characters * 22), 0));
    return bytes;
}

// Takes the points as int pairs to spare the tests the casts. There must be no more of them than
// an element has room for, since the index is not checked.
PathElement El(Kind kind, std::vector<std::pair<int, int>> points = {}) {
    PathElement e;
    e.kind = kind;
    for (std::size_t i = 0; i < points.size(); ++i) {
        e.p[i] = {static_cast<std::int16_t>(points[i].first), static_cast<std::int16_t>(points[i].second)};
    }
    return e;
}

// 十 in two strokes, one with every kind of element, coordinates reaching
// past the box on both sides (outlines do), and a character beyond the BMP.
std::vector<std::pair<char32_t, CharacterPicture>> Sample() {
    CharacterPicture shi;
    shi.strokes.push_back({El(Kind::Move, {{100, 500}}), El(Kind::Line, {{900, 500}}),
                           El(Kind::Quad, {{920, 520}, {900, 540}}),
                           El(Kind::Cubic, {{600, 545}, {300, 545}, {100, 540}}), El(Kind::Close)});
    // This outline has two closed parts, so a second Move in the middle of a stroke must be read
    // as well. Its y values run from -20 to 1040, past the 0 to 1023 of the square.
    shi.strokes.push_back({El(Kind::Move, {{480, -20}}), El(Kind::Line, {{520, 1040}}),
                           El(Kind::Line, {{480, 1040}}), El(Kind::Close), El(Kind::Move, {{0, 0}}),
                           El(Kind::Line, {{1, 1}}), El(Kind::Close)});
    shi.medians = {{{120, 520}, {500, 510}, {880, 520}}, {{500, -10}, {500, 1030}}};
    // Index 1 is the second of the two strokes. The other character has no radical strokes, so
    // both a filled and an empty list are read back.
    shi.radicalStrokes = {1};
    CharacterPicture astral;
    astral.strokes.push_back({El(Kind::Move, {{0, 0}}), El(Kind::Line, {{1023, 1023}}), El(Kind::Close)});
    astral.medians = {{{12, 12}}};
    // The characters stand in rising order of code point, as the reader demands; the same two the
    // other way round are one of the damaged files.
    return {{U'十', shi}, {U'\U00020087', astral}};
}

// The sample with 十's radical strokes replaced.
std::vector<std::pair<char32_t, CharacterPicture>> BadRadical(std::vector<int> strokes) {
    auto sample = Sample();
    sample.front().second.radicalStrokes = std::move(strokes);
    return sample;
}

TEST(StrokePicturesTest, ReadsEveryElementBack) {
    const TempDir dir;
    const auto sample = Sample();
    // Version 4 with an index; version 3 without, each stroke's median and
    // the radical's strokes in the records; version 2 without the radical's
    // strokes; version 1 without medians either.
    for (const std::uint32_t version : {4u, 3u, 2u, 1u}) {
        SCOPED_TRACE(version);
        const auto file = dir.Write("strokes.dat", version == 4 ? Indexed(sample)
                                                                : File(Body(sample, version >= 2, version >= 3), 2, version));
        const StrokePictures pictures = StrokePictures::Load(file);
        EXPECT_EQ(pictures.Count(), 2u);
        // The medians alone, read without unpacking the outlines.
        const std::size_t packed = pictures.MemoryBytes();
        for (const auto& [ch, expected] : sample) {
            EXPECT_EQ(pictures.Medians(ch), version >= 2 ? expected.medians : decltype(expected.medians){});
        }
        EXPECT_TRUE(pictures.Medians(U'中').empty());
        EXPECT_EQ(pictures.MemoryBytes(), packed);
        for (const auto& [ch, expected] : sample) {
            const CharacterPicture* got = pictures.Find(ch);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->strokes, expected.strokes);
            EXPECT_EQ(got->medians, version >= 2 ? expected.medians : decltype(expected.medians){});
            EXPECT_EQ(got->radicalStrokes, version >= 3 ? expected.radicalStrokes : std::vector<int>{});
        }
        EXPECT_EQ(pictures.Find(U'中'), nullptr);
        EXPECT_EQ(pictures.Characters(), (std::vector<char32_t>{U'十', U'\U00020087'}));
        EXPECT_EQ(pictures.StrokeCount(), 3u);
        EXPECT_GT(pictures.MemoryBytes(), 14 * sizeof(PathElement));
        EXPECT_EQ(pictures.Fault(), "");
    }
}

// The window draws pictures while a sheet is written on another thread: both
// unpack from the same set at once, and each gets the one picture.
TEST(StrokePicturesTest, ThreadsFindTheSamePictures) {
    const TempDir dir;
    std::vector<std::pair<char32_t, CharacterPicture>> many;
    const CharacterPicture shi = Sample().front().second;
    // The code points follow one another upwards, as the file's order requires. All share one
    // picture, so a single comparison serves for each, while 3000 characters give the threads many
    // chances to meet.
    for (char32_t c = U'\u4E00'; c < U'\u4E00' + 3000; ++c) many.emplace_back(c, shi);
    const StrokePictures pictures =
        StrokePictures::Load(dir.Write("strokes.dat", File(Body(many, true), static_cast<std::uint32_t>(many.size()), 2)));

    constexpr int kThreads = 4;
    // One list for each thread, all made before the first thread starts: a thread adds to its own
    // list only, and the outer vector is not resized while they run, so the test itself needs no
    // lock.
    std::vector<std::vector<const CharacterPicture*>> found(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it while the thread runs. The rest can be
        // captured by reference, as the threads are joined before any of it goes away.
        threads.emplace_back([&, t] {
            // Each thread walks the characters from another place.
            for (std::size_t i = 0; i < many.size(); ++i) {
                // The threads start at characters 0, 997, 1994 and 2991 and wrap round at the end,
                // so one thread may come upon a picture before or after another has asked for it.
                found[t].push_back(pictures.Find(many[(i + t * 997) % many.size()].first));
            }
            // Turns the list back so that index i again stands for character i. For thread 1 the
            // first character was found at position 2003, which is the end less 997, and moves to
            // the front; for thread 0 the shift is 0 and nothing changes.
            std::rotate(found[t].begin(), found[t].end() - static_cast<std::ptrdiff_t>((t * 997) % many.size()),
                        found[t].end());
        });
    }
    // The lists may be read only after every thread has ended.
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < many.size(); ++i) {
        ASSERT_NE(found[0][i], nullptr);
        EXPECT_EQ(found[0][i]->strokes, shi.strokes);
        // Compares addresses, not contents: two equal copies of a picture would fail here.
        for (int t = 1; t < kThreads; ++t) ASSERT_EQ(found[t][i], found[0][i]) << "thread " << t << ", character " << i;
    }
}

TEST(StrokePicturesTest, AnEmptySetIsAFile) {
    const TempDir dir;
    EXPECT_EQ(StrokePictures::Load(dir.Write("strokes.dat", File("", 0))).Count(), 0u);
    EXPECT_EQ(StrokePictures::Load(dir.Write("strokes.dat", Indexed({}))).Count(), 0u);
}

// The bytes, written as strokes.dat, are refused with a message that names
// the file and holds `reason`.
void ExpectRefused(const TempDir& dir, const std::string& bytes, const std::string& reason) {
    const auto file = dir.Write("strokes.dat", bytes);
    try {
        StrokePictures::Load(file);
        ADD_FAILURE() << "loaded";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + file.string() + "\" "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
}

// Each damaged file is refused whole, with a message naming the file and the fault.
TEST(StrokePicturesTest, RefusesDamagedFiles) {
    const std::string good = File(Body(Sample()), 2);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);

    auto one = [](CharacterPicture p, char32_t ch = U'一') { return Body({{ch, std::move(p)}}); };
    CharacterPicture noMove;
    noMove.strokes.push_back({El(Kind::Line, {{1, 1}}), El(Kind::Close)});
    CharacterPicture far;
    far.strokes.push_back({El(Kind::Move, {{5000, 1}}), El(Kind::Close)});
    std::string badKind = one(Sample()[1].second);
    badKind[5 + 1] = 7;  // code point, stroke count, element count, then the first kind
    std::string noStrokes;
    PutU32(noStrokes, U'一');
    noStrokes += std::string{'\0', '\1', '\0', '\0', '\0'};
    std::string longNumber;
    PutU32(longNumber, U'一');
    longNumber += std::string{'\1', '\xFF', '\xFF', '\xFF', '\x7F'};
    const auto sample = Sample();
    auto oneWithMedians = [](CharacterPicture p) { return Body({{U'一', std::move(p)}}, true); };
    CharacterPicture emptyMedian = Sample()[1].second;
    emptyMedian.medians = {{}};
    CharacterPicture farMedian = Sample()[1].second;
    farMedian.medians = {{{1, 1}, {3000, 1}}};
    CharacterPicture longMedian = Sample()[1].second;
    longMedian.medians = {std::vector<stroke::PicturePoint>(257, stroke::PicturePoint{7, 7})};
    std::string medianPastEnd;
    PutU32(medianPastEnd, U'一');
    medianPastEnd += std::string{'\1', '\1', '\0', '\0', '\0'};  // one stroke: a move to 0, 0
    PutVarint(medianPastEnd, 100);
    medianPastEnd += std::string{'\0', '\0'};

    // Counts that ask for more than the file holds or than the form allows.
    std::string manyStrokes;
    PutU32(manyStrokes, U'一');
    manyStrokes += static_cast<char>(65);
    for (int i = 0; i < 65; ++i) manyStrokes += std::string{'\1', '\0', '\0', '\0'};
    CharacterPicture longStroke;
    longStroke.strokes.push_back({El(Kind::Move, {{0, 0}})});
    longStroke.strokes[0].resize(257, El(Kind::Close));
    std::string strokesPastEnd;
    PutU32(strokesPastEnd, U'一');
    strokesPastEnd += static_cast<char>(40);
    strokesPastEnd += std::string{'\1', '\0', '\0', '\0'};
    std::string elementsPastEnd;
    PutU32(elementsPastEnd, U'一');
    elementsPastEnd += '\1';
    PutVarint(elementsPastEnd, 200);
    elementsPastEnd += std::string{'\0', '\0', '\0'};

    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "is empty"},
        {"not ours", "BH.dat is a text table, not pictures", "is not a picture file"},
        {"header cut short", good.substr(0, 12), "is not a picture file"},
        {"other version", File(Body(Sample()), 2, 5), "format version 5; this program reads versions 1 to 4"},
        {"radical stroke beyond the strokes", File(Body(BadRadical({2}), true, true), 2, 3), "out of order or range"},
        {"radical strokes out of order", File(Body(BadRadical({1, 0}), true, true), 2, 3), "out of order or range"},
        {"more radical strokes than strokes", File(Body(BadRadical({0, 1, 1}), true, true), 2, 3), "radical strokes"},
        {"version 1 with medians", File(Body(Sample(), true), 2), "is damaged"},
        {"version 2 without medians", File(Body(Sample()), 2, 2), "is damaged"},
        {"median without points", File(oneWithMedians(emptyMedian), 1, 2), "median has no points"},
        {"median coordinate far out", File(oneWithMedians(farMedian), 1, 2), "far outside"},
        {"too many median points", File(oneWithMedians(longMedian), 1, 2), "257 points in a stroke's median, more than the 256 allowed"},
        {"median points past the end", File(medianPastEnd, 1, 2), "100 points in a stroke's median, more than the 2 bytes that follow can hold (at byte 29)"},
        {"flipped bit", flipped, "checksum"},
        {"cut short", good.substr(0, good.size() - 3), "checksum"},
        {"cut short, checksum redone", File(Body(Sample()).substr(0, 20), 2), "ends too early"},
        {"fewer records than counted", File(Body(Sample()), 3), "ends too early"},
        {"bytes after the last", File(Body(Sample()) + "x", 2), "bytes follow"},
        {"out of order", File(Body({sample[1], sample[0]}), 2), "out of order"},
        {"repeated character", File(Body({sample[0], sample[0]}), 2), "out of order"},
        {"not a code point", File(one(sample[0].second, char32_t{0x110000}), 1), "not a code point"},
        {"no strokes", File(noStrokes, 1), "no strokes (at byte 24)"},
        {"stroke without move", File(one(noMove), 1), "does not begin with a move"},
        {"unknown element", File(badKind, 1), "unknown path element 7"},
        {"coordinate far out", File(one(far), 1), "far outside"},
        {"number too long", File(longNumber, 1), "too long (at byte 25)"},
        // A count of 1.3 billion in a 66-byte file (once an allocation of 10 GB).
        {"characters past the end", File(one(sample[1].second), 0x50000000u),
         "1342177280 characters, more than the 20000 allowed (at byte 12)"},
        {"characters more than the bytes hold", File(one(sample[1].second), 5),
         "5 characters, more than the 15 bytes that follow can hold (at byte 12)"},
        {"strokes past the end", File(strokesPastEnd, 1), "40 strokes in a character, more than the 4 bytes that follow can hold (at byte 24)"},
        {"too many strokes", File(manyStrokes, 1), "65 strokes in a character, more than the 64 allowed (at byte 24)"},
        {"elements past the end", File(elementsPastEnd, 1), "200 path elements in a stroke, more than the 3 bytes that follow can hold (at byte 25)"},
        {"too many elements", File(one(longStroke), 1), "257 path elements in a stroke, more than the 256 allowed"},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(dir, c.bytes, c.reason);
    }
}

// The index is checked whole when the file is opened: each fault refuses the
// file, naming it, the fault and the byte of the entry. 十's entry lies at
// byte 20, U+20087's at 42; the records begin at 64.
TEST(StrokePicturesTest, RefusesADamagedIndex) {
    const std::string good = Indexed(Sample());
    const auto with = [&good](std::size_t at, std::uint32_t value, int bytes = 4) {
        std::string changed = good;
        for (int i = 0; i < bytes; ++i) changed[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return Resummed(changed);
    };
    std::string flipped = good;
    flipped[30] = static_cast<char>(flipped[30] ^ 0x01);
    const std::uint32_t shiLength = static_cast<std::uint32_t>(static_cast<unsigned char>(good[28]));
    std::string gap = good;  // U+20087's record a byte later and a byte shorter
    PutU32At(gap, 46, 64 + shiLength + 1);
    PutU32At(gap, 50, static_cast<std::uint32_t>(good.size()) - 64 - shiLength - 1);
    const struct {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"index cut short", good.substr(0, 50), "2 characters, more than the 30 bytes that follow can hold (at byte 12)"},
        {"index's checksum", flipped, "is damaged: its index's checksum does not match"},
        {"record beyond the end", with(50, 100000), "the record of U+20087 lies outside the file (at byte 46)"},
        {"record far outside", with(46, 0xFFFFFFF0u), "the record of U+20087 lies outside the file (at byte 46)"},
        {"record over the index", with(24, 60), "the record of U+5341 overlaps the index (at byte 24)"},
        {"overlapping records", with(46, 64 + shiLength - 1), "the record of U+20087 overlaps the one before it (at byte 46)"},
        {"bytes before the first record", with(24, 65), "bytes of no character lie before the record of U+5341 (at byte 24)"},
        {"bytes between records", Resummed(gap), "bytes of no character lie before the record of U+20087 (at byte 46)"},
        {"duplicate characters", with(42, U'十'), "the index holds U+5341 twice (at byte 42)"},
        {"out of order", with(20, 0x20088), "the characters are out of order (at byte 42)"},
        {"not a code point", with(42, 0xD800), "a character is not a code point (at byte 42)"},
        {"bytes after the last record", good + "x", "bytes follow the last character (at byte " + std::to_string(good.size()) + ")"},
        {"no strokes", with(36, 0, 2), "the index gives U+5341 0 strokes, not 1 to 64 (at byte 36)"},
        {"too many strokes", with(36, 65, 2), "the index gives U+5341 65 strokes, not 1 to 64 (at byte 36)"},
        {"fewer elements than strokes", with(38, 1, 2), "more or fewer path elements or median points than 2 strokes"},
        {"more median points than strokes allow", with(62, 257, 2), "than 1 strokes can have (at byte 58)"},
        {"too many characters", with(12, 20001), "20001 characters, more than the 20000 allowed (at byte 12)"},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(dir, c.bytes, c.reason);
    }
}

// A record is read and checked when a query first asks for it: opening the
// file reads none, a damaged record gives no picture (the others stay) and
// its fault names the file, the fault and the byte.
TEST(StrokePicturesTest, ChecksEachRecordWhenFirstRead) {
    const auto sample = Sample();
    const std::string good = Indexed(sample);
    std::string coordinate = good;
    coordinate[70] = static_cast<char>(coordinate[70] ^ 0x02);  // in 十's first stroke, checksum left
    std::string noStrokes = good;
    noStrokes[64] = 0;
    std::string otherCounts = good;
    otherCounts.replace(38, 2, std::string{13, 0});  // 十 with 13 path elements
    const struct {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"record's checksum", coordinate, "the checksum of the record of U+5341 does not match (at byte 64)"},
        {"no strokes, checksum redone", Resummed(noStrokes), "a character has no strokes (at byte 64)"},
        {"other counts than the index", Resummed(otherCounts),
         "the record of U+5341 holds other strokes than its index gives (at byte 64)"},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.Write("strokes.dat", c.bytes);
        const StrokePictures pictures = StrokePictures::Load(file);
        EXPECT_EQ(pictures.Count(), 2u);
        const CharacterPicture* astral = pictures.Find(U'\U00020087');
        ASSERT_NE(astral, nullptr);
        EXPECT_EQ(astral->strokes, sample[1].second.strokes);
        EXPECT_EQ(pictures.Fault(), "") << "十's record was read";
        EXPECT_EQ(pictures.Find(U'十'), nullptr);
        EXPECT_TRUE(pictures.Medians(U'十').empty());
        EXPECT_EQ(pictures.FindAgreeing(U'十', 2), nullptr);
        const std::string fault = pictures.Fault();
        EXPECT_NE(fault.find("Picture file \"" + file.string() + "\" is damaged: " + c.fault), std::string::npos) << fault;
        EXPECT_EQ(pictures.Fault(U'十'), fault);
        EXPECT_EQ(pictures.Fault(U'\U00020087'), "");
    }

    // The file cut short after it was opened: the record is missing, and said so.
    const auto file = dir.Write("strokes.dat", good);
    const StrokePictures pictures = StrokePictures::Load(file);
    std::filesystem::resize_file(file, 70);
    EXPECT_EQ(pictures.Find(U'十'), nullptr);
    EXPECT_NE(pictures.Fault().find("Cannot read file \"" + file.string() + "\""), std::string::npos) << pictures.Fault();
    // A picture that cannot agree with the row is not read at all.
    const StrokePictures fresh = StrokePictures::Load(dir.Write("fresh.dat", coordinate));
    EXPECT_EQ(fresh.FindAgreeing(U'十', 3), nullptr);
    EXPECT_EQ(fresh.Fault(), "");
}

// Every byte of an indexed file changed in several ways, as it is and with
// its checksums redone: the file is refused exactly where the plain reading
// refuses it, and each record gives what the plain reading makes of it.
TEST(StrokePicturesTest, IndexedFileTakesWhatThePlainReadingTakes) {
    const std::string good = Indexed(Sample());
    int refused = 0, damagedRecords = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const int change : {0x00, 0x01, 0x7F, 0x80, 0xFF, -0x01}) {
            std::string changed = good;
            const auto old = static_cast<unsigned char>(changed[at]);
            changed[at] = static_cast<char>(change == 0 ? 0 : change > 0 ? old ^ change : (old + change) & 0xFF);
            for (const std::string& file : {changed, Resummed(changed)}) {
                const std::string where = "byte " + std::to_string(at) + ", change " + std::to_string(change);
                plainpictures::Plain plain(file);
                const auto expected = plain.Read();
                try {
                    const StrokePictures set = StrokePictures::FromBytes(file, "mixed.dat");
                    ASSERT_TRUE(expected.has_value()) << where;
                    ASSERT_EQ(set.Count(), expected->size() + plain.Damaged().size()) << where;
                    for (const auto& [ch, picture] : *expected) {
                        const CharacterPicture* got = set.Find(ch);
                        ASSERT_TRUE(got && got->strokes == picture.strokes && got->medians == picture.medians &&
                                    got->radicalStrokes == picture.radicalStrokes)
                            << where;
                    }
                    ASSERT_EQ(set.Fault(), "") << where;
                    for (const char32_t ch : plain.Damaged()) {
                        ASSERT_EQ(set.Find(ch), nullptr) << where;
                        ASSERT_NE(set.Fault().find("\"mixed.dat\" is damaged: "), std::string::npos) << where;
                        ++damagedRecords;
                    }
                } catch (const PictureError& e) {
                    ASSERT_FALSE(expected.has_value()) << where << ": " << e.what();
                    ++refused;
                }
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(damagedRecords, 0);
}

// What a file within the size limit may ask of memory is bounded by totals
// over the whole file: files just beyond each are refused where the total is
// passed (each would otherwise be read, and together such counts drove the
// recogniser to 900 MB); files at the totals are read.
TEST(StrokePicturesTest, RefusesFilesBeyondTheTotals) {
    // `characters` records of `strokes` strokes, each of `elements` elements
    // (a move, then closes) and, from version 2, a median of `points` points.
    const auto file = [](std::uint32_t characters, int strokes, int elements, int points) {
        std::string record;
        record += static_cast<char>(strokes);
        for (int s = 0; s < strokes; ++s) {
            PutVarint(record, static_cast<std::uint32_t>(elements));
            record += std::string{'\0', '\0', '\0'};
            record += std::string(static_cast<std::size_t>(elements - 1), '\4');
            if (points == 0) continue;
            PutVarint(record, static_cast<std::uint32_t>(points));
            record += std::string(2 * static_cast<std::size_t>(points), '\0');
        }
        std::string body;
        for (std::uint32_t c = 0; c < characters; ++c) {
            PutU32(body, 0x20000 + c);
            body += record;
        }
        return File(body, characters, points == 0 ? 1 : 2);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // empty: read
    } cases[] = {
        {"characters", file(20'001, 1, 1, 0), "20001 characters, more than the 20000 allowed (at byte 12)"},
        {"characters at the limit", file(20'000, 1, 1, 0), ""},
        {"strokes", file(3'438, 64, 1, 0), "more than the 220000 strokes a file may have"},
        {"strokes at the limit", file(3'437, 64, 1, 0), ""},
        {"path elements", file(184, 64, 256, 0), "more than the 3000000 path elements a file may have"},
        {"path elements at the limit", file(183, 64, 256, 0), ""},
        {"median points", file(74, 64, 1, 256), "more than the 1200000 median points a file may have"},
        {"median points at the limit", file(73, 64, 1, 256), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.bytes.size(), StrokePictures::kMaxFileBytes);
        try {
            const StrokePictures pictures = StrokePictures::FromBytes(c.bytes, "strokes.dat");
            EXPECT_STREQ(c.reason, "") << "read";
        } catch (const PictureError& e) {
            EXPECT_NE(std::string(c.reason), "") << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Only a regular file of at most the size limit is read; opening never waits.
TEST(StrokePicturesTest, UnreadableFilesNameFileAndReason) {
    const TempDir dir;
    const auto folder = dir.path() / "folder.dat";
    std::filesystem::create_directory(folder);
    const auto huge = dir.Write("huge.dat", File("", 0));
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);  // sparse: takes no disk
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    std::vector<Case> cases = {
        {dir.path() / "missing.dat", "Cannot open file \"" + (dir.path() / "missing.dat").string() + "\". No such file or directory"},
        {folder, "Cannot open file \"" + folder.string() + "\". Is a directory"},
        {huge, "Cannot read file \"" + huge.string() + "\". File too large (more than 20971520 bytes)"},
    };
    if (const auto fifo = dir.path() / "fifo.dat"; testsupport::MakeFifo(fifo)) {
        cases.push_back({fifo, "Cannot open file \"" + fifo.string() + "\". Not a regular file"});
    }
    for (const auto& c : cases) {
        try {
            StrokePictures::Load(c.file);
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const stroke::FileReadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace

namespace {

// A picture is given for a row only where it tells the row's number of strokes.
TEST(StrokePicturesTest, FindAgreeingWantsTheRowsStrokeCount) {
    const auto sample = Sample();
    stroke::StrokePictures pictures;
    // Fills the set directly, without going through a file.
    for (const auto& [ch, picture] : sample) pictures.Add(ch, picture);
    const auto& [ch, picture] = sample.front();
    const int strokes = static_cast<int>(picture.strokes.size());
    EXPECT_NE(pictures.FindAgreeing(ch, strokes), nullptr);
    // With the two strokes of 十 these are 0, 1 and 3: a picture with a stroke too many is refused
    // just like one with too few.
    for (const int other : {0, strokes - 1, strokes + 1}) EXPECT_EQ(pictures.FindAgreeing(ch, other), nullptr) << other;
    // A character that is not in the set gives null too, so the caller has one thing to check for
    // both reasons.
    EXPECT_EQ(pictures.FindAgreeing(U'龘', 48), nullptr);
}

}  // namespace

// The checksum the header carries, taken sixteen bytes at a time, is the sum
// byte by byte: every length around the blocks and the runs between reductions,
// of bytes that make the sums as large as they get.
TEST(Adler32, AsTheBytesSumOneByOne) {
    std::string bytes;
    for (std::size_t i = 0; i < 12000; ++i) bytes += static_cast<char>(i % 7 == 0 ? 0xFF : (i * 37) & 0xFF);
    for (const std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 100, 5551, 5552, 5553, 5568, 11104, 11105, 12000}) {
        const std::string part = bytes.substr(0, size);
        EXPECT_EQ(stroke::Adler32(part), Adler32(part, 0)) << size;
        const std::string high(size, '\xFF');
        EXPECT_EQ(stroke::Adler32(high), Adler32(high, 0)) << size << " bytes FF";
    }
}

// A record far from the end of the file is checked by a quick pass (a fault
// it finds is then named by the careful reading): it must take and refuse
// what the plain reading of the form does. Every byte of a record of each
// version, changed in several ways, stands first in a file with plenty of
// valid records after it, and last.
TEST(StrokePicturesTest, QuickReadingTakesWhatThePlainReadingTakes) {
    const auto sample = Sample();
    std::vector<std::pair<char32_t, CharacterPicture>> padding;
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) padding.emplace_back(c, sample.front().second);
    for (std::uint32_t version = 1; version <= 3; ++version) {
        const bool medians = version >= 2, radicals = version == 3;
        const std::string record = Body({sample.front()}, medians, radicals).substr(4);  // without the code point
        const std::string after = Body(padding, medians, radicals);
        ASSERT_GT(after.size(), 8000u);
        int refused = 0;
        for (std::size_t at = 0; at < record.size(); ++at) {
            for (const int change : {0x00, 0x01, 0x7F, 0x80, 0xFF, -0x01, -0x40, -0x80, 0x105}) {
                std::string changed = record;
                const auto old = static_cast<unsigned char>(changed[at]);
                changed[at] = static_cast<char>(change == 0 ? 0 : change == 0x105 ? 5 : change > 0 ? old ^ change : (old + change) & 0xFF);
                for (const bool first : {true, false}) {
                    std::string body = first ? "" : after;
                    PutU32(body, first ? 0x100 : 0x10000);
                    body += changed + (first ? after : "");
                    const std::string file = File(body, 401, version);
                    const auto expected = plainpictures::Plain(file).Read();
                    const std::string where = "version " + std::to_string(version) + ", byte " + std::to_string(at) +
                                              ", change " + std::to_string(change) + (first ? ", first" : ", last");
                    try {
                        const StrokePictures set = StrokePictures::FromBytes(file, "mixed.dat");
                        ASSERT_TRUE(expected.has_value()) << where;
                        ASSERT_EQ(set.Count(), expected->size()) << where;
                        for (const auto& [ch, picture] : *expected) {
                            const CharacterPicture* got = set.Find(ch);
                            ASSERT_TRUE(got && got->strokes == picture.strokes && got->medians == picture.medians &&
                                        got->radicalStrokes == picture.radicalStrokes)
                                << where;
                        }
                    } catch (const PictureError& e) {
                        ASSERT_FALSE(expected.has_value()) << where << ": " << e.what();
                        EXPECT_NE(std::string(e.what()).find("mixed.dat\" is damaged: "), std::string::npos) << e.what();
                        refused += first;
                    }
                }
            }
        }
        EXPECT_GT(refused, 0) << "version " << version << ": no change was refused";
    }
}
