// The velkorin program run as a user runs it from a POSIX shell: no display,
// odd locales, a file size limit.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;

// ---- The program itself --------------------------------------------------

struct RunResult {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class VelkorinRunTest : public ::testing::Test {
protected:
    VelkorinRunTest() {
        fs::copy_file(VELKORIN_SHIPPED_TABLE, dir.path() / "BH.dat");
        fs::create_symlink(VELKORIN_SHIPPED_PICTURES, dir.path() / "strokes.dat");
        fs::create_directory(dir.path() / "tmp");
        fs::create_directory(dir.path() / "home");
    }
    // Runs velkorin in the test's folder under `sh -c`, with nothing of the
    // environment but `env`, HOME, PATH and TMPDIR (no display, no runtime
    // folder, no locale unless given). Arguments are shell words.
    RunResult Velkorin(const std::string& args, const std::string& env = "", const std::string& before = "") const {
        const fs::path out = dir.path() / "stdout", err = dir.path() / "stderr";
        const std::string command = "cd '" + dir.path().string() + "' && " + before + " env -i HOME='" +
                                    (dir.path() / "home").string() + "' PATH=\"$PATH\" TMPDIR='" +
                                    (dir.path() / "tmp").string() + "' " + env + " '" + VELKORIN_PROGRAM + "' " + args +
                                    " > '" + out.string() + "' 2> '" + err.string() + "'";
        const int status = std::system(("sh -c \"" + Escape(command) + "\"").c_str());
        RunResult run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }
    static std::string Escape(const std::string& s) {
        std::string e;
        for (char c : s) {
            if (c == '"' || c == '\\' || c == '$' || c == '`') e += '\\';
            e += c;
        }
        return e;
    }
    // The files the run left in the folder, besides the data. Fontconfig's
    // own cache is left out: the font library writes it into HOME whenever
    // the system's cache is older than a font folder (as right after fonts
    // are installed), whatever the program.
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            const std::string name = entry.path().lexically_relative(dir.path()).string();
            if (name == "home/.cache" || name.starts_with("home/.cache/fontconfig")) continue;
            if (name != "BH.dat" && name != "strokes.dat" && name != "tmp" && name != "home") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::TempDir dir;
};

TEST_F(VelkorinRunTest, OptionsAnswerWithoutADisplay) {
    const std::string big = "$(printf '%0100000d' 0)";  // 100,000 characters, ten times over
    const struct {
        std::string args, env;
        int status;
        std::string out, err;
    } cases[] = {
        {"--help", "QT_QPA_PLATFORM=xcb", 0, "Usage: velkorin [OPTION]...", ""},
        {"-h", "", 0, "  -V, --version", ""},
        {"-V", "QT_QPA_PLATFORM=xcb", 0, "velkorin " VELKORIN_VERSION "\n", ""},
        {"--bogus", "", 2, "", "velkorin: unknown option \"--bogus\"\nUsage: velkorin"},
        {"--sheet -- 中", "", 2, "", "velkorin: --sheet needs OUT.pdf and TEXT\n"},
        {"中国", "", 2, "", "velkorin: unexpected argument \"中国\""},
        {"--sheet \"$(printf '\\377\\376.pdf')\" 中", "LC_ALL=C.UTF-8", 2, "",
         "velkorin: the argument '\\xFF\\xFE.pdf' is not text in the locale's encoding (UTF-8)"},
        {"--sheet out.pdf " + big + " " + big + " " + big + " " + big + " " + big + " " + big + " " + big + " " + big +
             " " + big + " " + big,
         "", 2, "", "velkorin: no characters to write in \"000000000000000000000000…\" (1000009 characters)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.substr(0, 60));
        const RunResult run = Velkorin(c.args, c.env);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "");
        }
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
            EXPECT_LT(run.err.size(), 400u);
        }
        EXPECT_EQ(Written(), std::vector<std::string>{}) << "wrote a file";
    }
}

