#pragma once
// What differs between the systems the core runs on, each in one place: the
// functions below are defined in PlatformPosix.cpp or PlatformWindows.cpp,
// whichever the build picks for its target.

#include <cstddef>
#include <filesystem>
#include <string>

namespace stroke::platform {

// Opens a file for reading: binary, not inherited by child processes, never
// waiting (for a FIFO's writer, say). A file descriptor, or -1 with errno set;
// a folder gives EISDIR on every system.
int OpenForReading(const std::filesystem::path& file);

// The first `size` bytes of an open regular file mapped into memory, read
// only, private to the process (mmap on Linux, a view of a file mapping on
// Windows); null when the system will not map it. The mapping outlives the
// descriptor. Unmap gives it back.
const void* MapForReading(int fd, std::size_t size);
void Unmap(const void* bytes, std::size_t size);

// What a path names, links followed.
struct PathKind {
    bool exists = false;
    bool folder = false;
    bool regular = false;
    unsigned mode = 0;  // permission bits (Linux)
};
PathKind KindOf(const std::filesystem::path& path);

// A file's identity, the same under every name and link it has: device and
// inode on Linux, volume and file index on Windows, with its size and the
// time it was last written (a file removed may leave its number to a new
// one, which will not have been written at the same nanosecond with the same
// size). Unknown when it cannot be told (nothing there).
struct FileIdentity {
    unsigned long long volume = 0;
    unsigned long long index = 0;
    unsigned long long size = 0;
    long long written = 0;
    bool known = false;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
FileIdentity IdentityOf(int fd);
FileIdentity IdentityOf(const std::filesystem::path& path);  // links followed

// Where a write to `path` lands: `file`, the path with every link on the way
// resolved (a link at the end that leads nowhere is replaced itself, not
// followed). A link owned by another user than this process's (or root) is
// not followed, in whatever folder it lies, as Linux's protected_symlinks
// does in sticky folders: `refusedLink` is then that link and `owner` its
// owner's name, and `file` is empty. On Windows, where links are rare and
// ownership means something else, links are resolved without that rule.
struct WriteTarget {
    std::filesystem::path file;
    std::filesystem::path refusedLink;
    std::string owner;
};
WriteTarget ResolveForWriting(const std::filesystem::path& path);

// Makes a new file for writing (never an existing one: EEXIST): binary, not
// inherited. A file descriptor, or -1 with errno set.
int CreateForWriting(const std::filesystem::path& file);

// Gives the open file the permission bits `mode` (Linux; nothing to do on
// Windows). 0, or an error number.
int SetMode(int fd, unsigned mode);

// Writes the file's data through to the disk. 0, or an error number.
int SyncToDisk(int fd);

// Puts `from` in the place of `to`, replacing it in one step. 0, or an error number.
int MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file; errors are ignored.
void RemoveFile(const std::filesystem::path& file);

// The running process's id, for names of temporary files.
int ProcessId();

// Whether `file` is a temporary file of ours that its writer left behind:
// a regular file (not a link) of this user's, untouched for ten minutes,
// whose writing process `pid` no longer runs. Anything in doubt is not stale.
bool IsStaleTemporary(const std::filesystem::path& file, int pid);

// Temporary files to remove if the process is interrupted (SIGINT, SIGTERM,
// SIGHUP on Linux; Ctrl+C, Ctrl+Break or the console closing on Windows),
// once RemoveTrackedOnInterrupt has been called. Track returns a slot for
// Untrack, or -1 when every slot is taken (the file is then not tracked).
// The path should be absolute. Safe from any thread.
int TrackTemporary(const std::filesystem::path& file);
void UntrackTemporary(int slot);

// Installs the process-wide handler that removes the tracked files and then
// ends the process as the signal would have (its default action, so the exit
// status is the signal's). A signal the process ignores (nohup) stays
// ignored. Once per process; later calls do nothing.
void RemoveTrackedOnInterrupt();

// Removes the tracked files now (the process is about to end otherwise than
// by a signal: memory ran out). Safe where nothing may be allocated.
void RemoveTrackedNow();

// Makes a crash (SIGSEGV, SIGBUS on Linux) remove the tracked files first;
// where memory has run out then (the address space is exhausted, or the
// last call failed for want of memory), which is how a library that does not
// check its allocations ends, `line` goes to standard error and the process
// ends with `status`; else it ends by the signal as it would have. Windows:
// nothing (its allocations throw or end through std::terminate).
void EndCrashesOnOutOfMemory(const char* line, std::size_t size, int status);

// Writes bytes to standard error without allocating; errors are ignored.
void WriteToStandardError(const char* bytes, std::size_t size);

// Ends the process at once with `status`, running nothing more of it.
[[noreturn]] void EndProcess(int status);

// The folder of the user's settings files: $XDG_CONFIG_HOME (an absolute
// path) or ~/.config on Linux, %APPDATA% (the roaming application data) on
// Windows. Empty when there is none.
std::filesystem::path SettingsFolder();

// The name of the program's own settings file in its folder under
// SettingsFolder(): "Velkorin.conf" on Linux (where Qt's QSettings kept it
// before), "Velkorin.ini" on Windows.
std::filesystem::path SettingsFileName();

// The folder of the user's own data (the learners' history): $XDG_DATA_HOME
// (an absolute path) or ~/.local/share on Linux, %APPDATA% on Windows.
// Empty when there is none.
std::filesystem::path DataFolder();

// The local calendar: the date of a time (milliseconds since 1970 UTC), and
// the time at which a local date begins.
struct LocalDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};
LocalDate LocalDateOf(long long ms);
long long StartOfLocalDate(const LocalDate& date);

// The character set of the C library's current locale (LC_CTYPE) in a name
// ICU knows ("UTF-8", "GBK", "windows-936"); empty when there is none to name.
std::string LocaleCharset();

// The C library's reason for an error number, in the locale's character set.
std::string ErrorReason(int error);

// The folder where the data files installed with the running program lie:
// <prefix>/share/velkorin for <prefix>/bin/program on Linux, the program's own
// folder on Windows. Empty when the running program cannot be found.
std::filesystem::path InstalledDataFolder();

}  // namespace stroke::platform
