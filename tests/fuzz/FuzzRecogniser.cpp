// Fuzz target: arbitrary bytes read as the recogniser's index, as given and
// with the header's checksum redone so that changes reach the sections. The
// reader must refuse with a DamagedFileError naming the file and nothing
// else, or give a recogniser whose index is those very bytes (the form has
// one way of writing each recogniser) and that ranks ink without faults,
// from the characters it knows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Oracle.h"
#include "stroke/Checksum.h"
#include "stroke/Recogniser.h"

namespace {

constexpr std::size_t kHeaderBytes = 72;

ORACLE_NO_COVERAGE void Check(const std::string& bytes) {
    std::optional<stroke::Recogniser> got;
    try {
        got = stroke::Recogniser::FromBytes(bytes, "fuzz.dat");
    } catch (const stroke::DamagedFileError& e) {
        ORACLE_CHECK(std::string_view(e.what()).find("\"fuzz.dat\"") != std::string_view::npos);
        return;
    } catch (const std::exception&) {
        ORACLE_CHECK(!"refused with something other than a DamagedFileError");
    }
    ORACLE_CHECK(got->Count() > 0);
    ORACLE_CHECK(got->IndexBytes() == bytes);
    const std::vector<std::vector<stroke::InkStroke>> inks = {
        {{{100, 450}, {900, 450}}, {{500, 100}, {500, 900}}},
        {{{5, 5}}},
        {{{0, 0}, {1000, 1000}}, {{1000, 0}, {0, 1000}}, {{500, 0}, {500, 1000}}, {{0, 500}, {1000, 500}}},
    };
    for (const auto& ink : inks) {
        const std::vector<char32_t> found = got->Recognise(ink, stroke::Recogniser::kCandidates);
        ORACLE_CHECK(found.size() <= stroke::Recogniser::kCandidates);
        ORACLE_CHECK(found.size() == std::min(got->Count(), stroke::Recogniser::kCandidates));
        for (const char32_t c : found) ORACLE_CHECK(got->Knows(c));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    if (bytes.size() >= kHeaderBytes) {
        const std::uint32_t sum = stroke::Adler32(std::string_view(bytes).substr(kHeaderBytes));
        for (std::size_t i = 0; i < 4; ++i) bytes[12 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
        Check(bytes);
    }
    return 0;
}
