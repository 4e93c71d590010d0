#pragma once
// The velkorin command line, read without Qt and without a window, so that
// -h, -V and wrong arguments need no display. Options are rows of one table
// (CommandLineOptions): an option is added by adding its row and, where it
// sets something, a field of CommandLine. The sheet's options are the rows of
// the sheet's own table (SheetOptionTable).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SheetOptionTable.h"

// What the command line asks for.
struct CommandLine {
    enum class Action { Window, Sheet, History, Help, Version };
    Action action = Action::Window;

    // --sheet OUT.pdf TEXT...: the file to write, in the system's own bytes
    // (opened as given), its name as UTF-8 for messages, and TEXT (the
    // arguments after OUT.pdf joined by spaces) as UTF-8.
    std::filesystem::path sheetFile;
    std::string sheetFileName;
    std::string text;

    // The learners' history: --progress FILE (empty: the user's own file),
    // --learner NAME, and what to do with it (Action::History): export to
    // or import from a CSV file, or list the characters due by a day ("":
    // today). --mistakes N with --sheet: the sheet of the learner's N most
    // missed characters (-1: not asked for).
    std::filesystem::path progressFile;
    std::string learner;
    std::filesystem::path historyExport;
    std::filesystem::path historyImport;
    bool due = false;
    std::string dueDate;
    int mistakes = -1;
    // The argument of the option being read, in the system's own bytes (as
    // console::Arguments gives it), for the options that name files.
    std::string rawArgument;

    // The sheet's options given, in order; those not given keep the sheet's
    // defaults (SetSheetOption sets each).
    struct SheetValue {
        const SheetOptionSpec* option = nullptr;
        int value = 0;     // a name's value, a number, 1 or 0 for a switch
        std::string text;  // the title, or a reading as 地=dì (UTF-8)
    };
    std::vector<SheetValue> sheet;
};

// Wrong arguments; what() says what is wrong, in UTF-8.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One option of the table.
struct OptionSpec {
    std::string_view longName;  // "--sheet"
    char shortName = 0;         // 'V', or 0 for none
    std::string_view argument;  // the argument's name in the help ("N"), empty when it takes none;
                                // "[N]": it may be left out (taken when the next argument starts with a digit)
    std::string help;           // what it does, one line of --help
    bool sheetOnly = false;     // only with --sheet
    // Sets the option in the command line; `value` is the argument (UTF-8),
    // empty for an option without one. Throws CommandLineError for a wrong value.
    void (*apply)(CommandLine& command, const std::string& value) = nullptr;
    // A sheet's option instead: read by its row.
    const SheetOptionSpec* sheetOption = nullptr;
};

// Every option, in the order --help lists them.
const std::vector<OptionSpec>& CommandLineOptions();

// Reads the arguments (argv[1] on). Each is decoded with the locale's
// character set (UTF-8 when no locale is set); one that does not decode is
// refused. Options may stand anywhere before "--"; everything after "--" is
// an operand. Throws CommandLineError.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help, and its first lines (the synopsis), which follow a
// wrong command line.
std::string UsageText();
std::string SynopsisText();

// "velkorin <version>\n".
std::string VersionText();

// A user's text for a message: whole when short, else its first characters,
// "…" and its length, so that a long text never fills the terminal.
std::string QuoteShort(std::string_view utf8);
