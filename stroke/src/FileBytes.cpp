#include "stroke/FileBytes.h"

#include <sys/stat.h>
#include <unistd.h>  // read, write, close (also in mingw's C runtime)

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Platform.h"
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

// The new file beside `name`: ".NAME.velkorin-PID-N-T.tmp". Hidden on Linux,
// with an ending no viewer takes for the file the user asked for.
std::filesystem::path TemporaryName(const std::filesystem::path& name, int pid, unsigned counter,
                                    unsigned long long tick) {
    std::filesystem::path temporary(".");
    temporary += name;  // as the system spells it: no detour through a narrow encoding
    temporary += ".velkorin-" + std::to_string(pid) + "-" + std::to_string(counter) + "-" + std::to_string(tick) + ".tmp";
    return temporary;
}

// The writer's process id when `entry` is a name TemporaryName could have
// given for `name`, or the name earlier versions gave (".NAME.PID-N-T",
// without the word and the ending); 0 otherwise.
int TemporaryNamePid(const std::filesystem::path& entry, const std::filesystem::path& name) {
    std::filesystem::path prefix(".");
    prefix += name;
    prefix += ".";
    std::filesystem::path current(prefix);
    current += "velkorin-";
    const auto& text = entry.native();
    const bool ours = text.compare(0, current.native().size(), current.native()) == 0;
    const auto start = ours ? current.native().size() : prefix.native().size();
    const decltype(text.size()) suffix = ours ? 4 : 0;  // ".tmp"
    if (text.size() <= start + suffix || text.compare(0, prefix.native().size(), prefix.native()) != 0) return 0;
    if (ours && entry.extension() != ".tmp") return 0;
    // PID-N-T: three runs of digits.
    long long pid = 0;
    int runs = 0;
    bool inRun = false;
    for (auto i = start; i < text.size() - suffix; ++i) {
        const auto c = text[i];
        if (c >= '0' && c <= '9') {
            if (!inRun) ++runs;
            inRun = true;
            if (runs == 1 && (pid = pid * 10 + (c - '0')) > 0x7fffffff) return 0;
        } else if (c == '-' && inRun && runs < 3) {
            inRun = false;
        } else {
            return 0;
        }
    }
    return runs == 3 && inRun ? static_cast<int>(pid) : 0;
}

// Removes what crashed writers of `name` left in `folder`; conservative (see
// platform::IsStaleTemporary), and quiet: a failure changes nothing.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& name) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path entry = it->path().filename();
        const int pid = TemporaryNamePid(entry, name);
        if (pid > 0 && platform::IsStaleTemporary(it->path(), pid)) platform::RemoveFile(it->path());
    }
}

