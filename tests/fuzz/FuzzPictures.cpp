// Fuzz target: arbitrary bytes read as a picture file, as given and with the
// checksums redone (the header's; with an index, each record's and the
// index's) so that changes reach the records. The set must be refused exactly
// when a plain reading of the form refuses it, with a PictureError and
// nothing else, and must otherwise hold the same pictures; a record that the
// plain reading finds damaged gives no picture, and its fault names the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Oracle.h"
#include "PlainPictures.h"
#include "stroke/StrokePictures.h"

namespace {

using stroke::CharacterPicture;
using stroke::PathElement;
using stroke::StrokePictures;
using plainpictures::Adler32;
using plainpictures::Plain;

ORACLE_NO_COVERAGE void Check(const std::string& bytes) {
    const auto expected = Plain(bytes).Read();
    std::optional<StrokePictures> got;
    try {
        got = StrokePictures::FromBytes(bytes, "fuzz.dat");
    } catch (const stroke::PictureError& e) {
        ORACLE_CHECK(std::string_view(e.what()).find("\"fuzz.dat\"") != std::string_view::npos);
    }
    ORACLE_CHECK(got.has_value() == expected.has_value());
    if (!got) return;
    Plain plain(bytes);
    (void)plain.Read();
    const std::vector<char32_t>& damaged = plain.Damaged();
    ORACLE_CHECK(got->Count() == expected->size() + damaged.size());
    const auto characters = got->Characters();
    for (const auto& [ch, picture] : *expected) {
        ORACLE_CHECK(std::binary_search(characters.begin(), characters.end(), ch));
        const CharacterPicture* found = got->Find(ch);
        ORACLE_CHECK(found != nullptr && found->strokes == picture.strokes && found->medians == picture.medians &&
                     found->radicalStrokes == picture.radicalStrokes);
        ORACLE_CHECK(got->Find(ch) == found);  // unpacked once
    }
    ORACLE_CHECK(got->Fault().empty());
    for (const char32_t ch : damaged) {
        ORACLE_CHECK(std::binary_search(characters.begin(), characters.end(), ch));
        ORACLE_CHECK(got->Find(ch) == nullptr && got->Medians(ch).empty());
        ORACLE_CHECK(got->Fault().find("\"fuzz.dat\" is damaged: ") != std::string::npos);
    }
}

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

void PutU32At(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The checksums made to fit the bytes: with an index, each record's whose
// entry lies within the file, then the index's; without, the whole body's.
void RedoChecksums(std::string& bytes) {
    if (U32At(bytes, 8) != 4) {
        PutU32At(bytes, 16, Adler32(std::string_view(bytes).substr(20)));
        return;
    }
    const std::uint64_t characters = U32At(bytes, 12);
    if (20 + characters * 22 > bytes.size()) return;
    for (std::uint64_t i = 0; i < characters; ++i) {
        const std::size_t at = static_cast<std::size_t>(20 + i * 22);
        const std::uint64_t offset = U32At(bytes, at + 4), length = U32At(bytes, at + 8);
        if (offset + length <= bytes.size()) {
            PutU32At(bytes, at + 12, Adler32(std::string_view(bytes).substr(offset, length)));
        }
    }
    PutU32At(bytes, 16, Adler32(std::string_view(bytes).substr(20, characters * 22)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        Check(bytes);
        if (bytes.size() >= 20 && bytes.compare(0, 8, "VKSTROKE") == 0) {
            RedoChecksums(bytes);
            Check(bytes);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
