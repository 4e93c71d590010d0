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

// Kept bytes are mapped where there are bytes to map, and keep the readers'
// rules: a regular file only, the cap, the file remembered as read.
TEST(FileBytes, KeptBytesAreMappedUnderTheReadersRules) {
    const TempDir dir;
    const std::string content(100000, 'x');
    const fs::path file = dir.Write("recogniser.dat", content);
    const auto kept = stroke::KeptFileBytes::Read(file, content.size());
    EXPECT_TRUE(kept->Mapped());
    EXPECT_TRUE(kept->Bytes() == content);
    EXPECT_THROW(stroke::WriteFileBytes(file, "new"), stroke::FileWriteError);  // never written over

    const auto empty = stroke::KeptFileBytes::Read(dir.Write("empty.dat", ""), 10);
    EXPECT_FALSE(empty->Mapped());
    EXPECT_TRUE(empty->Bytes().empty());
    const auto given = stroke::KeptFileBytes::Of("given");
    EXPECT_FALSE(given->Mapped());
    EXPECT_EQ(given->Bytes(), "given");

    const struct {
        fs::path path;
        std::uintmax_t cap;
        const char* reason;
    } refused[] = {
        {file, content.size() - 1, "Cannot read file"},
        {dir.path(), 1000, "Cannot open file"},
        {dir.path() / "missing.dat", 1000, "Cannot open file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path.string());
        try {
            (void)stroke::KeptFileBytes::Read(c.path, c.cap);
            ADD_FAILURE() << "read";
        } catch (const stroke::FileReadError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.reason)) << e.what();
        }
    }
#ifndef _WIN32
    // A file that reports no size is read, not mapped; a file replaced by
    // another (as an upgrade replaces data files) leaves the kept bytes as they were.
    const auto status = stroke::KeptFileBytes::Read("/proc/self/status", 1 << 20);
    EXPECT_FALSE(status->Mapped());
    EXPECT_NE(status->Bytes().find("Name:"), std::string::npos);
    fs::rename(dir.Write("new.dat", std::string(100000, 'y')), file);
    EXPECT_TRUE(kept->Bytes() == content);
#endif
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
// Nothing the program writes replaces a file it reads, whatever name leads
// there: the file is told by its identity. The settings writer alone writes
// its own file again.
TEST(FileBytes, WritesNeverReplaceAFileTheProgramReads) {
    const TempDir dir;
    const fs::path table = dir.Write("BH.dat", "the table");
    stroke::ReadFileBytes(table, 100);
    fs::create_directory(dir.path() / "sub");
    fs::create_hard_link(table, dir.path() / "sub" / "other-name.pdf");
    fs::create_symlink(table, dir.path() / "link.pdf");
    const fs::path kept = dir.Write("found.dat", "found, read later");
    stroke::KeepFromWriting(kept);
    const fs::path settings = dir.Write("Velkorin.conf", "[Sheet]\n");
    stroke::ReadFileBytes(settings, 100, stroke::FileUse::Settings);
    const struct {
        fs::path path;
        stroke::FileUse use;
        const char* reason;  // empty: written
    } cases[] = {
        {table, stroke::FileUse::Output, "It is one of the data files the program reads: write to another file"},
        {dir.path() / "sub" / ".." / "BH.dat", stroke::FileUse::Output, "It is one of the data files"},
        {dir.path() / "sub" / "other-name.pdf", stroke::FileUse::Output, "It is one of the data files"},
        {dir.path() / "link.pdf", stroke::FileUse::Output, "It is one of the data files"},
        {kept, stroke::FileUse::Output, "It is one of the data files"},
        {table, stroke::FileUse::Settings, "It is one of the data files"},
        {settings, stroke::FileUse::Output, "It is the program's settings file: write to another file"},
        {settings, stroke::FileUse::Settings, ""},
        {settings, stroke::FileUse::Settings, ""},  // its new identity is its own too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::string before = Read(c.path);
        try {
            stroke::WriteFileBytes(c.path, "new", c.use);
            EXPECT_STREQ(c.reason, "") << "written";
            EXPECT_EQ(Read(c.path), "new");
        } catch (const stroke::FileWriteError& e) {
            EXPECT_NE(std::string(c.reason), "") << e.what();
            EXPECT_TRUE(std::string(e.what()).starts_with("Cannot write file \"" + c.path.string() + "\". " + c.reason))
                << e.what();
            EXPECT_EQ(Read(c.path), before);
        }
    }
    EXPECT_EQ(Read(dir.path() / "sub" / "other-name.pdf"), "the table");
    // The settings' old identity is forgotten: a new output may have it now.
    fs::remove(settings);
    stroke::WriteFileBytes(dir.path() / "new.pdf", "an output");
    stroke::WriteFileBytes(dir.path() / "new.pdf", "written again");
    EXPECT_EQ(Read(dir.path() / "new.pdf"), "written again");
}

