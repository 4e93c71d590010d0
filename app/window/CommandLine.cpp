/*
 * Turns the arguments of the window program into a CommandLine, or throws a CommandLineError whose
 * message is meant for the user. One list, kOptions, drives both the parsing and the help text; it
 * joins the rows of SheetOptionTable with the options written out here. ParseCommandLine decodes
 * an argument, finds its row and lets the row store the value, through ApplySheetOption for a
 * sheet option and through apply for the others. Rules about which options go together are checked
 * after the loop, since they depend on the whole line and not on its order. Text from the user is
 * shortened and escaped before it enters a message.
 */
#include "CommandLine.h"

#include "Console.h"

#include <cstdio>

#include "stroke/History.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"

#ifdef _WIN32
// A macro and not a constant, so that the compiler can join it to the string literals on both
// sides of it in the help of --progress.
#define VELKORIN_HISTORY_PLACE "%APPDATA%\\Velkorin\\history.db"
#else
#define VELKORIN_HISTORY_PLACE "~/.local/share/Velkorin/history.db"
#endif

#ifndef VELKORIN_VERSION
#define VELKORIN_VERSION "1.0.20160119"
#endif

namespace {

// ShowBytes counts bytes against this limit, QuoteShort whole characters.
constexpr std::size_t kQuoteCharacters = 24;

// The name when it is one of the option's, else the error that lists them.
const SheetOptionName& OneOf(const SheetOptionSpec& option, const std::string& value) {
    if (const SheetOptionName* named = SheetOptionNamed(option, value)) return *named;
    std::string listed;
    for (std::size_t k = 0; k < option.names.size(); ++k) {
        // The last name is joined with "or", those before it with commas: a, b and c are listed as
        // "a, b or c".
        if (k > 0) listed += k + 1 == option.names.size() ? " or " : ", ";
        listed += option.names[k].name;
    }
    throw CommandLineError(std::string(option.option) + " takes " + listed + ", not " + QuoteShort(value));
}

// A number of the option's range, in digits, no more of them than its largest has.
int NumberOf(const SheetOptionSpec& option, const std::string& value) {
    // The length is tested before std::stoi runs: with a maximum of 200, "99999999999" has more
    // than 3 digits and gets the message below instead of an out_of_range exception. It also
    // refuses "0200", though its value is in range. The tests for an empty value and for digits
    // must come before std::stoi too, which throws on text without a number.
    const std::size_t digits = std::to_string(option.max).size();
    const bool ok = !value.empty() && value.size() <= digits &&
                    value.find_first_not_of("0123456789") == std::string::npos &&
                    std::stoi(value) >= option.min && std::stoi(value) <= option.max;
    if (!ok) {
        throw CommandLineError(std::string(option.option) + " takes a number from " + std::to_string(option.min) +
                               " to " + std::to_string(option.max) + ", not " + QuoteShort(value));
    }
    return std::stoi(value);
}

// A character, = and its pinyin: 地=dì.
void CheckReading(const SheetOptionSpec& option, const std::string& value) {
    const std::u16string text = stroke::FromUtf8(value);
    const std::size_t eq = text.find(u'=');
    const std::u16string reading = eq == std::u16string::npos ? u"" : text.substr(eq + 1);
    // The = has to stand right where the first character ends: at index 1 in 地=dì, at index 2
    // after a character that takes a surrogate pair. The test for eq > 0 refuses "=dì", which has
    // nothing before the sign.
    const bool oneCharacter = eq != std::u16string::npos && eq > 0 && stroke::CharLengthAt(text, 0) == eq;
    // Letters of pinyin only: a-z, ü and the vowels with tone marks.
    static constexpr std::u16string_view kLetters = u"abcdefghijklmnopqrstuvwxyzüāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜńňǹḿ";
    // Tone marks must be part of their letter: a vowel followed by a separate combining mark is
    // refused, as the mark is not in kLetters. So is a second =, because the reading is all that
    // follows the first one.
    const bool pinyin = !reading.empty() && reading.size() <= 8 &&
                        reading.find_first_not_of(kLetters) == std::u16string::npos;
    if (!oneCharacter || !pinyin) {
        throw CommandLineError(std::string(option.option) +
                               " takes a character, = and its pinyin in lower case (地=dì), not " + QuoteShort(value));
    }
}

// Appends to c.sheet in the order of the command line and merges nothing, so an option given twice
// leaves two entries. A value is checked before its entry is added; a wrong one throws.
void ApplySheetOption(CommandLine& c, const SheetOptionSpec& option, const std::string& value) {
    switch (option.kind) {
    case SheetOptionSpec::Kind::Named:
        c.sheet.push_back({&option, OneOf(option, value).value, {}});
        return;
    case SheetOptionSpec::Kind::Number:
        c.sheet.push_back({&option, NumberOf(option, value), {}});
        return;
    case SheetOptionSpec::Kind::Switch:
        // A switch without an argument stores what its table entry says in switchTo, so an option
        // can also be one that turns something off.
        if (option.argument.empty()) {
            c.sheet.push_back({&option, option.switchTo ? 1 : 0, {}});
        } else if (value == "on" || value == "off") {  // a switch that is on by default
            c.sheet.push_back({&option, value == "on" ? 1 : 0, {}});
        } else {
            throw CommandLineError(std::string(option.option) + " takes on or off, not " + QuoteShort(value));
        }
        return;
    case SheetOptionSpec::Kind::Text:
        c.sheet.push_back({&option, 0, value});
        return;
    case SheetOptionSpec::Kind::Readings:
        CheckReading(option, value);
        c.sheet.push_back({&option, 0, value});
        c.sheet.push_back({&SheetOption("pinyin"), 1, {}});  // a reading is for the pinyin line
        return;
    }
}

// A sheet option's row of the command line.
OptionSpec SheetRow(const SheetOptionSpec& option) {
    // No apply is set here: ParseCommandLine sees sheetOption and calls ApplySheetOption instead.
    OptionSpec row;
    row.longName = option.option;
    row.argument = option.argument;
    row.help = option.describe ? option.describe() : std::string(option.help);
    if (option.kind == SheetOptionSpec::Kind::Number) {
        row.help += ", " + std::to_string(option.min) + " to " + std::to_string(option.max) + " (" +
                    std::to_string(SheetOptionDefault(option)) + " by default)";
    }
    row.sheetOnly = true;
    // The address is kept, here and later in c.sheet, so the entries of SheetOptionTable must stay
    // where they are for as long as kOptions is used.
    row.sheetOption = &option;
    return row;
}

// Built during static initialisation, so whatever SheetOptionTable, describe and
// SheetOptionDefault rely on must be ready by then. The order of the rows is the order of the help
// text. The vector is const, which keeps the pointers that FindOption returns valid.
const std::vector<OptionSpec> kOptions = [] {
    std::vector<OptionSpec> options = {
        {"--sheet", 0, "", "write the practice sheet of TEXT to OUT.pdf and exit, without a window", false,
         [](CommandLine& c, const std::string&) {
             // Gives way to an action already chosen: "--due --sheet" stays a history command,
             // just as "--sheet --due" becomes one.
             if (c.action == CommandLine::Action::Window) c.action = CommandLine::Action::Sheet;
         }},
    };
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        // An entry without an option name cannot be given on the command line and is left out of
        // the help as well.
        if (!option.option.empty()) options.push_back(SheetRow(option));
    }
    const std::vector<OptionSpec> others = {
        {"--progress", 0, "FILE", "the learners' history in FILE, not the user's own (" VELKORIN_HISTORY_PLACE ")", false,
         [](CommandLine& c, const std::string& value) {
             if (value.empty()) throw CommandLineError("--progress needs a file name");
             // The path is made from the undecoded bytes, which ParseCommandLine puts into
             // rawArgument just before this call; value, the decoded text, serves for the check
             // alone. A file name thus keeps its bytes where the locale's encoding is not UTF-8.
             c.progressFile = console::PathArgument(c.rawArgument);
         }},
        {"--learner", 0, "NAME", "the learner (学生) whose history the options below use", false,
         [](CommandLine& c, const std::string& value) {
             if (value.empty()) throw CommandLineError("--learner needs a name");
             c.learner = value;
         }},
        {"--history-export", 0, "FILE.csv", "write the learner's practices to FILE.csv and exit", false,
         [](CommandLine& c, const std::string& value) {
             if (value.empty()) throw CommandLineError("--history-export needs a file name");
             c.historyExport = console::PathArgument(c.rawArgument);
             c.action = CommandLine::Action::History;
         }},
        {"--history-import", 0, "FILE.csv", "add the practices of FILE.csv (as exported) to the learner's and exit", false,
         [](CommandLine& c, const std::string& value) {
             if (value.empty()) throw CommandLineError("--history-import needs a file name");
             c.historyImport = console::PathArgument(c.rawArgument);
             c.action = CommandLine::Action::History;
         }},
        {"--due", 0, "[YYYY-MM-DD]", "list the characters due for 复习 by that day (today), most overdue first", false,
         [](CommandLine& c, const std::string& value) {
             // An empty value is let through and leaves dueDate empty, which stands for today.
             if (!value.empty() && !stroke::EndOfLocalDate(value)) {
                 throw CommandLineError("--due takes a date as 2026-01-05, not " + QuoteShort(value));
             }
             c.due = true;
             c.dueDate = value;
             c.action = CommandLine::Action::History;
         }},
        {"--mistakes", 0, "[N]", "with --sheet: a 错字本 of the learner's N most missed characters (20)", true,
         [](CommandLine& c, const std::string& value) {
             // An empty value passes as digits and becomes 20 below. At most three digits reach
             // std::stoi, so it cannot overflow; "000" passes here and is refused by the range.
             const bool digits = value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos;
             if (!digits || (!value.empty() && (std::stoi(value) < 1 || std::stoi(value) > 200))) {
                 throw CommandLineError("--mistakes takes a number from 1 to 200, not " + QuoteShort(value));
             }
             c.mistakes = value.empty() ? 20 : std::stoi(value);
         }},
        {"--help", 'h', "", "show this help and exit", false,
         [](CommandLine& c, const std::string&) { c.action = CommandLine::Action::Help; }},
        {"--version", 'V', "", "show the version and exit", false,
         [](CommandLine& c, const std::string&) {
             // Help wins over the version in either order, since --help sets its action without a
             // condition.
             if (c.action != CommandLine::Action::Help) c.action = CommandLine::Action::Version;
         }},
    };
    options.insert(options.end(), others.begin(), others.end());
    return options;
}();

