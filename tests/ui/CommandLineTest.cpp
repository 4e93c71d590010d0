// The velkorin command line: the options read without a window.

#include <gtest/gtest.h>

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
#include "Sheet.h"
#include "SheetOptionTable.h"
#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;

CommandLine Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"velkorin"};
    for (const auto& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ReadsWhatTheArgumentsAsk) {
    std::setlocale(LC_ALL, "C");  // no locale: arguments are read as UTF-8
    const struct {
        std::vector<std::string> args;
        Action action;
        std::string file, text;
    } cases[] = {
        {{}, Action::Window, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"-V"}, Action::Version, "", ""},
        {{"--version", "--sheet"}, Action::Version, "", ""},
        {{"--sheet", "x.pdf", "--help"}, Action::Help, "", ""},  // -h answers whatever else is asked
        {{"--sheet", "练习.pdf", "中国", "人"}, Action::Sheet, "练习.pdf", "中国 人"},
        {{"a.pdf", "--sheet", "中"}, Action::Sheet, "a.pdf", "中"},  // options anywhere
        {{"--sheet", "--", "--", "-中"}, Action::Sheet, "--", "-中"},  // "--" ends the options
        {{"--sheet", "-", "中"}, Action::Sheet, "-", "中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLine command = Parse(c.args);
        EXPECT_EQ(command.action, c.action);
        if (c.action != Action::Sheet) continue;
        EXPECT_EQ(command.sheetFile, fs::path(std::u8string(c.file.begin(), c.file.end())));  // UTF-8 on every system
        EXPECT_EQ(command.sheetFileName, c.file);
        EXPECT_EQ(command.text, c.text);
    }
}

TEST(CommandLine, RefusesWrongArguments) {
    std::setlocale(LC_ALL, "C");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"-style", "fusion"}, "unknown option \"-s\""},
        {{"--help=yes"}, "the option --help takes no argument"},
        {{"中国"}, "unexpected argument \"中国\" (the window takes no text"},
        {{"--sheet"}, "--sheet needs OUT.pdf and TEXT"},
        {{"--sheet", "--", "中"}, "--sheet needs OUT.pdf and TEXT"},
        {{"--sheet", "", "中"}, "no output file given"},
        {{"--sheet", "\xFF\xFE.pdf", "中"}, "the argument '\\xFF\\xFE.pdf' is not text in the locale's encoding (UTF-8)"},
        {{"--sheet", "a.pdf", "\xED\xA0\x80"}, "is not text in the locale's encoding"},  // a surrogate
        {{"--sheet", "a.pdf", std::string(100000, '\xC0')}, "'\\xC0\\xC0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args).substr(0, 80));
        try {
            Parse(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const CommandLineError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_LT(message.size(), 200u) << "quotes too much";
        }
    }
}

// Every row of the sheet's table is an option that sets its field: each
// name, each end of a range, a switch; what lies past a range is refused.
TEST(CommandLine, EverySheetOptionSetsItsField) {
    std::setlocale(LC_ALL, "C");
    const auto sheet = [](std::vector<std::string> args) {
        args.insert(args.begin(), "--sheet");
        args.insert(args.end(), {"out.pdf", "中"});
        SheetOptions options;
        for (const CommandLine::SheetValue& given : Parse(args).sheet) {
            SetSheetOption(options, *given.option, given.value, given.text);
        }
        return options;
    };
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        SCOPED_TRACE(std::string(option.key));
        const std::string name(option.option);
        switch (option.kind) {
        case SheetOptionSpec::Kind::Named:
            for (const SheetOptionName& value : option.names) {
                EXPECT_EQ(option.get(sheet({name, std::string(value.name)})), value.value) << value.name;
            }
            EXPECT_THROW(sheet({name, "nothing"}), CommandLineError);
            break;
        case SheetOptionSpec::Kind::Number:
            EXPECT_EQ(option.get(sheet({name, std::to_string(option.min)})), option.min);
            EXPECT_EQ(option.get(sheet({name + "=" + std::to_string(option.max)})), option.max);
            for (const int wrong : {option.min - 1, option.max + 1}) {
                try {
                    sheet({name, std::to_string(wrong)});
                    ADD_FAILURE() << wrong << " accepted";
                } catch (const CommandLineError& e) {
                    EXPECT_EQ(std::string(e.what()), name + " takes a number from " + std::to_string(option.min) +
                                                         " to " + std::to_string(option.max) + ", not \"" +
                                                         std::to_string(wrong) + "\"");
                }
            }
            break;
        case SheetOptionSpec::Kind::Switch:
            if (option.argument.empty()) {
                EXPECT_EQ(option.get(sheet({})), option.switchTo ? 0 : 1) << "the default is the other way";
                EXPECT_EQ(option.get(sheet({name})), option.switchTo ? 1 : 0);
            } else {  // on|off
                EXPECT_EQ(option.get(sheet({name, "off"})), 0);
                EXPECT_EQ(option.get(sheet({name + "=on"})), 1);
                EXPECT_THROW(sheet({name, "yes"}), CommandLineError);
            }
            break;
        case SheetOptionSpec::Kind::Text:
            EXPECT_EQ(sheet({name, "第一课"}).title, QStringLiteral("第一课"));
            break;
        case SheetOptionSpec::Kind::Readings: {
            const SheetOptions options = sheet({name, "地=dì", name, "得=de"});
            EXPECT_TRUE(options.pinyin);
            EXPECT_EQ(options.readings.value(QStringLiteral("地")), QStringLiteral("dì"));
            EXPECT_EQ(options.readings.value(QStringLiteral("得")), QStringLiteral("de"));
            break;
        }
        }
        // A sheet's option without --sheet is refused.
        EXPECT_THROW(Parse({name, option.argument.empty() ? "" : "x"}), CommandLineError);
    }
}

