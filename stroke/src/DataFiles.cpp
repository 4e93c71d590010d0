#include "stroke/DataFiles.h"

#include <algorithm>
#include <system_error>

namespace stroke {

namespace fs = std::filesystem;

std::vector<fs::path> DataFileCandidates(std::string_view name, const fs::path& installedDir) {
    std::vector<fs::path> candidates{fs::path(name)};
    const auto add = [&](const fs::path& p) {
        if (std::find(candidates.begin(), candidates.end(), p) == candidates.end()) candidates.push_back(p);
    };
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) add((exe.parent_path().parent_path() / "share" / "velkorin" / name).lexically_normal());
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

}  // namespace stroke
