/*
 * Keeps the program's options as text in a settings file and turns them into typed values on each
 * read. Loading runs ReplaceNonsense, so bad values are replaced and warned of before use. Changes
 * go through Put or Drop, which also note the key in changed_; Save reads the file again, takes up
 * what others wrote to keys not noted, and writes the result. The rest carries old registry
 * options over into the file and keeps Qt's own settings from leaving traces.
 */
#include "Settings.h"

#include <QMap>
#include <QSettings>
#include <QVariant>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <string_view>

#include "SheetOptionTable.h"
#include "stroke/SystemText.h"

namespace settings {
namespace {

constexpr std::string_view kSheet = "Sheet";

// Every key outside [Sheet] (whose keys SheetOptionTable declares), with its
// form and its default. A kept size or place has none: when it does not
// parse it goes, and the window opens as it first did.
struct Key {
    std::string_view group;
    std::string_view key;
    bool (*valid)(std::string_view value);
    std::string_view expected;  // what a value must be, for the warning
    std::string_view fallback;  // empty: the key goes, and `gone` is used
    std::string_view gone;
};

constexpr std::string_view kPractice = "Practice", kStrictness = "strictness";
// The position of a name is the value of stroke::Strictness it stands for: Strictness() casts the
// index and SetStrictness() indexes by the value. Reordering either one alone would change the
// meaning of stored files.
constexpr std::string_view kStrictnessNames[] = {"lenient", "standard", "strict"};
constexpr std::string_view kPicture = "Picture", kRadicalColour = "radicalColour";
constexpr std::string_view kHistory = "History", kLearner = "learner";
constexpr std::string_view kWidth = "width", kHeight = "height", kX = "x", kY = "y";

// The whole text must be the number: "12px" stops before the end and is refused, as are "", " 12"
// and "+12". A number too large for an int comes back as an error, not as a wrapped value.
bool WholeNumber(std::string_view value, int low, int high) {
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, number);
    return error == std::errc() && at == end && number >= low && number <= high;
}

// A window's side in pixels; a frame's corner may lie on a screen left of or above the first.
constexpr int kMaxPlace = 4 * kMaxSide;
bool Side(std::string_view value) { return WholeNumber(value, 1, kMaxSide); }
bool Place(std::string_view value) { return WholeNumber(value, -kMaxPlace, kMaxPlace); }
constexpr std::string_view kSideForm = "a whole number of pixels from 1 to 16384";
constexpr std::string_view kPlaceForm = "a whole number of pixels from -65536 to 65536";
static_assert(kMaxSide == 16384 && kMaxPlace == 65536, "the forms above say so");
constexpr std::string_view kFirstSize = "the window's first size";
constexpr std::string_view kFirstPlace = "the window's first place";

// The group names of the windows must be those Group() returns, or kept sizes would go unchecked.
// The defaults given here must agree with what RadicalColour() and Strictness() return for a
// missing key.
constexpr Key kKeys[] = {
    {kPractice, kStrictness,
     [](std::string_view v) { return std::ranges::find(kStrictnessNames, v) != std::end(kStrictnessNames); },
     "lenient, standard or strict", "standard", {}},
    {kPicture, kRadicalColour, [](std::string_view v) { return v == "true" || v == "false"; }, "true or false",
     "true", {}},
    {"Zoom", kWidth, Side, kSideForm, {}, kFirstSize},
    {"Zoom", kHeight, Side, kSideForm, {}, kFirstSize},
    {"Zoom", kX, Place, kPlaceForm, {}, kFirstPlace},
    {"Zoom", kY, Place, kPlaceForm, {}, kFirstPlace},
    {"Lookup", kWidth, Side, kSideForm, {}, kFirstSize},
    {"Lookup", kHeight, Side, kSideForm, {}, kFirstSize},
    {"Lookup", kX, Place, kPlaceForm, {}, kFirstPlace},
    {"Lookup", kY, Place, kPlaceForm, {}, kFirstPlace},
    // Any name: one no longer in the history chooses no one.
    {kHistory, kLearner, [](std::string_view) { return true; }, "a name", {}, {}},
};

std::string_view Group(KeptWindow window) { return window == KeptWindow::Zoom ? "Zoom" : "Lookup"; }

// A value for a message: as stored, controls escaped, cut short.
std::string Shown(std::string_view value) {
    std::string shown;
    for (const char c : value.substr(0, 40)) {
        // Unsigned, because where char is signed the bytes of UTF-8 text would be negative, fall
        // below 0x20 and be escaped. A tab, 0x09, becomes \x09: high half 0, low half 9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return "\"" + shown + (value.size() > 40 ? "…\"" : "\"");
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A [Sheet] value as an option's value (a name's, a number, 1 or 0), when it parses.
std::optional<int> SheetValue(const SheetOptionSpec& option, std::string_view raw) {
    // Spaces around a value are forgiven here, unlike in the keys of kKeys.
    const QString value = Text(raw).trimmed();
    switch (option.kind) {
    case SheetOptionSpec::Kind::Named:
        if (const SheetOptionName* named = SheetOptionNamed(option, value.toStdString())) return named->value;
        return std::nullopt;
    case SheetOptionSpec::Kind::Number: {
        bool ok = false;
        const int read = value.toInt(&ok);
        // The range is not checked: Sheet() brings the number into it through Bounded(). "12"
        // gives 12, "12.5" gives nothing.
        return ok ? std::optional<int>(read) : std::nullopt;
    }
    case SheetOptionSpec::Kind::Switch: {
        const QString word = value.toLower();
        if (word == QLatin1String("true") || word == QLatin1String("1")) return 1;
        if (word == QLatin1String("false") || word == QLatin1String("0")) return 0;
        return std::nullopt;
    }
    // These kinds have no int value, here or in SheetText. An option of either kind must not be
    // marked stored, or ReplaceNonsense would drop its value at every load.
    case SheetOptionSpec::Kind::Text:
    case SheetOptionSpec::Kind::Readings:
        break;
    }
    return std::nullopt;
}

// An option's value as stored.
std::string SheetText(const SheetOptionSpec& option, int value) {
    switch (option.kind) {
    case SheetOptionSpec::Kind::Named:
        // The reverse of SheetValue; a value that has no name gives an empty text.
        if (const SheetOptionName* named = SheetOptionNameOf(option, value)) return std::string(named->name);
        return {};
    case SheetOptionSpec::Kind::Number:
        return std::to_string(value);
    case SheetOptionSpec::Kind::Switch:
        return value ? "true" : "false";
    case SheetOptionSpec::Kind::Text:
    case SheetOptionSpec::Kind::Readings:
        break;
    }
    return {};
}

// What a [Sheet] value must be, for the warning.
std::string SheetForm(const SheetOptionSpec& option) {
    switch (option.kind) {
    case SheetOptionSpec::Kind::Named: {
        std::string names;
        for (std::size_t i = 0; i < option.names.size(); ++i) {
            // Only the last name gets " or ": three names read "a, b or c", two read "a or b".
            if (i > 0) names += i + 1 == option.names.size() ? " or " : ", ";
            names += option.names[i].name;
        }
        return names;
    }
    case SheetOptionSpec::Kind::Number:
        return "a whole number";  // out of range, it is brought into it
    default:
        return "true or false";
    }
}

std::string Quoted(const std::filesystem::path& path) {
    std::error_code ec;
    // The error code keeps a failure from throwing; the path is then shown as it was given.
    const auto absolute = std::filesystem::absolute(path, ec);
    return "\"" + stroke::PathText(ec ? path : absolute) + "\"";
}

}  // namespace

// Options without a file: they can be set and read in memory, while Save returns false and Path is
// empty.
Settings::Settings() : file_(std::filesystem::path()) {
    file_.TakeWarnings();  // no file meant: nothing to say
}

// The replacements are made in memory only; the file changes with the next Save.
Settings::Settings(std::filesystem::path path) : file_(std::move(path)), hasFile_(true) { ReplaceNonsense(); }

std::filesystem::path Settings::Path() const { return hasFile_ ? file_.Path() : std::filesystem::path(); }

void Settings::ReplaceNonsense() {
    // Replaces or drops one bad value and warns of it. A width of "wide" reads: [Zoom]
    // width="wide" is not a whole number of pixels from 1 to 16384; the window's first size is
    // used, and the next save writes it so.
    const auto replace = [this](std::string_view group, std::string_view key, const std::string& value,
                                const std::string& expected, std::string_view fallback, std::string_view gone) {
        std::string line = "Settings file " + Quoted(file_.Path()) + ": [" + std::string(group) + "] " +
                           std::string(key) + "=" + Shown(value) + " is not " + expected + "; ";
        if (fallback.empty()) {
            // Drop and Put note the key as changed. Without that, Save would take the bad value
            // back from the file.
            Drop(group, key);
            line += std::string(gone);
        } else {
            Put(group, key, fallback);
            line += std::string(fallback);
        }
        file_.Warn(line + " is used, and the next save writes it so");
    };
    for (const Key& known : kKeys) {
        const auto value = file_.Value(known.group, known.key);
        // A missing key is no error: the reading methods have their own defaults.
        if (!value || known.valid(*value)) continue;
        replace(known.group, known.key, *value, std::string(known.expected), known.fallback, known.gone);
    }
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        if (!option.stored) continue;
        const auto value = file_.Value(kSheet, option.key);
        if (!value || SheetValue(option, *value)) continue;
        replace(kSheet, option.key, *value, SheetForm(option), SheetText(option, SheetOptionDefault(option)), {});
    }
}

