#pragma once
// The program's own settings: a small file of key=value lines in [groups],
// the INI format Qt's QSettings kept them in before ([Sheet], copies=3, ...),
// so that a file an earlier version wrote is still read.
//
// It is read as the data files are (a regular file only, opened without
// waiting, at most kMaxBytes) and written as the sheets are (a new file
// renamed over the old one; a link followed only onto a regular file). What
// stands in its place and is not a regular file (a FIFO, a folder, a device,
// a link to nothing or to one of these) is left alone: no values are read,
// nothing is written, and a one-line warning says so. What a value means is
// the caller's to check (the window's typed settings, ui/settings): a value
// that does not parse should be replaced by the default and reported
// through Warn.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stroke {

class SettingsFile {
public:
    // Far above anything the program writes (about 150 bytes).
    static constexpr std::uintmax_t kMaxBytes = 64 * 1024;

    // Where the program's own settings lie: Velkorin/Velkorin.conf under
    // $XDG_CONFIG_HOME, else ~/.config, on Linux (where QSettings kept them);
    // Velkorin\Velkorin.ini under %APPDATA% on Windows. Empty when the system
    // names no such folder.
    static std::filesystem::path ProgramFile();

    // Reads the file at path. Nothing there: no values and no warning.
    explicit SettingsFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // Whether Save may write: false when something other than a regular file
    // (or nothing) was found in the file's place, or it could not be read.
    bool Usable() const { return usable_; }

    // A value as stored (quotes and escapes of the INI format undone).
    std::optional<std::string> Value(std::string_view group, std::string_view key) const;
    void SetValue(std::string_view group, std::string_view key, std::string_view value);
    void Remove(std::string_view group, std::string_view key);
    // The groups that hold values, in the file's order.
    std::vector<std::string> Groups() const;
    // Every group and key that holds a value, in the file's order.
    std::vector<std::pair<std::string, std::string>> Keys() const;

    // Writes every value into the file at once (its folder made when
    // missing). False when nothing was written, with a warning saying why.
    bool Save();

    // The one-line warnings gathered since the last TakeWarnings: the file
    // left alone, lines that are no settings, failed saves, and what callers
    // add (values that do not parse).
    void Warn(std::string line) { warnings_.push_back(std::move(line)); }
    std::vector<std::string> TakeWarnings() { return std::exchange(warnings_, {}); }

    // The bytes Save writes.
    std::string Text() const;

private:
    struct Entry {
        std::string group;
        std::string key;
        std::string value;
    };
    void Parse(std::string_view text);

    std::filesystem::path path_;
    std::vector<Entry> entries_;
    std::vector<std::string> warnings_;
    std::string refusal_;  // why the file is left alone
    bool usable_ = true;
};

}  // namespace stroke
