// The program's settings as one typed object: each key read with its form,
// what does not parse said in one line (the file, the key, the value) and
// replaced by its default on the next save; the sheet's options, the kept
// window sizes and the learner come back as saved; the INI format QSettings
// wrote is read, and an earlier version's settings are taken over once.

#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SheetOptionTable.h"
#include "Settings.h"
#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;
using settings::KeptWindow;
using settings::Settings;
using testsupport::TempDir;

std::string ReadAll(const fs::path& file) { return testsupport::ReadWholeFile(file); }
QString Q(const fs::path& p) {
    const std::u8string name = p.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size()));
}
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A value that does not parse, in any group: its line in the file, the one
// warning it gives, and what the next save writes for it (nothing: the key goes).
struct Nonsense {
    const char* group;
    const char* key;
    const char* value;  // as written in the file
    const char* said;   // the warning from "[group] key=" on
    std::optional<const char*> saved;
};
const Nonsense kNonsense[] = {
    {"Practice", "strictness", "garbage",
     "[Practice] strictness=\"garbage\" is not lenient, standard or strict; standard is used", "standard"},
    {"Practice", "strictness", "Strict", "[Practice] strictness=\"Strict\" is not lenient", "standard"},
    {"Picture", "radicalColour", "\x1B[31m", "[Picture] radicalColour=\"\\x1B[31m\" is not true or false; true is used",
     "true"},
    {"Zoom", "width", "-5",
     "[Zoom] width=\"-5\" is not a whole number of pixels from 1 to 16384; the window's first size is used", {}},
    {"Zoom", "height", "99999999999", "[Zoom] height=\"99999999999\" is not a whole number of pixels from 1 to 16384",
     {}},
    {"Zoom", "x", "12px",
     "[Zoom] x=\"12px\" is not a whole number of pixels from -65536 to 65536; the window's first place is used", {}},
    {"Lookup", "height", "0", "[Lookup] height=\"0\" is not a whole number of pixels from 1 to 16384", {}},
    {"Lookup", "y", "", "[Lookup] y=\"\" is not a whole number of pixels", {}},
    {"Sheet", "grid", "\x01\xff", "[Sheet] grid=\"\\x01\xff\" is not tian, mi, fang or huigong; tian is used", "tian"},
    {"Sheet", "copies", "garbage", "[Sheet] copies=\"garbage\" is not a whole number; 3 is used", "3"},
    {"Sheet", "traceShade", "garbage", "[Sheet] traceShade=\"garbage\" is not a whole number; 20 is used", "20"},
    {"Sheet", "pinyin", "maybe", "[Sheet] pinyin=\"maybe\" is not true or false; false is used", "false"},
    {"Sheet", "merge", "", "[Sheet] merge=\"\" is not true or false; true is used", "true"},
    {"Sheet", "mode", "poem", "[Sheet] mode=\"poem\" is not characters, words or lines; characters is used",
     "characters"},
    {"Sheet", "size", "huge", "[Sheet] size=\"huge\" is not small, medium or large; medium is used", "medium"},
    {"Sheet", "paper", "A5", "[Sheet] paper=\"A5\" is not a4 or letter; a4 is used", "a4"},
};