// Everything but "false" counts as on, a missing key too.
bool Settings::RadicalColour() const { return file_.Value(kPicture, kRadicalColour).value_or("true") != "false"; }

void Settings::SetRadicalColour(bool on) {
    if (on != RadicalColour()) Change(kPicture, kRadicalColour, on ? "true" : "false");
}

stroke::Strictness Settings::Strictness() const {
    const auto value = file_.Value(kPractice, kStrictness);
    // A missing or unknown name ends at std::end and gives Standard; "strict" is found at index 2
    // and becomes the value 2.
    const auto* found = value ? std::ranges::find(kStrictnessNames, *value) : std::end(kStrictnessNames);
    return found == std::end(kStrictnessNames) ? stroke::Strictness::Standard
                                                : static_cast<stroke::Strictness>(found - std::begin(kStrictnessNames));
}

void Settings::SetStrictness(stroke::Strictness strictness) {
    if (strictness != Strictness()) {
        Change(kPractice, kStrictness, std::string(kStrictnessNames[static_cast<int>(strictness)]));
    }
}

std::optional<QSize> Settings::KeptSize(KeptWindow window) const {
    const auto width = file_.Value(Group(window), kWidth), height = file_.Value(Group(window), kHeight);
    // Checked again although loading did so, because Save can bring in values from the file that
    // ReplaceNonsense has not seen. The check also keeps std::stoi from throwing. One half without
    // the other is no size.
    if (!width || !height || !Side(*width) || !Side(*height)) return std::nullopt;
    return QSize(std::stoi(*width), std::stoi(*height));
}

