#pragma once
// Where the program's data files (BH.dat, the picture file) are found.

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace stroke {

// The places a data file named `name` is looked for, in order: the current
// folder ("name" itself, relative), the data folder installed with the running
// program (<prefix>/share/velkorin/name for <prefix>/bin/velkorin on Linux, beside
// velkorin.exe on Windows), then installedDir/name (the configured install
// location; none when empty). Duplicates are dropped.
std::vector<std::filesystem::path> DataFileCandidates(std::string_view name,
                                                      const std::filesystem::path& installedDir);

// The first candidate that exists (in the current folder anything of that
// name counts, even a broken link, so that its error is reported); when none
// does, the last candidate, so that an error names the place tried last.
std::filesystem::path FindDataFile(std::string_view name, const std::filesystem::path& installedDir);

class StrokeTable;

// The name of the second table, the rows of the standard characters that GBK
// (and so BH.dat) cannot hold.
inline constexpr std::string_view kSecondTableName = "BH-ext.dat";

// Loads the stroke table from tableFile, then adds the entries of the second
// table for the characters the first lacks (StrokeTable::AddMissingEntries):
// the second table beside tableFile, else where FindDataFile looks. Without
// a second table nothing is added. Throws as StrokeTable::Load does, for
// either file. Returns the number of lines that tableFile gave.
std::size_t LoadStrokeTables(StrokeTable& table, const std::filesystem::path& tableFile,
                             const std::filesystem::path& installedDir);

}  // namespace stroke
