#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <system_error>

#include "Platform.h"
#include "stroke/SystemText.h"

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

PathKind KindOf(const std::filesystem::path& path) {
    struct _stat64 info {};
    if (::_wstat64(path.c_str(), &info) != 0) return {};
    return {true, (info.st_mode & _S_IFMT) == _S_IFDIR, (info.st_mode & _S_IFMT) == _S_IFREG, 0};
}

int CreateForWriting(const std::filesystem::path& file) {
    return ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int SetMode(int, unsigned) { return 0; }

int SyncToDisk(int fd) { return ::_commit(fd) == 0 ? 0 : errno; }

int MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

void RemoveFile(const std::filesystem::path& file) { ::_wunlink(file.c_str()); }

int ProcessId() { return ::_getpid(); }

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

namespace stroke {

std::string PathText(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace stroke
