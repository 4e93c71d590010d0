#pragma once
// The program's settings as one typed object: read once at start-up
// (LoadProgramSettings) and handed to the windows that keep a choice; no
// widget opens the settings file. Every key is declared once, in
// Settings.cpp (the sheet's in SheetOptionTable), with its group, its
// default and its range. A stored value that does not parse is said in one
// line naming the file, the key and the value, its default is used, and the
// next save writes the default. Each change is saved at once, by Save, which
// keeps the file's rules (stroke::SettingsFile: written at once, never
// through a link onto something that is not a regular file, a FIFO or a
// folder in its place left alone).
//
// This folder is also the one place that speaks to Qt's own settings
// (QSettings): the earlier versions' registry key and the file dialog's
// settings.

#include <QPoint>
#include <QSize>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Sheet.h"
#include "stroke/SettingsFile.h"
#include "stroke/StrokeMatcher.h"

class QSettings;

namespace settings {

// The windows of their own that come back at their size and place.
enum class KeptWindow { Zoom, Lookup };  // [Zoom] 放大, [Lookup] 查字

// The largest side a kept window may have, in pixels.
constexpr int kMaxSide = 16384;

class Settings {
public:
    // No file: the defaults, nothing read, nothing ever written. What a
    // widget has until the window hands it the program's settings.
    Settings();
    // The settings in the file at path (nothing there: the defaults). What
    // does not parse is replaced by its default and warned about.
    explicit Settings(std::filesystem::path path);

    // The file; empty for settings without one.
    std::filesystem::path Path() const;

    // 部首 coloured on the 笔顺图 tab ([Picture] radicalColour).
    bool RadicalColour() const;
    void SetRadicalColour(bool on);

    // How closely the writing pad holds strokes ([Practice] strictness).
    stroke::Strictness Strictness() const;
    void SetStrictness(stroke::Strictness strictness);

    // The size a window was closed at and its frame's top left, when kept.
    std::optional<QSize> KeptSize(KeptWindow window) const;
    std::optional<QPoint> KeptPlace(KeptWindow window) const;
    void Keep(KeptWindow window, QSize size, QPoint frameTopLeft);

    // The sheet's options as last chosen ([Sheet]): all but the title and
    // the readings, which belong to one text; numbers brought into range.
    SheetOptions Sheet() const;
    // Stores every option but the title and the readings, and saves.
    void SetSheet(const SheetOptions& options);

    // The learner chosen last ([History] learner); empty when none.
    QString Learner() const;
    void SetLearner(const QString& name);

    // The one-line warnings not yet said: the file left alone, lines that
    // are no settings, values replaced by their defaults, failed saves.
    std::vector<std::string> TakeWarnings();
    // Says them, one line each, in Qt's log (standard error unless a handler
    // takes them): never a box in the user's way.
    void Report();

    // The values as stored (settings without a file hold them too).
    stroke::SettingsFile& File() { return file_; }
    const stroke::SettingsFile& File() const { return file_; }
    // Whether there is a file to save to.
    bool HasFile() const { return hasFile_; }
    // Writes every value at once; false, with a warning reported, when
    // nothing was written. Nothing to do without a file. Another copy of the
    // program may have saved since this one last saved: what it saved is
    // kept (and taken up here) but for the keys this copy has changed since.
    bool Save();
    // Stores a value as read from elsewhere (an earlier version's settings),
    // to be checked by ReplaceNonsense and written by the next save.
    void Store(std::string_view group, std::string_view key, std::string_view value);

    // Replaces each stored value that does not parse by its default (a kept
    // size or place: removed), with a warning each. Done when read.
    void ReplaceNonsense();

private:
    // Stores the value and saves when it is new.
    void Change(std::string_view group, std::string_view key, const std::string& value);
    // Every change of the values goes through these: they remember the key
    // as this copy's to write.
    void Put(std::string_view group, std::string_view key, std::string_view value);
    void Drop(std::string_view group, std::string_view key);

    stroke::SettingsFile file_;
    bool hasFile_ = false;
    std::set<std::pair<std::string, std::string>> changed_;
};

// The program's own settings file (stroke::SettingsFile::ProgramFile), read
// and its warnings reported. On Windows, the sheet's options an earlier
// version kept in the registry are taken over the first time.
std::shared_ptr<Settings> LoadProgramSettings();

// Copies the group [Sheet] of an earlier version's QSettings into settings
// when they have a usable file that holds nothing yet; true when it copied
// any. The values are checked as the file's own are.
bool TakeOverSheetOptions(QSettings& old, Settings& settings);

// Qt's own dialogs keep settings of theirs under the organisation
// "QtProject" (the file dialog its last folder and view, written when it
// closes, even when cancelled; the colour dialog its custom colours).
// Velkorin starts each dialog where it means to and leaves no file of Qt's in
// the user's folders: their user-scope path goes where no file can be made
// (/dev/null/QtProject.conf), for the native format, which is what
// QSettings(QSettings::UserScope, "QtProject") uses, and for the INI format,
// which on Linux shares its path. For the whole process, before the
// application object. Windows keeps the native format in the registry, which
// no path moves: there the save dialog puts back what it changed
// (KeepDialogSettingsBack).
void KeepQtSettingsAway();

// Windows keeps Qt's dialog settings in the registry, which no path moves:
// what a file dialog writes there is put back as it was, and a key it made
// goes again, once the returned object is gone. Nothing elsewhere.
std::shared_ptr<const void> KeepDialogSettingsBack();

}  // namespace settings
