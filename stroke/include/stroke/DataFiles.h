#pragma once
// Where the program's data files (BH.dat, the picture file) are found.

#include <filesystem>
#include <string_view>
#include <vector>

namespace stroke {

// The places a data file named `name` is looked for, in order: the current
// folder ("name" itself, relative), <folder of the running program>/../share/velkorin/name,
// then installedDir/name (the configured install location). Duplicates are dropped.
std::vector<std::filesystem::path> DataFileCandidates(std::string_view name,
                                                      const std::filesystem::path& installedDir);

// The first candidate that exists (in the current folder anything of that
// name counts, even a broken link, so that its error is reported); when none
// does, the last candidate, so that an error names the place tried last.
std::filesystem::path FindDataFile(std::string_view name, const std::filesystem::path& installedDir);

}  // namespace stroke
