#pragma once
// Reading and writing a file whole: the one place where the program's data
// files (the stroke table, the picture file, ...) are opened and read, and
// where what the user exports is written.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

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

// What a file is to the program: a data file it reads, its settings file
// (read and written back), or an output (a sheet the user exports).
enum class FileUse { Data, Settings, Output };

// The bytes of a whole file, resolved against the current folder. Only a
// regular file is read (a folder, a FIFO or a device is refused, and opening
// never waits for a writer), and only up to maxBytes: a longer file is refused
// before anything is read. Throws FileReadError.
//
// The file read is remembered (by its identity, not its name: device and
// inode, whatever name or link led to it) for as long as the process runs, and
// the writer never replaces it (FileWriter), but the settings writer its own file.
std::string ReadFileBytes(const std::filesystem::path& file, std::uintmax_t maxBytes, FileUse use = FileUse::Data);

// The bytes of a whole data file that is kept for as long as the program
// runs, large and read in full once: mapped from the system's file cache
// where the system can (no copy is made, nothing is allocated for it), else
// read as ReadFileBytes reads. The same rules as ReadFileBytes: a regular
// file only, opened without waiting, refused above maxBytes before anything
// is read, remembered as read (the program never writes over it, and
// whoever replaces a data file does so by a new file, which leaves the
// mapped one as it was). Throws FileReadError.
class KeptFileBytes {
public:
    KeptFileBytes(const KeptFileBytes&) = delete;
    KeptFileBytes& operator=(const KeptFileBytes&) = delete;
    ~KeptFileBytes();

    std::string_view Bytes() const noexcept { return bytes_; }
    // Whether the bytes are mapped rather than read (tests).
    bool Mapped() const noexcept { return mapped_ != nullptr; }

    static std::shared_ptr<const KeptFileBytes> Read(const std::filesystem::path& file, std::uintmax_t maxBytes);
    // Bytes held in memory already (a file's read elsewhere, a test's).
    static std::shared_ptr<const KeptFileBytes> Of(std::string bytes);

private:
    KeptFileBytes() = default;
    std::string read_;
    const void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::string_view bytes_;
};

// A data file opened as ReadFileBytes opens it (a regular file of at most
// maxBytes, opened without waiting, remembered as read) and kept open, so
// that a reader takes only the parts it needs. Read may be called from
// several threads at once. Throws FileReadError.
class OpenFile {
public:
    OpenFile(const std::filesystem::path& file, std::uintmax_t maxBytes, FileUse use = FileUse::Data);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // The size it had when it was opened, and its absolute path.
    std::uintmax_t Size() const noexcept { return size_; }
    const std::filesystem::path& Path() const noexcept { return path_; }

    // `size` bytes from `offset` on; a FileReadError when the file (as it
    // was opened, or as it has been shortened since) ends before them.
    std::string Read(std::uintmax_t offset, std::size_t size) const;

private:
    std::filesystem::path path_;
    std::uintmax_t size_ = 0;
    int fd_ = -1;
    mutable std::mutex mutex_;  // a read is a seek and a read
};

// Remembers a file the program reads though it has not read it yet (a data
// file found but read on first use), as ReadFileBytes does; nothing when
// there is no file there.
void KeepFromWriting(const std::filesystem::path& file, FileUse use = FileUse::Data);

// A file that could not be written. what() names the absolute path (as given,
// not where a link leads) and the reason:
//   Cannot write file "/home/user/字帖.pdf". No space left on device
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::filesystem::path& path, const std::string& reason);
    const std::filesystem::path& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

// Writes bytes as the whole content of a file: into a new file beside it
// (".NAME.velkorin-PID-N-T.tmp", hidden on Linux and never named as a file
// the user asked for), flushed to the disk, then renamed over it, so that the file holds either
// its old content or the new one and never a part. A link is followed (the
// file it leads to is replaced, the link stays); an existing file keeps its
// permissions, a new one gets the usual ones (0666 less the umask). A folder,
// a device or a FIFO in the way is refused, not replaced, and so is a file the
// program reads (ReadFileBytes) but the settings file by the settings writer
// (use FileUse::Settings). A link that another user owns (but root) is not
// followed, in whatever folder it lies (a planted link would otherwise
// redirect the file elsewhere). On failure nothing
// is left behind, and on an interruption neither (see
// RemoveUnfinishedFilesOnInterrupt); new files of this pattern (or the
// earlier ".NAME.PID-N-T") for the same NAME that a crashed writer left (its
// process gone, untouched for ten minutes, the user's own) are removed. Throws FileWriteError.
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, FileUse use = FileUse::Output);

// The same, written piece by piece: the new file beside the target takes
// each Write; Commit puts it in the target's place. Dropped without Commit
// (or after a failure) it leaves nothing behind and the target as it was.
// Throws FileWriteError.
//
// This is the one place where the program's output files are written: the
// sheets (window and command line) and the settings file.
class FileWriter {
public:
    explicit FileWriter(const std::filesystem::path& file, FileUse use = FileUse::Output);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    FileWriteError Fail(const std::string& reason) const;
    FileWriteError Abandon(int error);  // closes and removes the new file

    std::filesystem::path file_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileUse use_;
    int fd_ = -1;
    int tracked_ = -1;  // the slot that removes the new file on an interruption
};

// Makes an interruption remove the new files of the writers at work before
// the process ends with the signal's status: SIGINT, SIGTERM and SIGHUP on
// Linux (a signal the process ignores stays ignored), Ctrl+C, Ctrl+Break and
// the console closing on Windows. Process-wide: called once, at start-up.
void RemoveUnfinishedFilesOnInterrupt();

// Makes running out of memory where nothing catches it (on any thread, in
// code that cannot pass an exception on, through a library's frames) end the
// process with the one line "PROGRAM: out of memory" on standard error and
// status 2, after removing the new files of the writers at work; any other
// exception that nothing catches still removes them before the process ends
// as it would have. Callers that catch std::bad_alloc themselves should say
// the same (kOutOfMemoryStatus). Process-wide: once, at start-up; `program`
// is copied.
void EndOnOutOfMemory(std::string_view program);

// The status a program ends with when memory runs out.
inline constexpr int kOutOfMemoryStatus = 2;

}  // namespace stroke
