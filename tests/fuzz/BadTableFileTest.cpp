// Table files that a user might drop into the folder as BH.dat. Each one
// either loads by the usual rules or fails with a message that names the path
// and the reason; none crashes, hangs, or changes the file or its folder.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Oracle.h"
#include "FolderSnapshot.h"
#include "TestFolder.h"
#include "stroke/Decode.h"
#include "stroke/StrokeRows.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using hostile::Snapshot;
using hostile::TestFolder;
using hostile::Take;
using stroke::StrokeTable;

struct Outcome {
    bool loaded = false;
    std::string message;
};

// Loads BH.dat from the folder as the current folder, on a thread of its own
// so that a load that blocks shows as a failure instead of a stuck test.
Outcome LoadIn(const fs::path& folder, StrokeTable& table) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    std::packaged_task<Outcome()> task([&table] {
        Outcome out;
        try {
            table.Load("BH.dat");
            out.loaded = true;
        } catch (const std::exception& e) {
            out.message = e.what();
        }
        return out;
    });
    auto result = task.get_future();
    std::thread worker(std::move(task));
    if (result.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "loading did not finish within 120 s (a hang)";
        // A reader stuck on a FIFO gets going again once a writer comes and goes.
        const int fd = ::open((folder / "BH.dat").c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            std::fprintf(stderr, "loading BH.dat hangs; giving up\n");
            std::_Exit(1);
        }
    }
    worker.join();
    fs::current_path(before);
    return result.get();
}