std::optional<QPoint> Settings::KeptPlace(KeptWindow window) const {
    const auto x = file_.Value(Group(window), kX), y = file_.Value(Group(window), kY);
    if (!x || !y || !Place(*x) || !Place(*y)) return std::nullopt;
    return QPoint(std::stoi(*x), std::stoi(*y));
}

void Settings::Keep(KeptWindow window, QSize size, QPoint frameTopLeft) {
    const std::string_view group = Group(window);
    // Clamped to what Side and Place accept, so that the next load does not throw the values out:
    // a width of 0 is stored as 1, an x of -70000 as -65536.
    const int width = std::clamp(size.width(), 1, kMaxSide), height = std::clamp(size.height(), 1, kMaxSide);
    Put(group, kWidth, std::to_string(width));
    Put(group, kHeight, std::to_string(height));
    Put(group, kX, std::to_string(std::clamp(frameTopLeft.x(), -kMaxPlace, kMaxPlace)));
    Put(group, kY, std::to_string(std::clamp(frameTopLeft.y(), -kMaxPlace, kMaxPlace)));
    // One save for all four keys, so the file is not written with half a geometry.
    Save();
}

SheetOptions Settings::Sheet() const {
    SheetOptions options;
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        if (!option.stored) continue;
        if (const auto raw = file_.Value(kSheet, option.key)) {
            // A value that does not parse leaves the default the options started with.
            if (const auto value = SheetValue(option, *raw)) option.set(options, *value);
        }
    }
    return options.Bounded();
}

