// The program's settings file: read and written as the data files and the
// sheets are. What stands in its place and is not a regular file (a FIFO, a
// folder, a device, a link to nothing or to one of these) is left alone with
// a warning; devices survive; the INI format QSettings wrote is still read.
// Also: the temporary files of the atomic writer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "SpecialFiles.h"
#include "TestFolder.h"
#include "stroke/FileBytes.h"
#include "stroke/SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using stroke::SettingsFile;
using testsupport::TempDir;

std::string Read(const fs::path& file) { return testsupport::ReadWholeFile(file); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The one warning a file left alone gives when read, and the one of a refused save.
void ExpectLeftAlone(SettingsFile& settings, const std::string& reason) {
    EXPECT_FALSE(settings.Usable());
    EXPECT_FALSE(settings.Value("Sheet", "copies").has_value());
    auto warnings = settings.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], reason + ": it is left alone and the defaults are used")) << warnings[0];
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
    settings.SetValue("Sheet", "copies", "4");
    EXPECT_FALSE(settings.Save());
    warnings = settings.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "The settings are not saved in")) << warnings[0];
}

// Nothing but the names given lies in the folder: no temporary file.
void ExpectOnly(const fs::path& folder, std::vector<std::string> names) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
}

TEST(SettingsFileTest, NothingStoredThenSavedAndReadBack) {
    TempDir dir;
    const fs::path file = dir.path() / "config" / "Velkorin" / "Velkorin.conf";
    SettingsFile settings(file);
    EXPECT_TRUE(settings.Usable());
    EXPECT_TRUE(settings.TakeWarnings().empty());
    EXPECT_TRUE(settings.Groups().empty());
    settings.SetValue("Sheet", "grid", "mi");
    settings.SetValue("Sheet", "copies", "3");
    settings.SetValue("", "odd value", " a;b\"c\\d ");
    ASSERT_TRUE(settings.Save());  // the folders are made
    EXPECT_EQ(Read(file), "[Sheet]\ngrid=mi\ncopies=3\n\n[General]\nodd value=\" a;b\\\"c\\\\d \"\n");
    SettingsFile again(file);
    EXPECT_TRUE(again.TakeWarnings().empty());
    EXPECT_EQ(again.Value("Sheet", "grid"), "mi");
    EXPECT_EQ(again.Value("", "odd value"), " a;b\"c\\d ");
    EXPECT_EQ(again.Groups(), (std::vector<std::string>{"Sheet", ""}));
    ExpectOnly(file.parent_path(), {"Velkorin.conf"});
}

// What QSettings' INI format writes and allows: a BOM, comments, spaces,
// quotes, [General], CRLF; a line that is no setting is skipped with a warning.
TEST(SettingsFileTest, ReadsQtsIniFormat) {
    TempDir dir;
    const fs::path file = dir.Write("Velkorin.conf",
                                    "\xEF\xBB\xBF; a comment\r\n[General]\r\nx=1\r\n\r\n[Sheet]\r\n"
                                    "grid = fang ; said so\r\ntitle=\"a \\\"b\\\"\"\r\njunk\r\n=5\r\n");
    SettingsFile settings(file);
    EXPECT_TRUE(settings.Usable());
    EXPECT_EQ(settings.Value("", "x"), "1");
    EXPECT_EQ(settings.Value("Sheet", "grid"), "fang");
    EXPECT_EQ(settings.Value("Sheet", "title"), "a \"b\"");
    const auto warnings = settings.TakeWarnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(Contains(warnings[0], "line 8: not a setting; ignored")) << warnings[0];
    EXPECT_TRUE(Contains(warnings[1], "line 9: not a setting; ignored")) << warnings[1];
}

