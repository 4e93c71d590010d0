#pragma once
// The small table that the query tests run on, with a character beyond the
// BMP (U+20089), written as UTF-8 with a byte-order mark.

#include <string>
#include <vector>

#include "Oracle.h"

namespace hostile {

inline const std::vector<std::u16string> kSmallTableLines = {
    u"<--1-->", u"1 一", u"1324 不", u"<--/1-->", u"<--2-->", u"2512 中",
    u"25112141 国", u"<--/2-->", u"<--3-->", u"35 𠂉", u"<--/3-->",
};

inline std::string SmallTableFile() {
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& line : kSmallTableLines) bytes += oracle::Utf8(line) + "\r\n";
    return bytes;
}

}  // namespace hostile