// A hand-written history imported, then the characters due on a later day
// in the schedule's order, the same CSV exported, and a 错字本 of it.
TEST_F(VelkorinRunTest, HistoryImportDueExportAndMistakes) {
    const std::string csv =
        "time,character,mode,strictness,strokes,hints,clean,mistakes\n"
        "2026-01-01T08:00:00Z,我,默写,标准,7,0,0,2:reversed;5:missing-hook\n"
        "2026-01-01T08:01:00Z,山,默写,标准,3,0,1,\n"
        "2026-01-01T08:02:00Z,人,描红,宽松,2,1,0,1:too-short;1:too-short;1:too-short\n"
        "2026-01-02T08:00:00Z,山,默写,标准,3,0,1,\n"
        "2026-01-03T08:00:00Z,我,默写,标准,7,0,1,\n";
    std::ofstream(dir.path() / "in.csv") << csv;
    RunResult run = Velkorin("--progress p.db --learner 小明 --history-import in.csv", "TZ=UTC LC_ALL=C.UTF-8");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "5 practices imported for 小明\n");
    // 人 needed a hint (Again), 我 came back clean from a mistake, 山 twice clean.
    run = Velkorin("--progress p.db --learner 小明 --due 2026-03-01", "TZ=UTC LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "人\t2026-01-01\n我\t2026-01-03\n山\t2026-01-09\n");
    run = Velkorin("--progress p.db --learner 小明 --due 2026-01-02", "TZ=UTC LC_ALL=C.UTF-8");
    EXPECT_EQ(run.out, "人\t2026-01-01\n");
    run = Velkorin("--progress p.db --learner 小明 --history-export out.csv", "TZ=UTC LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(dir.path() / "out.csv"), csv);

    run = Velkorin("--sheet m.pdf --progress p.db --learner 小明 --mistakes", "LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(dir.path() / "m.pdf").substr(0, 5), "%PDF-");
    run = Velkorin("--sheet m2.pdf --progress p.db --learner 小红 --mistakes", "LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no learner \"小红\""), std::string::npos) << run.err;

    // A bad line: its number, and nothing imported (no learner made either).
    std::ofstream(dir.path() / "bad.csv") << csv << "2026-01-04T08:00:00Z,山,默写,标准,3,0,1\n";
    run = Velkorin("--progress p.db --learner 小红 --history-import bad.csv", "LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("\"bad.csv\" line 7: 8 fields expected, 7 found; nothing imported"), std::string::npos) << run.err;
    run = Velkorin("--progress p.db --learner 小红 --due", "LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no learner"), std::string::npos) << run.err;
}

// A damaged history file: one line naming it, and the file left as it was.
TEST_F(VelkorinRunTest, DamagedHistoryIsNamedAndLeftAlone) {
    std::ofstream(dir.path() / "p.db", std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(3000, 'x');
    const std::string before = ReadAll(dir.path() / "p.db");
    const RunResult run = Velkorin("--progress p.db --learner 小明 --due", "LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("p.db\" cannot be used"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(dir.path() / "p.db"), before);
    EXPECT_EQ(Written(), std::vector<std::string>{"p.db"});
}

// Without a display the window says so in one line, and that --sheet needs
// none, instead of Qt's abort; it writes nothing.
TEST_F(VelkorinRunTest, WindowWithoutADisplaySaysSo) {
    const std::string missing = "velkorin: the window needs a display, and ";
    const std::string sheet = " ('velkorin --sheet OUT.pdf TEXT' works without one)\n";
    const struct {
        std::string env, err;
    } cases[] = {
        {"", missing + "neither DISPLAY nor WAYLAND_DISPLAY is set" + sheet},
        {"DISPLAY= WAYLAND_DISPLAY= LC_ALL=C.UTF-8", missing + "neither DISPLAY nor WAYLAND_DISPLAY is set" + sheet},
        {"QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-9", missing + "DISPLAY is not set" + sheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        const RunResult run = Velkorin("", c.env);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Written(), std::vector<std::string>{}) << "wrote a file";
    }
}

// The sheet is drawn offscreen whatever platform is named, and nothing is
// written but the sheet: no runtime folder under TMPDIR, nothing in HOME.
TEST_F(VelkorinRunTest, SheetNeedsNoDisplayAndWritesOnlyTheSheet) {
    for (const char* platform : {"", "QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORM=wayland"}) {
        SCOPED_TRACE(platform);
        const RunResult run = Velkorin("--sheet out.pdf 中国", platform);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadAll(dir.path() / "out.pdf").substr(0, 5), "%PDF-");
        EXPECT_EQ(Written(), std::vector<std::string>{"out.pdf"});
        fs::remove(dir.path() / "out.pdf");
    }
}

// Under a file size limit the write fails with its message; the old file stays.
TEST_F(VelkorinRunTest, FileSizeLimitIsAnOrdinaryFailure) {
    std::ofstream(dir.path() / "out.pdf") << "last week's sheet";
    const RunResult run = Velkorin("--sheet out.pdf 中国", "", "ulimit -f 8 &&");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("velkorin: Cannot write file \"" + (dir.path() / "out.pdf").string() + "\". File too large"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadAll(dir.path() / "out.pdf"), "last week's sheet");
    EXPECT_EQ(Written(), std::vector<std::string>{"out.pdf"});
}

