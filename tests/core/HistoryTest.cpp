// The learners' history: what is kept, the file's layout brought forward,
// files that are refused and left as they were, a crash and a full disk, the
// CSV round trip, the schedule's order and the 错字本's choice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../support/SpecialFiles.h"
#include "../support/TestFolder.h"
#include "stroke/History.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using stroke::HistoryError;
using stroke::HistoryStore;
using stroke::PracticeLevel;
using stroke::PracticeRecord;
using stroke::StrokeFault;
using testsupport::ReadWholeFile;
using testsupport::TempDir;

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kStart = 1'767'254'400'000;  // 2026-01-01 08:00 UTC

PracticeRecord Practice(std::string character, std::int64_t time, std::vector<stroke::Miss> misses = {}, int hints = 0) {
    PracticeRecord p;
    p.time = time;
    p.character = std::move(character);
    p.level = PracticeLevel::Recall;
    p.strokes = 7;
    p.hints = hints;
    p.misses = std::move(misses);
    p.clean = p.misses.empty() && hints == 0;
    return p;
}

void Sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(History, KeepsPracticesAndLearnersAcrossReopening) {
    TempDir dir;
    const auto file = dir.path() / "sub" / "history.db";
    std::int64_t id = 0;
    const PracticeRecord wo = Practice("我", kStart, {{1, StrokeFault::Reversed}, {4, StrokeFault::MissingHook}});
    {
        auto store = HistoryStore::Open(file);
        id = store->AddLearner("  小明 ").id;
        store->AddLearner("小红");
        EXPECT_THROW(store->AddLearner("小明"), HistoryError);
        EXPECT_THROW(store->AddLearner(" "), HistoryError);
        store->Record(id, wo);
        store->Record(id, Practice("山", kStart + 1000));
    }
    auto store = HistoryStore::Open(file);
    ASSERT_EQ(store->Learners().size(), 2u);
    ASSERT_TRUE(store->FindLearner("小明"));
    EXPECT_EQ(store->FindLearner("小明")->id, id);
    const auto practices = store->Practices(id);
    ASSERT_EQ(practices.size(), 2u);
    EXPECT_EQ(practices[0], wo);
    // 我, written with mistakes, is due before 山, written clean.
    const auto due = store->Due(id, kStart + 400 * kDay);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].character, "我");
    EXPECT_LT(due[0].due, due[1].due);

    const auto other = store->FindLearner("小红")->id;
    EXPECT_THROW(store->RenameLearner(other, "小明"), HistoryError);
    store->RenameLearner(other, "小兰");
    store->DeleteLearner(id);  // with its history
    ASSERT_EQ(store->Learners().size(), 1u);
    EXPECT_EQ(store->Learners()[0].name, "小兰");
    EXPECT_TRUE(store->Practices(id).empty());
    EXPECT_TRUE(store->Due(id, kStart + 400 * kDay).empty());
}

