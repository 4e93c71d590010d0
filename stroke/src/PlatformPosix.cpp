#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <cstring>
#include <system_error>

#include "Platform.h"
#include "stroke/SystemText.h"

namespace stroke::platform {

int OpenForReading(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

PathKind KindOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode), static_cast<unsigned>(info.st_mode & 07777)};
}

int CreateForWriting(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}

int SetMode(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno; }

int SyncToDisk(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::filesystem::path& file) { ::unlink(file.c_str()); }

int ProcessId() { return static_cast<int>(::getpid()); }

std::string LocaleCharset() {
    const char* const codeset = ::nl_langinfo(CODESET);
    return codeset == nullptr ? std::string() : std::string(codeset);
}

std::string ErrorReason(int error) {
    char buffer[256];
    // The GNU strerror_r: returns the text, which need not be in buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

std::filesystem::path InstalledDataFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (program.parent_path().parent_path() / "share" / "velkorin").lexically_normal();
}

}  // namespace stroke::platform

namespace stroke {

std::string PathText(const std::filesystem::path& path) { return LocaleTextToUtf8(path.native()); }

}  // namespace stroke
