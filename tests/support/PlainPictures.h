#pragma once
// The picture file's form read plainly, byte by byte, without the core's
// code: the reference the picture fuzz target and the tests check the
// reader against. Kept simple on purpose: being obviously right matters
// here, speed does not.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "stroke/StrokePictures.h"

#ifndef ORACLE_NO_COVERAGE
#if defined(__clang__)
#define ORACLE_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define ORACLE_NO_COVERAGE
#endif
#endif

namespace plainpictures {

using stroke::CharacterPicture;
using stroke::PathElement;
using stroke::StrokePictures;

inline ORACLE_NO_COVERAGE std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (const char c : bytes) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// The file's form read plainly, byte by byte; nullopt where it is refused.
class Plain {
public:
    explicit Plain(std::string_view bytes) : b_(bytes) {}

    ORACLE_NO_COVERAGE std::optional<std::map<char32_t, CharacterPicture>> Read() {
        if (b_.size() < 20 || b_.substr(0, 8) != "VKSTROKE") return std::nullopt;
        const std::uint32_t version = U32At(8);
        // 2: each stroke has a median; 3: and the radical's strokes follow them
        if (version < 1 || version > 3) return std::nullopt;
        if (U32At(16) != Adler32(b_.substr(20))) return std::nullopt;
        const std::uint64_t characters = U32At(12);
        if (characters > StrokePictures::kMaxCharacters) return std::nullopt;
        std::map<char32_t, CharacterPicture> pictures;
        pos_ = 20;
        for (std::uint64_t i = 0; i < characters; ++i) {
            if (pos_ + 5 > b_.size()) return std::nullopt;
            const std::uint32_t code = U32At(pos_);
            pos_ += 4;
            if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
            if (!pictures.empty() && code <= pictures.rbegin()->first) return std::nullopt;
            const unsigned strokes = Byte();
            if (strokes == 0 || strokes > StrokePictures::kMaxStrokesPerCharacter) return std::nullopt;
            CharacterPicture picture;
            for (unsigned s = 0; s < strokes; ++s) {
                const auto elements = Varint();
                if (!elements || *elements == 0 || *elements > StrokePictures::kMaxElementsPerStroke) return std::nullopt;
                stroke::StrokeOutline outline;
                int x = 0, y = 0;
                for (std::uint32_t e = 0; e < *elements; ++e) {
                    if (pos_ >= b_.size()) return std::nullopt;
                    const unsigned kind = Byte();
                    static constexpr int kPoints[] = {1, 1, 2, 3, 0};
                    if (kind > 4 || (e == 0 && kind != 0)) return std::nullopt;
                    PathElement element;
                    element.kind = static_cast<PathElement::Kind>(kind);
                    for (int p = 0; p < kPoints[kind]; ++p) {
                        for (int* v : {&x, &y}) {
                            const auto zigzag = Varint();
                            if (!zigzag) return std::nullopt;
                            *v += (*zigzag & 1) ? -static_cast<int>(*zigzag >> 1) - 1 : static_cast<int>(*zigzag >> 1);
                            if (*v < -1024 || *v > 2047) return std::nullopt;
                        }
                        element.p[static_cast<std::size_t>(p)] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
                    }
                    outline.push_back(element);
                }
                picture.strokes.push_back(outline);
                if (version == 1) continue;
                const auto points = Varint();
                if (!points || *points == 0 || *points > StrokePictures::kMaxMedianPoints) return std::nullopt;
                std::vector<stroke::PicturePoint> median;
                x = y = 0;
                for (std::uint32_t p = 0; p < *points; ++p) {
                    for (int* v : {&x, &y}) {
                        const auto zigzag = Varint();
                        if (!zigzag) return std::nullopt;
                        *v += (*zigzag & 1) ? -static_cast<int>(*zigzag >> 1) - 1 : static_cast<int>(*zigzag >> 1);
                        if (*v < -1024 || *v > 2047) return std::nullopt;
                    }
                    median.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
                }
                picture.medians.push_back(median);
            }
            if (version == 3) {
                if (pos_ >= b_.size()) return std::nullopt;
                const unsigned count = Byte();
                if (count > strokes) return std::nullopt;
                for (unsigned r = 0; r < count; ++r) {
                    if (pos_ >= b_.size()) return std::nullopt;
                    const int stroke = static_cast<int>(Byte());
                    if (stroke >= static_cast<int>(strokes)) return std::nullopt;
                    if (!picture.radicalStrokes.empty() && stroke <= picture.radicalStrokes.back()) return std::nullopt;
                    picture.radicalStrokes.push_back(stroke);
                }
            }
            pictures[static_cast<char32_t>(code)] = picture;
        }
        if (pos_ != b_.size()) return std::nullopt;
        return pictures;
    }

private:
    ORACLE_NO_COVERAGE std::uint32_t U32At(std::size_t at) const {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b_[at + i])) << (8 * i);
        return v;
    }
    ORACLE_NO_COVERAGE unsigned Byte() { return static_cast<unsigned char>(b_[pos_++]); }
    // At most three bytes of seven bits.
    ORACLE_NO_COVERAGE std::optional<std::uint32_t> Varint() {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            if (pos_ >= b_.size()) return std::nullopt;
            const unsigned byte = Byte();
            v |= (byte & 0x7Fu) << (7 * i);
            if ((byte & 0x80) == 0) return v;
        }
        return std::nullopt;
    }

    std::string_view b_;
    std::size_t pos_ = 0;
};

}  // namespace plainpictures
