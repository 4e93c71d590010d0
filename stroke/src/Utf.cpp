/*
 * Converts between UTF-8 and UTF-16 through ICU, and checks, decodes and cuts UTF-8 by hand where
 * no conversion is needed. The ICU conversions put U+FFFD in place of malformed input instead of
 * failing. Utf8PieceDecoder takes text that arrives in pieces: CompleteUtf8Prefix finds where the
 * last whole sequence ends, the bytes after it wait in pending_ for the next piece, and Finish has
 * to follow the last piece to flush them.
 */
#include "stroke/Utf.h"

#include <unicode/ustring.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace stroke {

std::u16string FromUtf8(std::string_view text) {
    // One unit a byte is always enough: three bytes make one unit and four make two.
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                         text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        throw std::runtime_error(std::string("Cannot convert from UTF-8: ") + u_errorName(status));
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    // A unit takes at most three bytes, and a surrogate pair takes four for its two units.
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), 0xFFFD,
                       nullptr, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        throw std::runtime_error(std::string("Cannot convert to UTF-8: ") + u_errorName(status));
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

bool IsUtf8(std::string_view bytes) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    const auto continuation = [](unsigned b) { return (b & 0xC0) == 0x80; };
    while (p != end) {
        // ASCII eight bytes at a time, up to the first byte that is not.
        if (end - p >= 8) {
            std::uint64_t word;
            // memcpy, because p need not be aligned for a 64-bit read.
            std::memcpy(&word, p, 8);
            const std::uint64_t high = word & 0x8080808080808080u;
            if (high == 0) {
                p += 8;
                continue;
            }
            // The lowest set bit belongs to the first byte that is not ASCII: with two ASCII bytes
            // before it that is bit 23, and 23 / 8 skips 2. On a big-endian machine the bytes are
            // stepped through singly.
            if constexpr (std::endian::native == std::endian::little) p += std::countr_zero(high) / 8;
        }
        const unsigned b = *p;
        const auto left = end - p;
        if (b < 0x80) {
            ++p;
        } else if (b >= 0xE0 && b <= 0xEF) {  // most Chinese characters
            if (left < 3 || !continuation(p[1]) || !continuation(p[2])) return false;
            if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0)) return false;  // overlong, surrogate
            p += 3;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (left < 2 || !continuation(p[1])) return false;
            p += 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return false;
            if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] >= 0x90)) return false;  // overlong, past U+10FFFF
            p += 4;
        } else {
            // 80 to C1 and F5 to FF cannot start a sequence.
            return false;
        }
    }
    return true;
}

// Expects UTF-8 that has been checked, as with IsUtf8: lead and continuation bytes are masked, not
// tested.
void AppendCodePoints(std::string_view utf8, std::u32string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p != end) {
        const unsigned b = *p++;
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload. For E6 9C A8 it is 0x0F, leaving 6; the next
        // bytes add 1C and 28, which makes U+6728.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 0; k < extra && p != end; ++k) c = (c << 6) | (*p++ & 0x3F);
        out.push_back(c);
    }
}

// For 61 E6 9C the start byte E6 is two bytes back and needs three, so the result is 1.
std::size_t CompleteUtf8Prefix(std::string_view bytes) {
    // A sequence is at most four bytes: look back over up to three
    // continuation bytes for the byte that starts the last sequence.
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto b = static_cast<unsigned char>(bytes[size - back]);
        if ((b & 0xC0) == 0x80) continue;  // continuation byte
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A start byte is never part of an earlier sequence, so cutting before
        // it is safe; the cut is needed only while the sequence is unfinished.
        return length > back ? size - back : size;
    }
    // Empty input, or four continuation bytes in a row: no start byte to wait for, so nothing is
    // held back.
    return size;
}

std::u16string Utf8PieceDecoder::Decode(std::string_view piece) {
    std::string_view bytes = piece;
    if (!pending_.empty()) {
        pending_.append(piece);
        bytes = pending_;
    }
    const std::size_t complete = CompleteUtf8Prefix(bytes);
    std::u16string text = FromUtf8(bytes.substr(0, complete));
    // bytes may be a view of pending_, so the rest is copied out before pending_ is replaced.
    std::string rest(bytes.substr(complete));
    pending_ = std::move(rest);
    return text;
}

// A sequence still unfinished here comes out as U+FFFD, and the decoder is ready for a new text.
std::u16string Utf8PieceDecoder::Finish() {
    std::u16string text = FromUtf8(pending_);
    pending_.clear();
    return text;
}

}  // namespace stroke
