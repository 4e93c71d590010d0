#include <windows.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <system_error>

#include "Platform.h"
#include "TrackedFiles.h"
#include "stroke/SystemText.h"

namespace stroke::platform {

int OpenForReading(const std::filesystem::path& file) {
    // The wide name: the ANSI code page cannot spell every path.
    const int fd = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && errno == EACCES) {
        // Windows refuses to open a folder as "access denied".
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) errno = EISDIR;
    }
    return fd;
}

const void* MapForReading(int fd, std::size_t size) {
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) return nullptr;
    const void* bytes = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    ::CloseHandle(mapping);  // the view keeps the mapping
    return bytes;
}

void Unmap(const void* bytes, std::size_t) { ::UnmapViewOfFile(bytes); }

PathKind KindOf(const std::filesystem::path& path) {
    struct _stat64 info {};
    if (::_wstat64(path.c_str(), &info) != 0) return {};
    return {true, (info.st_mode & _S_IFMT) == _S_IFDIR, (info.st_mode & _S_IFMT) == _S_IFREG, 0};
}

namespace {

FileIdentity IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information)) return {};
    const auto wide = [](DWORD high, DWORD low) { return (static_cast<unsigned long long>(high) << 32) | low; };
    return {information.dwVolumeSerialNumber, wide(information.nFileIndexHigh, information.nFileIndexLow),
            wide(information.nFileSizeHigh, information.nFileSizeLow),
            static_cast<long long>(
                wide(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime)),
            true};
}

}  // namespace

FileIdentity IdentityOf(int fd) { return IdentityOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))); }

FileIdentity IdentityOf(const std::filesystem::path& path) {
    // Opened for nothing but its attributes; a folder needs the backup flag.
    const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    const FileIdentity identity = IdentityOfHandle(handle);
    ::CloseHandle(handle);
    return identity;
}

WriteTarget ResolveForWriting(const std::filesystem::path& path) {
    std::error_code ec;
    const auto resolved = std::filesystem::canonical(path, ec);
    return {ec ? path : resolved, {}, {}};
}

int CreateForWriting(const std::filesystem::path& file) {
    // Shared for deleting: a console's Ctrl+C handler can remove the file
    // while the writer still holds it (see RemoveTrackedOnInterrupt). The
    // handle is not inherited (no security attributes).
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        switch (::GetLastError()) {
            case ERROR_FILE_EXISTS:
            case ERROR_ALREADY_EXISTS:
                errno = EEXIST;
                break;
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
                errno = ENOENT;
                break;
            case ERROR_ACCESS_DENIED:
            case ERROR_WRITE_PROTECT:
            case ERROR_SHARING_VIOLATION:
                errno = EACCES;
                break;
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL:
                errno = ENOSPC;
                break;
            default:
                errno = EIO;
        }
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        ::DeleteFileW(file.c_str());
        errno = EMFILE;
    }
    return fd;
}

int SetMode(int, unsigned) { return 0; }

int SyncToDisk(int fd) { return ::_commit(fd) == 0 ? 0 : errno; }

int MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

void RemoveFile(const std::filesystem::path& file) { ::_wunlink(file.c_str()); }

int ProcessId() { return ::_getpid(); }

bool IsStaleTemporary(const std::filesystem::path& file, int pid) {
    if (pid <= 0 || pid == ProcessId()) return false;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return false;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec || std::filesystem::file_time_type::clock::now() - written < std::chrono::minutes(10)) return false;
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process != nullptr) {
        const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        ::CloseHandle(process);
        return ended;
    }
    return ::GetLastError() == ERROR_INVALID_PARAMETER;  // no such process (access denied: someone's)
}

namespace {

TrackedFiles<wchar_t> tracked;

// Runs on a thread of its own. The files are open for writing, shared for
// deleting: they go when the process ends and closes them.
BOOL WINAPI RemoveTrackedOnControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            tracked.ForEachArmed([](const wchar_t* path) { ::DeleteFileW(path); });
            break;
        default:
            break;
    }
    return FALSE;  // the next handler, in the end the system's: the process ends as it would have
}

}  // namespace

void RemoveTrackedNow() {
    // Shared for deleting: each goes when the process ends and closes it.
    tracked.ForEachArmed([](const wchar_t* path) { ::DeleteFileW(path); });
}

void WriteToStandardError(const char* bytes, std::size_t size) {
    // The console or the file standard error names; a window program may have none.
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    while (size > 0) {
        DWORD put = 0;
        if (!::WriteFile(error, bytes, static_cast<DWORD>(size), &put, nullptr) || put == 0) return;
        bytes += put;
        size -= put;
    }
}

void EndProcess(int status) { ::_exit(status); }

void EndCrashesOnOutOfMemory(const char*, std::size_t, int) {}

int TrackTemporary(const std::filesystem::path& file) { return tracked.Track(file.native()); }

void UntrackTemporary(int slot) { tracked.Untrack(slot); }

void RemoveTrackedOnInterrupt() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    ::SetConsoleCtrlHandler(RemoveTrackedOnControl, TRUE);
}

std::filesystem::path SettingsFolder() {
    // APPDATA first, as every program started from this one sees it (and a
    // test can move it); the known folder when it is not set.
    const wchar_t* const appData = ::_wgetenv(L"APPDATA");
    if (appData != nullptr && appData[0] != L'\0') {
        const std::filesystem::path folder(appData);
        if (folder.is_absolute()) return folder;
    }
    PWSTR known = nullptr;
    std::filesystem::path folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) folder = known;
    ::CoTaskMemFree(known);
    return folder;
}

std::filesystem::path SettingsFileName() { return L"Velkorin.ini"; }

// %APPDATA%, as for the settings: the history roams with the user.
std::filesystem::path DataFolder() { return SettingsFolder(); }

LocalDate LocalDateOf(long long ms) {
    const __time64_t seconds = static_cast<__time64_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    struct tm local {};
    if (::_localtime64_s(&local, &seconds) != 0) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

long long StartOfLocalDate(const LocalDate& date) {
    struct tm local {};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_isdst = -1;
    return static_cast<long long>(::_mktime64(&local)) * 1000;
}

std::string LocaleCharset() {
    // The C runtime's own code page for LC_CTYPE (GetACP() is the system's,
    // which the C locale does not follow); 0 in the C locale.
    const unsigned codePage = ::___lc_codepage_func();
    if (codePage == 0) return {};
    if (codePage == CP_UTF8) return "UTF-8";
    return "windows-" + std::to_string(codePage);
}

std::string ErrorReason(int error) {
    char buffer[256];
    if (::strerror_s(buffer, sizeof buffer, error) != 0) return "Unknown error " + std::to_string(error);
    return buffer;
}

std::filesystem::path InstalledDataFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // cut short: try again with more room
    }
}

}  // namespace stroke::platform

namespace stroke {

std::string PathText(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace stroke
