#pragma once
// Files that are not regular files, for the tests of the file readers, made
// the way the system at hand allows: a FIFO and a symbolic link where there
// are such things, and the null device.

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace testsupport {

// Makes a FIFO at path; false where the system has none (Windows).
inline bool MakeFifo(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

// Makes a symbolic link; false where the system refuses (Windows without the right to).
inline bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
    return !ec;
}

// The null device, by an absolute name.
inline std::filesystem::path NullDevice() {
#ifdef _WIN32
    return R"(\\.\NUL)";
#else
    return "/dev/null";
#endif
}

}  // namespace testsupport