// Each value that does not parse, alone in its file beside good ones: one
// line naming the file, the key and the value; the typed value is the
// default; the next save writes the default and leaves the rest as it was.
TEST(SettingsTest, NonsenseInAnyGroupIsSaidOnceAndReplacedOnSave) {
    TempDir dir;
    for (const Nonsense& row : kNonsense) {
        SCOPED_TRACE(std::string(row.group) + "/" + row.key);
        const fs::path file = dir.Write("Velkorin.conf", std::string("[Other]\nkept=1\n\n[") + row.group + "]\n" +
                                                             row.key + "=" + row.value + "\n\n[History]\nlearner=小明\n");
        Settings settings(file);
        const std::vector<std::string> warnings = settings.TakeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(Contains(warnings[0], "Settings file \"" + file.string() + "\": " + row.said)) << warnings[0];
        EXPECT_TRUE(Contains(warnings[0], ", and the next save writes it so")) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
        // The defaults, whatever was stored.
        EXPECT_TRUE(settings.RadicalColour());
        EXPECT_EQ(settings.Strictness(), stroke::Strictness::Standard);
        EXPECT_EQ(settings.KeptSize(KeptWindow::Zoom), std::nullopt);
        EXPECT_EQ(settings.KeptPlace(KeptWindow::Lookup), std::nullopt);
        EXPECT_EQ(settings.Sheet(), SheetOptions{});
        EXPECT_EQ(settings.Learner(), QStringLiteral("小明"));

        ASSERT_TRUE(settings.Save());
        EXPECT_TRUE(settings.TakeWarnings().empty());
        const std::string group = std::string("[") + row.group + "]\n";
        const std::string written = ReadAll(file);
        EXPECT_EQ(written, "[Other]\nkept=1\n\n" +
                               (row.saved ? group + row.key + "=" + *row.saved + "\n\n" : std::string()) +
                               "[History]\nlearner=小明\n");
        Settings again(file);
        EXPECT_TRUE(again.TakeWarnings().empty());
    }
}

// Values that parse are left as they are, each form's edges included.
TEST(SettingsTest, GoodValuesAreNoNonsense) {
    TempDir dir;
    const std::string text =
        "[Practice]\nstrictness=lenient\n\n[Picture]\nradicalColour=false\n\n"
        "[Zoom]\nwidth=1\nheight=16384\nx=-65536\ny=65536\n\n[Lookup]\nwidth=440\nheight=480\nx=0\ny=-20\n\n"
        "[Sheet]\ncopies=99\ntraceShade=-3\nlines=12\nlandscape=TRUE\nsteps=0\nfade=1\n\n"
        "[History]\nlearner=\"  a \\\"name\\\" ; \"\n";
    const fs::path file = dir.Write("Velkorin.conf", text);
    Settings settings(file);
    EXPECT_TRUE(settings.TakeWarnings().empty());
    EXPECT_EQ(settings.Strictness(), stroke::Strictness::Lenient);
    EXPECT_FALSE(settings.RadicalColour());
    EXPECT_EQ(settings.KeptSize(KeptWindow::Zoom), QSize(1, 16384));
    EXPECT_EQ(settings.KeptPlace(KeptWindow::Zoom), QPoint(-65536, 65536));
    EXPECT_EQ(settings.KeptSize(KeptWindow::Lookup), QSize(440, 480));
    EXPECT_EQ(settings.KeptPlace(KeptWindow::Lookup), QPoint(0, -20));
    const SheetOptions sheet = settings.Sheet();
    EXPECT_EQ(sheet.copies, SheetOptions::kMaxCopies);  // numbers out of range are brought into it
    EXPECT_EQ(sheet.traceShade, SheetOptions::kMinShade);
    EXPECT_EQ(sheet.writingLines, SheetOptions::kMaxWritingLines);
    EXPECT_TRUE(sheet.landscape);
    EXPECT_FALSE(sheet.steps);
    EXPECT_TRUE(sheet.fade);
    EXPECT_EQ(settings.Learner(), QStringLiteral("  a \"name\" ; "));
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(ReadAll(file), text);  // byte for byte
}

