#pragma once
// The learners' history: every practice of a character, by learner, kept in
// one SQLite database per user, and each character's review schedule
// (stroke/Fsrs.h) that follows from it.
//
// The file: HistoryStore::DefaultFile() unless another is named. Its layout
// has a version (PRAGMA user_version) and an older one is brought forward
// when opened; the journal is a write-ahead log, and each practice is
// written in one transaction when it ends, so that a crash loses at most the
// practice in progress. A file that is damaged, is not the program's own,
// comes from a newer version, is not a regular file or lies behind a link
// that another user owns is refused (HistoryError, one line naming it) and
// left untouched, never replaced.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/Fsrs.h"
#include "stroke/StrokeMatcher.h"

struct sqlite3;

namespace stroke {

// What went wrong with the history file. what() is one line naming the file:
//   History file "/home/user/.local/share/Velkorin/history.db" cannot be used: file is not a database
class HistoryError : public std::runtime_error {
public:
    HistoryError(const std::filesystem::path& file, const std::string& reason);
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

enum class PracticeLevel { Trace = 0, Recall = 1 };  // 描红 / 默写

struct Miss {
    int stroke = 0;  // from 0, in writing order
    StrokeFault fault = StrokeFault::WrongShape;
    bool operator==(const Miss&) const = default;
};

// One practice of one character, as it ended.
struct PracticeRecord {
    std::int64_t time = 0;   // milliseconds since 1970-01-01 UTC
    std::string character;   // UTF-8
    PracticeLevel level = PracticeLevel::Trace;
    Strictness strictness = Strictness::Standard;
    int strokes = 0;         // strokes written right
    int hints = 0;           // strokes hinted (asked for, or after three misses)
    bool clean = false;      // every stroke right the first time, no hint
    std::vector<Miss> misses;
    bool operator==(const PracticeRecord&) const = default;
};

struct Learner {
    std::int64_t id = 0;
    std::string name;
};

struct DueCharacter {
    std::string character;
    std::int64_t due = 0;
};

struct MissedCharacter {
    std::string character;
    int mistakes = 0;
    std::int64_t latest = 0;  // the latest practice with a mistake
};

// What a parent or teacher reads about one learner.
struct LearnerProgress {
    int practised = 0;       // characters practised
    int dueToday = 0;        // due by the end of the day
    int cleanLastTime = 0;   // characters whose last practice was clean
    std::vector<std::pair<StrokeFault, int>> mistakesByKind;  // commonest first
    std::vector<int> practicesByDay;  // the last 30 days, oldest first (today last)
};

// The names of the faults as the CSV export writes them ("reversed", ...).
std::string_view FaultName(StrokeFault fault);
std::optional<StrokeFault> FaultNamed(std::string_view name);

// The schedule's days are the learner's local days: the local date of a
// time as "2026-01-05", and the first millisecond after the local date
// "2026-01-05" ends (nullopt when the text is no such date).
std::string LocalDateText(std::int64_t time);
std::optional<std::int64_t> EndOfLocalDate(std::string_view date);
std::int64_t EndOfLocalDay(std::int64_t time);  // of the day that holds `time`

class HistoryStore {
public:
    // The user's own history file: <data folder>/Velkorin/history.db (see
    // platform::DataFolder); empty when there is no data folder.
    static std::filesystem::path DefaultFile();

    // Opens the file, making it (and its folder) when there is none.
    // Throws HistoryError.
    static std::unique_ptr<HistoryStore> Open(const std::filesystem::path& file);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const std::filesystem::path& File() const { return file_; }
    static constexpr int kSchemaVersion = 2;

    // Learners, by name (a name is unique, not empty). Throw HistoryError.
    std::vector<Learner> Learners() const;
    std::optional<Learner> FindLearner(std::string_view name) const;
    Learner AddLearner(std::string_view name);
    void RenameLearner(std::int64_t id, std::string_view name);
    void DeleteLearner(std::int64_t id);  // with all the learner's history

    // Keeps a practice and moves the character's schedule on, in one transaction.
    void Record(std::int64_t learner, const PracticeRecord& practice);
    std::vector<PracticeRecord> Practices(std::int64_t learner) const;  // oldest first

    // The characters due by `until`, most overdue first.
    std::vector<DueCharacter> Due(std::int64_t learner, std::int64_t until) const;
    // The `count` characters with the most mistakes, ties by the latest mistake.
    std::vector<MissedCharacter> MostMissed(std::int64_t learner, int count) const;
    LearnerProgress Progress(std::int64_t learner, std::int64_t now) const;

    // The learner's practices as CSV (a header, then one practice a line);
    // ImportCsv takes the same, all or nothing: a bad line throws
    // HistoryError naming its number and nothing is kept.
    std::string ExportCsv(std::int64_t learner) const;
    int ImportCsv(std::int64_t learner, std::string_view csv);

private:
    HistoryStore(std::filesystem::path file, sqlite3* db);
    [[noreturn]] void Fail(const std::string& what) const;
    void Execute(const char* sql) const;
    void Migrate();
    void RebuildCards(std::int64_t learner);
    void Insert(std::int64_t learner, const PracticeRecord& practice);
    void Schedule(std::int64_t learner, const PracticeRecord& practice);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace stroke