TEST(CommandLine, ReadsTheHistoryOptions) {
    std::setlocale(LC_ALL, "C");
    const struct {
        std::vector<std::string> args;
        Action action;
        int mistakes;
        std::string dueDate;
    } cases[] = {
        {{"--learner", "小明", "--due"}, Action::History, -1, ""},
        {{"--learner", "小明", "--due", "2026-01-05"}, Action::History, -1, "2026-01-05"},
        {{"--due=2026-01-05", "--learner=小明", "--progress", "p.db"}, Action::History, -1, "2026-01-05"},
        {{"--learner", "小明", "--history-export", "out.csv"}, Action::History, -1, ""},
        {{"--sheet", "m.pdf", "--learner", "小明", "--mistakes"}, Action::Sheet, 20, ""},
        {{"--sheet", "m.pdf", "--learner", "小明", "--mistakes", "5"}, Action::Sheet, 5, ""},
        {{"--sheet", "--learner", "小明", "--mistakes=7", "m.pdf"}, Action::Sheet, 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLine command = Parse(c.args);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.learner, "小明");
        EXPECT_EQ(command.mistakes, c.mistakes);
        EXPECT_EQ(command.dueDate, c.dueDate);
    }
    EXPECT_EQ(Parse({"--sheet", "m.pdf", "--learner", "小明", "--mistakes"}).sheetFile, fs::path("m.pdf"));
    EXPECT_EQ(Parse({"--due", "--learner", "小明", "--progress", "p.db"}).progressFile, fs::path("p.db"));

    const struct {
        std::vector<std::string> args;
        std::string message;
    } wrong[] = {
        {{"--due"}, "the history options need --learner NAME"},
        {{"--learner", "小明"}, "--learner goes with"},
        {{"--learner", "小明", "--due", "2026-13-01"}, "--due takes a date as 2026-01-05, not \"2026-13-01\""},
        {{"--learner", "小明", "--due", "--history-export", "a.csv"}, "one at a time"},
        {{"--learner", "小明", "--mistakes"}, "the option --mistakes needs --sheet"},
        {{"--sheet", "m.pdf", "--mistakes"}, "--mistakes needs --learner NAME"},
        {{"--sheet", "m.pdf", "--learner", "小明", "--mistakes=0"}, "--mistakes takes a number from 1 to 200"},
        {{"--sheet", "m.pdf", "中", "--learner", "小明", "--mistakes"}, "needs OUT.pdf and no TEXT"},
        {{"--learner", "", "--due"}, "--learner needs a name"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        try {
            Parse(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const CommandLineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string usage = UsageText();
    EXPECT_EQ(usage.rfind(SynopsisText(), 0), 0u);
    for (const OptionSpec& option : CommandLineOptions()) {
        EXPECT_NE(usage.find(option.longName), std::string::npos) << option.longName;
        EXPECT_NE(usage.find(option.help), std::string::npos) << option.longName;
    }
    EXPECT_EQ(VersionText(), "velkorin " VELKORIN_VERSION "\n");
}

TEST(CommandLine, QuoteShortKeepsMessagesShort) {
    const struct {
        std::string text, quoted;
    } cases[] = {
        {"", "\"\""},
        {"中国", "\"中国\""},
        {std::string(24, 'a'), "\"" + std::string(24, 'a') + "\""},
        {std::string(1000000, 'a'), "\"" + std::string(24, 'a') + "…\" (1000000 characters)"},
        {std::string(30, 'x') + "𠂉", "\"" + std::string(24, 'x') + "…\" (31 characters)"},
        {std::string(23, 'x') + "𠂉𠂉", "\"" + std::string(23, 'x') + "𠂉…\" (25 characters)"},  // pairs stay whole
        // What a terminal would act on is shown, not sent: ESC, the other
        // controls, DEL, C1 controls, the marks that turn text around.
        {"地=\x1B[2J\x1B]0;owned\x07", "\"地=\\x1B[2J\\x1B]0;owned\\x07\""},
        {"a\tb\r\nc\x7F", "\"a\\x09b\\x0D\\x0Ac\\x7F\""},
        {"\xC2\x9B" "31m\u202Eabc", "\"\\u009B31m\\u202Eabc\""},
        {std::string(30, '\x1B'), [] {
             std::string s = "\"";
             for (int i = 0; i < 24; ++i) s += "\\x1B";
             return s + "…\" (30 characters)";
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteShort(c.text), c.quoted);
}

}  // namespace
