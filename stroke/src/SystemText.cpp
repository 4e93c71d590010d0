#include "stroke/SystemText.h"

#include <unicode/ucnv.h>

#include <memory>
#include <optional>

#include "Platform.h"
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

// The locale's character set for ICU, or nullptr when text is UTF-8: a UTF-8
// locale, or none (the C locale's ASCII, which no one types Chinese in).
std::optional<std::string> LocaleCodeset() {
    std::string codeset = platform::LocaleCharset();
    if (codeset.empty() || codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return std::nullopt;
    return codeset;
}

using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first byte sequence or character it cannot convert.
Converter StrictConverter(const char* codeset) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(codeset, &status));
    if (U_FAILURE(status)) return nullptr;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

}  // namespace

std::optional<std::string> DecodeLocaleText(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const auto codeset = LocaleCodeset();
    const Converter converter = StrictConverter(codeset ? codeset->c_str() : "UTF-8");
    if (!converter) return std::nullopt;
    std::u16string decoded(text.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(decoded.data()), static_cast<int32_t>(decoded.size()),
                      text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    decoded.resize(static_cast<std::size_t>(length));
    return ToUtf8(decoded);
}

std::string Utf8ToLocaleText(std::string_view utf8) {
    const auto codeset = LocaleCodeset();
    if (!codeset || IsAscii(utf8)) return std::string(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const Converter converter(ucnv_open(codeset->c_str(), &status));
    if (U_FAILURE(status)) return std::string(utf8);
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    const std::u16string units = FromUtf8(utf8);
    std::string out(units.size() * 4 + 4, '\0');
    const int32_t length =
        ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                        reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return std::string(utf8);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string LocaleTextToUtf8(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const auto codeset = LocaleCodeset();
    if (!codeset) return ToUtf8(FromUtf8(text));  // bad bytes become U+FFFD
    UErrorCode status = U_ZERO_ERROR;
    const Converter converter(ucnv_open(codeset->c_str(), &status));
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

std::string LocaleEncodingName() { return LocaleCodeset().value_or("UTF-8"); }

std::string SystemErrorText(int error) { return LocaleTextToUtf8(platform::ErrorReason(error)); }

}  // namespace stroke