// An argument's bytes for a message: printable ASCII as it is, other bytes as
// \xHH, at most a short piece.
std::string ShowBytes(std::string_view bytes) {
    std::string shown;
    for (std::size_t i = 0; i < bytes.size() && i < kQuoteCharacters; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The backslash is escaped too, as \x5C, so that a \x in the message always stands for a
        // byte of the argument and never for typed text.
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            shown += static_cast<char>(b);
        } else {
            // Room for the backslash, the x, two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            shown += hex;
        }
    }
    if (bytes.size() > kQuoteCharacters) shown += "…";
    return "'" + shown + "'";
}

// Text that is compared, stored or quoted comes through here first; file paths are made from the
// raw argument instead.
std::string Decode(const char* argument) {
    const std::string_view bytes(argument);
    // The move is spelled out because *text is not itself a local variable, so a plain return
    // would copy the string.
    if (auto text = stroke::DecodeLocaleText(bytes)) return std::move(*text);
    throw CommandLineError("the argument " + ShowBytes(bytes) + " is not text in the locale's encoding (" +
                           stroke::LocaleEncodingName() + ")");
}

const OptionSpec* FindOption(std::string_view name) {
    // Names match in full, without abbreviations: --she does not find --sheet. The test for
    // shortName != 0 leaves out rows that have no short form.
    for (const OptionSpec& option : kOptions) {
        if (name == option.longName || (name.size() == 2 && name[0] == '-' && option.shortName != 0 &&
                                        name[1] == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<OptionSpec>& CommandLineOptions() { return kOptions; }

// Works in two passes: the loop stores values and collects what it cannot judge yet, then the
// checks run on the finished command. On any error it throws, so a caller never gets a command
// that is half filled.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine command;
    bool optionsEnded = false;
    // Options that need --sheet are noted here and judged after the loop, because --sheet may come
    // later in the line.
    std::vector<const OptionSpec*> sheetOnly;
    // Indexes into argv and not decoded text, since OUT.pdf is needed both as raw bytes and as
    // text.
    std::vector<int> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = Decode(argv[i]);
        // An empty argument and a lone "-" count as operands. Operands and options may be mixed
        // until "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(i);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value, --name value, -Xvalue, -X value.
        std::string name = arg, value;
        bool valueGiven = false;
        // Without this, an option given no value would still see the raw bytes of the one before
        // it.
        command.rawArgument.clear();
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                valueGiven = true;
                // The = is looked up again in the raw bytes, because decoding can change lengths
                // and eq counts in the decoded text. The first = is the one that splits:
                // --progress=a=b names the file a=b.
                const std::string_view raw(argv[i]);
                command.rawArgument = std::string(raw.substr(raw.find('=') + 1));
            }
        } else if (arg.size() > 2) {
            // Short options cannot be run together: -hV is -h with the value "V", which is refused
            // below because -h takes no argument.
            name = arg.substr(0, 2);
            value = arg.substr(2);
            valueGiven = true;
        }
        const OptionSpec* option = FindOption(name);
        if (option == nullptr) throw CommandLineError("unknown option " + QuoteShort(name));
        if (option->argument.empty()) {
            // Tests valueGiven and not value, so "--help=" with nothing after the sign is refused
            // as well.
            if (valueGiven) throw CommandLineError("the option " + std::string(option->longName) + " takes no argument");
        } else if (!valueGiven && option->argument.front() == '[') {
            // An optional argument: the next one when it starts with a digit.
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') {
                // "--mistakes out.pdf" leaves out.pdf an operand, but in "--mistakes 3.pdf" the
                // name is taken for N and refused; "--mistakes=20 3.pdf" keeps the two apart.
                value = Decode(argv[++i]);
                command.rawArgument = argv[i];
            }
        } else if (!valueGiven) {
            // The next argument is taken whatever it looks like: "--learner --sheet" makes
            // "--sheet" the learner's name.
            if (++i == argc) {
                throw CommandLineError("the option " + std::string(option->longName) + " needs an argument (" +
                                       std::string(option->argument) + ")");
            }
            value = Decode(argv[i]);
            command.rawArgument = argv[i];
        }
        if (option->sheetOnly) sheetOnly.push_back(option);
        if (option->sheetOption) {
            ApplySheetOption(command, *option->sheetOption, value);
        } else {
            option->apply(command, value);
        }
    }
    command.rawArgument.clear();
    // -h and -V answer whatever else the line asks.
    if (command.action == CommandLine::Action::Help || command.action == CommandLine::Action::Version) return command;
    // Counts the kinds asked for, not how often: --due given twice is still one, while --due with
    // --history-export is two. The action alone could not tell, as all three set it to History.
    const int historyActions = (command.historyExport.empty() ? 0 : 1) + (command.historyImport.empty() ? 0 : 1) +
                               (command.due ? 1 : 0);
    if (historyActions > 1) throw CommandLineError("--history-export, --history-import and --due go one at a time");
    if (command.action == CommandLine::Action::History) {
        if (command.learner.empty()) throw CommandLineError("the history options need --learner NAME");
        if (!operands.empty()) throw CommandLineError("unexpected argument " + QuoteShort(Decode(argv[operands.front()])));
        return command;
    }
    // A negative mistakes means that the option was not given; its own check lets nothing below 1
    // through.
    if (command.mistakes >= 0 && command.learner.empty()) throw CommandLineError("--mistakes needs --learner NAME");
    // The history commands have returned by now, so --mistakes is the one use left for a learner.
    if (!command.learner.empty() && command.mistakes < 0) {
        throw CommandLineError("--learner goes with --history-export, --history-import, --due or --sheet --mistakes");
    }
    if (command.action == CommandLine::Action::Window) {
        // This also catches --mistakes without --sheet, since its row is marked sheetOnly. The
        // first such option of the line is the one named.
        if (!sheetOnly.empty()) {
            throw CommandLineError("the option " + std::string(sheetOnly.front()->longName) + " needs --sheet");
        }
        if (!operands.empty()) {
            throw CommandLineError("unexpected argument " + QuoteShort(Decode(argv[operands.front()])) +
                                   " (the window takes no text; --sheet writes the sheet of a text)");
        }
        return command;
    }
    if (command.mistakes >= 0) {
        // The 错字本: the text comes from the learner's history.
        if (operands.size() != 1) throw CommandLineError("--sheet --mistakes needs OUT.pdf and no TEXT");
    } else if (operands.size() < 2) {
        throw CommandLineError("--sheet needs OUT.pdf and TEXT");
    }
    // The path comes from the raw argument, the name beside it from the decoded one. An empty
    // argument counts as an operand above, so it gets this far and is refused below.
    command.sheetFile = console::PathArgument(argv[operands[0]]);  // as given
    command.sheetFileName = Decode(argv[operands[0]]);
    if (command.sheetFileName.empty()) throw CommandLineError("no output file given (OUT.pdf is empty)");
    for (std::size_t k = 1; k < operands.size(); ++k) {
        // Separate arguments are joined by one space: "out.pdf 中 国" gives the text "中 国".
        if (k > 1) command.text += ' ';
        command.text += Decode(argv[operands[k]]);
    }
    return command;
}

