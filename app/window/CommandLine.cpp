#include "CommandLine.h"

#include "Console.h"

#include <cstdio>
#include <initializer_list>

#include "stroke/History.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"

#ifdef _WIN32
#define VELKORIN_HISTORY_PLACE "%APPDATA%\\Velkorin\\history.db"
#else
#define VELKORIN_HISTORY_PLACE "~/.local/share/Velkorin/history.db"
#endif

#ifndef VELKORIN_VERSION
#define VELKORIN_VERSION "1.0.20160119"
#endif

namespace {

constexpr std::size_t kQuoteCharacters = 24;

// value when it is one of names, else the error that lists them.
std::string OneOf(const char* option, const std::string& value, std::initializer_list<const char*> names) {
    std::string listed;
    std::size_t k = 0;
    for (const char* name : names) {
        if (value == name) return value;
        if (k > 0) listed += k + 1 == names.size() ? " or " : ", ";
        listed += name;
        ++k;
    }
    throw CommandLineError(std::string(option) + " takes " + listed + ", not " + QuoteShort(value));
}

const std::vector<OptionSpec> kOptions = {
    {"--sheet", 0, "", "write the practice sheet of TEXT to OUT.pdf and exit, without a window", false,
     [](CommandLine& c, const std::string&) {
         if (c.action == CommandLine::Action::Window) c.action = CommandLine::Action::Sheet;
     }},
    {"--mode", 0, "KIND", "characters 单字 (default), or the text in order by words 词语 or lines 句子", true,
     [](CommandLine& c, const std::string& value) {
         c.sheet.mode = OneOf("--mode", value, {"characters", "words", "lines"});
     }},
    {"--grid", 0, "KIND", "squares: tian 田字格 (default), mi 米字格, fang 方格, huigong 回宫格", true,
     [](CommandLine& c, const std::string& value) {
         if (value != "tian" && value != "mi" && value != "fang" && value != "huigong") {
             throw CommandLineError("--grid takes tian, mi, fang or huigong, not " + QuoteShort(value));
         }
         c.sheet.grid = value;
     }},
    {"--grid-color", 0, "COLOR", "the squares' lines: red 红 (default), green 绿, black 黑, grey 灰", true,
     [](CommandLine& c, const std::string& value) {
         c.sheet.gridColor = OneOf("--grid-color", value, {"red", "green", "black", "grey"});
     }},
    {"--size", 0, "SIZE", "squares of small 15 mm, medium 18 mm (default), large 22 mm", true,
     [](CommandLine& c, const std::string& value) {
         c.sheet.size = OneOf("--size", value, {"small", "medium", "large"});
     }},
    {"--copies", 0, "N", "grey copies to trace, 0 to 10 (3 by default)", true,
     [](CommandLine& c, const std::string& value) {
         const bool digits = !value.empty() && value.size() <= 2 &&
                             value.find_first_not_of("0123456789") == std::string::npos;
         if (!digits || std::stoi(value) > 10) throw CommandLineError("--copies takes a number from 0 to 10, not " + QuoteShort(value));
         c.sheet.copies = std::stoi(value);
     }},
    {"--shade", 0, "PERCENT", "ink of the copies to trace, 5 to 60 (20 by default)", true,
     [](CommandLine& c, const std::string& value) {
         const bool digits = !value.empty() && value.size() <= 2 &&
                             value.find_first_not_of("0123456789") == std::string::npos;
         if (!digits || std::stoi(value) < 5 || std::stoi(value) > 60) {
             throw CommandLineError("--shade takes a number from 5 to 60, not " + QuoteShort(value));
         }
         c.sheet.shade = std::stoi(value);
     }},
    {"--lines", 0, "N", "rows of empty squares after each character's copies, 0 to 5 (1 by default)", true,
     [](CommandLine& c, const std::string& value) {
         if (value.size() != 1 || value[0] < '0' || value[0] > '5') {
             throw CommandLineError("--lines takes a number from 0 to 5, not " + QuoteShort(value));
         }
         c.sheet.lines = value[0] - '0';
     }},
    {"--fade", 0, "", "copies to trace fading from dark to light (描红渐淡)", true,
     [](CommandLine& c, const std::string&) { c.sheet.fade = true; }},
    {"--pinyin", 0, "", "a 四线三格 over each square with the character's reading", true,
     [](CommandLine& c, const std::string&) { c.sheet.pinyin = true; }},
    {"--reading", 0, "字=PINYIN", "the reading over a character, as 地=dì (repeatable; turns on --pinyin)", true,
     [](CommandLine& c, const std::string& value) {
         const std::u16string text = stroke::FromUtf8(value);
         const std::size_t eq = text.find(u'=');
         const std::u16string reading = eq == std::u16string::npos ? u"" : text.substr(eq + 1);
         const bool oneCharacter = eq != std::u16string::npos && eq > 0 && stroke::CharLengthAt(text, 0) == eq;
         // Letters of pinyin only: a-z, ü and the vowels with tone marks.
         static constexpr std::u16string_view kLetters = u"abcdefghijklmnopqrstuvwxyzüāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜńňǹḿ";
         const bool pinyin = !reading.empty() && reading.size() <= 8 &&
                             reading.find_first_not_of(kLetters) == std::u16string::npos;
         if (!oneCharacter || !pinyin) {
             throw CommandLineError("--reading takes a character, = and its pinyin in lower case (地=dì), not " +
                                    QuoteShort(value));
         }
         c.sheet.readings.emplace_back(stroke::ToUtf8(text.substr(0, eq)), stroke::ToUtf8(reading));
         c.sheet.pinyin = true;
     }},
    {"--sandhi", 0, "on|off", "一 and 不 with the tone of running text on words and lines sheets (on by default)", true,
     [](CommandLine& c, const std::string& value) { c.sheet.sandhi = OneOf("--sandhi", value, {"on", "off"}); }},
    {"--stroke-names", 0, "", "each stroke's name under its step", true,
     [](CommandLine& c, const std::string&) { c.sheet.strokeNames = true; }},
    {"--no-merge", 0, "", "a block for every repeat of a character too", true,
     [](CommandLine& c, const std::string&) { c.sheet.noMerge = true; }},
    {"--no-steps", 0, "", "no step-by-step strokes", true,
     [](CommandLine& c, const std::string&) { c.sheet.noSteps = true; }},
    {"--title", 0, "TEXT", "the sheet's title (by default the text itself)", true,
     [](CommandLine& c, const std::string& value) {
         c.sheet.title = value;
         c.sheet.titleGiven = true;
     }},
    {"--name-line", 0, "", "a 班级 ____ 姓名 ____ 日期 ____ line under the title", true,
     [](CommandLine& c, const std::string&) { c.sheet.nameLine = true; }},
    {"--paper", 0, "SIZE", "a4 (the default) or letter", true,
     [](CommandLine& c, const std::string& value) {
         if (value != "a4" && value != "letter") throw CommandLineError("--paper takes a4 or letter, not " + QuoteShort(value));
         c.sheet.paper = value;
     }},
    {"--landscape", 0, "", "the page on its side", true,
     [](CommandLine& c, const std::string&) { c.sheet.landscape = true; }},
    {"--progress", 0, "FILE", "the learners' history in FILE, not the user's own (" VELKORIN_HISTORY_PLACE ")", false,
     [](CommandLine& c, const std::string& value) {
         if (value.empty()) throw CommandLineError("--progress needs a file name");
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
         if (!value.empty() && !stroke::EndOfLocalDate(value)) {
             throw CommandLineError("--due takes a date as 2026-01-05, not " + QuoteShort(value));
         }
         c.due = true;
         c.dueDate = value;
         c.action = CommandLine::Action::History;
     }},
    {"--mistakes", 0, "[N]", "with --sheet: a 错字本 of the learner's N most missed characters (20)", true,
     [](CommandLine& c, const std::string& value) {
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
         if (c.action != CommandLine::Action::Help) c.action = CommandLine::Action::Version;
     }},
};

// An argument's bytes for a message: printable ASCII as it is, other bytes as
// \xHH, at most a short piece.
std::string ShowBytes(std::string_view bytes) {
    std::string shown;
    for (std::size_t i = 0; i < bytes.size() && i < kQuoteCharacters; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            shown += static_cast<char>(b);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            shown += hex;
        }
    }
    if (bytes.size() > kQuoteCharacters) shown += "…";
    return "'" + shown + "'";
}

