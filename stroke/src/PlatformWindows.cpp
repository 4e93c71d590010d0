#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <system_error>

#include "Platform.h"

namespace stroke::platform {

int OpenForReading(const std::filesystem::path& file) {
    // The wide name: the ANSI code page cannot spell every path.
    const int fd = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && errno == EACCES) {
        // Windows refuses to open a folder as "access denied".
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) errno = EISDIR;
    }
    return fd;
}

std::string LocaleCharset() {
    // The C runtime's own code page for LC_CTYPE (GetACP() is the system's,
    // which the C locale does not follow); 0 in the C locale.
    const unsigned codePage = ::___lc_codepage_func();
    if (codePage == 0) return {};
    if (codePage == CP_UTF8) return "UTF-8";
    return "windows-" + std::to_string(codePage);
}

std::string ErrorReason(int error) {
    char buffer[256];
    if (::strerror_s(buffer, sizeof buffer, error) != 0) return "Unknown error " + std::to_string(error);
    return buffer;
}

std::filesystem::path InstalledDataFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // cut short: try again with more room
    }
}

}  // namespace stroke::platform