std::string SynopsisText() {
    return "Usage: velkorin [OPTION]...\n"
           "       velkorin --sheet [OPTION]... [--] OUT.pdf TEXT...\n"
           "       velkorin --learner NAME --history-export|--history-import F.csv|--due [DAY]\n";
}

std::string UsageText() {
    std::string text = SynopsisText() +
                       "Show the stroke order of Chinese characters in a window, or write a\n"
                       "practice sheet of TEXT to OUT.pdf without one.\n\n";
    for (const OptionSpec& option : kOptions) {
        // Four spaces stand in for "-h, ", so that the long names line up.
        std::string names = option.shortName ? std::string("-") + option.shortName + ", " : "    ";
        names += option.longName;
        if (!option.argument.empty()) names += " " + std::string(option.argument);
        // Names shorter than 22 are padded, so resize never cuts one: "-h, --help" has 10.
        // "--history-export FILE.csv" comes to 29 with its indent, and its help starts on the next
        // line.
        if (names.size() < 22) names.resize(22, ' ');
        else names += "\n" + std::string(25, ' ');
        text += "  " + names + " " + std::string(option.help) + "\n";
    }
    text += "  --                     treat every later argument as OUT.pdf or TEXT\n\n"
            "Arguments: on Windows they are read as Unicode from the command line, whatever\n"
            "the code page; on other systems in the locale's encoding (LC_ALL, LC_CTYPE,\n"
            "LANG; UTF-8 when none is set), and text not valid in it is refused. The stroke\n"
            "table BH.dat and the pictures strokes.dat (and facts.dat for --pinyin and\n"
            "--stroke-names, words.dat for --pinyin) are read from the current folder,\n"
            "else the installed ones.\n"
            "The history CSV has the columns time,character,mode,strictness,strokes,hints,\n"
            "clean,mistakes (2026-01-05T08:00:00Z,我,默写,标准,7,0,0,2:reversed;5:missing-hook);\n"
            "an import with a bad line is refused with the line's number, and nothing is\n"
            "added. --due prints a character and its due date a line.\n"
            "Exit status: 0 on success, 1 when the window cannot start, 2 when the options\n"
            "are wrong or the sheet or the history cannot be written.\n";
    return text;
}