TEST(History, BringsTheFirstLayoutForward) {
    TempDir dir;
    const auto file = dir.path() / "old.db";
    // The first layout, as it was: no strictness, hints, misses or schedule.
    Sql(file, R"sql(
        CREATE TABLE learners(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
        CREATE TABLE practices(id INTEGER PRIMARY KEY,
          learner INTEGER NOT NULL REFERENCES learners(id) ON DELETE CASCADE,
          time INTEGER NOT NULL, character TEXT NOT NULL, mode INTEGER NOT NULL,
          strokes INTEGER NOT NULL, mistakes INTEGER NOT NULL, clean INTEGER NOT NULL);
        CREATE INDEX practices_by_learner ON practices(learner, character, time);
        INSERT INTO learners VALUES(1, '小明');
        INSERT INTO practices VALUES(1, 1, 1767254400000, '我', 1, 7, 2, 0);
        INSERT INTO practices VALUES(2, 1, 1767254401000, '山', 0, 3, 0, 1);
        PRAGMA application_id = 1447382091;
        PRAGMA user_version = 1;)sql");
    {
        auto store = HistoryStore::Open(file);
        const auto practices = store->Practices(1);
        ASSERT_EQ(practices.size(), 2u);
        EXPECT_EQ(practices[0].character, "我");
        EXPECT_EQ(practices[0].strictness, stroke::Strictness::Standard);
        EXPECT_EQ(practices[1].level, PracticeLevel::Trace);
        // The schedule is made from the old practices: 我 (mistakes) first.
        const auto due = store->Due(1, kStart + 400 * kDay);
        ASSERT_EQ(due.size(), 2u);
        EXPECT_EQ(due[0].character, "我");
        ASSERT_EQ(store->MostMissed(1, 20).size(), 1u);
        EXPECT_EQ(store->MostMissed(1, 20)[0].mistakes, 2);
        store->Record(1, Practice("人", kStart + 2000, {{0, StrokeFault::TooShort}}));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), HistoryStore::kSchemaVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

// A file that is not a history of ours: refused in one line naming it, and
// left byte for byte as it was.
TEST(History, RefusesDamagedAndForeignFilesAndLeavesThemAlone) {
    TempDir dir;
    const auto good = dir.path() / "good.db";
    {
        auto store = HistoryStore::Open(good);
        const auto id = store->AddLearner("小明").id;
        for (int i = 0; i < 200; ++i) store->Record(id, Practice(i % 2 ? "我" : "山", kStart + i * 1000));
    }
    const std::string whole = ReadWholeFile(good);
    ASSERT_GT(whole.size(), 8192u);

    const auto foreign = dir.path() / "foreign.db";
    Sql(foreign, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('hello');");
    const auto newer = dir.path() / "newer.db";
    std::filesystem::copy_file(good, newer);
    Sql(newer, "PRAGMA user_version = 99;");

    struct Case {
        const char* name;
        std::string bytes;  // empty: the file made above
        const char* reason;
    };
    const Case cases[] = {
        {"truncated.db", whole.substr(0, whole.size() / 2), "damaged"},
        {"header-only.db", whole.substr(0, 100), ""},
        {"text.db", "these are not the droids\n" + std::string(5000, 'x'), "not a database"},
        {"foreign.db", "", "another program"},
        {"newer.db", "", "newer Velkorin"},
    };
    for (const Case& c : cases) {
        const auto file = c.bytes.empty() ? dir.path() / c.name : dir.Write(c.name, c.bytes);
        const std::string before = ReadWholeFile(file);
        try {
            HistoryStore::Open(file);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const HistoryError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(file.filename().string()), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
        EXPECT_EQ(ReadWholeFile(file), before) << c.name << " was changed";
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << c.name;
    }
}

TEST(History, RefusesWhatIsNotARegularFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.db");
    EXPECT_THROW(HistoryStore::Open(dir.path() / "folder.db"), HistoryError);
    if (testsupport::MakeFifo(dir.path() / "fifo.db")) {
        EXPECT_THROW(HistoryStore::Open(dir.path() / "fifo.db"), HistoryError);
    }
    if (testsupport::MakeSymlink(dir.path() / "nowhere", dir.path() / "dangling.db")) {
        EXPECT_THROW(HistoryStore::Open(dir.path() / "dangling.db"), HistoryError);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere"));
    }
}

#ifndef _WIN32
TEST(History, FollowsOnlyTheUsersOwnLinks) {
    TempDir dir;
    const auto real = dir.path() / "real.db";
    { HistoryStore::Open(real)->AddLearner("小明"); }
    ASSERT_TRUE(testsupport::MakeSymlink(real, dir.path() / "mine.db"));
    EXPECT_EQ(HistoryStore::Open(dir.path() / "mine.db")->Learners().size(), 1u);

    ASSERT_TRUE(testsupport::MakeSymlink(real, dir.path() / "theirs.db"));
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to make";
    ASSERT_EQ(::lchown((dir.path() / "theirs.db").c_str(), 65534, 65534), 0);
    const std::string before = ReadWholeFile(real);
    try {
        HistoryStore::Open(dir.path() / "theirs.db");
        ADD_FAILURE() << "opened through another user's link";
    } catch (const HistoryError& error) {
        EXPECT_NE(std::string(error.what()).find("another user"), std::string::npos) << error.what();
    }
    // A companion file planted as another's link refuses the store too.
    const auto planted = dir.path() / "planted.db";
    { HistoryStore::Open(planted); }
    std::filesystem::remove(planted.string() + "-wal");
    ASSERT_TRUE(testsupport::MakeSymlink(dir.path() / "elsewhere", planted.string() + "-wal"));
    ASSERT_EQ(::lchown((planted.string() + "-wal").c_str(), 65534, 65534), 0);
    EXPECT_THROW(HistoryStore::Open(planted), HistoryError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
    // So does a folder that is another's link.
    std::filesystem::create_directory(dir.path() / "their-folder");
    ASSERT_TRUE(testsupport::MakeSymlink(dir.path() / "their-folder", dir.path() / "linked-folder"));
    ASSERT_EQ(::lchown((dir.path() / "linked-folder").c_str(), 65534, 65534), 0);
    EXPECT_THROW(HistoryStore::Open(dir.path() / "linked-folder" / "history.db"), HistoryError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "their-folder"));
    EXPECT_EQ(ReadWholeFile(real), before);
}

// A child process records practice after practice and says so after each
// commit; it is killed (SIGKILL) at some point. Every practice it reported is
// there, at most one more, and the file is whole.
TEST(History, AKilledWriterLosesAtMostThePracticeInProgress) {
    TempDir dir;
    const auto file = dir.path() / "history.db";
    { HistoryStore::Open(file)->AddLearner("小明"); }
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        auto store = HistoryStore::Open(file);
        const auto id = store->FindLearner("小明")->id;
        for (int i = 0;; ++i) {
            store->Record(id, Practice(i % 3 ? "我" : "山", kStart + i * 1000, {{i % 5, StrokeFault::TooLong}}));
            const char done = 1;
            if (::write(pipe[1], &done, 1) != 1) ::_exit(1);
        }
    }
    ::close(pipe[1]);
    int reported = 0;
    char byte = 0;
    while (reported < 40 && ::read(pipe[0], &byte, 1) == 1) ++reported;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(pipe[0], &byte, 1) == 1) ++reported;  // what it said before it died
    ::close(pipe[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = HistoryStore::Open(file);  // whole: the integrity check passes
    const auto count = static_cast<int>(store->Practices(store->FindLearner("小明")->id).size());
    EXPECT_GE(count, reported);
    EXPECT_LE(count, reported + 1);
}

// A disk that fills up (a file size limit in a child process): the practice
// is refused with a message, and the ones before it stay.
TEST(History, AFullDiskRefusesThePracticeAndKeepsTheRest) {
    TempDir dir;
    const auto file = dir.path() / "history.db";
    {
        auto store = HistoryStore::Open(file);
        const auto id = store->AddLearner("小明").id;
        store->Record(id, Practice("我", kStart));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        auto store = HistoryStore::Open(file);
        const auto id = store->FindLearner("小明")->id;
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(std::filesystem::file_size(file) + 4096);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            for (int i = 1; i < 100000; ++i) store->Record(id, Practice("山", kStart + i, {{0, StrokeFault::Misplaced}}));
        } catch (const HistoryError& error) {
            ::_exit(std::string(error.what()).find("history.db") != std::string::npos ? 42 : 2);
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    auto store = HistoryStore::Open(file);
    const auto practices = store->Practices(store->FindLearner("小明")->id);
    ASSERT_GE(practices.size(), 1u);
    EXPECT_EQ(practices[0].character, "我");
}
#endif

TEST(History, CsvRoundTripAndBadLines) {
    TempDir dir;
    auto store = HistoryStore::Open(dir.path() / "history.db");
    const auto a = store->AddLearner("小明").id;
    PracticeRecord traced = Practice("永", kStart, {{2, StrokeFault::ExtraTurn}, {2, StrokeFault::TooEarly}}, 1);
    traced.level = PracticeLevel::Trace;
    traced.strictness = stroke::Strictness::Strict;
    store->Record(a, traced);
    store->Record(a, Practice("𠀀", kStart + 5 * kDay));  // beyond the BMP
    const std::string csv = store->ExportCsv(a);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "time,character,mode,strictness,strokes,hints,clean,mistakes");
    EXPECT_NE(csv.find("2026-01-01T08:00:00Z,永,描红,严格,7,1,0,3:extra-turn;3:too-early\n"), std::string::npos) << csv;

    const auto b = store->AddLearner("小红").id;
    EXPECT_EQ(store->ImportCsv(b, csv), 2);
    EXPECT_EQ(store->Practices(b), store->Practices(a));
    EXPECT_EQ(store->ExportCsv(b), csv);
    ASSERT_EQ(store->Due(b, kStart + 1000 * kDay).size(), 2u);
    EXPECT_EQ(store->Due(b, kStart + 1000 * kDay)[0].due, store->Due(a, kStart + 1000 * kDay)[0].due);

    const std::string header = "time,character,mode,strictness,strokes,hints,clean,mistakes\n";
    const std::string good = "2026-01-02T08:00:00Z,山,默写,标准,3,0,1,\n";
    const struct {
        std::string text;
        const char* where;
    } bad[] = {
        {header + good + "2026-02-30T08:00:00Z,山,默写,标准,3,0,1,\n", "line 3"},
        {header + good + good + "2026-01-02T08:00:00Z,山水,默写,标准,3,0,1,\n", "line 4"},
        {header + "2026-01-02T08:00:00Z,山,默写,普通,3,0,1,\n", "line 2"},
        {header + "2026-01-02T08:00:00Z,山,默写,标准,3,0,0,2:backwards\n", "line 2"},
        {header + "2026-01-02T08:00:00Z,山,默写,标准,3,0,1,1:reversed\n", "line 2"},
        {header + "2026-01-02T08:00:00Z,山,默写,标准,3,0\n", "line 2"},
        {"time,character\n" + good, "line 1"},
    };
    const auto c = store->AddLearner("小刚").id;
    for (const auto& [text, where] : bad) {
        try {
            store->ImportCsv(c, text);
            ADD_FAILURE() << "imported: " << text;
        } catch (const HistoryError& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
        EXPECT_TRUE(store->Practices(c).empty()) << text;
    }
}

TEST(History, MostMissedFirstThenTheLatest) {
    TempDir dir;
    auto store = HistoryStore::Open(dir.path() / "history.db");
    const auto id = store->AddLearner("小明").id;
    const stroke::Miss m{0, StrokeFault::Reversed};
    store->Record(id, Practice("大", kStart, {m, m, m}));
    store->Record(id, Practice("人", kStart + 1, {m}));
    store->Record(id, Practice("口", kStart + 2, {m, m}));
    store->Record(id, Practice("人", kStart + 3, {m}));   // 人: two, latest at +3
    store->Record(id, Practice("山", kStart + 4));        // clean: never listed
    store->Record(id, Practice("口", kStart + 5));        // 口: two, latest mistake at +2
    const auto missed = store->MostMissed(id, 20);
    ASSERT_EQ(missed.size(), 3u);
    EXPECT_EQ(missed[0].character, "大");
    EXPECT_EQ(missed[1].character, "人");
    EXPECT_EQ(missed[2].character, "口");
    EXPECT_EQ(store->MostMissed(id, 1).size(), 1u);

    const auto progress = store->Progress(id, kStart + 10);
    EXPECT_EQ(progress.practised, 4);
    EXPECT_EQ(progress.cleanLastTime, 2);  // 山 and 口
    ASSERT_EQ(progress.mistakesByKind.size(), 1u);
    EXPECT_EQ(progress.mistakesByKind[0].second, 7);
    ASSERT_EQ(progress.practicesByDay.size(), 30u);
    EXPECT_EQ(progress.practicesByDay.back(), 6);
}

}  // namespace