struct Case {
    const char* name;
    std::function<void(const TestFolder&)> make;  // creates BH.dat (or fails the test)
    // Empty when the file must load; else the reason the message must give.
    std::function<std::string()> reason;
    // For a file that loads: checks the table.
    std::function<void(const StrokeTable&)> check;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void Link(const TestFolder& dir, const fs::path& target) { fs::create_symlink(target, dir.path() / "BH.dat"); }

void ExpectLines(const StrokeTable& table, const std::vector<std::u16string>& lines) {
    ASSERT_EQ(table.Count(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(table.Line(i), lines[i]) << "line " << i;
}

std::string Fails(const char* reason) { return reason; }

std::string RandomBytes(std::size_t size) {
    std::mt19937_64 random(20160119);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 8) {
        const auto value = random();
        std::memcpy(bytes.data() + i, &value, std::min<std::size_t>(8, size - i));
    }
    return bytes;
}

constexpr const char* kEntry = " (an entry is a stroke code of the digits 1 to 5, one space and one character)";
constexpr const char* kNoMark =
    "; the file starts with no byte-order mark (EF BB BF for UTF-8, FF FE or FE FF for UTF-16), so it is read as GBK";

constexpr const char* kUtf8 =
    "; the file is UTF-8 without a byte-order mark, which is read as GBK: save it as UTF-8 with a byte-order mark "
    "(EF BB BF) or as GBK";

const std::string k1MbLine = std::string(1 << 20, '3') + " \xD2\xBB";  // "333…3 一"

const Case kCases[] = {
    {"Directory", [](const TestFolder& d) { fs::create_directory(d.path() / "BH.dat"); },
     [] { return Fails("Is a directory"); }, nullptr},
    {"Fifo", [](const TestFolder& d) { ASSERT_EQ(::mkfifo((d.path() / "BH.dat").c_str(), 0644), 0); },
     [] { return Fails("Not a regular file"); }, nullptr},
    {"Socket",
     [](const TestFolder& d) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(fd, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = (d.path() / "BH.dat").string();
         ASSERT_LT(path.size(), sizeof address.sun_path);
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
     },
     [] { return Fails("No such device or address"); }, nullptr},
    {"DanglingLink", [](const TestFolder& d) { Link(d, d.path() / "nowhere.dat"); },
     [] { return Fails("No such file or directory"); }, nullptr},
    {"LinkLoop",
     [](const TestFolder& d) {
         Link(d, "loop.dat");
         fs::create_symlink("BH.dat", d.path() / "loop.dat");
     },
     [] { return Fails("Too many levels of symbolic links"); }, nullptr},
    // Endless: loading must not read on until memory runs out.
    {"LinkToDevZero", [](const TestFolder& d) { Link(d, "/dev/zero"); }, [] { return Fails("Not a regular file"); },
     nullptr},
    // A regular file that opens but cannot be read, even by root.
    {"LinkToUnreadableRegularFile", [](const TestFolder& d) { Link(d, "/proc/self/mem"); },
     [] { return std::string("read:Input/output error"); }, nullptr},
    // Without permissions: root reads it all the same, anyone else gets the reason.
    {"NoPermissions",
     [](const TestFolder& d) {
         ::chmod(d.Write("BH.dat", "2512 \xD6\xD0").c_str(), 0);
     },
     [] { return ::geteuid() == 0 ? std::string() : Fails("Permission denied"); },
     [](const StrokeTable& t) { ExpectLines(t, {u"2512 中"}); }},
    {"EmptyFile", [](const TestFolder& d) { d.Write("BH.dat", ""); }, nullptr,
     [](const StrokeTable& t) { ExpectLines(t, {}); }},
    {"Utf8MarkAlone", [](const TestFolder& d) { d.Write("BH.dat", "\xEF\xBB\xBF"); }, nullptr,
     [](const StrokeTable& t) { ExpectLines(t, {}); }},
    {"Utf16LEMarkAlone", [](const TestFolder& d) { d.Write("BH.dat", "\xFF\xFE"); }, nullptr,
     [](const StrokeTable& t) { ExpectLines(t, {}); }},
    {"Utf16BEMarkAlone", [](const TestFolder& d) { d.Write("BH.dat", "\xFE\xFF"); }, nullptr,
     [](const StrokeTable& t) { ExpectLines(t, {}); }},
    // Half a mark is no mark: GBK, where EF BB is a character, no entry.
    {"HalfAMark", [](const TestFolder& d) { d.Write("BH.dat", "\xEF\xBB"); },
     [] {
         return "read:Line 1 is not an entry: \"" + stroke::ToUtf8(stroke::DecodeTableBytes("\xEF\xBB")) + "\"" +
                kEntry + kNoMark;
     },
     nullptr},
    // A damaged mark before UTF-8 text: read as GBK, where it is no text.
    {"DamagedMark", [](const TestFolder& d) { d.Write("BH.dat", "\xEF\xBF\xBF" "45112 𬣙"); },
     [] {
         return "read:Line 1 holds bytes that are not GBK (shown as U+FFFD): \"" +
                stroke::ToUtf8(stroke::DecodeTableBytes("\xEF\xBF\xBF" "45112 𬣙")) + "\"" + kUtf8;
     },
     nullptr},
    // Saved by an editor as UTF-8 without a mark: read as GBK, and said so.
    {"Utf8WithoutMark", [](const TestFolder& d) { d.Write("BH.dat", "<--1-->\r\n1 一"); },
     [] {
         return "read:Line 2 is not an entry: \"" + stroke::ToUtf8(stroke::DecodeTableBytes("1 一")) + "\"" + kEntry +
                kUtf8;
     },
     nullptr},
    {"LoneCr", [](const TestFolder& d) { d.Write("BH.dat", "\r"); }, nullptr,
     [](const StrokeTable& t) { ExpectLines(t, {u""}); }},
    {"CrCrLf", [](const TestFolder& d) { d.Write("BH.dat", "\r\r\n"); }, nullptr,
     [](const StrokeTable& t) { ExpectLines(t, {u"", u""}); }},
    {"CrCrLfInUtf16", [](const TestFolder& d) { d.Write("BH.dat", "\xFF\xFE\r\0\r\0\n\0"s); }, nullptr,
     [](const StrokeTable& t) { ExpectLines(t, {u"", u""}); }},
    // A stroke code beyond the bound: refused, never laid out.
    {"OneMegabyteLine", [](const TestFolder& d) { d.Write("BH.dat", k1MbLine); },
     [] { return Fails("read:Line 1 has a stroke code of 1048576 digits, more than the 128 a table file may hold"); },
     nullptr},
    {"LongestCode", [](const TestFolder& d) { d.Write("BH.dat", "<--3-->\r\n" + std::string(128, '3') + " \xD2\xBB"); },
     nullptr,
     [](const StrokeTable& t) {
         ASSERT_EQ(t.Count(), 2u);
         std::vector<std::u16string> rows;
         stroke::MakeStrokeRows(t, u"一", [&](std::u16string_view row) { rows.emplace_back(row); });
         ASSERT_EQ(rows.size(), 1u);
         EXPECT_EQ(rows[0], u"一" + oracle::kGap + std::u16string(128, u'丿') + u" ");
     }},
    {"CodeBeyondTheBound", [](const TestFolder& d) { d.Write("BH.dat", "1 \xD2\xBB\r\n" + std::string(129, '3') + " \xD6\xD0"); },
     [] { return Fails("read:Line 2 has a stroke code of 129 digits, more than the 128 a table file may hold"); },
     nullptr},
    {"LinesBeyondTheBound", [](const TestFolder& d) { d.Write("BH.dat", std::string(stroke::kMaxTableLines + 1, '\n')); },
     [] { return Fails("read:Line 1048577 is beyond the 1048576 lines a table file may have"); }, nullptr},
    {"MostLines", [](const TestFolder& d) { d.Write("BH.dat", std::string(stroke::kMaxTableLines - 1, '\n') + "1 \xD2\xBB"); },
     nullptr, [](const StrokeTable& t) { EXPECT_EQ(t.Count(), stroke::kMaxTableLines); }},
    {"DigitNine", [](const TestFolder& d) { d.Write("BH.dat", "1 \xD2\xBB\r\n9 \xD2\xBB"); },
     [] { return "read:Line 2 has a digit other than 1 to 5 in its stroke code: \"9 一\"" + std::string(kEntry); },
     nullptr},
    {"DigitZero", [](const TestFolder& d) { d.Write("BH.dat", "0 \xD2\xBB"); },
     [] { return "read:Line 1 has a digit other than 1 to 5 in its stroke code: \"0 一\"" + std::string(kEntry); },
     nullptr},
    // A stray GBK lead byte decodes to U+FFFD: no row for it.
    {"StrayGbkByte", [](const TestFolder& d) { d.Write("BH.dat", "1 \xD2\xBB\r\n12 \xB0"); },
     [] { return Fails("read:Line 2 holds bytes that are not GBK (shown as U+FFFD): \"12 \xEF\xBF\xBD\""); }, nullptr},
    {"NulBytes", [](const TestFolder& d) { d.Write("BH.dat", "1\0 \xD2\xBB\r\n\0\0\r\n2512 \xD6\xD0\0"s); },
     [] { return "read:Line 1 is not an entry: \"1\\u0000 一\"" + std::string(kEntry); }, nullptr},
    {"NulBytesInUtf16", [](const TestFolder& d) { d.Write("BH.dat", "\xFE\xFF\0\0\0\0\0\n\0\0"s); },
     [] { return "read:Line 1 is not an entry: \"\\u0000\\u0000\"" + std::string(kEntry); }, nullptr},
    {"FiftyMegabytesOfRandomBytes", [](const TestFolder& d) { d.Write("BH.dat", RandomBytes(50u << 20)); },
     [] { return Fails("read:File too large (more than 16777216 bytes)"); }, nullptr},
};

class BadTableFile : public ::testing::TestWithParam<Case> {};

TEST_P(BadTableFile, LoadsOrFailsWithPathAndReasonAndChangesNothing) {
    const Case& c = GetParam();
    TestFolder dir;
    c.make(dir);
    if (HasFatalFailure()) return;
    const Snapshot before = Take(dir.path());

    StrokeTable table;
    table.LoadText(u"left over\r\nfrom before");
    const Outcome outcome = LoadIn(dir.path(), table);

    std::string reason = c.reason ? c.reason() : std::string();
    std::string action = "open";
    if (const auto colon = reason.find(':'); colon != std::string::npos) {
        action = reason.substr(0, colon);
        reason = reason.substr(colon + 1);
    }
    if (reason.empty()) {
        ASSERT_TRUE(outcome.loaded) << outcome.message;
        c.check(table);
    } else {
        EXPECT_FALSE(outcome.loaded);
        const fs::path path = fs::canonical(dir.path()) / "BH.dat";
        EXPECT_EQ(outcome.message, "Cannot " + action + " file \"" + path.string() + "\". " + reason);
        EXPECT_EQ(table.Count(), 0u);
    }
    EXPECT_TRUE(Take(dir.path()) == before) << "the file or its folder changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTableFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