// A sheet never takes the place of a file the program reads, by whatever
// name or link it is given: the table, the pictures, a data file found but
// not read for this sheet, the settings file.
TEST_F(VelkorinRunTest, SheetNeverReplacesAFileItReads) {
    fs::remove(dir.path() / "strokes.dat");  // a copy: the shipped file must survive a failure
    fs::copy_file(VELKORIN_SHIPPED_PICTURES, dir.path() / "strokes.dat");
    dir.Write("words.dat", "velkorin-words 1 0\n");
    fs::create_hard_link(dir.path() / "BH.dat", dir.path() / "table.pdf");
    fs::create_symlink("strokes.dat", dir.path() / "pictures.pdf");
    fs::create_directories(dir.path() / "home" / ".config" / "Velkorin");
    dir.Write("home/.config/Velkorin/Velkorin.conf", "[Sheet]\ncopies=2\n");
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"BH.dat", "It is one of the data files the program reads: write to another file"},
        {"./tmp/../BH.dat", "It is one of the data files the program reads: write to another file"},
        {"strokes.dat", "It is one of the data files the program reads: write to another file"},
        {"words.dat", "It is one of the data files the program reads: write to another file"},
        {"table.pdf", "It is one of the data files the program reads: write to another file"},
        {"pictures.pdf", "It is one of the data files the program reads: write to another file"},
        {"home/.config/Velkorin/Velkorin.conf", "It is the program's settings file: write to another file"},
    };
    const std::vector<std::string> files = Written();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = ReadAll(dir.path() / c.path);
        const RunResult run = Velkorin(std::string("--sheet '") + c.path + "' 中");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "velkorin: Cannot write file \"" + (dir.path() / c.path).string() + "\". " + c.reason + "\n");
        EXPECT_EQ(ReadAll(dir.path() / c.path), before);
        EXPECT_EQ(Written(), files);
    }
}

// A link another user planted in a folder anyone may write to is not
// followed: the file it leads to stays as it was. Needs root to plant it.
TEST_F(VelkorinRunTest, SheetFollowsNoLinkOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    fs::create_directory(dir.path() / "shared");
    fs::permissions(dir.path() / "shared", fs::perms::all);
    dir.Write("victim.conf", "root's own");
    const fs::path link = dir.path() / "shared" / "lesson.pdf";
    fs::create_symlink(dir.path() / "victim.conf", link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    const RunResult run = Velkorin("--sheet shared/lesson.pdf 中");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velkorin: Cannot write file \"" + link.string() + "\". It leads through the link \"" +
                           link.string() +
                           "\", which the user nobody owns: links are followed only when they are the user's own or "
                           "the system's\n");
    EXPECT_EQ(ReadAll(dir.path() / "victim.conf"), "root's own");
    EXPECT_EQ(Written(), (std::vector<std::string>{"shared", "shared/lesson.pdf", "victim.conf"}));
}

// Out of memory, wherever it happens while a sheet is drawn and written:
// one line and status 2, never an abort, and no unfinished file left. The
// limits reach from memory running out early to none at all; at least one
// must run out.
TEST_F(VelkorinRunTest, OutOfMemoryIsAMessageAndLeavesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-sanitized program cannot run under ulimit -v";
#endif
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    int ranOut = 0;
    for (const int kilobytes : {90'000, 110'000, 130'000, 150'000, 180'000, 220'000, 300'000, 500'000}) {
        SCOPED_TRACE(kilobytes);
        const RunResult run = Velkorin("--sheet out.pdf " + text, "", "ulimit -v " + std::to_string(kilobytes) + " &&");
        if (run.status == 127 && run.err.find("error while loading shared libraries") != std::string::npos) continue;
        if (run.status == 0) {
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(Written(), std::vector<std::string>{"out.pdf"});
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, "velkorin: out of memory\n");
            EXPECT_EQ(Written(), std::vector<std::string>{}) << "an unfinished sheet stayed";
            ++ranOut;
        }
        fs::remove(dir.path() / "out.pdf");
    }
    EXPECT_GT(ranOut, 0) << "memory never ran out: no case of the fault";
}

// Under a GBK locale, a GBK file name and GBK text work; bytes that GBK
// cannot read are refused. The locale is made in the test's own folder.
TEST_F(VelkorinRunTest, GbkLocaleNamesAndText) {
    const fs::path locales = dir.path() / "locales";
    fs::create_directory(locales);
    const std::string make =
        "localedef -i zh_CN -f GBK '" + (locales / "zh_CN.GBK").string() + "' > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot make the zh_CN.GBK locale (Debian package locales)";
    const std::string gbk = "LOCPATH='" + locales.string() + "' LC_ALL=zh_CN.GBK";

    // 练习.pdf and 中国 in GBK.
    RunResult run = Velkorin("--sheet \"$(printf '\\301\\267\\317\\260.pdf')\" \"$(printf '\\326\\320\\271\\372')\"", gbk);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(dir.path() / "\xC1\xB7\xCF\xB0.pdf").substr(0, 5), "%PDF-");
    // A lone lead byte, and a message in GBK.
    run = Velkorin("--sheet out.pdf \"$(printf 'a\\201')\"", gbk);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("'a\\x81' is not text in the locale's encoding (GBK)"), std::string::npos) << run.err;
    run = Velkorin("--sheet out.pdf \"$(printf '\\243\\241')\"", gbk);  // ！ in GBK
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velkorin: no characters to write in \"\xA3\xA1\"\n");
}

}  // namespace
