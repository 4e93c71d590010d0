#include <fcntl.h>
#include <langinfo.h>

#include <cstring>
#include <system_error>

#include "Platform.h"

namespace stroke::platform {

int OpenForReading(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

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