// The files the program reads, by identity: the writer replaces none of them
// (but the settings file in the settings writer's hands). Process-wide, as the
// files are: any reader may have read the file that any writer is asked for.
class ReadFiles {
public:
    void Add(const platform::FileIdentity& identity, FileUse use) {
        if (!identity.known) return;
        const std::lock_guard lock(mutex_);
        for (const Entry& entry : entries_) {
            if (entry.identity == identity && entry.use == use) return;
        }
        entries_.push_back({identity, use});
    }
    // The settings file written anew: its new identity replaces the old one,
    // which the system may give another file from now on.
    void Replace(const platform::FileIdentity& old, const platform::FileIdentity& now, FileUse use) {
        {
            const std::lock_guard lock(mutex_);
            std::erase_if(entries_, [&](const Entry& entry) { return entry.identity == old && entry.use == use; });
        }
        Add(now, use);
    }
    // Why a writer for `use` must leave the file alone: what the program
    // reads it as; nothing when it may write.
    std::optional<FileUse> Refusal(const platform::FileIdentity& identity, FileUse use) const {
        if (!identity.known) return std::nullopt;
        const std::lock_guard lock(mutex_);
        for (const Entry& entry : entries_) {
            if (entry.identity == identity && !(use == FileUse::Settings && entry.use == FileUse::Settings)) {
                return entry.use;
            }
        }
        return std::nullopt;
    }

private:
    struct Entry {
        platform::FileIdentity identity;
        FileUse use;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

ReadFiles& FilesRead() {
    static ReadFiles files;
    return files;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace

FileReadError::FileReadError(const std::filesystem::path& path, const std::string& action, const std::string& reason)
    : std::runtime_error("Cannot " + action + " file \"" + PathText(path) + "\". " + reason),
      path_(path),
      reason_(reason) {}

void KeepFromWriting(const std::filesystem::path& file, FileUse use) {
    FilesRead().Add(platform::IdentityOf(file), use);
}

namespace {

// A data file opened for reading whole: a regular file, no larger than
// maxBytes, remembered as read. Its descriptor and size.
struct OpenedFile {
    FileDescriptor fd;
    std::uintmax_t size = 0;
};

OpenedFile OpenWhole(const std::filesystem::path& file, std::uintmax_t maxBytes, FileUse use,
                     const std::function<FileReadError(const char*, const std::string&)>& fail) {
    // Without blocking: opening a FIFO would otherwise wait for a writer.
    FileDescriptor fd(platform::OpenForReading(file));
    if (fd.get() < 0) throw fail("open", SystemErrorText(errno));

    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw fail("open", SystemErrorText(errno));
    if (S_ISDIR(info.st_mode)) throw fail("open", SystemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode)) throw fail("open", "Not a regular file");
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw fail("read", TooLarge(maxBytes));
    FilesRead().Add(platform::IdentityOf(fd.get()), use);
    return {std::move(fd), static_cast<std::uintmax_t>(info.st_size)};
}

// The rest of an opened file, from where it stands: straight into a buffer
// of the file's size; a file that grows meanwhile (or reports no size) is
// read on in steps, never past the cap.
std::string ReadOpened(const OpenedFile& opened, std::uintmax_t maxBytes,
                       const std::function<FileReadError(const char*, const std::string&)>& fail) {
    const std::size_t cap = static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes, SIZE_MAX - 1)) + 1;
    std::string bytes(static_cast<std::size_t>(opened.size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= cap) throw fail("read", TooLarge(maxBytes));
            bytes.resize(std::min(cap, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t got = ::read(opened.fd.get(), bytes.data() + filled, bytes.size() - filled);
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

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& file, std::uintmax_t maxBytes, FileUse use) {
    const auto fail = [&](const char* action, const std::string& reason) {
        return FileReadError(AbsoluteOrAsGiven(file), action, reason);
    };
    return ReadOpened(OpenWhole(file, maxBytes, use, fail), maxBytes, fail);
}

KeptFileBytes::~KeptFileBytes() {
    if (mapped_) platform::Unmap(mapped_, mappedSize_);
}

std::shared_ptr<const KeptFileBytes> KeptFileBytes::Read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    const auto fail = [&](const char* action, const std::string& reason) {
        return FileReadError(AbsoluteOrAsGiven(file), action, reason);
    };
    const OpenedFile opened = OpenWhole(file, maxBytes, FileUse::Data, fail);
    std::shared_ptr<KeptFileBytes> kept(new KeptFileBytes());
    // An empty file has nothing to map; a system that maps nothing has the file read.
    if (opened.size > 0) {
        const std::size_t size = static_cast<std::size_t>(opened.size);
        if (const void* mapped = platform::MapForReading(opened.fd.get(), size)) {
            kept->mapped_ = mapped;
            kept->mappedSize_ = size;
            kept->bytes_ = std::string_view(static_cast<const char*>(mapped), size);
            return kept;
        }
    }
    kept->read_ = ReadOpened(opened, maxBytes, fail);
    kept->bytes_ = kept->read_;
    return kept;
}

std::shared_ptr<const KeptFileBytes> KeptFileBytes::Of(std::string bytes) {
    std::shared_ptr<KeptFileBytes> kept(new KeptFileBytes());
    kept->read_ = std::move(bytes);
    kept->bytes_ = kept->read_;
    return kept;
}

OpenFile::OpenFile(const std::filesystem::path& file, std::uintmax_t maxBytes, FileUse use)
    : path_(AbsoluteOrAsGiven(file)) {
    const auto fail = [&](const char* action, const std::string& reason) {
        return FileReadError(path_, action, reason);
    };
    OpenedFile opened = OpenWhole(file, maxBytes, use, fail);
    size_ = opened.size;
    fd_ = opened.fd.release();
}

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string OpenFile::Read(std::uintmax_t offset, std::size_t size) const {
    if (offset > size_ || size > size_ - offset) {
        throw FileReadError(path_, "read", "It ends before byte " + std::to_string(offset + size));
    }
    std::string bytes(size, '\0');
    const std::lock_guard lock(mutex_);
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throw FileReadError(path_, "read", SystemErrorText(errno));
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd_, bytes.data() + filled, size - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got == 0) {
            // Shortened since it was opened.
            throw FileReadError(path_, "read", "It ends before byte " + std::to_string(offset + size));
        } else if (errno != EINTR) {
            throw FileReadError(path_, "read", SystemErrorText(errno));
        }
    }
    return bytes;
}

FileWriteError::FileWriteError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error("Cannot write file \"" + PathText(path) + "\". " + reason), path_(path), reason_(reason) {}

FileWriter::FileWriter(const std::filesystem::path& file, FileUse use) : file_(file), use_(use) {
    if (file.empty()) throw Fail("No file name given");

    // Links resolved here, once, and the new file renamed onto what they led
    // to: a link of someone else's is never followed.
    const platform::WriteTarget place = platform::ResolveForWriting(file);
    if (!place.refusedLink.empty()) {
        throw Fail("It leads through the link \"" + PathText(place.refusedLink) + "\", which the user " + place.owner +
                   " owns: links are followed only when they are the user's own or the system's");
    }
    target_ = place.file;
    const platform::PathKind kind = platform::KindOf(target_);
    if (kind.exists) {
        // Renaming a new file over a folder, a device or a pipe would replace it.
        if (kind.folder) throw Fail("It is a folder");
        if (!kind.regular) throw Fail("It is not a regular file");
        if (const auto read = FilesRead().Refusal(platform::IdentityOf(target_), use)) {
            throw Fail(*read == FileUse::Settings ? "It is the program's settings file: write to another file"
                                                  : "It is one of the data files the program reads: write to another file");
        }
    }
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";

    RemoveStaleTemporaries(folder, target_.filename());

    // A new file of a name no one else uses, beside the target. It is tracked
    // before it is made, so that an interruption in between leaves nothing.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; fd_ < 0; ++attempt) {
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        temporary_ = AbsoluteOrAsGiven(folder / TemporaryName(target_.filename(), platform::ProcessId(), counter++,
                                                              static_cast<unsigned long long>(tick % 1000000)));
        tracked_ = platform::TrackTemporary(temporary_);
        fd_ = platform::CreateForWriting(temporary_);
        if (fd_ < 0) {
            const int error = errno;
            platform::UntrackTemporary(tracked_);
            tracked_ = -1;
            if (error != EEXIST || attempt == 100) throw Fail(SystemErrorText(error));
        }
    }
    if (kind.exists) {
        if (const int error = platform::SetMode(fd_, kind.mode)) throw Abandon(error);
    }
}