// A link to a regular file is read through and written through: the link stays.
TEST(SettingsFileTest, LinkToARegularFileIsFollowed) {
    TempDir dir;
    const fs::path real = dir.Write("real.conf", "[Sheet]\ncopies=5\n");
    const fs::path file = dir.path() / "Velkorin.conf";
    if (!testsupport::MakeSymlink(real, file)) GTEST_SKIP() << "no symbolic links here";
    SettingsFile settings(file);
    EXPECT_EQ(settings.Value("Sheet", "copies"), "5");
    settings.SetValue("Sheet", "copies", "6");
    ASSERT_TRUE(settings.Save());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Read(real), "[Sheet]\ncopies=6\n");
    ExpectOnly(dir.path(), {"Velkorin.conf", "real.conf"});
}

// A folder that cannot be made is named, with the reason, in the one line
// that says the settings are not saved (a HOME that cannot be written).
TEST(SettingsFileTest, FolderThatCannotBeMadeIsNamed) {
    TempDir dir;
    dir.Write("home", "a file where the home folder should be");
    SettingsFile settings(dir.path() / "home" / ".config" / "Velkorin" / "Velkorin.conf");
    settings.SetValue("Sheet", "copies", "2");
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(settings.TakeWarnings(),
              std::vector<std::string>{"The settings are not saved in \"" +
                                       (dir.path() / "home" / ".config" / "Velkorin" / "Velkorin.conf").string() +
                                       "\". The folder \"" + (dir.path() / "home" / ".config").string() +
                                       "\" cannot be made: Not a directory"});
}

TEST(SettingsFileTest, FolderIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkorin.conf";
    fs::create_directory(file);
    SettingsFile settings(file);
    ExpectLeftAlone(settings, "It is a folder");
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
}

TEST(SettingsFileTest, TooLargeIsLeftAlone) {
    TempDir dir;
    const std::string big(SettingsFile::kMaxBytes + 1, '#');
    const fs::path file = dir.Write("Velkorin.conf", big);
    SettingsFile settings(file);
    ExpectLeftAlone(settings, "bytes)");
    EXPECT_EQ(Read(file), big);
}

TEST(SettingsFileTest, DanglingLinkIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkorin.conf";
    if (!testsupport::MakeSymlink(dir.path() / "nowhere" / "x.conf", file)) GTEST_SKIP() << "no symbolic links here";
    SettingsFile settings(file);
    ExpectLeftAlone(settings, "It is a link that leads nowhere");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
    ExpectOnly(dir.path(), {"Velkorin.conf"});
}

#ifndef _WIN32
// Neither reading nor writing waits for a FIFO's other end; it stays a FIFO.
TEST(SettingsFileTest, FifoIsLeftAloneWithoutWaiting) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkorin.conf";
    ASSERT_TRUE(testsupport::MakeFifo(file));
    // One that waited would never come back: the test would end at its timeout.
    SettingsFile settings(file);
    ExpectLeftAlone(settings, "Not a regular file");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
    ExpectOnly(dir.path(), {"Velkorin.conf"});
}

TEST(SettingsFileTest, LinkToAFifoIsLeftAlone) {
    TempDir dir;
    const fs::path fifo = dir.path() / "fifo";
    const fs::path file = dir.path() / "Velkorin.conf";
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    ASSERT_TRUE(testsupport::MakeSymlink(fifo, file));
    SettingsFile settings(file);
    ExpectLeftAlone(settings, "Not a regular file");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    ExpectOnly(dir.path(), {"Velkorin.conf", "fifo"});
}

