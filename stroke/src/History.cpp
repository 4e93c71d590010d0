/*
 * Keeps learners, their stroke practices and a review schedule in one SQLite file, and moves
 * practices in and out as CSV. Opening checks the path, then the file's identity and layout, and
 * creates or migrates the tables before a store is handed out. The practices and misses tables are
 * the record; the cards table is worked out from them, either one practice at a time as it is
 * recorded or by replaying a learner's whole history after an import or a migration. Writes that
 * touch both run inside one transaction, so the schedule does not drift from the record. The inner
 * write steps open no transaction themselves and count on their caller for it. Failures leave as
 * HistoryError, naming the file.
 */
#include "stroke/History.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <cstdio>
#include <system_error>
#include <variant>

#include "Platform.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"

namespace stroke {
namespace {

// "VELK": the program's own files, told from any other SQLite database.
constexpr int kApplicationId = 0x56454C4B;
// Counted in UTF-8 bytes, not characters. CheckedName's message spells the number out, so the two
// change together.
constexpr std::size_t kMaxNameBytes = 100;
// ParseLine also holds hints and the stroke number of a mistake to this limit.
constexpr int kMaxStrokes = 100;  // more than any character has
// The length of a UTC day. Local days can last 23 or 25 hours when clocks change, so their borders
// come from platform::StartOfLocalDate instead.
constexpr std::int64_t kDayMs = 86'400'000;

// Shows the absolute path so that a relative one still tells the user where to look; if it cannot
// be worked out, the path is shown as given.
std::string Quoted(const std::filesystem::path& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return "\"" + PathText(ec ? path : absolute) + "\"";
}

// Each fault by the name the CSV gives it, and the number the file stores
// (its place in this list: new faults go at its end).
struct FaultEntry {
    StrokeFault fault;
    std::string_view name;
};
// The size is written out and has to grow with the list. Moving or removing an entry would change
// the meaning of the misses already stored.
constexpr std::array<FaultEntry, 10> kFaults = {{
    {StrokeFault::Reversed, "reversed"},
    {StrokeFault::TooEarly, "too-early"},
    {StrokeFault::Misplaced, "misplaced"},
    {StrokeFault::MissingHook, "missing-hook"},
    {StrokeFault::ExtraHook, "extra-hook"},
    {StrokeFault::MissingTurn, "missing-turn"},
    {StrokeFault::ExtraTurn, "extra-turn"},
    {StrokeFault::TooShort, "too-short"},
    {StrokeFault::TooLong, "too-long"},
    {StrokeFault::WrongShape, "wrong-shape"},
}};

// A value not in the list gets the last index, so the result is a valid place in kFaults and
// FaultName can index with it unchecked.
int FaultCode(StrokeFault fault) {
    for (std::size_t i = 0; i < kFaults.size(); ++i) {
        if (kFaults[i].fault == fault) return static_cast<int>(i);
    }
    return static_cast<int>(kFaults.size()) - 1;  // WrongShape
}
// The number comes from the file and may be anything: 2 gives Misplaced, while -1 or 10 gives
// WrongShape instead of reading outside the array.
StrokeFault FaultOfCode(int code) {
    return code >= 0 && code < static_cast<int>(kFaults.size()) ? kFaults[static_cast<std::size_t>(code)].fault
                                                                 : StrokeFault::WrongShape;
}

// A prepared statement, finalised when dropped.
class Statement {
public:
    // A failed preparation does not throw. It leaves a null handle, on which sqlite3_step reports
    // SQLITE_MISUSE, so callers that skip Ok() still meet the failure as an error from Step.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    // Finalising a null handle does nothing, so a statement that failed to prepare needs no
    // special case.
    ~Statement() { sqlite3_finalize(statement_); }
    // Two copies would finalise the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return statement_ != nullptr; }
    // Indexes count from 1. A plain int would be ambiguous between this overload and the double
    // one, which is why callers wrap their numbers in std::int64_t{...}.
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& Bind(int index, double value) {
        sqlite3_bind_double(statement_, index, value);
        return *this;
    }
    Statement& Bind(int index, std::string_view text) {
        // A view has no closing NUL, so the length is passed. SQLITE_TRANSIENT makes SQLite take
        // its own copy, and the caller's text need not outlive this call.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A row (true), the end (false), or an error (the result code in `error`).
    bool Step(int& error) {
        const int result = sqlite3_step(statement_);
        // Reaching the end is not an error, so a loop that stops has to look at `error` to tell
        // the end from a failure. Each call overwrites it.
        error = result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
        return result == SQLITE_ROW;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    double Real(int column) const { return sqlite3_column_double(statement_, column); }
    // Copies the text, because SQLite's pointer dies at the next step. The bytes are counted after
    // the text is fetched, so the count is that of the UTF-8 form; SQL NULL becomes an empty
    // string.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                               : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Layout 1, the first the program wrote; a new file is made in it and
// brought forward by the same steps as an old one, so that the two never differ.
const char* const kLayout1 = R"sql(
CREATE TABLE learners(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE practices(
  id INTEGER PRIMARY KEY,
  learner INTEGER NOT NULL REFERENCES learners(id) ON DELETE CASCADE,
  time INTEGER NOT NULL,
  character TEXT NOT NULL,
  mode INTEGER NOT NULL,
  strokes INTEGER NOT NULL,
  mistakes INTEGER NOT NULL,
  clean INTEGER NOT NULL);
CREATE INDEX practices_by_learner ON practices(learner, character, time);
)sql";

// Layout 1 kept only the count of mistakes of each practice: layout 2 adds
// the strictness, the hints, each miss, and the review schedule.
const char* const kFrom1To2 = R"sql(
ALTER TABLE practices ADD COLUMN strictness INTEGER NOT NULL DEFAULT 1;
ALTER TABLE practices ADD COLUMN hints INTEGER NOT NULL DEFAULT 0;
CREATE TABLE misses(
  practice INTEGER NOT NULL REFERENCES practices(id) ON DELETE CASCADE,
  stroke INTEGER NOT NULL,
  fault INTEGER NOT NULL);
CREATE INDEX misses_by_practice ON misses(practice);
CREATE TABLE cards(
  learner INTEGER NOT NULL REFERENCES learners(id) ON DELETE CASCADE,
  character TEXT NOT NULL,
  stability REAL NOT NULL, difficulty REAL NOT NULL,
  state INTEGER NOT NULL, step INTEGER NOT NULL,
  last INTEGER NOT NULL, due INTEGER NOT NULL,
  reps INTEGER NOT NULL, lapses INTEGER NOT NULL,
  PRIMARY KEY(learner, character)) WITHOUT ROWID;
CREATE INDEX cards_by_due ON cards(learner, due);
)sql";

// Strips spaces and tabs at both ends and keeps those inside. For " Ann " first is 1 and the last
// kept index is 3, so 3 bytes are taken; a name of blanks alone gives "".
std::string TrimmedName(std::string_view name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(name.substr(first, name.find_last_not_of(" \t") - first + 1));
}

bool IsOneCharacter(std::string_view text) {
    // No code point takes more than 4 bytes in UTF-8, so longer text is refused before it is
    // converted.
    if (text.empty() || text.size() > 4) return false;
    const std::u16string utf16 = FromUtf8(text);
    // Malformed UTF-8 does not survive the trip to UTF-16 and back, and two characters such as
    // "ab" fail because the first does not span the whole string. Commas, quotes and line ends are
    // refused because the CSV is written and split without any quoting.
    return ToUtf8(utf16) == text && CharLengthAt(utf16, 0) == utf16.size() && utf16 != u"\uFFFD" &&
           CodePointAt(utf16) >= 0x20 && text.find_first_of(",\"\r\n") == std::string_view::npos;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end: January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too, where plain division would round towards zero. An era is
    // 400 years, after which the calendar repeats.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * month + 2) / 5 is the number of days before a month counted from March: 0, 31, 61, 92
    // and so on. A day past the end of its month simply runs into the next one, which the callers
    // use to detect it.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 itself: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The UTC text of a time, with the milliseconds cut off; an exported practice therefore comes back
// at a whole second.
std::string TimeText(std::int64_t ms) {
    std::int64_t days = ms / kDayMs, rest = ms % kDayMs;
    // Division rounds towards zero, so a time before 1970 leaves a negative rest. For -1 ms, days
    // 0 and rest -1 become days -1 and rest 86399999: 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += kDayMs;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far before dividing by 365. On the last day of an era,
    // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399, not a 401st year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, and the next line moves
    // those two into the following civil year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    const std::int64_t seconds = rest / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), m, d,
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// Accepts the text only when all of it is the number: "12a", " 12", "+12", "" and a value too
// large for long long fail. A minus sign is accepted, so callers check the lower bound where it
// matters.
bool ParseInt(std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "2026-01-05T08:00:00Z", UTC.
std::optional<std::int64_t> ParseTime(std::string_view text) {
    long long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length is tested first, which keeps the fixed positions after it inside the text.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    if (!ParseInt(text.substr(0, 4), y) || !ParseInt(text.substr(5, 2), mo) || !ParseInt(text.substr(8, 2), d) ||
        !ParseInt(text.substr(11, 2), h) || !ParseInt(text.substr(14, 2), mi) || !ParseInt(text.substr(17, 2), s))
        return std::nullopt;
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // For 2026-01-05T08:00:00Z the days are 20458, and 20458 * 86400000 + 28800000 gives
    // 1767600000000.
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    const std::int64_t ms = days * kDayMs + (h * 3600 + mi * 60 + s) * 1000;
    // Writing the time back has to give the same text. 2026-02-30 comes back as 2026-03-02 and is
    // refused, and so is an hour of "-5", which the range check above lets through.
    if (TimeText(ms) != text) return std::nullopt;  // 2026-02-30
    return ms;
}

// The columns in the order in which ExportCsv writes them and ParseLine reads them. ImportCsv
// compares the whole line, so a change here makes it refuse files exported before.
constexpr std::string_view kHeader = "time,character,mode,strictness,strokes,hints,clean,mistakes";

// ParseLine spells these words, and those of StrictnessName, out again: change them on both sides
// or exports can no longer be imported.
std::string_view LevelName(PracticeLevel level) { return level == PracticeLevel::Recall ? "默写" : "描红"; }
std::string_view StrictnessName(Strictness s) {
    return s == Strictness::Lenient ? "宽松" : s == Strictness::Strict ? "严格" : "标准";
}

// Keeps empty parts: n separators give n + 1 parts, and an empty text gives one empty part. The
// parts are views into `text` and last no longer than it does.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(by, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// One CSV line as a practice; the reason it is not one, otherwise.
std::variant<PracticeRecord, std::string> ParseLine(std::string_view line) {
    const auto fields = Split(line, ',');
    // A practice without mistakes ends in a comma, and the empty part after it still counts as the
    // eighth field.
    if (fields.size() != 8) return "8 fields expected, " + std::to_string(fields.size()) + " found";
    PracticeRecord p;
    const auto time = ParseTime(fields[0]);
    if (!time) return "the time \"" + std::string(fields[0]) + "\" is not of the form 2026-01-05T08:00:00Z";
    p.time = *time;
    if (!IsOneCharacter(fields[1])) return "\"" + std::string(fields[1]) + "\" is not one character";
    p.character = fields[1];
    if (fields[2] == "描红") p.level = PracticeLevel::Trace;
    else if (fields[2] == "默写") p.level = PracticeLevel::Recall;
    else return "the mode is 描红 or 默写, not \"" + std::string(fields[2]) + "\"";
    if (fields[3] == "宽松") p.strictness = Strictness::Lenient;
    else if (fields[3] == "标准") p.strictness = Strictness::Standard;
    else if (fields[3] == "严格") p.strictness = Strictness::Strict;
    else return "the strictness is 宽松, 标准 or 严格, not \"" + std::string(fields[3]) + "\"";
    long long strokes = 0, hints = 0, clean = 0;
    if (!ParseInt(fields[4], strokes) || strokes < 0 || strokes > kMaxStrokes)
        return "the strokes are a number from 0 to " + std::to_string(kMaxStrokes);
    if (!ParseInt(fields[5], hints) || hints < 0 || hints > kMaxStrokes)
        return "the hints are a number from 0 to " + std::to_string(kMaxStrokes);
    if (!ParseInt(fields[6], clean) || clean < 0 || clean > 1) return "clean is 1 or 0";
    p.strokes = static_cast<int>(strokes);
    p.hints = static_cast<int>(hints);
    p.clean = clean == 1;
    // Tested before splitting, because Split would turn an empty field into one empty mistake,
    // which would then be refused.
    if (!fields[7].empty()) {
        for (const auto miss : Split(fields[7], ';')) {
            const auto colon = miss.find(':');
            long long stroke = 0;
            // Without a colon the fault stays empty, and the condition below stops there before it
            // uses the position.
            const auto fault = colon == std::string_view::npos ? std::nullopt : FaultNamed(miss.substr(colon + 1));
            if (!fault || !ParseInt(miss.substr(0, colon), stroke) || stroke < 1 || stroke > kMaxStrokes)
                return "the mistake \"" + std::string(miss) + "\" is not STROKE:KIND (3:reversed)";
            // The CSV counts strokes from 1 and the record from 0: "3:reversed" is kept as stroke
            // 2.
            p.misses.push_back({static_cast<int>(stroke) - 1, *fault});
        }
    }
    // One direction only: a practice marked as not clean may come without mistakes or hints.
    if (p.clean && (!p.misses.empty() || p.hints > 0)) return "a clean practice has no mistakes and no hints";
    return p;
}

}  // namespace

// Keeps the bare reason in reason_ beside the full sentence, for callers that word the message
// themselves.
HistoryError::HistoryError(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error("History file " + Quoted(file) + " cannot be used: " + reason), reason_(reason) {}

std::string_view FaultName(StrokeFault fault) { return kFaults[static_cast<std::size_t>(FaultCode(fault))].name; }

// An exact match, case included; an unknown name gives nothing, which ParseLine reports as a bad
// mistake.
std::optional<StrokeFault> FaultNamed(std::string_view name) {
    for (const auto& entry : kFaults) {
        if (entry.name == name) return entry.fault;
    }
    return std::nullopt;
}

std::string LocalDateText(std::int64_t time) {
    const platform::LocalDate date = platform::LocalDateOf(time);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// Gives the first instant of the following local day, so the end itself no longer belongs to the
// date.
std::optional<std::int64_t> EndOfLocalDate(std::string_view text) {
    long long y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !ParseInt(text.substr(0, 4), y) ||
        !ParseInt(text.substr(5, 2), m) || !ParseInt(text.substr(8, 2), d) || y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    // A date that does not exist (2026-02-30) is refused.
    if (TimeText(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) * kDayMs).substr(0, 10) != text)
        return std::nullopt;
    // The day may be one past the month's last, such as 32; StartOfLocalDate is relied on to carry
    // it into the next month.
    return platform::StartOfLocalDate({static_cast<int>(y), static_cast<int>(m), static_cast<int>(d) + 1});
}

// Steps the calendar day instead of adding 24 hours, so the border is right on days when the
// clocks change.
std::int64_t EndOfLocalDay(std::int64_t time) {
    platform::LocalDate date = platform::LocalDateOf(time);
    ++date.day;
    return platform::StartOfLocalDate(date);
}

// Empty when there is no data folder; Open turns that into an error.
std::filesystem::path HistoryStore::DefaultFile() {
    const auto folder = platform::DataFolder();
    if (folder.empty()) return {};
    return folder / "Velkorin" / "history.db";
}

// Takes over the connection and closes it in the destructor.
HistoryStore::HistoryStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

// sqlite3_close_v2 accepts null, and a transaction still open is rolled back as the connection
// closes.
HistoryStore::~HistoryStore() { sqlite3_close_v2(db_); }

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any other
// SQLite call that could replace the message.
void HistoryStore::Fail(const std::string& what) const {
    throw HistoryError(file_, what + ": " + sqlite3_errmsg(db_));
}

// Runs the statements of `sql` in turn and stops at the first failure. Those already run stay in
// effect unless the caller has a transaction open and rolls it back.
void HistoryStore::Execute(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the message is freed. Freeing a null message does nothing.
        const std::string reason = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw HistoryError(file_, reason);
    }
}

// Goes from looking to touching: the paths are examined first, then the file is opened and read to
// learn whose it is, and writing comes last. A file of another program or of a newer layout is
// refused before anything in it changes.
std::unique_ptr<HistoryStore> HistoryStore::Open(const std::filesystem::path& file) {
    if (file.empty()) throw HistoryError(file, "there is no folder for the user's data");
    // Where the database and its two companion files lie: each is looked at
    // before anything is opened.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // Joined as plain strings, since the path operator / would add a separator: history.db
        // becomes history.db-wal, its neighbour, and not something inside it.
        const std::filesystem::path path = file.native() + std::filesystem::path(suffix).native();
        // Links on the way (the folder's too) are followed only when they are
        // the user's own or the system's, as for every file the program writes.
        const platform::WriteTarget place = platform::ResolveForWriting(path);
        if (!place.refusedLink.empty()) {
            throw HistoryError(file, "it leads through the link \"" + PathText(place.refusedLink) +
                                         "\", which another user (" + place.owner + ") owns");
        }
        std::error_code ec;
        // Looks at the link itself, not its target. A missing companion file is normal, and a
        // missing database is made further down.
        const auto status = std::filesystem::symlink_status(path, ec);
        if (status.type() == std::filesystem::file_type::not_found) continue;
        const platform::PathKind kind = platform::KindOf(path);
        // exists() below follows links, so a link to nowhere would otherwise pass for a new file.
        // This error and the two after it name `path`, telling the user which of the three files
        // is at fault.
        if (std::filesystem::is_symlink(status) && !kind.exists) throw HistoryError(path, "it is a link that leads nowhere");
        if (kind.folder) throw HistoryError(path, "it is a folder");
        if (kind.exists && !kind.regular) throw HistoryError(path, "it is not a regular file");
    }
    std::error_code ec;
    // Decides whether SQLite may create the file: one that was here and vanishes before the open
    // gives an error, not a fresh empty history.
    const bool existed = std::filesystem::exists(file, ec);
    if (!existed) {
        // A bare file name has no parent, so the current folder stands in. A folder that is
        // already there is no error.
        std::filesystem::create_directories(file.parent_path().empty() ? "." : file.parent_path(), ec);
        if (ec) throw HistoryError(file, "its folder cannot be made: " + ec.message());
    }
    sqlite3* db = nullptr;
    // A link in the file's own place has passed the checks above and is followed. Otherwise
    // SQLITE_OPEN_NOFOLLOW makes SQLite refuse a link.
    const bool ownLink = std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec));
    // With SQLITE_OPEN_NOMUTEX SQLite does no locking for this connection, so a store must not be
    // used from two threads at once.
    const int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX |
                      (ownLink ? 0 : SQLITE_OPEN_NOFOLLOW);
    // SQLite takes file names as UTF-8 on every platform. The temporary string lives until the
    // call returns.
    const int opened = sqlite3_open_v2(reinterpret_cast<const char*>(file.u8string().c_str()), &db, flags, nullptr);
    // Wrapped before the result is looked at: SQLite usually gives a handle even when opening
    // fails, and it has to be closed on that path and on each later throw.
    std::unique_ptr<HistoryStore> store(new HistoryStore(file, db));
    if (opened != SQLITE_OK) store->Fail("cannot open");
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 2 seconds for another connection's lock before reporting the database as busy.
    sqlite3_busy_timeout(db, 2000);

    // Reads only, until the file is known to be the program's own.
    std::int64_t application = 0, version = 0, tables = 0;
    int error = SQLITE_OK;
    {
        // This is where a file that is no database shows itself, since SQLite opens lazily and
        // reads nothing from it until the first query. The block finalises the statement before
        // the writes below.
        Statement check(db, "SELECT (SELECT application_id FROM pragma_application_id), "
                            "(SELECT user_version FROM pragma_user_version), "
                            "(SELECT count(*) FROM sqlite_schema)");
        if (!check.Ok() || !check.Step(error))
            throw HistoryError(file, "it is damaged or not a history file (" + std::string(sqlite3_errmsg(db)) + ")");
        application = check.Int(0);
        version = check.Int(1);
        tables = check.Int(2);
    }
    // An existing but blank file is treated like a new one. All three values have to be zero, so a
    // foreign database that merely sets no application_id is not taken over.
    if (tables == 0 && application == 0 && version == 0) {
        // Comes before BEGIN because SQLite cannot switch to WAL inside a transaction.
        store->Execute("PRAGMA journal_mode=WAL");
        // The tables, the id and the version are committed together. If a step throws or the
        // program dies before COMMIT, the file is still blank and the next Open starts over.
        store->Execute("BEGIN IMMEDIATE");
        store->Execute(kLayout1);
        store->Execute(kFrom1To2);
        store->Execute(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        store->Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        store->Execute("COMMIT");
    } else {
        // Asked first, because the version number means nothing in another program's file.
        if (application != kApplicationId) throw HistoryError(file, "it is another program's database");
        if (version > kSchemaVersion)
            throw HistoryError(file, "it was written by a newer Velkorin (layout " + std::to_string(version) + ")");
        if (version < 1) throw HistoryError(file, "its layout has no version");
        {
            // quick_check gives a single row "ok", or rows that describe damage, of which the
            // first is shown. If the check itself could not run, SQLite's own message takes its
            // place. The block ends the read before the journal mode is changed.
            Statement integrity(db, "PRAGMA quick_check");
            if (!integrity.Ok() || !integrity.Step(error) || integrity.Text(0) != "ok") {
                const std::string detail =
                    integrity.Ok() && error == SQLITE_OK ? integrity.Text(0) : std::string(sqlite3_errmsg(db));
                throw HistoryError(file, "it is damaged (" + detail.substr(0, detail.find('\n')) + ")");
            }
        }
        store->Execute("PRAGMA journal_mode=WAL");
        if (version < kSchemaVersion) store->Migrate();
    }
    // Foreign keys are a setting of each connection, and the ON DELETE CASCADE clauses do nothing
    // without it. With WAL, synchronous=NORMAL may lose the latest commits in a power cut but
    // leaves the database consistent.
    store->Execute("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL");
    return store;
}

// Brings an older layout up to the current one in a single transaction, so a failure leaves the
// file in its old layout and the next Open tries again.
void HistoryStore::Migrate() {
    Execute("BEGIN IMMEDIATE");
    try {
        // Read again now that BEGIN IMMEDIATE holds the write lock: another process may have
        // migrated the file since Open looked, and then `from` is no longer 1 and the step is
        // skipped.
        Statement version(db_, "PRAGMA user_version");
        int error = SQLITE_OK;
        if (!version.Step(error)) Fail("cannot read the layout");
        const std::int64_t from = version.Int(0);
        if (from == 1) {
            // The new cards table starts empty and is filled from the old practices. Their mistake
            // counts are enough for that, and the added hints column reads 0 for them.
            Execute(kFrom1To2);
            Statement learners(db_, "SELECT id FROM learners");
            std::vector<std::int64_t> ids;
            while (learners.Step(error)) ids.push_back(learners.Int(0));
            // The ids are gathered first, so the rebuilding does not write while the learners are
            // still being read.
            for (const auto id : ids) RebuildCards(id);
        }
        // Part of the same transaction, so the number and the tables it describes change together.
        Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        Execute("COMMIT");
    } catch (...) {
        // Not through Execute, which could throw here and replace the error being passed on. The
        // result is ignored, as SQLite may already have rolled back by itself.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<Learner> HistoryStore::Learners() const {
    Statement select(db_, "SELECT id, name FROM learners ORDER BY name");
    std::vector<Learner> learners;
    int error = SQLITE_OK;
    while (select.Step(error)) learners.push_back({select.Int(0), select.Text(1)});
    if (error != SQLITE_OK) Fail("cannot read the learners");
    return learners;
}

// Compares with the trimmed name, the form in which names are stored, so " Ann " finds "Ann". Case
// matters.
std::optional<Learner> HistoryStore::FindLearner(std::string_view name) const {
    const std::string trimmed = TrimmedName(name);
    for (auto& learner : Learners()) {
        if (learner.name == trimmed) return learner;
    }
    return std::nullopt;
}

namespace {
std::string CheckedName(const std::filesystem::path& file, std::string_view name) {
    std::string trimmed = TrimmedName(name);
    if (trimmed.empty()) throw HistoryError(file, "a learner's name cannot be empty");
    if (trimmed.size() > kMaxNameBytes) throw HistoryError(file, "a learner's name is at most 100 bytes");
    // The comparison refuses malformed UTF-8. The cast matters: where char is signed, the bytes of
    // a Chinese name are negative and would count as control characters.
    if (ToUtf8(FromUtf8(trimmed)) != trimmed ||
        std::any_of(trimmed.begin(), trimmed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        throw HistoryError(file, "a learner's name is text on one line");
    return trimmed;
}
}  // namespace

Learner HistoryStore::AddLearner(std::string_view name) {
    const std::string checked = CheckedName(file_, name);
    // Gives a readable message in the usual case. If another connection adds the same name in
    // between, the UNIQUE column refuses it and the insert fails.
    if (FindLearner(checked)) throw HistoryError(file_, "there is a learner " + checked + " already");
    Statement insert(db_, "INSERT INTO learners(name) VALUES(?)");
    insert.Bind(1, checked);
    int error = SQLITE_OK;
    insert.Step(error);
    if (error != SQLITE_OK) Fail("cannot add the learner");
    // The id column is an INTEGER PRIMARY KEY, so SQLite's row id is the learner's id.
    return {sqlite3_last_insert_rowid(db_), checked};
}

void HistoryStore::RenameLearner(std::int64_t id, std::string_view name) {
    const std::string checked = CheckedName(file_, name);
    const auto existing = FindLearner(checked);
    // A learner may be given the name it already has. An id that does not exist changes no row and
    // is not reported.
    if (existing && existing->id != id) throw HistoryError(file_, "there is a learner " + checked + " already");
    Statement update(db_, "UPDATE learners SET name=? WHERE id=?");
    update.Bind(1, checked).Bind(2, id);
    int error = SQLITE_OK;
    update.Step(error);
    if (error != SQLITE_OK) Fail("cannot rename the learner");
}

// The cascades take the learner's practices, their misses and the cards along, which needs the
// foreign_keys setting made in Open. An unknown id deletes nothing, without an error.
void HistoryStore::DeleteLearner(std::int64_t id) {
    Statement remove(db_, "DELETE FROM learners WHERE id=?");
    remove.Bind(1, id);
    int error = SQLITE_OK;
    remove.Step(error);
    if (error != SQLITE_OK) Fail("cannot delete the learner");
}

// Needs the caller's transaction, because a practice and its misses are separate rows. The count
// of misses is stored too: practices from layout 1 have a count but no rows in misses, and
// RebuildCards and MostMissed work from the count.
void HistoryStore::Insert(std::int64_t learner, const PracticeRecord& p) {
    Statement insert(db_,
                     "INSERT INTO practices(learner, time, character, mode, strokes, mistakes, clean, strictness, hints) "
                     "VALUES(?,?,?,?,?,?,?,?,?)");
    insert.Bind(1, learner)
        .Bind(2, p.time)
        .Bind(3, std::string_view(p.character))
        .Bind(4, std::int64_t{static_cast<int>(p.level)})
        .Bind(5, std::int64_t{p.strokes})
        .Bind(6, static_cast<std::int64_t>(p.misses.size()))
        .Bind(7, std::int64_t{p.clean ? 1 : 0})
        .Bind(8, std::int64_t{static_cast<int>(p.strictness)})
        .Bind(9, std::int64_t{p.hints});
    int error = SQLITE_OK;
    insert.Step(error);
    if (error != SQLITE_OK) Fail("cannot keep the practice");
    // Taken before the loop, since each row added to misses changes the last row id.
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    for (const Miss& m : p.misses) {
        Statement one(db_, "INSERT INTO misses(practice, stroke, fault) VALUES(?,?,?)");
        one.Bind(1, id).Bind(2, std::int64_t{m.stroke}).Bind(3, std::int64_t{FaultCode(m.fault)});
        one.Step(error);
        if (error != SQLITE_OK) Fail("cannot keep the practice");
    }
}

namespace {
// With no row, the card keeps its default values and the character goes through fsrs::Review as
// one not seen before.
fsrs::Card ReadCard(sqlite3* db, std::int64_t learner, const std::string& character) {
    Statement select(db, "SELECT stability, difficulty, state, step, last, due, reps, lapses FROM cards "
                         "WHERE learner=? AND character=?");
    select.Bind(1, learner).Bind(2, std::string_view(character));
    int error = SQLITE_OK;
    fsrs::Card card;
    if (select.Step(error)) {
        card.stability = select.Real(0);
        card.difficulty = select.Real(1);
        // Keeps a stored number outside 0 to 3 from becoming a State that does not exist.
        card.state = static_cast<fsrs::State>(std::clamp<std::int64_t>(select.Int(2), 0, 3));
        card.learningStep = static_cast<int>(select.Int(3));
        card.lastReview = select.Int(4);
        card.due = select.Int(5);
        card.reps = static_cast<int>(select.Int(6));
        card.lapses = static_cast<int>(select.Int(7));
    }
    return card;
}
}  // namespace

// Moves one character's card on by one practice: read, review, write back. Of the practice it uses
// the character, the time, the hints and the number of misses, not their kinds, and RebuildCards
// relies on that. Each result builds on the card before it, so the order of calls matters.
void HistoryStore::Schedule(std::int64_t learner, const PracticeRecord& p) {
    fsrs::Card card = ReadCard(db_, learner, p.character);
    // A practice before the last review (an imported one) counts as then.
    card = fsrs::Review(card, fsrs::RatingOf(static_cast<int>(p.misses.size()), p.hints),
                        std::max(p.time, card.lastReview));
    // The key is learner and character, so the new row replaces the old card and there is one for
    // each pair.
    Statement upsert(db_, "INSERT OR REPLACE INTO cards(learner, character, stability, difficulty, state, step, last, "
                          "due, reps, lapses) VALUES(?,?,?,?,?,?,?,?,?,?)");
    upsert.Bind(1, learner)
        .Bind(2, std::string_view(p.character))
        .Bind(3, card.stability)
        .Bind(4, card.difficulty)
        .Bind(5, std::int64_t{static_cast<int>(card.state)})
        .Bind(6, std::int64_t{card.learningStep})
        .Bind(7, card.lastReview)
        .Bind(8, card.due)
        .Bind(9, std::int64_t{card.reps})
        .Bind(10, std::int64_t{card.lapses});
    int error = SQLITE_OK;
    upsert.Step(error);
    if (error != SQLITE_OK) Fail("cannot keep the schedule");
}

// Drops the learner's cards and replays the practices from oldest to newest. The caller must hold
// a transaction, or a failure halfway would leave the learner with part of a schedule.
void HistoryStore::RebuildCards(std::int64_t learner) {
    Statement remove(db_, "DELETE FROM cards WHERE learner=?");
    remove.Bind(1, learner);
    int error = SQLITE_OK;
    remove.Step(error);
    if (error != SQLITE_OK) Fail("cannot rebuild the schedule");
    Statement select(db_, "SELECT character, time, mistakes, hints FROM practices WHERE learner=? ORDER BY time, id");
    select.Bind(1, learner);
    std::vector<PracticeRecord> practices;
    while (select.Step(error)) {
        PracticeRecord p;
        p.character = select.Text(0);
        p.time = select.Int(1);
        // Blank misses, made only so that Schedule sees the right count. The clamp keeps a wild
        // number from the file from asking for huge memory: -5 becomes 0 and 5000 becomes 1000.
        p.misses.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(select.Int(2), 0, 1000)));
        p.hints = static_cast<int>(select.Int(3));
        practices.push_back(std::move(p));
    }
    if (error != SQLITE_OK) Fail("cannot rebuild the schedule");
    for (const auto& p : practices) Schedule(learner, p);
}

void HistoryStore::Record(std::int64_t learner, const PracticeRecord& practice) {
    // IMMEDIATE takes the write lock at the start, so no other connection can change the card
    // between Schedule's read and its write.
    Execute("BEGIN IMMEDIATE");
    try {
        Insert(learner, practice);
        Schedule(learner, practice);
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Reads the misses of all the learner's practices in one query, groups them by practice id, and
// then attaches them while reading the practices, oldest first.
std::vector<PracticeRecord> HistoryStore::Practices(std::int64_t learner) const {
    Statement select(db_, "SELECT id, time, character, mode, strokes, clean, strictness, hints FROM practices "
                          "WHERE learner=? ORDER BY time, id");
    select.Bind(1, learner);
    // Ordering by rowid keeps the misses in the order in which Insert wrote them.
    Statement misses(db_, "SELECT p.id, m.stroke, m.fault FROM misses m JOIN practices p ON p.id = m.practice "
                          "WHERE p.learner=? ORDER BY m.rowid");
    misses.Bind(1, learner);
    int error = SQLITE_OK;
    std::map<std::int64_t, std::vector<Miss>> byPractice;
    while (misses.Step(error)) byPractice[misses.Int(0)].push_back({static_cast<int>(misses.Int(1)), FaultOfCode(static_cast<int>(misses.Int(2)))});
    if (error != SQLITE_OK) Fail("cannot read the practices");
    std::vector<PracticeRecord> practices;
    while (select.Step(error)) {
        PracticeRecord p;
        p.time = select.Int(1);
        p.character = select.Text(2);
        // Reads 1 as Recall and any other number as Trace, so an unexpected value still gives a
        // valid level.
        p.level = select.Int(3) == 1 ? PracticeLevel::Recall : PracticeLevel::Trace;
        p.strokes = static_cast<int>(select.Int(4));
        p.clean = select.Int(5) != 0;
        p.strictness = static_cast<Strictness>(std::clamp<std::int64_t>(select.Int(6), 0, 2));
        p.hints = static_cast<int>(select.Int(7));
        // The group can be moved out because each practice id comes up once. A practice without
        // rows in misses keeps an empty list.
        if (auto found = byPractice.find(select.Int(0)); found != byPractice.end()) p.misses = std::move(found->second);
        practices.push_back(std::move(p));
    }
    if (error != SQLITE_OK) Fail("cannot read the practices");
    return practices;
}

// Includes cards long overdue, earliest first, and a card due exactly at `until`.
std::vector<DueCharacter> HistoryStore::Due(std::int64_t learner, std::int64_t until) const {
    Statement select(db_, "SELECT character, due FROM cards WHERE learner=? AND due<=? ORDER BY due, character");
    select.Bind(1, learner).Bind(2, until);
    std::vector<DueCharacter> due;
    int error = SQLITE_OK;
    while (select.Step(error)) due.push_back({select.Text(0), select.Int(1)});
    if (error != SQLITE_OK) Fail("cannot read the schedule");
    return due;
}

std::vector<MissedCharacter> HistoryStore::MostMissed(std::int64_t learner, int count) const {
    // MAX passes over NULL, so `latest` is the last practice that had mistakes, not the last of
    // all. A character with 2 mistakes at time 10 and none at time 20 gives a total of 2 and
    // latest 10.
    Statement select(db_, "SELECT character, SUM(mistakes) AS m, MAX(CASE WHEN mistakes > 0 THEN time END) AS latest "
                          "FROM practices WHERE learner=? GROUP BY character HAVING m > 0 "
                          "ORDER BY m DESC, latest DESC, character LIMIT ?");
    // SQLite reads a negative LIMIT as no limit, so a negative count is turned into 0 and gives an
    // empty list.
    select.Bind(1, learner).Bind(2, std::int64_t{std::max(0, count)});
    std::vector<MissedCharacter> missed;
    int error = SQLITE_OK;
    while (select.Step(error)) missed.push_back({select.Text(0), static_cast<int>(select.Int(1)), select.Int(2)});
    if (error != SQLITE_OK) Fail("cannot read the practices");
    return missed;
}

// Gathers the figures with one query each. `now` picks the local day that counts as today, and the
// day borders worked out from it serve both the due count and the daily counts.
LearnerProgress HistoryStore::Progress(std::int64_t learner, std::int64_t now) const {
    LearnerProgress progress;
    int error = SQLITE_OK;
    Statement practised(db_, "SELECT COUNT(DISTINCT character) FROM practices WHERE learner=?");
    practised.Bind(1, learner);
    if (practised.Step(error)) progress.practised = static_cast<int>(practised.Int(0));

    // The local days: today's start and the 29 before it.
    const platform::LocalDate today = platform::LocalDateOf(now);
    std::vector<std::int64_t> starts;  // 31 borders, oldest first
    for (int back = 29; back >= -1; --back) {
        platform::LocalDate date = today;
        // Runs from 29 days back to tomorrow (-1), since 30 days need 31 borders. On the 5th of a
        // month the first day is 5 - 29 = -24, which falls in an earlier month.
        date.day -= back;  // mktime puts the day right
        starts.push_back(platform::StartOfLocalDate(date));
    }
    // The last border is the start of tomorrow, so cards left over from earlier days count as due
    // today.
    Statement due(db_, "SELECT COUNT(*) FROM cards WHERE learner=? AND due<?");
    due.Bind(1, learner).Bind(2, starts.back());
    if (due.Step(error)) progress.dueToday = static_cast<int>(due.Int(0));

    // Counts a character when its newest practice was clean, with the higher id deciding between
    // equal times. One done cleanly yesterday and with mistakes today does not count. ?1 is bound
    // once and used in both places.
    Statement clean(db_, "SELECT COUNT(*) FROM practices p WHERE learner=?1 AND clean=1 AND id = "
                         "(SELECT id FROM practices q WHERE q.learner=?1 AND q.character=p.character "
                         "ORDER BY time DESC, id DESC LIMIT 1)");
    clean.Bind(1, learner);
    if (clean.Step(error)) progress.cleanLastTime = static_cast<int>(clean.Int(0));

    // Kinds that never occurred have no row and are left out; the most frequent comes first.
    Statement kinds(db_, "SELECT m.fault, COUNT(*) AS n FROM misses m JOIN practices p ON p.id = m.practice "
                         "WHERE p.learner=? GROUP BY m.fault ORDER BY n DESC, m.fault");
    kinds.Bind(1, learner);
    while (kinds.Step(error)) progress.mistakesByKind.emplace_back(FaultOfCode(static_cast<int>(kinds.Int(0))), static_cast<int>(kinds.Int(1)));

    progress.practicesByDay.assign(30, 0);
    Statement days(db_, "SELECT time FROM practices WHERE learner=? AND time>=? AND time<?");
    days.Bind(1, learner).Bind(2, starts.front()).Bind(3, starts.back());
    while (days.Step(error)) {
        const std::int64_t time = days.Int(0);
        // upper_bound finds the first border after the time, and the one before it starts the
        // practice's day. With borders 0, 10, 20 a time of 10 gives 2 - 1 = 1. Index 29 is today.
        const auto day = std::upper_bound(starts.begin(), starts.end(), time) - starts.begin() - 1;
        if (day >= 0 && day < 30) ++progress.practicesByDay[static_cast<std::size_t>(day)];
    }
    if (error != SQLITE_OK) Fail("cannot read the progress");
    return progress;
}

// Writes one line for each practice, oldest first, in the form ParseLine reads:
// 2026-01-05T08:00:00Z,人,描红,标准,2,0,0,1:reversed.
std::string HistoryStore::ExportCsv(std::int64_t learner) const {
    std::string csv(kHeader);
    csv += '\n';
    for (const PracticeRecord& p : Practices(learner)) {
        csv += TimeText(p.time) + ',' + p.character + ',' + std::string(LevelName(p.level)) + ',' +
               std::string(StrictnessName(p.strictness)) + ',' + std::to_string(p.strokes) + ',' +
               std::to_string(p.hints) + ',' + (p.clean ? "1" : "0") + ',';
        for (std::size_t i = 0; i < p.misses.size(); ++i) {
            if (i > 0) csv += ';';
            csv += std::to_string(p.misses[i].stroke + 1) + ':' + std::string(FaultName(p.misses[i].fault));
        }
        csv += '\n';
    }
    return csv;
}

// Parses the whole text before the database is touched, so a bad line leaves the history as it
// was. Practices already stored are not recognised: importing the same file twice adds them twice.
// Returns the number added.
int HistoryStore::ImportCsv(std::int64_t learner, std::string_view csv) {
    std::vector<PracticeRecord> practices;
    int number = 0;
    std::size_t start = 0;
    while (start < csv.size()) {
        auto end = csv.find('\n', start);
        // The last line may lack its newline; `start` then passes the end of the text and the loop
        // stops.
        if (end == std::string_view::npos) end = csv.size();
        std::string_view line = csv.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted as well, so the number in a message matches what an editor
        // shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte-order mark
        if (number == 1) {
            if (line != kHeader) throw HistoryError(file_, "line 1 is not the header \"" + std::string(kHeader) + "\"");
            continue;
        }
        if (line.empty()) continue;
        auto parsed = ParseLine(line);
        if (auto* reason = std::get_if<std::string>(&parsed))
            throw HistoryError(file_, "line " + std::to_string(number) + ": " + *reason + "; nothing imported");
        practices.push_back(std::move(std::get<PracticeRecord>(parsed)));
    }
    // Reached with 0 only when the text is empty; a header alone is valid and imports 0 practices.
    if (number == 0) throw HistoryError(file_, "the file to import is empty; nothing imported");
    Execute("BEGIN IMMEDIATE");
    try {
        for (const auto& p : practices) Insert(learner, p);
        // Imported practices may be older than those already stored, and scheduling them on top
        // would treat them as made at the last review. Replaying everything puts them in their
        // true order.
        RebuildCards(learner);
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return static_cast<int>(practices.size());
}

}  // namespace stroke