std::string VersionText() { return "velkorin " VELKORIN_VERSION "\n"; }

namespace {

// A character a terminal would act on instead of showing it (ESC, the other
// controls, DEL, the C1 controls, the marks that turn text around): shown
// as \xHH or \uHHHH.
bool ActsOnTerminal(char16_t c) {
    // The first range holds the line feed too: in an argument it is shown as \x0A and does not
    // break the message into two lines.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string Shown(std::u16string_view units) {
    std::string shown;
    std::size_t from = 0;
    // Runs one step past the end so that the last stretch of plain text is written too. For a,
    // ESC, b: at i = 1 it writes "a" and \x1B, at i = 3 it writes "b". The escaped characters are
    // single units, so no surrogate pair is split between stretches.
    for (std::size_t i = 0; i <= units.size(); ++i) {
        if (i < units.size() && !ActsOnTerminal(units[i])) continue;
        shown += stroke::ToUtf8(units.substr(from, i - from));
        if (i < units.size()) {
            char code[8];
            std::snprintf(code, sizeof code, units[i] < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(units[i]));
            shown += code;
        }
        from = i + 1;
    }
    return shown;
}

}  // namespace

// Counts all characters but keeps the first 24: a text of 24 is quoted whole, one of 30 is cut and
// followed by "(30 characters)". The cut is made before escaping, so an escape such as \x1B counts
// as one character.
std::string QuoteShort(std::string_view utf8) {
    const std::u16string units = stroke::FromUtf8(utf8);
    std::size_t characters = 0, cut = units.size();
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A pair counts once, at its first half, so the cut never falls inside one; a half without
        // its partner counts as a character of its own.
        if (units[i] >= 0xDC00 && units[i] <= 0xDFFF && i > 0 && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF) {
            continue;  // the second half of a pair
        }
        // Equality holds just once, at the 25th character; cut then stays there while the count
        // goes on to the end.
        if (++characters == kQuoteCharacters + 1) cut = i;
    }
    const std::string quoted = "\"" + Shown(std::u16string_view(units).substr(0, cut));
    if (characters <= kQuoteCharacters) return quoted + "\"";
    return quoted + "…\" (" + std::to_string(characters) + " characters)";
}
