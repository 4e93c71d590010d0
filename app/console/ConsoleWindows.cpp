// windows.h first: shellapi.h needs it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "Console.h"

namespace console {
namespace {

std::string ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// The console behind fd, or nullptr for a file, a pipe or nothing.
HANDLE ConsoleOf(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// How many bytes of text end on a whole UTF-8 character, at most limit.
std::size_t WholeCharacters(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    // Back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end == 0 ? limit : end;
}

int WriteToConsole(HANDLE console, std::string_view bytes) {
    // In pieces through a buffer on the stack: nothing is allocated.
    constexpr std::size_t kPiece = 2048;
    wchar_t wide[kPiece];
    while (!bytes.empty()) {
        const std::size_t take = WholeCharacters(bytes, kPiece);
        const int count = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(take), wide,
                                                static_cast<int>(kPiece));
        DWORD written = 0;
        for (int done = 0; done < count; done += static_cast<int>(written)) {
            if (!::WriteConsoleW(console, wide + done, static_cast<DWORD>(count - done), &written, nullptr) ||
                written == 0) {
                return EIO;
            }
        }
        bytes.remove_prefix(take);
    }
    return 0;
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(ToUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

std::filesystem::path PathArgument(const std::string& argument) {
    return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
}

void UseUserLocale() {}

void UseParentConsole() {
    const auto missing = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool out = missing(STD_OUTPUT_HANDLE), err = missing(STD_ERROR_HANDLE);
    if (!out && !err) return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: no console to write to
    if (out) std::freopen("CONOUT$", "w", stdout);
    if (err) std::freopen("CONOUT$", "w", stderr);
}

void PrepareStandardStreams() {
    ::_setmode(0, _O_BINARY);
    ::_setmode(1, _O_BINARY);
    ::_setmode(2, _O_BINARY);
}

int WriteAll(int fd, std::string_view bytes) {
    if (const HANDLE console = ConsoleOf(fd)) return WriteToConsole(console, bytes);
    while (!bytes.empty()) {
        const int put = ::_write(fd, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 30)));
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
        } else if (put == 0 || errno != EINTR) {
            return put == 0 ? EIO : errno;
        }
    }
    return 0;
}

std::ptrdiff_t ReadInput(char* into, std::size_t size) {
    const HANDLE console = ConsoleOf(0);
    if (console == nullptr) return ::_read(0, into, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));

    // What was read from the console and not yet handed on; a high surrogate
    // waits for its other half. Only one thread reads standard input.
    static std::string pending;
    static std::size_t handedOn = 0;
    static wchar_t highSurrogate = 0;
    static bool ended = false;
    while (pending.empty() && !ended) {
        wchar_t wide[1025];
        DWORD got = 0;
        std::size_t start = 0;
        if (highSurrogate != 0) wide[start++] = highSurrogate;
        highSurrogate = 0;
        if (!::ReadConsoleW(console, wide + start, static_cast<DWORD>(1024 - start), &got, nullptr)) {
            errno = EIO;
            return -1;
        }
        if (got == 0) return 0;
        std::wstring_view text(wide, start + got);
        // Ctrl+Z at the start of a line ends the input, as it ends a typed file.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\x1A' && (i == 0 || text[i - 1] == L'\n')) {
                text = text.substr(0, i);
                ended = true;
                break;
            }
        }
        if (!ended && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
            highSurrogate = text.back();
            text.remove_suffix(1);
        }
        pending = ToUtf8(text);
    }
    const std::size_t take = std::min(size, pending.size() - handedOn);
    std::memcpy(into, pending.data() + handedOn, take);
    handedOn += take;
    if (handedOn == pending.size()) {
        pending.clear();
        handedOn = 0;
    }
    return static_cast<std::ptrdiff_t>(take);
}

}  // namespace console
