#pragma once
// Where the program's data files (BH.dat, the picture file) are found.

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "stroke/FileBytes.h"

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

// A second table that exists but cannot be read, or that a table file's
// rules refuse: what() names the file and the reason as for the first table.
// The first table stays loaded; FirstTableLines is the number of its lines.
class SecondTableError : public FileReadError {
public:
    SecondTableError(const FileReadError& error, std::size_t firstTableLines)
        : FileReadError(error), firstTableLines_(firstTableLines) {}
    std::size_t FirstTableLines() const noexcept { return firstTableLines_; }

private:
    std::size_t firstTableLines_;
};

// Loads the stroke table from tableFile, then adds the entries of the second
// table for the characters the first lacks (StrokeTable::AddMissingEntriesFrom):
// the first of these places where anything of that name exists (a folder, a
// FIFO or a dangling link too, so that its fault is reported): beside
// tableFile, then where FindDataFile looks. Without a second table nothing is
// added. Throws as StrokeTable::Load does for tableFile (the table is then
// empty), and SecondTableError when the second table exists but cannot be
// read or is refused (the table then holds tableFile's lines alone).
// Returns the number of lines that tableFile gave.
std::size_t LoadStrokeTables(StrokeTable& table, const std::filesystem::path& tableFile,
                             const std::filesystem::path& installedDir);

}  // namespace stroke
