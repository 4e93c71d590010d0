// Fuzz target: arbitrary bytes read as a picture file, as given and with the
// header's checksum redone so that changes reach the records. The set must be
// refused exactly when a plain reading of the form refuses it, with a
// PictureError and nothing else, and must otherwise hold the same pictures.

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
    ORACLE_CHECK(got->Count() == expected->size());
    std::size_t i = 0;
    const auto characters = got->Characters();
    for (const auto& [ch, picture] : *expected) {
        ORACLE_CHECK(characters[i++] == ch);
        const CharacterPicture* found = got->Find(ch);
        ORACLE_CHECK(found != nullptr && found->strokes == picture.strokes && found->medians == picture.medians &&
                     found->radicalStrokes == picture.radicalStrokes);
        ORACLE_CHECK(got->Find(ch) == found);  // unpacked once
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        Check(bytes);
        if (bytes.size() >= 20 && bytes.compare(0, 8, "VKSTROKE") == 0) {
            const std::uint32_t sum = Adler32(std::string_view(bytes).substr(20));
            for (std::size_t i = 0; i < 4; ++i) bytes[16 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
            Check(bytes);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
