#include "stroke/DataFiles.h"

#include <algorithm>

#include "stroke/StrokeTable.h"
#include <system_error>

#include "Platform.h"

namespace stroke {

namespace fs = std::filesystem;

std::vector<fs::path> DataFileCandidates(std::string_view name, const fs::path& installedDir) {
    std::vector<fs::path> candidates{fs::path(name)};
    const auto add = [&](const fs::path& p) {
        if (std::find(candidates.begin(), candidates.end(), p) == candidates.end()) candidates.push_back(p);
    };
    if (const fs::path beside = platform::InstalledDataFolder(); !beside.empty()) add(beside / name);
    if (!installedDir.empty()) add((installedDir / name).lexically_normal());
    return candidates;
}

fs::path FindDataFile(std::string_view name, const fs::path& installedDir) {
    const auto candidates = DataFileCandidates(name, installedDir);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(candidates.front(), ec))) return candidates.front();
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (fs::is_regular_file(candidates[i], ec)) return candidates[i];
    }
    return candidates.back();
}

std::size_t LoadStrokeTables(StrokeTable& table, const fs::path& tableFile, const fs::path& installedDir) {
    table.Load(tableFile);
    const std::size_t lines = table.Count();
    std::vector<fs::path> places{(tableFile.parent_path() / kSecondTableName).lexically_normal()};
    for (auto& p : DataFileCandidates(kSecondTableName, installedDir)) places.push_back(std::move(p));
    for (const fs::path& place : places) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(place, ec))) continue;
        try {
            table.AddMissingEntriesFrom(place);
        } catch (const FileReadError& e) {
            throw SecondTableError(e, lines);
        }
        break;
    }
    return lines;
}

}  // namespace stroke
