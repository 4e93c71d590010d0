// Hostile queries through velkorin-rows, as arguments and as lines of
// standard input: the rows follow the rules, the output is valid UTF-8, and
// the program neither crashes nor hangs.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Oracle.h"
#include "SmallTable.h"
#include "TestFolder.h"

namespace {

using namespace std::string_literals;
using hostile::TestFolder;

using hostile::kSmallTableLines;

struct Result {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs velkorin-rows in folder with args, feeding input on standard input.
Result RunRows(const std::string& folder, const std::vector<std::string>& args, const std::string& input = "") {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    std::vector<char*> argv{const_cast<char*>(VELKORIN_ROWS)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0 || ::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) {
            ::_exit(127);
        }
        ::execv(VELKORIN_ROWS, argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    ::signal(SIGPIPE, SIG_IGN);  // the program may end before it has read all its input

    Result result;
    std::size_t written = 0;
    if (input.empty()) {
        ::close(in[1]);
        in[1] = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int open = 2;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "velkorin-rows did not finish within 60 s";
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        ::poll(fds, in[1] >= 0 ? 3 : 2, 1000);
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[1 << 16];
            const ssize_t got = ::read(fds[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                (k == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[k].fd);
                (k == 0 ? out[0] : err[0]) = -1;
                --open;
            }
        }
        if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t put = ::write(in[1], input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            if (put < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
            if (written == input.size()) {
                ::close(in[1]);
                in[1] = -1;
            }
        }
    }
    for (int fd : {in[1], out[0], err[0]}) {
        if (fd >= 0) ::close(fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The output for queries given as UTF-8, one row a line.
std::string Expected(const std::vector<std::string>& queries) {
    std::string out;
    for (const auto& query : queries) {
        const auto text = oracle::StrictUtf8(query);
        EXPECT_TRUE(text) << "not UTF-8: " << ::testing::PrintToString(query);
        if (!text) continue;
        for (const auto& row : oracle::Rows(kSmallTableLines, *text)) out += oracle::Utf8(row) + "\n";
    }
    return out;
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

class BadQuery : public ::testing::Test {
protected:
    void SetUp() override { folder_.Write("BH.dat", hostile::SmallTableFile()); }

    // Checks the rows of queries given both as arguments and as input lines.
    void ExpectRows(const std::vector<std::string>& queries, bool asArguments = true) {
        const std::string expected = Expected(queries);
        if (asArguments) {
            const Result r = RunRows(folder_.path(), queries);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.out == expected) << "rows from arguments differ";
        }
        std::string input;
        for (const auto& q : queries) input += q + "\n";
        const Result r = RunRows(folder_.path(), {}, input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == expected) << "rows from standard input differ";
    }

    TestFolder folder_;
};

std::string Row(std::string_view ch, std::string_view strokes) { return std::string(ch) + std::string(14, ' ') + std::string(strokes) + "\n"; }

TEST_F(BadQuery, AHundredThousandCharacters) {
    // On standard input, any characters; as one argument, ASCII (an argument
    // may not exceed 128 KiB).
    const std::string chinese = Repeat("中国不x", 25'000);
    const Result r = RunRows(folder_.path(), {}, chinese + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Repeat(Row("中", "丨乛一丨 ") + Row("国", "丨乛一一丨一丶一 ") + Row("不", "一丿丨丶 "), 25'000));
    const std::string ascii = Repeat("a1 ", 33'334);
    ExpectRows({ascii.substr(0, 100'000)});
}

TEST_F(BadQuery, LoneSurrogatesAndOtherBadUtf8) {
    // A surrogate cannot be written in UTF-8; its would-be encoding, a cut-off
    // sequence and a stray continuation byte make no row; the rows of the
    // rest are written, and a message says the text is not UTF-8 (status 1).
    const std::string expected = Row("中", "丨乛一丨 ") + Row("国", "丨乛一一丨一丶一 ") + Row("不", "一丿丨丶 ");
    const std::string query = "中\xED\xA0\x80国\xED\xB0\x80\x80不\xE4\xB8";
    const Result fromArgument = RunRows(folder_.path(), {query});
    EXPECT_EQ(fromArgument.status, 1);
    EXPECT_EQ(fromArgument.out, expected);
    const Result fromInput = RunRows(folder_.path(), {}, query + "\n");
    EXPECT_EQ(fromInput.status, 1);
    for (const Result* r : {&fromArgument, &fromInput}) {
        EXPECT_NE(r->err.find("the text is not UTF-8: velkorin-rows reads UTF-8 only"), std::string::npos) << r->err;
    }
    EXPECT_EQ(fromInput.out, expected);
    EXPECT_TRUE(oracle::StrictUtf8(fromInput.out)) << "output is not valid UTF-8";
}

TEST_F(BadQuery, ControlCharacters) {
    ExpectRows({"\x01\x07\t\x1b[2J\x7f中", "\f\v\x1a", "\xC2\x85\xC2\x9F"});
    // Only on standard input: NUL, and CR inside a line (a CR before the line
    // break belongs to the break).
    const Result r = RunRows(folder_.path(), {}, "a\0b\r\n中\r国\r\n"s);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Expected({"a\0b"s, "中\r国"}));
}

TEST_F(BadQuery, CombiningMarks) {
    ExpectRows({"e\xCC\x81", "中\xCC\x81\xCC\x82国", "\xCC\x81", "不" + Repeat("\xCC\x81", 200)});
}

TEST_F(BadQuery, EmojiSequences) {
    ExpectRows({"👍🏽", "👨‍👩‍👧‍👦", "🇨🇳", "❤️", "#️⃣", "中🀄国", "𠂉"});
    // The character beyond the BMP that the table has is found as a whole.
    EXPECT_EQ(RunRows(folder_.path(), {"𠂉"}).out, Row("𠂉", "丿乛 "));
}

TEST_F(BadQuery, RightToLeftMarks) {
    ExpectRows({"\u200F中\u202E国\u202C\u200E", "\u2067不\u2069", "مرحبا", "שלום"});
}

TEST_F(BadQuery, OnlySpacesAndQuotes) {
    // Spaces and “ ” make no rows at all; other quotes and spaces are characters.
    const Result r = RunRows(folder_.path(), {"   ", "“”", " “ ” ", ""});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    ExpectRows({"   ", "“”", " “ ” ", "", "\"'", "「」", "\u3000", "\t "});
}

// The program's side of a table that cannot be read: status 2, the reason on
// standard error, no rows, and no waiting on a FIFO.
TEST_F(BadQuery, UnreadableTableStopsWithTheReason) {
    const std::filesystem::path table = std::filesystem::canonical(folder_.path()) / "BH.dat";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"directory", [&] { std::filesystem::create_directory(table); }, "Is a directory"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(table.c_str(), 0644), 0); }, "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(table);
        c.make();
        for (const bool fromInput : {false, true}) {
            const Result r = fromInput ? RunRows(folder_.path(), {}, "中国\n") : RunRows(folder_.path(), {"中国"});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "velkorin-rows: Cannot open file \"" + table.string() + "\". " + c.reason + "\n");
        }
    }
}

}  // namespace