void Settings::SetSheet(const SheetOptions& options) {
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        if (!option.stored) continue;
        // Each stored option is written, changed or not, so this copy's whole sheet wins over one
        // saved elsewhere in the meantime.
        Put(kSheet, option.key, SheetText(option, option.get(options)));
    }
    Save();
}

QString Settings::Learner() const {
    return QString::fromStdString(file_.Value(kHistory, kLearner).value_or(std::string()));
}

void Settings::SetLearner(const QString& name) {
    // A missing key compares as an empty name, so choosing no one when no one was chosen writes
    // nothing.
    if (file_.Value(kHistory, kLearner).value_or(std::string()) != name.toStdString()) Change(kHistory, kLearner, name.toStdString());
}

void Settings::Change(std::string_view group, std::string_view key, const std::string& value) {
    Put(group, key, value);
    // If the save fails, the key stays in changed_ and goes out with the next one.
    Save();
}

void Settings::Put(std::string_view group, std::string_view key, std::string_view value) {
    file_.SetValue(group, key, value);
    changed_.emplace(group, key);
}

void Settings::Drop(std::string_view group, std::string_view key) {
    file_.Remove(group, key);
    // The key is noted though it is gone, or Save would find it in the file and bring it back.
    changed_.emplace(group, key);
}

// Does not save, so a caller can store many keys and then write the file once, as the takeover
// below does.
void Settings::Store(std::string_view group, std::string_view key, std::string_view value) { Put(group, key, value); }

bool Settings::Save() {
    if (!hasFile_) return false;
    // What the file holds now: another copy's saves since this one read it
    // are taken up, but for the keys this copy changed. Its warnings were
    // said when it was first read (or are the other copy's to say).
    stroke::SettingsFile current(file_.Path());
    current.TakeWarnings();
    // A file that cannot be used has nothing to take up, and the values in memory stay as they
    // are.
    if (current.Usable()) {
        const auto mine = [this](const std::pair<std::string, std::string>& key) { return changed_.contains(key); };
        for (const auto& key : file_.Keys()) {
            // Not changed here and no longer in the file: another copy removed it, so it goes here
            // too.
            if (!mine(key) && !current.Value(key.first, key.second)) file_.Remove(key.first, key.second);
        }
        for (const auto& key : current.Keys()) {
            // If this copy changed the Zoom width and another saved strictness=strict, the file
            // ends up with both. Where both changed the same key, this copy's value stands.
            if (!mine(key)) file_.SetValue(key.first, key.second, *current.Value(key.first, key.second));
        }
    }
    const bool saved = file_.Save();
    if (saved) changed_.clear();  // on the file now: a later save takes up another copy's choice of them
    Report();
    return saved;
}

std::vector<std::string> Settings::TakeWarnings() { return file_.TakeWarnings(); }

void Settings::Report() {
    // Taking the warnings empties the list, so each is logged once. The line is passed as an
    // argument, not as the format, so a % in a stored value is printed as it is.
    for (const std::string& line : TakeWarnings()) qWarning("velkorin: %s", line.c_str());
}

