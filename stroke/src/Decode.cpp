#include "stroke/Decode.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace stroke {
namespace {

// Every sequence a converter cannot decode becomes U+FFFD, one per bad sequence.
void ReplaceWithFffd(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                     UConverterCallbackReason reason, UErrorCode* err) {
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR) {
        static constexpr UChar kReplacement = 0xFFFD;
        *err = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
    }
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

const char* ConverterName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8: return "UTF-8";
        case Encoding::Utf16LE: return "UTF-16LE";
        case Encoding::Utf16BE: return "UTF-16BE";
        case Encoding::Gbk: return "windows-936-2000";
    }
    throw std::logic_error("unknown encoding");
}

// ICU's windows-936 decodes GBK FE50-FEA0 to U+E815-U+E864 (and nothing else
// to that range). This table gives each of the 80 the character that
// GB 18030 assigns to it where that character lies in the BMP; the six whose
// character lies beyond the BMP keep their private-use code point. Fixed here
// so that loading does not depend on the ICU version's gb18030 tables.
constexpr char16_t kFirstFe50Pua = 0xE815;
constexpr std::array<char16_t, 80> kFe50ToBmp = {
    0x2E81, 0xE816, 0xE817, 0xE818, 0x2E84, 0x3473, 0x3447, 0x2E88,  // FE50-FE57
    0x2E8B, 0x9FB4, 0x359E, 0x361A, 0x360E, 0x2E8C, 0x2E97, 0x396E,  // FE58-FE5F
    0x3918, 0x9FB5, 0x39CF, 0x39DF, 0x3A73, 0x39D0, 0x9FB6, 0x9FB7,  // FE60-FE67
    0x3B4E, 0x3C6E, 0x3CE0, 0x2EA7, 0xE831, 0x9FB8, 0x2EAA, 0x4056,  // FE68-FE6F
    0x415F, 0x2EAE, 0x4337, 0x2EB3, 0x2EB6, 0x2EB7, 0xE83B, 0x43B1,  // FE70-FE77
    0x43AC, 0x2EBB, 0x43DD, 0x44D6, 0x4661, 0x464C, 0x9FB9,          // FE78-FE7E
    0x4723, 0x4729, 0x477C, 0x478D, 0x2ECA, 0x4947, 0x497A, 0x497D,  // FE80-FE87
    0x4982, 0x4983, 0x4985, 0x4986, 0x499F, 0x499B, 0x49B7, 0x49B6,  // FE88-FE8F
    0x9FBA, 0xE855, 0x4CA3, 0x4C9F, 0x4CA0, 0x4CA1, 0x4C77, 0x4CA2,  // FE90-FE97
    0x4D13, 0x4D14, 0x4D15, 0x4D16, 0x4D17, 0x4D18, 0x4D19, 0x4DAE,  // FE98-FE9F
    0x9FBB,                                                          // FEA0
};

// windows-936 decodes a lone 0xFF to U+F8F5; in GBK it is no character.
constexpr char16_t kWindows936Ff = 0xF8F5;

void FixGbkSpecials(std::u16string& text) {
    for (char16_t& c : text) {
        if (c >= kFirstFe50Pua && c < kFirstFe50Pua + kFe50ToBmp.size()) {
            c = kFe50ToBmp[c - kFirstFe50Pua];
        } else if (c == kWindows936Ff) {
            c = 0xFFFD;
        }
    }
}

}  // namespace

DetectedEncoding DetectEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return {Encoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE")) return {Encoding::Utf16LE, 2};
    if (bytes.starts_with("\xFE\xFF")) return {Encoding::Utf16BE, 2};
    return {Encoding::Gbk, 0};
}

std::u16string Decode(std::string_view bytes, Encoding encoding) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(ConverterName(encoding), &status));
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Cannot open the text decoder ") + ConverterName(encoding) +
                                 ": " + u_errorName(status));
    }
    ucnv_setToUCallBack(conv.get(), ReplaceWithFffd, nullptr, nullptr, nullptr, &status);

    // No encoding here makes more code units than bytes (plus one for a cut-off tail).
    std::u16string out(bytes.size() + 1, u'\0');
    const char* source = bytes.data();
    const char* sourceEnd = bytes.data() + bytes.size();
    UChar* target = reinterpret_cast<UChar*>(out.data());
    std::size_t written = 0;
    for (;;) {
        UChar* targetEnd = reinterpret_cast<UChar*>(out.data()) + out.size();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(conv.get(), &target, targetEnd, &source, sourceEnd, nullptr, true, &status);
        written = static_cast<std::size_t>(target - reinterpret_cast<UChar*>(out.data()));
        if (status != U_BUFFER_OVERFLOW_ERROR) break;
        out.resize(out.size() * 2);
        target = reinterpret_cast<UChar*>(out.data()) + written;
    }
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Cannot decode the text: ") + u_errorName(status));
    }
    out.resize(written);
    if (encoding == Encoding::Gbk) FixGbkSpecials(out);
    return out;
}

std::u16string DecodeTableBytes(std::string_view bytes) {
    const DetectedEncoding detected = DetectEncoding(bytes);
    return Decode(bytes.substr(detected.markLength), detected.encoding);
}

}  // namespace stroke
