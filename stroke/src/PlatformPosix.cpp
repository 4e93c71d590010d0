#include <fcntl.h>
#include <langinfo.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "Platform.h"
#include "TrackedFiles.h"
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

bool IsStaleTemporary(const std::filesystem::path& file, int pid) {
    if (pid <= 0 || pid == ProcessId()) return false;
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return false;
    if (std::time(nullptr) - info.st_mtime < 600) return false;  // a writer elsewhere (a shared folder) may be at work
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

namespace {

TrackedFiles<char> tracked;

// Only async-signal-safe calls: unlink, signal, raise.
extern "C" void RemoveTrackedAndDie(int signal) {
    const int savedErrno = errno;
    tracked.ForEachArmed([](const char* path) { ::unlink(path); });
    // The default action, delivered as this handler returns (the signal is
    // blocked while it runs): the process ends with the signal's status.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = savedErrno;
}

}  // namespace

int TrackTemporary(const std::filesystem::path& file) { return tracked.Track(file.native()); }

void UntrackTemporary(int slot) { tracked.Untrack(slot); }

void RemoveTrackedOnInterrupt() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0) continue;
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;  // nohup's choice stays
        struct sigaction action {};
        action.sa_handler = RemoveTrackedAndDie;
        sigfillset(&action.sa_mask);  // one handler at a time
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

std::filesystem::path SettingsFolder() {
    // The XDG base directory rules: a relative XDG_CONFIG_HOME is ignored.
    const char* const config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const struct passwd* const user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    return std::filesystem::path(home) / ".config";
}

std::filesystem::path SettingsFileName() { return "Velkorin.conf"; }

std::filesystem::path DataFolder() {
    const char* const data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const struct passwd* const user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    return std::filesystem::path(home) / ".local" / "share";
}

bool IsLinkOfAnotherUser(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    return S_ISLNK(info.st_mode) && info.st_uid != ::geteuid();
}

LocalDate LocalDateOf(long long ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    struct tm local {};
    if (::localtime_r(&seconds, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

long long StartOfLocalDate(const LocalDate& date) {
    struct tm local {};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&local)) * 1000;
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

namespace stroke {

std::string PathText(const std::filesystem::path& path) { return LocaleTextToUtf8(path.native()); }

}  // namespace stroke