// Each change is saved at once, to be read at the next start; settings
// without a file keep the change and write nothing.
TEST(SettingsTest, ChangesAreSavedAndReadAgain) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkorin" / "Velkorin.conf";  // its folder made
    {
        Settings settings(file);
        settings.SetRadicalColour(false);
        settings.SetStrictness(stroke::Strictness::Strict);
        settings.Keep(KeptWindow::Zoom, QSize(700, 520), QPoint(-30, 40));
        settings.Keep(KeptWindow::Lookup, QSize(99999, 0), QPoint(200000, 5));  // brought into the forms
        settings.SetLearner(QStringLiteral("小红"));
        EXPECT_TRUE(settings.TakeWarnings().empty());
    }
    EXPECT_EQ(ReadAll(file),
              "[Picture]\nradicalColour=false\n\n[Practice]\nstrictness=strict\n\n"
              "[Zoom]\nwidth=700\nheight=520\nx=-30\ny=40\n\n[Lookup]\nwidth=16384\nheight=1\nx=65536\ny=5\n\n"
              "[History]\nlearner=小红\n");
    Settings again(file);
    EXPECT_TRUE(again.TakeWarnings().empty());
    EXPECT_FALSE(again.RadicalColour());
    EXPECT_EQ(again.Strictness(), stroke::Strictness::Strict);
    EXPECT_EQ(again.KeptSize(KeptWindow::Zoom), QSize(700, 520));
    EXPECT_EQ(again.KeptPlace(KeptWindow::Zoom), QPoint(-30, 40));
    EXPECT_EQ(again.Learner(), QStringLiteral("小红"));

    Settings none;
    EXPECT_TRUE(none.Path().empty());
    none.SetStrictness(stroke::Strictness::Lenient);
    none.Keep(KeptWindow::Zoom, QSize(300, 200), QPoint(1, 2));
    EXPECT_EQ(none.Strictness(), stroke::Strictness::Lenient);
    EXPECT_EQ(none.KeptSize(KeptWindow::Zoom), QSize(300, 200));
    EXPECT_FALSE(none.Save());
    EXPECT_TRUE(none.TakeWarnings().empty());
}

// Two copies of the program at once (a teacher's two windows): each save
// keeps what the other saved meanwhile, but for the keys this one changed.
TEST(SettingsTest, TwoCopiesKeepEachOthersChoices) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkorin.conf";
    Settings first(file), second(file);
    first.SetStrictness(stroke::Strictness::Strict);
    second.SetLearner(QStringLiteral("小明"));
    first.Keep(KeptWindow::Zoom, QSize(700, 520), QPoint(10, 20));
    second.SetStrictness(stroke::Strictness::Lenient);  // the later choice of the same key holds
    EXPECT_EQ(ReadAll(file), "[History]\nlearner=小明\n\n[Practice]\nstrictness=lenient\n\n"
                             "[Zoom]\nwidth=700\nheight=520\nx=10\ny=20\n");
    EXPECT_EQ(second.KeptSize(KeptWindow::Zoom), QSize(700, 520));  // taken up by its save
    first.SetRadicalColour(false);
    EXPECT_EQ(first.Strictness(), stroke::Strictness::Lenient);
    EXPECT_EQ(ReadAll(file), "[Practice]\nstrictness=lenient\n\n[Zoom]\nwidth=700\nheight=520\nx=10\ny=20\n\n"
                             "[History]\nlearner=小明\n\n[Picture]\nradicalColour=false\n");
    fs::remove(file);  // removed meanwhile: only what is changed from then on is written
    second.SetLearner(QStringLiteral("小红"));
    EXPECT_EQ(ReadAll(file), "[History]\nlearner=小红\n");
    EXPECT_TRUE(first.TakeWarnings().empty());
    EXPECT_TRUE(second.TakeWarnings().empty());
}

// Every option the settings keep comes back as saved, each name and each end
// of a range; a value cast from nothing is the default again.
TEST(SettingsTest, EveryKeptSheetOptionComesBack) {
    TempDir dir;
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        if (!option.stored) continue;
        SCOPED_TRACE(std::string(option.key));
        std::vector<int> values;
        if (option.kind == SheetOptionSpec::Kind::Named) {
            for (const SheetOptionName& name : option.names) values.push_back(name.value);
        } else if (option.kind == SheetOptionSpec::Kind::Number) {
            values = {option.min, option.max};
        } else {
            values = {0, 1};
        }
        for (const int value : values) {
            SheetOptions options;
            option.set(options, value);
            const fs::path file = dir.path() / ("settings-" + std::string(option.key) + std::to_string(value) + ".ini");
            Settings(file).SetSheet(options);
            Settings again(file);
            EXPECT_EQ(again.Sheet(), options) << value;
            EXPECT_TRUE(again.TakeWarnings().empty());
        }
        if (option.kind == SheetOptionSpec::Kind::Named) {
            SheetOptions odd;
            option.set(odd, 99);
            EXPECT_EQ(option.get(odd.Bounded()), SheetOptionDefault(option));
        }
    }
}

