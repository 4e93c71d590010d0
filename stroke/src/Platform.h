#pragma once
// What differs between the systems the core runs on, each in one place: the
// functions below are defined in PlatformPosix.cpp or PlatformWindows.cpp,
// whichever the build picks for its target.

#include <filesystem>
#include <string>

namespace stroke::platform {

// Opens a file for reading: binary, not inherited by child processes, never
// waiting (for a FIFO's writer, say). A file descriptor, or -1 with errno set;
// a folder gives EISDIR on every system.
int OpenForReading(const std::filesystem::path& file);

// What a path names, links followed.
struct PathKind {
    bool exists = false;
    bool folder = false;
    bool regular = false;
    unsigned mode = 0;  // permission bits (Linux)
};
PathKind KindOf(const std::filesystem::path& path);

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

// Whether `path` is a link that another user owns (a link is followed only
// when it is the user's own; on Windows, where links are rare and their
// owner is not at hand, every link counts as another's).
bool IsLinkOfAnotherUser(const std::filesystem::path& path);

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
