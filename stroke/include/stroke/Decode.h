#pragma once
// Turning the bytes of a table file into UTF-16 text.

#include <cstddef>
#include <string>
#include <string_view>

namespace stroke {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Gbk };

struct DetectedEncoding {
    Encoding encoding;
    std::size_t markLength;  // bytes of the byte-order mark, 0 without one
};

// Picks the encoding from the first bytes: EF BB BF is UTF-8, FF FE is
// UTF-16 LE, FE FF is UTF-16 BE, anything else is code page 936 (GBK).
DetectedEncoding DetectEncoding(std::string_view bytes);

// Decodes bytes (without a byte-order mark) in the given encoding.
// Never fails: every invalid or cut-off sequence becomes U+FFFD.
// GBK's FE50-FEA0 decode to one code unit each, the same with every ICU
// version: the standard character where the BMP has one, else private use.
std::u16string Decode(std::string_view bytes, Encoding encoding);

// DetectEncoding, skip the mark, Decode.
std::u16string DecodeTableBytes(std::string_view bytes);

}  // namespace stroke