TEST(SettingsTest, SheetOptionsRememberedWithoutTheTitle) {
    TempDir dir;
    Settings settings(dir.path() / "settings.ini");
    EXPECT_EQ(settings.Sheet(), SheetOptions{});  // nothing stored: the defaults
    EXPECT_TRUE(settings.TakeWarnings().empty());
    EXPECT_TRUE(SheetOptions{}.merge);

    SheetOptions chosen;
    chosen.grid = SheetGrid::Huigong;
    chosen.copies = 0;
    chosen.steps = false;
    chosen.merge = false;
    chosen.title = QStringLiteral("第一课");
    chosen.readings.insert(QStringLiteral("地"), QStringLiteral("dì"));
    chosen.nameLine = true;
    chosen.traceShade = 40;
    chosen.paper = SheetPaper::Letter;
    chosen.landscape = true;
    chosen.mode = SheetMode::Words;
    chosen.gridColor = SheetColor::Grey;
    chosen.size = SheetSize::Small;
    chosen.fade = true;
    chosen.writingLines = 3;
    settings.SetSheet(chosen);
    SheetOptions expected = chosen;
    expected.title.clear();  // a title and readings belong to one text
    expected.readings.clear();
    EXPECT_EQ(settings.Sheet(), expected);
    EXPECT_EQ(Settings(settings.Path()).Sheet(), expected);  // as read back
    EXPECT_TRUE(settings.TakeWarnings().empty());
    // A value that names nothing, as a cast may make, is the default.
    SheetOptions cast;
    cast.mode = static_cast<SheetMode>(7);
    cast.gridColor = static_cast<SheetColor>(-1);
    cast.size = static_cast<SheetSize>(3);
    EXPECT_EQ(cast.Bounded(), SheetOptions{});
}

// A file as QSettings wrote it (the earlier versions' settings) is read as it was.
TEST(SettingsTest, ReadsWhatQSettingsWrote) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkorin.conf";
    {
        QSettings qt(Q(file), QSettings::IniFormat);
        qt.setValue(QStringLiteral("Sheet/grid"), QStringLiteral("huigong"));
        qt.setValue(QStringLiteral("Sheet/paper"), QStringLiteral("letter"));
        qt.setValue(QStringLiteral("Sheet/copies"), 5);
        qt.setValue(QStringLiteral("Sheet/traceShade"), 35);
        qt.setValue(QStringLiteral("Sheet/steps"), false);
        qt.setValue(QStringLiteral("Sheet/merge"), false);
        qt.setValue(QStringLiteral("Sheet/pinyin"), true);
        qt.setValue(QStringLiteral("Sheet/strokeNames"), true);
        qt.setValue(QStringLiteral("Sheet/nameLine"), true);
        qt.setValue(QStringLiteral("Sheet/landscape"), true);
        qt.setValue(QStringLiteral("History/learner"), QStringLiteral("小明 \"二\""));
    }
    Settings settings(file);
    SheetOptions expected;
    expected.grid = SheetGrid::Huigong;
    expected.paper = SheetPaper::Letter;
    expected.copies = 5;
    expected.traceShade = 35;
    expected.steps = false;
    expected.merge = false;
    expected.pinyin = expected.strokeNames = expected.nameLine = expected.landscape = true;
    EXPECT_EQ(settings.Sheet(), expected);
    EXPECT_EQ(settings.Learner(), QStringLiteral("小明 \"二\""));
    EXPECT_TRUE(settings.TakeWarnings().empty());
    // And what the program writes, QSettings reads.
    settings.SetSheet(SheetOptions{});
    QSettings qt(Q(file), QSettings::IniFormat);
    EXPECT_EQ(qt.value(QStringLiteral("Sheet/copies")).toInt(), SheetOptions{}.copies);
    EXPECT_EQ(qt.value(QStringLiteral("Sheet/merge")).toBool(), true);
    EXPECT_EQ(qt.value(QStringLiteral("Sheet/grid")).toString(), QStringLiteral("tian"));
    EXPECT_EQ(qt.value(QStringLiteral("History/learner")).toString(), QStringLiteral("小明 \"二\""));
}

