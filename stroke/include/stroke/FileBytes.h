#pragma once
// Reading a data file whole: the one place where the program's data files
// (the stroke table, the picture file, ...) are opened and read.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace stroke {

// A data file that could not be opened or read. what() names the absolute
// path, what failed and the system's reason:
//   Cannot open file "/home/user/BH.dat". No such file or directory
class FileReadError : public std::runtime_error {
public:
    FileReadError(const std::filesystem::path& path, const std::string& action, const std::string& reason);
    const std::filesystem::path& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

// The bytes of a whole file, resolved against the current folder. Only a
// regular file is read (a folder, a FIFO or a device is refused, and opening
// never waits for a writer), and only up to maxBytes: a longer file is refused
// before anything is read. Throws FileReadError.
std::string ReadFileBytes(const std::filesystem::path& file, std::uintmax_t maxBytes);

}  // namespace stroke
