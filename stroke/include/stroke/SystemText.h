#pragma once
// Texts of the C library (error reasons) come in the encoding of the user's
// locale, GBK under zh_CN.GBK for instance; the program's texts are UTF-8.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stroke {

// Text in the character encoding of the current locale (LC_CTYPE) as UTF-8.
// Bytes that do not decode become U+FFFD.
std::string LocaleTextToUtf8(std::string_view text);

// Text in the encoding of the current locale as UTF-8, or nothing when some
// bytes do not decode. With no locale set (C, POSIX: ASCII) the text is read
// as UTF-8, as every modern system writes it.
std::optional<std::string> DecodeLocaleText(std::string_view text);

// UTF-8 text in the encoding of the current locale, for the terminal; a
// character that the encoding lacks becomes "?". With no locale set, UTF-8.
std::string Utf8ToLocaleText(std::string_view utf8);

// The name of the encoding those functions use: the locale's character set,
// "UTF-8" when no locale is set.
std::string LocaleEncodingName();

// The system's reason for the error number, as strerror gives it in the
// current locale, in UTF-8: "No such file or directory", "没有那个文件或目录".
std::string SystemErrorText(int error);

// A path's name as UTF-8, for messages: on Linux its bytes read in the
// locale's encoding (undecodable ones become U+FFFD), on Windows its UTF-16
// name, whatever the ANSI code page.
std::string PathText(const std::filesystem::path& path);

}  // namespace stroke