std::string Decode(const char* argument) {
    const std::string_view bytes(argument);
    if (auto text = stroke::DecodeLocaleText(bytes)) return std::move(*text);
    throw CommandLineError("the argument " + ShowBytes(bytes) + " is not text in the locale's encoding (" +
                           stroke::LocaleEncodingName() + ")");
}

const OptionSpec* FindOption(std::string_view name) {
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

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine command;
    bool optionsEnded = false;
    std::vector<const OptionSpec*> sheetOnly;
    std::vector<int> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = Decode(argv[i]);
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
        command.rawArgument.clear();
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                valueGiven = true;
                const std::string_view raw(argv[i]);
                command.rawArgument = std::string(raw.substr(raw.find('=') + 1));
            }
        } else if (arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
            valueGiven = true;
        }
        const OptionSpec* option = FindOption(name);
        if (option == nullptr) throw CommandLineError("unknown option " + QuoteShort(name));
        if (option->argument.empty()) {
            if (valueGiven) throw CommandLineError("the option " + std::string(option->longName) + " takes no argument");
        } else if (!valueGiven && option->argument.front() == '[') {
            // An optional argument: the next one when it starts with a digit.
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') {
                value = Decode(argv[++i]);
                command.rawArgument = argv[i];
            }
        } else if (!valueGiven) {
            if (++i == argc) {
                throw CommandLineError("the option " + std::string(option->longName) + " needs an argument (" +
                                       std::string(option->argument) + ")");
            }
            value = Decode(argv[i]);
            command.rawArgument = argv[i];
        }
        if (option->sheetOnly) sheetOnly.push_back(option);
        option->apply(command, value);
    }
    command.rawArgument.clear();
    // -h and -V answer whatever else the line asks.
    if (command.action == CommandLine::Action::Help || command.action == CommandLine::Action::Version) return command;
    const int historyActions = (command.historyExport.empty() ? 0 : 1) + (command.historyImport.empty() ? 0 : 1) +
                               (command.due ? 1 : 0);
    if (historyActions > 1) throw CommandLineError("--history-export, --history-import and --due go one at a time");
    if (command.action == CommandLine::Action::History) {
        if (command.learner.empty()) throw CommandLineError("the history options need --learner NAME");
        if (!operands.empty()) throw CommandLineError("unexpected argument " + QuoteShort(Decode(argv[operands.front()])));
        return command;
    }
    if (command.mistakes >= 0 && command.learner.empty()) throw CommandLineError("--mistakes needs --learner NAME");
    if (!command.learner.empty() && command.mistakes < 0) {
        throw CommandLineError("--learner goes with --history-export, --history-import, --due or --sheet --mistakes");
    }
    if (command.action == CommandLine::Action::Window) {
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
    command.sheetFile = console::PathArgument(argv[operands[0]]);  // as given
    command.sheetFileName = Decode(argv[operands[0]]);
    if (command.sheetFileName.empty()) throw CommandLineError("no output file given (OUT.pdf is empty)");
    for (std::size_t k = 1; k < operands.size(); ++k) {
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
        std::string names = option.shortName ? std::string("-") + option.shortName + ", " : "    ";
        names += option.longName;
        if (!option.argument.empty()) names += " " + std::string(option.argument);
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
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string Shown(std::u16string_view units) {
    std::string shown;
    std::size_t from = 0;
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

std::string QuoteShort(std::string_view utf8) {
    const std::u16string units = stroke::FromUtf8(utf8);
    std::size_t characters = 0, cut = units.size();
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] >= 0xDC00 && units[i] <= 0xDFFF && i > 0 && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF) {
            continue;  // the second half of a pair
        }
        if (++characters == kQuoteCharacters + 1) cut = i;
    }
    const std::string quoted = "\"" + Shown(std::u16string_view(units).substr(0, cut));
    if (characters <= kQuoteCharacters) return quoted + "\"";
    return quoted + "…\" (" + std::to_string(characters) + " characters)";
}