bool TakeOverSheetOptions(QSettings& old, Settings& settings) {
    stroke::SettingsFile& file = settings.File();
    // Only a file without a single group is filled, so options already kept there are not
    // overwritten and a second takeover does nothing.
    if (!settings.HasFile() || !file.Usable() || !file.Groups().empty()) return false;
    old.beginGroup(Text(kSheet));
    const QStringList keys = old.childKeys();
    for (const QString& key : keys) settings.Store(kSheet, key.toStdString(), old.value(key).toString().toStdString());
    old.endGroup();
    // The old values were stored unchecked, and they must be checked before the caller saves them.
    settings.ReplaceNonsense();
    // False when there was nothing to carry over, so the caller leaves the old place alone.
    return !keys.isEmpty();
}

std::shared_ptr<Settings> LoadProgramSettings() {
    auto settings = std::make_shared<Settings>(stroke::SettingsFile::ProgramFile());
#ifdef Q_OS_WIN
    // Earlier versions kept the options in the registry: taken over once,
    // and the registry's key removed once the file holds them. Reading it
    // through QSettings would make the key, so its parent is asked first.
    QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    if (software.childGroups().contains(QStringLiteral("Velkorin"), Qt::CaseInsensitive)) {
        QSettings old(QStringLiteral("Velkorin"), QStringLiteral("Velkorin"));
        // The order matters: the old options are deleted only once the file is written, so a
        // failed save leaves them for the next start.
        if (TakeOverSheetOptions(old, *settings) && settings->Save()) {
            old.clear();
            old.sync();
            software.remove(QStringLiteral("Velkorin"));
        }
    }
#endif
    // Logs what loading found, which no Save has reported yet.
    settings->Report();
    return settings;
}

// Must run before the QSettings objects it is meant for are made, since setPath does not affect
// existing ones. Nothing can be created below /dev/null, so their values reach no file.
void KeepQtSettingsAway() {
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

// Returns a guard: the caller holds it while Qt's dialogs are in use, and the settings are put
// back when the last copy goes. The shared_ptr still runs the right destructor although its type
// is void. Elsewhere than on Windows it is null, and holding it does nothing.
std::shared_ptr<const void> KeepDialogSettingsBack() {
#ifdef Q_OS_WIN
    // Reading QSettings(UserScope, ...) makes its key, so whether it is there
    // is asked of its parent.
    struct DialogSettings {
        // Must be declared before the saved values: members are initialised in order, and reading
        // those values first would make the very key this looks for.
        QString made = FirstMissingKey();
        QMap<QString, QVariant> before = made.isEmpty() ? QtSettings() : QMap<QString, QVariant>();
        ~DialogSettings() {
            if (!made.isEmpty()) {
                // Splits the path into parent and name: for HKEY_CURRENT_USER\Software\QtProject,
                // the group QtProject is removed from HKEY_CURRENT_USER\Software, with all that
                // lies below it.
                const qsizetype slash = made.lastIndexOf(u'\\');
                QSettings(made.left(slash), QSettings::NativeFormat).remove(made.mid(slash + 1));
                return;
            }
            if (QtSettings() == before) return;
            QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
            // Cleared first, so values added in the meantime go as well; the loop then writes back
            // the earlier ones.
            settings.clear();
            for (auto i = before.cbegin(); i != before.cend(); ++i) settings.setValue(i.key(), i.value());
        }
        // The first of HKCU\Software\QtProject\OrganizationDefaults that is
        // not there yet; empty when all are.
        static QString FirstMissingKey() {
            QString key = QStringLiteral("HKEY_CURRENT_USER\\Software");
            for (const QString& name : {QStringLiteral("QtProject"), QStringLiteral("OrganizationDefaults")}) {
                if (!QSettings(key, QSettings::NativeFormat).childGroups().contains(name, Qt::CaseInsensitive)) {
                    // Only the topmost missing key is needed, since removing it takes the deeper
                    // ones with it.
                    return key + u'\\' + name;
                }
                key += u'\\' + name;
            }
            return {};
        }
        static QMap<QString, QVariant> QtSettings() {
            const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
            QMap<QString, QVariant> values;
            for (const QString& key : settings.allKeys()) values.insert(key, settings.value(key));
            return values;
        }
    };
    return std::make_shared<const DialogSettings>();
#else
    return nullptr;
#endif
}

}  // namespace settings
