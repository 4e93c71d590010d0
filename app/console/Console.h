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

// Writes all of bytes (UTF-8) to standard output (fd 1) or standard error
// (fd 2). A Windows console gets the text as UTF-16, so that it shows Chinese
// whatever its code page; files and pipes get the bytes unchanged. Returns 0,
// or the error number of the failed write. Allocates nothing.
int WriteAll(int fd, std::string_view bytes);

// Reads up to size bytes of standard input: how many, 0 at its end, -1 with
// errno set on failure.
std::ptrdiff_t ReadInput(char* into, std::size_t size);

}  // namespace console
