#include <fcntl.h>
#include <langinfo.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "Platform.h"
#include "TrackedFiles.h"
#include "stroke/SystemText.h"

namespace stroke::platform {

int OpenForReading(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

const void* MapForReading(int fd, std::size_t size) {
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    return bytes == MAP_FAILED ? nullptr : bytes;
}

void Unmap(const void* bytes, std::size_t size) { ::munmap(const_cast<void*>(bytes), size); }

PathKind KindOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode), static_cast<unsigned>(info.st_mode & 07777)};
}

namespace {

FileIdentity IdentityOfStat(const struct stat& info) {
    return {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
            static_cast<unsigned long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec, true};
}

}  // namespace

FileIdentity IdentityOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? IdentityOfStat(info) : FileIdentity{};
}

FileIdentity IdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? IdentityOfStat(info) : FileIdentity{};
}

namespace {

std::string UserName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_name != nullptr) {
        return found->pw_name;
    }
    return "user " + std::to_string(uid);
}

}  // namespace

WriteTarget ResolveForWriting(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return {path, {}, {}};
    // The components still to walk, the next one last; a link's target takes
    // the place of the link.
    std::vector<fs::path> rest;
    const auto push = [&rest](const fs::path& p) {
        const fs::path relative = p.relative_path();
        std::vector<fs::path> parts(relative.begin(), relative.end());
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    };
    push(absolute);
    fs::path current = absolute.root_path();
    int links = 0;
    while (!rest.empty()) {
        const fs::path part = std::move(rest.back());
        rest.pop_back();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current.parent_path();
            continue;
        }
        fs::path next = current / part;
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            current = std::move(next);
            continue;
        }
        if (info.st_uid != ::geteuid() && info.st_uid != 0) return {{}, next, UserName(info.st_uid)};
        struct stat leadsTo {};
        // A link at the end that leads nowhere, or too many links (the write then fails on its own).
        if ((rest.empty() && ::stat(next.c_str(), &leadsTo) != 0) || ++links > 40) {
            current = std::move(next);
            continue;
        }
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(next.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            current = std::move(next);
            continue;
        }
        target.resize(static_cast<std::size_t>(length));
        const fs::path leads(target);
        if (leads.is_absolute()) current = leads.root_path();
        push(leads);
    }
    return {current, {}, {}};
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

void RemoveTrackedNow() {
    tracked.ForEachArmed([](const char* path) { ::unlink(path); });
}

void WriteToStandardError(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(2, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
}

void EndProcess(int status) { ::_exit(status); }

namespace {

const char* crashLine = nullptr;
std::size_t crashLineSize = 0;
int crashStatus = 0;

// Only async-signal-safe calls: unlink, mmap, munmap, write, _exit, signal, raise.
extern "C" void EndCrash(int signal) {
    const int error = errno;  // what the call before the fault left, often malloc's ENOMEM
    RemoveTrackedNow();
    bool memory = error == ENOMEM;
    if (!memory) {
        // Whether the address space has room for a few pages more.
        constexpr std::size_t kProbe = std::size_t{4} << 20;
        void* const room = ::mmap(nullptr, kProbe, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room == MAP_FAILED) {
            memory = true;
        } else {
            ::munmap(room, kProbe);
        }
    }
    if (memory) {
        WriteToStandardError(crashLine, crashLineSize);
        ::_exit(crashStatus);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void EndCrashesOnOutOfMemory(const char* line, std::size_t size, int status) {
#if defined(__SANITIZE_ADDRESS__)
    return;  // the sanitizer reports a fault itself
#endif
    crashLine = line;
    crashLineSize = size;
    crashStatus = status;
    // On a stack of its own: a fault may come from a stack that is full.
    static char alternate[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ::sigaltstack(&stack, nullptr);
    for (const int signal : {SIGSEGV, SIGBUS}) {
        struct sigaction action {};
        action.sa_handler = EndCrash;
        sigfillset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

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