// What an earlier version kept in QSettings (the registry, on Windows) is
// taken over once into an empty settings file, checked as the file's own
// values are, and never over one in use.
TEST(SettingsTest, TakesOverTheEarlierSettingsOnce) {
    TempDir dir;
    QSettings old(Q(dir.path() / "old.ini"), QSettings::IniFormat);
    old.setValue(QStringLiteral("Sheet/copies"), 6);
    old.setValue(QStringLiteral("Sheet/landscape"), true);
    old.setValue(QStringLiteral("Sheet/traceShade"), QStringLiteral("garbage"));
    Settings settings(dir.path() / "Velkorin.ini");
    ASSERT_TRUE(settings::TakeOverSheetOptions(old, settings));
    SheetOptions expected;
    expected.copies = 6;
    expected.landscape = true;
    EXPECT_EQ(settings.Sheet(), expected);
    const std::vector<std::string> warnings = settings.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "[Sheet] traceShade=\"garbage\" is not a whole number; 20 is used")) << warnings[0];
    EXPECT_FALSE(settings::TakeOverSheetOptions(old, settings));  // the file holds options now
    Settings none(dir.path() / "none.ini");
    QSettings empty(Q(dir.path() / "empty.ini"), QSettings::IniFormat);
    EXPECT_FALSE(settings::TakeOverSheetOptions(empty, none));
    Settings noFile;
    EXPECT_FALSE(settings::TakeOverSheetOptions(old, noFile));
}

// All that does not parse at once: a line each, in the file's groups'
// order after the lines that are no settings, and none of it written back.
TEST(SettingsTest, GarbageValuesGiveTheDefaults) {
    TempDir dir;
    const fs::path file = dir.Write("Velkorin.conf",
                                    "[Sheet]\ncopies=garbage\ntraceShade=garbage\npinyin=garbage\nsteps=garbage\n"
                                    "merge=\nlandscape=yes\nnameLine=2\ngrid=\x01\xff\nnot a line\n");
    Settings settings(file);
    EXPECT_EQ(settings.Sheet(), SheetOptions{});
    const std::vector<std::string> warnings = settings.TakeWarnings();
    ASSERT_EQ(warnings.size(), 9u);
    EXPECT_TRUE(Contains(warnings[0], "line 10: not a setting")) << warnings[0];
    EXPECT_TRUE(Contains(warnings[1], "[Sheet] grid=\"\\x01\xff\" is not")) << warnings[1];
    EXPECT_TRUE(Contains(warnings[2], "[Sheet] copies=\"garbage\" is not")) << warnings[2];
    settings.SetSheet(settings.Sheet());
    EXPECT_TRUE(settings.TakeWarnings().empty());
    const std::string written = ReadAll(file);
    EXPECT_EQ(written.find("garbage"), std::string::npos) << written;
    EXPECT_EQ(written.find("not a line"), std::string::npos) << written;
    EXPECT_TRUE(Contains(written, "copies=3\n")) << written;
    EXPECT_TRUE(Contains(written, "traceShade=20\n")) << written;
    EXPECT_TRUE(Contains(written, "pinyin=false\n")) << written;
    Settings again(file);
    EXPECT_EQ(again.Sheet(), SheetOptions{});
    EXPECT_TRUE(again.TakeWarnings().empty());
}

}  // namespace
