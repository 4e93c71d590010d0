#include "stroke/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "stroke/SystemText.h"

namespace stroke {
namespace {

std::filesystem::path AbsoluteOrAsGiven(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute;
}

std::string TooLarge(std::uintmax_t maxBytes) {
    return SystemErrorText(EFBIG) + " (more than " + std::to_string(maxBytes) + " bytes)";
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileReadError::FileReadError(const std::filesystem::path& path, const std::string& action, const std::string& reason)
    : std::runtime_error("Cannot " + action + " file \"" + path.string() + "\". " + reason),
      path_(path),
      reason_(reason) {}

std::string ReadFileBytes(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    const auto fail = [&](const char* action, const std::string& reason) {
        return FileReadError(AbsoluteOrAsGiven(file), action, reason);
    };
    // Without blocking: opening a FIFO would otherwise wait for a writer.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) throw fail("open", SystemErrorText(errno));

    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw fail("open", SystemErrorText(errno));
    if (S_ISDIR(info.st_mode)) throw fail("open", SystemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode)) throw fail("open", "Not a regular file");
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw fail("read", TooLarge(maxBytes));

    // Read straight into a buffer of the file's size; a file that grows
    // meanwhile (or reports no size) is read on in steps, never past the cap.
    const std::size_t cap = static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes, SIZE_MAX - 1)) + 1;
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= cap) throw fail("read", TooLarge(maxBytes));
            bytes.resize(std::min(cap, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            throw fail("read", SystemErrorText(errno));
        }
    }
    if (filled > maxBytes) throw fail("read", TooLarge(maxBytes));
    bytes.resize(filled);
    return bytes;
}

}  // namespace stroke
