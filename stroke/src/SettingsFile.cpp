#include "stroke/SettingsFile.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "Platform.h"
#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"

namespace stroke {
namespace {

constexpr std::string_view kSpace = " \t\r";
constexpr std::string_view kGeneral = "General";  // QSettings' group for keys outside any group

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string Quoted(const std::filesystem::path& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return "\"" + PathText(ec ? path : absolute) + "\"";
}

// Why the file's place is to be left alone, when it is: anything there other
// than a regular file or a link to one. Links are looked at, never opened.
std::optional<std::string> WhyLeftAlone(const std::filesystem::path& path) {
    std::error_code ec;
    const auto link = std::filesystem::symlink_status(path, ec);
    if (link.type() == std::filesystem::file_type::not_found) return std::nullopt;  // nothing there
    const platform::PathKind kind = platform::KindOf(path);
    if (std::filesystem::is_symlink(link) && !kind.exists) return "It is a link that leads nowhere";
    if (kind.folder) return "It is a folder";
    if (kind.exists && !kind.regular) return "Not a regular file";
    return std::nullopt;
}

// A value as QSettings' INI format stores it: in quotes, with \" \\ \n \t
// \r escapes, or bare up to a ';' (a comment).
std::string Unescaped(std::string_view raw) {
    std::string value;
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        raw = raw.substr(1, raw.size() - 2);
    } else {
        raw = Trimmed(raw.substr(0, raw.find(';')));
    }
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        switch (const char c = raw[++i]) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            default: value += c; break;  // \" \\ and the rest as they are
        }
    }
    return value;
}

std::string Escaped(std::string_view value) {
    const bool plain = !value.empty() && Trimmed(value).size() == value.size() &&
                       std::all_of(value.begin(), value.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '.' || c == '-' || c == '_' || c == '+' || static_cast<unsigned char>(c) >= 0x80;
                       });
    if (plain) return std::string(value);
    std::string quoted = "\"";
    for (const char c : value) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\t': quoted += "\\t"; break;
            case '\r': quoted += "\\r"; break;
            default: quoted += c; break;
        }
    }
    return quoted + "\"";
}

}  // namespace

std::filesystem::path SettingsFile::ProgramFile() {
    const std::filesystem::path folder = platform::SettingsFolder();
    if (folder.empty()) return {};
    return folder / "Velkorin" / platform::SettingsFileName();
}

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {
    const auto leaveAlone = [this](const std::string& reason) {
        usable_ = false;
        refusal_ = reason;
        Warn("Cannot use the settings file " + Quoted(path_) + ". " + reason +
             ": it is left alone and the defaults are used");
    };
    if (path_.empty()) {
        leaveAlone("No settings folder is known");
        return;
    }
    if (const auto why = WhyLeftAlone(path_)) {
        leaveAlone(*why);
        return;
    }
    std::string bytes;
    try {
        bytes = ReadFileBytes(path_, kMaxBytes, FileUse::Settings);
    } catch (const FileReadError& e) {
        std::error_code ec;
        const auto link = std::filesystem::symlink_status(path_, ec);
        if (link.type() == std::filesystem::file_type::not_found) return;  // gone meanwhile: nothing stored
        leaveAlone(e.reason());
        return;
    }
    Parse(bytes);
}

void SettingsFile::Parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string group;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            group = std::string(Trimmed(line.substr(1, line.size() - 2)));
            if (group == kGeneral) group.clear();
            continue;
        }
        const auto equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
        if (key.empty()) {
            Warn("Settings file " + Quoted(path_) + ", line " + std::to_string(number) + ": not a setting; ignored");
            continue;
        }
        SetValue(group, key, Unescaped(Trimmed(line.substr(equals + 1))));
    }
}

std::optional<std::string> SettingsFile::Value(std::string_view group, std::string_view key) const {
    for (const Entry& entry : entries_) {
        if (entry.group == group && entry.key == key) return entry.value;
    }
    return std::nullopt;
}

void SettingsFile::SetValue(std::string_view group, std::string_view key, std::string_view value) {
    for (Entry& entry : entries_) {
        if (entry.group == group && entry.key == key) {
            entry.value = std::string(value);
            return;
        }
    }
    entries_.push_back({std::string(group), std::string(key), std::string(value)});
}

void SettingsFile::Remove(std::string_view group, std::string_view key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.group == group && e.key == key; });
}

std::vector<std::string> SettingsFile::Groups() const {
    std::vector<std::string> groups;
    for (const Entry& entry : entries_) {
        if (std::find(groups.begin(), groups.end(), entry.group) == groups.end()) groups.push_back(entry.group);
    }
    return groups;
}

std::vector<std::pair<std::string, std::string>> SettingsFile::Keys() const {
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_) keys.emplace_back(entry.group, entry.key);
    return keys;
}

std::string SettingsFile::Text() const {
    std::string text;
    for (const std::string& group : Groups()) {
        if (!text.empty()) text += '\n';
        text += "[" + (group.empty() ? std::string(kGeneral) : group) + "]\n";
        for (const Entry& entry : entries_) {
            if (entry.group == group) text += entry.key + "=" + Escaped(entry.value) + "\n";
        }
    }
    return text;
}

bool SettingsFile::Save() {
    const auto notSaved = [this](const std::string& reason) {
        Warn("The settings are not saved in " + Quoted(path_) + ". " + reason);
        return false;
    };
    if (!usable_) return notSaved(refusal_ + ": it is left alone");
    // Looked at again: something else may have taken the file's place meanwhile.
    if (const auto why = WhyLeftAlone(path_)) return notSaved(*why + ": it is left alone");
    std::error_code ec;
    if (path_.has_parent_path() && !std::filesystem::create_directories(path_.parent_path(), ec) && ec) {
        // The first folder that is not there is the one that could not be made.
        std::filesystem::path missing = path_.parent_path();
        std::error_code gone;
        while (missing.has_parent_path() && missing.parent_path() != missing &&
               !std::filesystem::exists(std::filesystem::symlink_status(missing.parent_path(), gone))) {
            missing = missing.parent_path();
        }
        return notSaved("The folder " + Quoted(missing) + " cannot be made: " + SystemErrorText(ec.value()));
    }
    try {
        WriteFileBytes(path_, Text(), FileUse::Settings);
    } catch (const FileWriteError& e) {
        return notSaved(e.reason());
    }
    return true;
}

}  // namespace stroke
