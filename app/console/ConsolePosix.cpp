/*
 * Passes arguments and paths through as raw bytes, and repeats a read or write that a signal
 * interrupted instead of reporting it as a failure.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "Console.h"

namespace console {

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::filesystem::path PathArgument(const std::string& argument) { return argument; }

void UseUserLocale() { std::setlocale(LC_ALL, ""); }

void UseParentConsole() {}

void PrepareStandardStreams() {
    // A closed pipe keeps the usual SIGPIPE.
    ::signal(SIGXFSZ, SIG_IGN);
}

int WriteAll(int fd, std::string_view bytes) {
    // write may take only part of the bytes: of 10, a return of 4 leaves 6 for the next round.
    // Empty bytes return 0 without a call.
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
        } else if (put == 0 || errno != EINTR) {
            return put == 0 ? EIO : errno;
        }
    }
    return 0;
}

std::ptrdiff_t ReadInput(char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, into, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace console
