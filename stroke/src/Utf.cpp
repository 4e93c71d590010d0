#include "stroke/Utf.h"

#include <unicode/ustring.h>

#include <stdexcept>

namespace stroke {

std::u16string FromUtf8(std::string_view text) {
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
    std::string rest(bytes.substr(complete));
    pending_ = std::move(rest);
    return text;
}

std::u16string Utf8PieceDecoder::Finish() {
    std::u16string text = FromUtf8(pending_);
    pending_.clear();
    return text;
}

}  // namespace stroke
