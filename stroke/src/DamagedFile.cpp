#include "stroke/DamagedFile.h"

#include "stroke/SystemText.h"

namespace stroke {

DamagedFileError DamagedFileError::AtByte(const std::string& kind, const std::filesystem::path& file, std::size_t at,
                                          const std::string& reason) {
    const std::string place = "byte " + std::to_string(at);
    return DamagedFileError(file, place, reason,
                            kind + " \"" + PathText(file) + "\" is damaged: " + reason + " (at " + place + ")");
}

DamagedFileError DamagedFileError::Whole(const std::string& kind, const std::filesystem::path& file,
                                         const std::string& fault) {
    return DamagedFileError(file, {}, fault, (kind.empty() ? kind : kind + " ") + "\"" + PathText(file) + "\" " + fault);
}

}  // namespace stroke
