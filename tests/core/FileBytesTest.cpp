// Reading and writing files whole: what ReadFileBytes and WriteFileBytes do
// beyond what the table, picture and sheet tests already show.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "TestFolder.h"
#include "stroke/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

std::string Read(const fs::path& file) { return testsupport::ReadWholeFile(file); }

// Writing replaces a file in one step and leaves nothing beside it, on every system.
TEST(FileBytes, WritesReplaceTheFileAndLeaveNothingBeside) {
    const TempDir dir;
    const fs::path file = dir.path() / "字帖.pdf";
    stroke::WriteFileBytes(file, "one");
    stroke::WriteFileBytes(file, "two");
    EXPECT_EQ(Read(file), "two");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_THROW(stroke::WriteFileBytes(dir.path(), "x"), stroke::FileWriteError);  // a folder stays
}

// /proc, permission bits and the umask are Linux's.
#ifndef _WIN32
unsigned Mode(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// A file that reports no size (as /proc's do) is read on in steps, and the
// cap holds for it as for any other.
TEST(FileBytes, ReadsFilesWithoutASizeUpToTheCap) {
    const std::string status = stroke::ReadFileBytes("/proc/self/status", 1 << 20);
    EXPECT_NE(status.find("Name:"), std::string::npos);
    try {
        stroke::ReadFileBytes("/proc/self/status", 64);
        ADD_FAILURE() << "read more than the cap";
    } catch (const stroke::FileReadError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file \"/proc/self/status\". File too large (more than 64 bytes)");
    }
    const TempDir dir;
    EXPECT_EQ(stroke::ReadFileBytes(dir.Write("exact", "12345678"), 8), "12345678");
    EXPECT_THROW(stroke::ReadFileBytes(dir.Write("over", "123456789"), 8), stroke::FileReadError);
}

TEST(FileBytes, WritesKeepPermissionsAndFollowLinks) {
    const TempDir dir;
    const mode_t old = ::umask(022);
    // A new file: 0666 less the umask.
    stroke::WriteFileBytes(dir.path() / "new.pdf", "one");
    EXPECT_EQ(Read(dir.path() / "new.pdf"), "one");
    EXPECT_EQ(Mode(dir.path() / "new.pdf"), 0644u);
    // An existing file keeps its permissions.
    fs::permissions(dir.path() / "new.pdf", fs::perms(0600));
    stroke::WriteFileBytes(dir.path() / "new.pdf", "two");
    EXPECT_EQ(Read(dir.path() / "new.pdf"), "two");
    EXPECT_EQ(Mode(dir.path() / "new.pdf"), 0600u);
    // A link: the file it leads to is replaced, the link stays.
    fs::create_directory(dir.path() / "sheets");
    dir.Write("sheets/real.pdf", "old");
    fs::create_symlink("sheets/real.pdf", dir.path() / "link.pdf");
    stroke::WriteFileBytes(dir.path() / "link.pdf", "three");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.pdf"));
    EXPECT_EQ(Read(dir.path() / "sheets" / "real.pdf"), "three");
    ::umask(old);
    // Nothing left beside them.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path() / "sheets")) ++entries;
    EXPECT_EQ(entries, 1u);
    try {
        stroke::WriteFileBytes("", "x");
        ADD_FAILURE() << "wrote a file without a name";
    } catch (const stroke::FileWriteError& e) {
        EXPECT_EQ(e.reason(), "No file name given");
    }
}
#endif

}  // namespace