FileWriter::~FileWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        platform::RemoveFile(temporary_);
    }
    platform::UntrackTemporary(tracked_);
}

FileWriteError FileWriter::Fail(const std::string& reason) const {
    return FileWriteError(AbsoluteOrAsGiven(file_), reason);
}

FileWriteError FileWriter::Abandon(int error) {
    if (fd_ >= 0) {
        ::close(fd_);
        platform::RemoveFile(temporary_);
        fd_ = -1;
    }
    platform::UntrackTemporary(tracked_);
    tracked_ = -1;
    return Fail(SystemErrorText(error));
}

void FileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) throw Fail("The file is closed");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0 || errno != EINTR) {
            throw Abandon(put == 0 ? EIO : errno);
        }
    }
}

void FileWriter::Commit() {
    if (fd_ < 0) throw Fail("The file is closed");
    if (const int error = platform::SyncToDisk(fd_)) throw Abandon(error);
    const int fd = fd_;
    fd_ = -1;
    const platform::FileIdentity written = platform::IdentityOf(fd);
    const platform::FileIdentity replaced = platform::IdentityOf(target_);
    // Untracked once it is gone or in the target's place: an interruption
    // in between removes a name that is no longer there.
    const auto untrack = [this] {
        platform::UntrackTemporary(tracked_);
        tracked_ = -1;
    };
    if (::close(fd) != 0) {
        const int error = errno;
        platform::RemoveFile(temporary_);
        untrack();
        throw Fail(SystemErrorText(error));
    }
    if (const int error = platform::MoveOver(temporary_, target_)) {
        platform::RemoveFile(temporary_);
        untrack();
        throw Fail(SystemErrorText(error));
    }
    untrack();
    if (use_ == FileUse::Settings) FilesRead().Replace(replaced, written, use_);
}

void RemoveUnfinishedFilesOnInterrupt() { platform::RemoveTrackedOnInterrupt(); }

namespace {

// The line said when memory runs out, made at start-up: nothing may be
// allocated once it has.
char outOfMemoryLine[128];
std::size_t outOfMemoryLength = 0;
std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void EndUncaught() {
    platform::RemoveTrackedNow();
    bool memory = false;
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            memory = true;
        } catch (...) {
        }
    }
    if (memory) {
        platform::WriteToStandardError(outOfMemoryLine, outOfMemoryLength);
        platform::EndProcess(kOutOfMemoryStatus);
    }
    if (previousTerminate) previousTerminate();
    std::abort();
}

}  // namespace

void EndOnOutOfMemory(std::string_view program) {
    constexpr std::string_view said = ": out of memory\n";
    const std::size_t length = std::min(program.size(), sizeof outOfMemoryLine - said.size());
    std::copy_n(program.data(), length, outOfMemoryLine);
    std::copy(said.begin(), said.end(), outOfMemoryLine + length);
    outOfMemoryLength = length + said.size();
    platform::EndCrashesOnOutOfMemory(outOfMemoryLine, outOfMemoryLength, kOutOfMemoryStatus);
    const std::terminate_handler previous = std::set_terminate(EndUncaught);
    if (previous != EndUncaught) previousTerminate = previous;
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, FileUse use) {
    FileWriter writer(file, use);
    writer.Write(bytes);
    writer.Commit();
}

}  // namespace stroke
