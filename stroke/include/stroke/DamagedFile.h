#pragma once
// The one error of a data file that was read but cannot be used: damaged,
// empty, of another kind or of another version.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace stroke {

// what() is the whole message, naming the file, the reason and, where there
// is one, the place:
//   Picture file "/usr/share/velkorin/strokes.dat" is damaged: it ends too early (at byte 1234)
class DamagedFileError : public std::runtime_error {
public:
    // A message alone, its reason.
    explicit DamagedFileError(const std::string& message) : std::runtime_error(message), reason_(message) {}
    DamagedFileError(std::filesystem::path file, std::string place, std::string reason, const std::string& message)
        : std::runtime_error(message), file_(std::move(file)), place_(std::move(place)), reason_(std::move(reason)) {}

    // "<kind> "<file>" is damaged: <reason> (at byte <at>)".
    static DamagedFileError AtByte(const std::string& kind, const std::filesystem::path& file, std::size_t at,
                                   const std::string& reason);

    // "<kind> "<file>" <fault>", or ""<file>" <fault>" without a kind: a
    // fault of the whole file ("is empty").
    static DamagedFileError Whole(const std::string& kind, const std::filesystem::path& file, const std::string& fault);

    const std::filesystem::path& file() const noexcept { return file_; }
    // Where in the file: "byte 1234", "line 3, byte 7"; empty for the whole file.
    const std::string& place() const noexcept { return place_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::filesystem::path file_;
    std::string place_;
    std::string reason_;
};

}  // namespace stroke
