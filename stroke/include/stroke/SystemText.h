#pragma once
// Texts of the C library (error reasons) come in the encoding of the user's
// locale, GBK under zh_CN.GBK for instance; the program's texts are UTF-8.

#include <string>
#include <string_view>

namespace stroke {

// Text in the character encoding of the current locale (LC_CTYPE) as UTF-8.
// Bytes that do not decode become U+FFFD.
std::string LocaleTextToUtf8(std::string_view text);

// The system's reason for the error number, as strerror gives it in the
// current locale, in UTF-8: "No such file or directory", "没有那个文件或目录".
std::string SystemErrorText(int error);

}  // namespace stroke
