#pragma once
// The command line and the standard streams of Velkorin's programs: what
// differs between Linux and Windows lies in ConsolePosix.cpp and
// ConsoleWindows.cpp, whichever the build picks.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The program's arguments (argv[0] included) as the system gives them: on
// Linux the bytes of argv; on Windows the wide command line in UTF-8, so that
// characters outside the ANSI code page (中国 under a Western one) survive.
std::vector<std::string> Arguments(int argc, char** argv);

// A path given as an argument (from Arguments): the bytes as they are on
// Linux, UTF-8 made wide on Windows.
std::filesystem::path PathArgument(const std::string& argument);

// Sets the C library's locale from the environment (LANG, LC_ALL) on Linux,
// so that arguments and messages are read and written in the user's
// encoding. On Windows the arguments come as UTF-8 (Arguments) and the C
// runtime keeps its "C" locale, whose texts Velkorin reads as UTF-8.
void UseUserLocale();

// Standard input and output carry bytes unchanged (no CR LF translation on
// Windows); a file size limit makes writes fail with an error instead of
// ending the program without a word (Linux).
void PrepareStandardStreams();

// A window program started from a console (velkorin --help, --sheet) writes
// its messages there: on Windows such a program has no standard streams of
// its own, and takes the console of the program that started it, if any.
// Streams already given (redirected to a file or a pipe) stay as they are.
// Nothing to do on Linux.
void UseParentConsole();

// Writes all of bytes (UTF-8) to standard output (fd 1) or standard error
// (fd 2). A Windows console gets the text as UTF-16, so that it shows Chinese
// whatever its code page; files and pipes get the bytes unchanged. Returns 0,
// or the error number of the failed write. Allocates nothing.
int WriteAll(int fd, std::string_view bytes);

// Reads up to size bytes of standard input: how many, 0 at its end, -1 with
// errno set on failure. A Windows console gives what is typed as UTF-16,
// whatever its code page, and this passes it on as UTF-8; Ctrl+Z at the
// start of a line ends the input there.
std::ptrdiff_t ReadInput(char* into, std::size_t size);

}  // namespace console