// A file kept open gives the parts asked for, each read where it lies; it
// is refused as ReadFileBytes refuses a file, is kept from the writer as a
// file read, and a part past its end, or past it since it was cut short,
// is an error that names the file.
TEST(FileBytes, OpenFileReadsItsParts) {
    const TempDir dir;
    const fs::path file = dir.Write("strokes.dat", "0123456789");
    const stroke::OpenFile open(file, 100);
    EXPECT_EQ(open.Size(), 10u);
    EXPECT_EQ(open.Read(3, 4), "3456");
    EXPECT_EQ(open.Read(0, 10), "0123456789");
    EXPECT_EQ(open.Read(10, 0), "");
    EXPECT_THROW((void)open.Read(8, 3), stroke::FileReadError);
    EXPECT_THROW((void)open.Read(~std::uintmax_t{0} - 1, 4), stroke::FileReadError);
    EXPECT_THROW(stroke::WriteFileBytes(file, "new"), stroke::FileWriteError);
    fs::resize_file(file, 5);
    try {
        (void)open.Read(3, 4);
        ADD_FAILURE() << "read past the end";
    } catch (const stroke::FileReadError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + file.string() + "\". It ends before byte 7");
    }
    EXPECT_THROW(stroke::OpenFile(dir.Write("big.dat", std::string(101, 'x')), 100), stroke::FileReadError);
    EXPECT_THROW(stroke::OpenFile(dir.path(), 100), stroke::FileReadError);  // a folder
}

// A link that another user owns is not followed, in any folder and at any
// place of the path; the user's own links and root's are. Making a link of
// another user's needs root.
TEST(FileBytes, WritesFollowNoLinkOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const TempDir dir;
    const uid_t other = 65534;  // nobody
    fs::create_directories(dir.path() / "shared");
    fs::permissions(dir.path() / "shared", fs::perms::all);  // a folder anyone can write to, not sticky
    const fs::path victim = dir.Write("victim.conf", "root's");
    fs::create_directory(dir.path() / "elsewhere");
    dir.Write("elsewhere/mine.pdf", "old");
    const auto plant = [&](const fs::path& target, const std::string& name, uid_t owner) {
        const fs::path link = dir.path() / "shared" / name;
        fs::create_symlink(target, link);
        EXPECT_EQ(::lchown(link.c_str(), owner, owner), 0);
        return link;
    };
    const fs::path planted = plant(victim, "lesson.pdf", other);
    const fs::path folder = plant(dir.path() / "elsewhere", "sheets", other);
    const fs::path chained = plant(planted, "chained.pdf", 0);  // root's own link, to the planted one
    const fs::path own = plant(dir.path() / "elsewhere" / "mine.pdf", "mine.pdf", 0);
    const struct {
        fs::path path;
        fs::path link;  // the link refused; empty: written
    } cases[] = {
        {planted, planted},
        {folder / "x.pdf", folder},
        {chained, planted},
        {own, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            stroke::WriteFileBytes(c.path, "new");
            EXPECT_TRUE(c.link.empty()) << "written";
        } catch (const stroke::FileWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + c.path.string() + "\". It leads through the link \"" +
                                                 c.link.string() +
                                                 "\", which the user nobody owns: links are followed only when they "
                                                 "are the user's own or the system's");
        }
    }
    EXPECT_EQ(Read(victim), "root's");
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere" / "x.pdf"));
    EXPECT_EQ(Read(dir.path() / "elsewhere" / "mine.pdf"), "new");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path() / "shared")) ++entries;
    EXPECT_EQ(entries, 4u);  // the links, and nothing left beside them
}

#endif

}  // namespace
