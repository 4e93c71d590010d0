// Fuzz target: arbitrary bytes read as a file of handwriting. The reader
// must give characters of points within the stated bounds or refuse with an
// InkError and nothing else; whatever it gives, a small recogniser ranks
// without faults and answers no more than it was asked for, from the
// characters it knows.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include "Oracle.h"
#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"

namespace {

using stroke::InkStroke;
using stroke::PicturePoint;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_ink: %s\n", what);
    std::abort();
}

// 十 and 人, drawn from their medians (outlines are not read).
const stroke::Recogniser& Small() {
    static const stroke::Recogniser recogniser = [] {
        stroke::StrokePictures pictures;
        const auto picture = [](std::vector<std::vector<PicturePoint>> medians) {
            stroke::CharacterPicture p;
            for (const auto& m : medians) {
                stroke::StrokeOutline outline(1);
                outline[0].p[0] = m.front();
                p.strokes.push_back(outline);
            }
            p.medians = std::move(medians);
            return p;
        };
        pictures.Add(U'十', picture({{{100, 450}, {900, 450}}, {{500, 100}, {500, 900}}}));
        pictures.Add(U'人', picture({{{500, 100}, {450, 500}, {150, 850}}, {{480, 450}, {850, 850}}}));
        return stroke::Recogniser::Build({&pictures});
    }();
    return recogniser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::vector<InkStroke>> characters;
    try {
        characters = stroke::InkFile::Parse(text, "fuzz.json");
    } catch (const stroke::InkError&) {
        return 0;
    } catch (const std::exception&) {
        Fail("refused with something other than an InkError");
    }
    for (const auto& ink : characters) {
        if (ink.size() > stroke::Recogniser::kMaxStrokes) Fail("more strokes than allowed");
        for (const auto& s : ink) {
            if (s.empty() || s.size() > stroke::Recogniser::kMaxPoints) Fail("a stroke without points or with too many");
            for (const PicturePoint& p : s) {
                if (p.x < -1024 || p.x > 2047 || p.y < -1024 || p.y > 2047) Fail("a point out of bounds");
            }
        }
        for (const std::size_t count : {std::size_t{1}, stroke::Recogniser::kCandidates}) {
            const std::vector<char32_t> found = Small().Recognise(ink, count);
            if (found.size() > count) Fail("more candidates than asked for");
            if (ink.empty() && !found.empty()) Fail("candidates for no strokes");
            for (const char32_t c : found) {
                if (c != U'十' && c != U'人') Fail("a candidate it does not know");
            }
        }
    }
    return 0;
}
