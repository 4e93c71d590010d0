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

    // Files of version 4 have an index, which is checked whole; a record
    // found damaged (its checksum, its form, or other counts than its entry
    // gives) is left out of the pictures and listed in Damaged().
    ORACLE_NO_COVERAGE std::optional<std::map<char32_t, CharacterPicture>> Read() {
        if (b_.size() < 20 || b_.substr(0, 8) != "VKSTROKE") return std::nullopt;
        const std::uint32_t version = U32At(8);
        // 2: each stroke has a median; 3: and the radical's strokes follow them; 4: with an index
        if (version < 1 || version > 4) return std::nullopt;
        if (version == 4) return ReadIndexed();
        if (U32At(16) != Adler32(b_.substr(20))) return std::nullopt;
        const std::uint64_t characters = U32At(12);
        if (characters > StrokePictures::kMaxCharacters) return std::nullopt;
        std::map<char32_t, CharacterPicture> pictures;
        pos_ = 20;
        end_ = b_.size();
        for (std::uint64_t i = 0; i < characters; ++i) {
            if (pos_ + 5 > b_.size()) return std::nullopt;
            const std::uint32_t code = U32At(pos_);
            pos_ += 4;
            if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
            if (!pictures.empty() && code <= pictures.rbegin()->first) return std::nullopt;
            auto picture = Record(version);
            if (!picture) return std::nullopt;
            pictures[static_cast<char32_t>(code)] = *picture;
        }
        if (pos_ != b_.size()) return std::nullopt;
        return pictures;
    }

    const std::vector<char32_t>& Damaged() const { return damaged_; }

private:
    ORACLE_NO_COVERAGE std::optional<std::map<char32_t, CharacterPicture>> ReadIndexed() {
        constexpr std::uint64_t kEntry = 22, kLeast = 9;  // an entry; the smallest record
        const std::uint64_t characters = U32At(12);
        if (b_.size() > StrokePictures::kMaxFileBytes) return std::nullopt;
        if (characters > StrokePictures::kMaxCharacters || 20 + characters * (kEntry + kLeast) > b_.size()) {
            return std::nullopt;
        }
        if (U32At(16) != Adler32(b_.substr(20, characters * kEntry))) return std::nullopt;
        struct Entry {
            std::uint32_t code, offset, length, sum, strokes, elements, points;
        };
        std::vector<Entry> entries;
        std::uint64_t next = 20 + characters * kEntry, strokes = 0, elements = 0, points = 0;
        for (std::uint64_t i = 0; i < characters; ++i) {
            const std::size_t at = static_cast<std::size_t>(20 + i * kEntry);
            const Entry e{U32At(at), U32At(at + 4), U32At(at + 8), U32At(at + 12), U16At(at + 16), U16At(at + 18),
                          U16At(at + 20)};
            if (e.code > 0x10FFFF || (e.code >= 0xD800 && e.code <= 0xDFFF)) return std::nullopt;
            if (!entries.empty() && e.code <= entries.back().code) return std::nullopt;
            if (e.offset != next || e.length < kLeast || std::uint64_t{e.offset} + e.length > b_.size()) return std::nullopt;
            if (e.strokes < 1 || e.strokes > StrokePictures::kMaxStrokesPerCharacter) return std::nullopt;
            if (e.elements < e.strokes || e.elements > e.strokes * StrokePictures::kMaxElementsPerStroke) return std::nullopt;
            if (e.points < e.strokes || e.points > e.strokes * StrokePictures::kMaxMedianPoints) return std::nullopt;
            strokes += e.strokes;
            elements += e.elements;
            points += e.points;
            if (strokes > StrokePictures::kMaxStrokes || elements > StrokePictures::kMaxElements ||
                points > StrokePictures::kMaxAllMedianPoints) {
                return std::nullopt;
            }
            next = std::uint64_t{e.offset} + e.length;
            entries.push_back(e);
        }
        if (next != b_.size()) return std::nullopt;
        std::map<char32_t, CharacterPicture> pictures;
        for (const Entry& e : entries) {
            pos_ = e.offset;
            end_ = std::uint64_t{e.offset} + e.length;
            std::optional<CharacterPicture> picture;
            if (Adler32(b_.substr(e.offset, e.length)) == e.sum) picture = Record(3);
            std::size_t elementCount = 0, pointCount = 0;
            if (picture) {
                for (const auto& outline : picture->strokes) elementCount += outline.size();
                for (const auto& median : picture->medians) pointCount += median.size();
            }
            if (picture && pos_ == end_ && picture->strokes.size() == e.strokes && elementCount == e.elements &&
                pointCount == e.points) {
                pictures[static_cast<char32_t>(e.code)] = *picture;
            } else {
                damaged_.push_back(static_cast<char32_t>(e.code));
            }
        }
        return pictures;
    }

    // One record after its code point, up to end_; nullopt where it is refused.
    ORACLE_NO_COVERAGE std::optional<CharacterPicture> Record(std::uint32_t version) {
        if (pos_ >= end_) return std::nullopt;
        const unsigned strokes = Byte();
        if (strokes == 0 || strokes > StrokePictures::kMaxStrokesPerCharacter) return std::nullopt;
        CharacterPicture picture;
        for (unsigned s = 0; s < strokes; ++s) {
            const auto elements = Varint();
            if (!elements || *elements == 0 || *elements > StrokePictures::kMaxElementsPerStroke) return std::nullopt;
            stroke::StrokeOutline outline;
            int x = 0, y = 0;
            for (std::uint32_t e = 0; e < *elements; ++e) {
                if (pos_ >= end_) return std::nullopt;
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
            if (pos_ >= end_) return std::nullopt;
            const unsigned count = Byte();
            if (count > strokes) return std::nullopt;
            for (unsigned r = 0; r < count; ++r) {
                if (pos_ >= end_) return std::nullopt;
                const int stroke = static_cast<int>(Byte());
                if (stroke >= static_cast<int>(strokes)) return std::nullopt;
                if (!picture.radicalStrokes.empty() && stroke <= picture.radicalStrokes.back()) return std::nullopt;
                picture.radicalStrokes.push_back(stroke);
            }
        }
        return picture;
    }

    ORACLE_NO_COVERAGE std::uint32_t U32At(std::size_t at) const {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b_[at + i])) << (8 * i);
        return v;
    }
    ORACLE_NO_COVERAGE std::uint32_t U16At(std::size_t at) const {
        return static_cast<unsigned char>(b_[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b_[at + 1])) << 8;
    }
    ORACLE_NO_COVERAGE unsigned Byte() { return static_cast<unsigned char>(b_[pos_++]); }
    // At most three bytes of seven bits.
    ORACLE_NO_COVERAGE std::optional<std::uint32_t> Varint() {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            if (pos_ >= end_) return std::nullopt;
            const unsigned byte = Byte();
            v |= (byte & 0x7Fu) << (7 * i);
            if ((byte & 0x80) == 0) return v;
        }
        return std::nullopt;
    }

    std::string_view b_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;  // where the record being read must end
    std::vector<char32_t> damaged_;
};

}  // namespace plainpictures
