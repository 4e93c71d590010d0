#include "stroke/SystemText.h"

#include <langinfo.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <memory>

#include "stroke/Utf.h"

namespace stroke {
namespace {

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

std::string LocaleTextToUtf8(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const char* const codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr || *codeset == '\0' || std::strcmp(codeset, "UTF-8") == 0) {
        return ToUtf8(FromUtf8(text));  // bad bytes become U+FFFD
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(codeset, &status));
    if (U_FAILURE(status)) return ToUtf8(FromUtf8(text));  // an encoding ICU does not know
    // Every byte gives at most one UTF-16 code unit; a four-byte GB 18030
    // sequence gives two.
    std::u16string decoded(text.size() + 1, u'\0');
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(decoded.data()), static_cast<int32_t>(decoded.size()),
                      text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return ToUtf8(FromUtf8(text));
    decoded.resize(static_cast<std::size_t>(length));
    return ToUtf8(decoded);
}

std::string SystemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r: returns the text, which need not be in buffer.
    const char* const text = ::strerror_r(error, buffer, sizeof buffer);
    return LocaleTextToUtf8(text);
}

}  // namespace stroke
