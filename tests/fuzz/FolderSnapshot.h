#pragma once
// What a folder and its BH.dat look like from outside, to show that loading
// a table changed nothing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace hostile {

// All that a load must leave as it found it (reading may update the access
// time, nothing else).
struct Snapshot {
    std::set<std::string> names;  // entries of the folder
    mode_t mode = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    std::string link;   // symbolic link target
    std::string bytes;  // content of a regular file

    bool operator==(const Snapshot& o) const {
        return names == o.names && mode == o.mode && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec && link == o.link && bytes == o.bytes;
    }
};

inline Snapshot Take(const std::filesystem::path& folder) {
    Snapshot s;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        s.names.insert(entry.path().filename().string());
    }
    const std::filesystem::path file = folder / "BH.dat";
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return s;
    s.mode = info.st_mode;
    s.size = info.st_size;
    s.mtime = info.st_mtim;
    s.ctime = info.st_ctim;
    if (S_ISLNK(info.st_mode)) s.link = std::filesystem::read_symlink(file).string();
    if (S_ISREG(info.st_mode)) {
        // Without read permission (and not root), the reason stands in for the bytes.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW);
        if (fd >= 0) {
            char buffer[1 << 16];
            for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
                s.bytes.append(buffer, static_cast<std::size_t>(got));
            }
            ::close(fd);
        } else {
            s.bytes = std::string("unreadable: ") + std::strerror(errno);
        }
    }
    return s;
}

}  // namespace hostile