// A device in the file's place, or a link to one, survives: as root too
// (QSettings once replaced /dev/zero with the settings). The test's own
// device node, like /dev/zero, in its own folder; making one needs root.
TEST(SettingsFileTest, DeviceSurvives) {
    TempDir dir;
    const fs::path zero = dir.path() / "zero";
    if (::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
        GTEST_SKIP() << "cannot make a device node here (needs root): " << std::strerror(errno);
    }
    struct stat before {};
    ASSERT_EQ(::lstat(zero.c_str(), &before), 0);
    const fs::path linked = dir.path() / "linked.conf";
    ASSERT_TRUE(testsupport::MakeSymlink(zero, linked));
    for (const fs::path& file : {linked, zero}) {
        SettingsFile settings(file);
        ExpectLeftAlone(settings, "Not a regular file");
        struct stat after {};
        ASSERT_EQ(::lstat(zero.c_str(), &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_TRUE(fs::is_symlink(linked));
    ExpectOnly(dir.path(), {"linked.conf", "zero"});
}

// Something that takes the file's place after it was read is not replaced either.
TEST(SettingsFileTest, FifoPutThereAfterReadingIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir.Write("Velkorin.conf", "[Sheet]\ncopies=5\n");
    SettingsFile settings(file);
    EXPECT_TRUE(settings.Usable());
    fs::remove(file);
    ASSERT_TRUE(testsupport::MakeFifo(file));
    EXPECT_FALSE(settings.Save());
    const auto warnings = settings.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "Not a regular file: it is left alone")) << warnings[0];
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
}

// The settings folder: XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
TEST(SettingsFileTest, ProgramFileFollowsXdgConfigHome) {
    const char* const oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", "/some/where", 1);
    EXPECT_EQ(SettingsFile::ProgramFile(), fs::path("/some/where/Velkorin/Velkorin.conf"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    const char* const home = std::getenv("HOME");
    if (home && home[0] == '/') {
        EXPECT_EQ(SettingsFile::ProgramFile(), fs::path(home) / ".config/Velkorin/Velkorin.conf");
    }
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

// The writer's temporary file is named so that no one takes it for the file
// asked for; those a crashed writer left (its process gone, older than ten
// minutes, one's own) go when the same file is written next; nothing else does.
TEST(WriterTemporaryTest, StaleTemporariesOfDeadWritersGo) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);  // a process id that runs no more
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto make = [&](const std::string& name, bool aged) {
        dir.Write(name, "half a sheet");
        if (aged) fs::last_write_time(dir.path() / name, old);
    };
    make(".c.pdf.velkorin-" + dead + "-0-123.tmp", true);         // stale: goes
    make(".c.pdf.velkorin-" + dead + "-1-124.tmp", false);        // fresh: another machine's writer, perhaps
    make(".c.pdf.velkorin-" + alive + "-0-125.tmp", true);        // its writer runs
    make(".d.pdf.velkorin-" + dead + "-0-126.tmp", true);         // another file's
    make(".c.pdf.velkorin-" + dead + "-0-12x.tmp", true);         // not our pattern
    make(".c.pdf." + dead + "-0-127", true);                      // the earlier versions' pattern: goes too
    make(".c.pdf." + dead + "-0-127.tmp", true);                  // neither pattern
    make("c.pdf.velkorin-" + dead + "-0-128.tmp", true);          // not hidden: not ours
    stroke::WriteFileBytes(dir.path() / "c.pdf", "%PDF-");
    EXPECT_EQ(Read(dir.path() / "c.pdf"), "%PDF-");
    ExpectOnly(dir.path(), {"c.pdf", ".c.pdf.velkorin-" + dead + "-1-124.tmp",
                            ".c.pdf.velkorin-" + alive + "-0-125.tmp", ".d.pdf.velkorin-" + dead + "-0-126.tmp",
                            ".c.pdf.velkorin-" + dead + "-0-12x.tmp", ".c.pdf." + dead + "-0-127.tmp",
                            "c.pdf.velkorin-" + dead + "-0-128.tmp"});
}

TEST(WriterTemporaryTest, NamedAsNoSheet) {
    TempDir dir;
    stroke::FileWriter writer(dir.path() / "c.pdf");
    writer.Write("%PDF-");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(".c.pdf.velkorin-" + std::to_string(::getpid()) + "-", 0), 0u) << names[0];
    EXPECT_EQ(fs::path(names[0]).extension(), ".tmp");
}
#endif

}  // namespace
