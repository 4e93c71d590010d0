#include "stroke/StrokeTable.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "SpecialFiles.h"
#include "stroke/DataFiles.h"
#include "stroke/Decode.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"

using fixtures::Lines;
using fixtures::TempDir;
using stroke::LoadError;
using stroke::StrokeTable;

namespace {

// The same five lines, written in every encoding and with every kind of line break.
const std::vector<std::u16string> kLines = {u"<--2-->", u"2512 中", u"25112141 国", u"", u"<--/2-->"};
// The same lines in GBK: 中 is D6 D0, 国 is B9 FA.
const std::vector<std::string> kGbkLines = {"<--2-->", "2512 \xD6\xD0", "25112141 \xB9\xFA", "", "<--/2-->"};

auto Join(const auto& lines, const auto& brk, bool finalBreak) {
    std::decay_t<decltype(lines[0])> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || finalBreak) out += brk;
    }
    return out;
}

class TableForms : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(TableForms, GiveTheSameLines) {
    const auto [encoding, breakStyle, finalBreak] = GetParam();
    const std::u16string breaks[] = {u"\r\n", u"\n", u"\r"};
    const std::string gbkBreaks[] = {"\r\n", "\n", "\r"};
    std::string bytes;
    const std::u16string text = Join(kLines, breaks[breakStyle], finalBreak);
    switch (encoding) {
        case 0: bytes = Join(kGbkLines, gbkBreaks[breakStyle], finalBreak); break;
        case 1: bytes = "\xEF\xBB\xBF" + stroke::ToUtf8(text); break;
        case 2: bytes = "\xFF\xFE" + fixtures::Utf16Bytes(text, false); break;
        case 3: bytes = "\xFE\xFF" + fixtures::Utf16Bytes(text, true); break;
    }
    TempDir dir;
    StrokeTable table;
    table.Load(dir.Write("BH.dat", bytes));
    EXPECT_EQ(Lines(table), kLines);
}

std::string FormName(const ::testing::TestParamInfo<std::tuple<int, int, bool>>& info) {
    const char* encodings[] = {"Gbk", "Utf8", "Utf16LE", "Utf16BE"};
    const char* breaks[] = {"CrLf", "Lf", "Cr"};
    return std::string(encodings[std::get<0>(info.param)]) + breaks[std::get<1>(info.param)] +
           (std::get<2>(info.param) ? "FinalBreak" : "NoFinalBreak");
}

INSTANTIATE_TEST_SUITE_P(EveryEncodingAndBreak, TableForms,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 3), ::testing::Bool()),
                         FormName);

TEST(StrokeTable, LineBreakEdges) {
    struct Case {
        std::string bytes;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"\xFF\xFE", {}},
        {"\r\n", {u""}},
        {"\r", {u""}},
        {"\n\n", {u"", u""}},
        {"a\r\r\nb", {u"a", u"", u"b"}},
        {"a\n\rb", {u"a", u"", u"b"}},
        {" a \t", {u" a \t"}},  // kept as it is
        {"a\r\n\r\n", {u"a", u""}},
        // A mark only counts at the very start; elsewhere it is text.
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", {u"\uFEFFx"}},
    };
    for (const auto& c : cases) {
        StrokeTable table;
        table.LoadBytes(c.bytes);
        EXPECT_EQ(Lines(table), c.lines) << "bytes: " << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(table.Count(), c.lines.size());
    }
}

TEST(StrokeTable, BadBytesBecomeReplacementCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string line;
    } cases[] = {
        {"GBK lead byte cut off at the end", "1 \x81", u"1 \uFFFD"},
        {"GBK lead byte with a bad trail", "\x81\x20x", u"\uFFFD x"},
        {"GBK 0xFF", "a\xFF" "b", u"a\uFFFDb"},
        {"UTF-8 cut off", "\xEF\xBB\xBF" "a\xE4\xB8", u"a\uFFFD"},
        {"UTF-8 stray continuation byte", "\xEF\xBB\xBF\x80z", u"\uFFFDz"},
        {"UTF-8 encoded surrogate", "\xEF\xBB\xBF\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"UTF-16 LE lone trailing byte", std::string("\xFF\xFE" "a\0", 4) + "b", u"a\uFFFD"},
        {"UTF-16 BE lone trailing byte", std::string("\xFE\xFF\0a", 4) + "b", u"a\uFFFD"},
    };
    for (const auto& c : cases) {
        StrokeTable table;
        table.LoadBytes(c.bytes);
        ASSERT_EQ(table.Count(), 1u) << c.what;
        EXPECT_EQ(table.Line(0), c.line) << c.what;
    }
}

TEST(StrokeTable, GbkFe50ToFea0AreOneCodeUnitEach) {
    std::string bytes;
    for (int trail = 0x50; trail <= 0xA0; ++trail) {
        if (trail == 0x7F) continue;
        bytes += '\xFE';
        bytes += static_cast<char>(trail);
        bytes += "\r\n";
    }
    StrokeTable table;
    table.LoadBytes(bytes);
    ASSERT_EQ(table.Count(), 80u);
    for (std::size_t i = 0; i < table.Count(); ++i) {
        ASSERT_EQ(table.Line(i).size(), 1u) << "line " << i;
        EXPECT_NE(table.Line(i)[0], u'\uFFFD') << "line " << i;
        EXPECT_FALSE(stroke::IsHighSurrogate(table.Line(i)[0]) || stroke::IsLowSurrogate(table.Line(i)[0]));
    }
    // Standard characters where the BMP has one, private use for the six beyond it.
    EXPECT_EQ(table.Line(0), u"⺁");        // FE50
    EXPECT_EQ(table.Line(1), u"\uE816");  // FE51: U+20087 lies beyond the BMP
    EXPECT_EQ(table.Line(9), u"龴");       // FE59, U+9FB4
    EXPECT_EQ(table.Line(78), u"䶮");      // FE9F
    EXPECT_EQ(table.Line(79), u"龻");      // FEA0, U+9FBB
    int privateUse = 0;
    for (std::size_t i = 0; i < table.Count(); ++i) privateUse += table.Line(i)[0] >= 0xE000 && table.Line(i)[0] < 0xF900;
    EXPECT_EQ(privateUse, 6);
}

TEST(StrokeTable, GbkOtherwiseDecodesAsCodePage936) {
    StrokeTable table;
    table.LoadBytes("1 \xD2\xBB\r\n5 \xA9\x96\r\n\x81\x40");  // 一, 〇, 丂
    EXPECT_EQ(Lines(table), (std::vector<std::u16string>{u"1 一", u"5 〇", u"丂"}));
}

TEST(StrokeTable, LoadErrorsNameThePathAndTheReason) {
    TempDir dir;
    const auto directory = dir.path() / "dir.dat";
    std::filesystem::create_directory(directory);

    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    std::vector<Case> cases = {
        {dir.path() / "missing.dat", "No such file or directory"},
        {directory, "Is a directory"},
        {testsupport::NullDevice(), "Not a regular file"},
    };
    if (const auto fifo = dir.path() / "fifo.dat"; testsupport::MakeFifo(fifo)) {
        cases.push_back({fifo, "Not a regular file"});  // must not wait for a writer
    }
    if (const auto dangling = dir.path() / "dangling.dat"; testsupport::MakeSymlink(dir.path() / "nowhere", dangling)) {
        cases.push_back({dangling, "No such file or directory"});
    }
    for (const auto& c : cases) {
        StrokeTable table;
        table.LoadBytes("1 x\r\n2 y");
        try {
            table.Load(c.file);
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.file.string() + "\". " + c.reason);
            EXPECT_EQ(e.reason(), c.reason);
        }
        EXPECT_EQ(table.Count(), 0u) << c.file;
    }
}

TEST(StrokeTable, FileFarBeyondAnyTableIsRefused) {
    TempDir dir;
    const auto huge = dir.Write("BH.dat", "1 x");
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);  // sparse: takes no disk
    StrokeTable table;
    table.LoadBytes("1 x");
    try {
        table.Load(huge);
        ADD_FAILURE() << "loaded a 1 GiB file";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + huge.string() + "\". File too large (more than 16777216 bytes)");
    }
    EXPECT_EQ(table.Count(), 0u);
}

TEST(StrokeTable, RelativeNameResolvesAgainstCurrentFolder) {
    TempDir dir;
    dir.Write("BH.dat", "2512 \xD6\xD0");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    StrokeTable table;
    table.Load("BH.dat");
    EXPECT_EQ(table.Line(0), u"2512 中");
    std::filesystem::remove(dir.path() / "BH.dat");
    try {
        table.Load("BH.dat");
        ADD_FAILURE();
    } catch (const LoadError& e) {
        EXPECT_EQ(e.path(), dir.path() / "BH.dat");
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + (dir.path() / "BH.dat").string() + "\". No such file or directory");
    }
    std::filesystem::current_path(before);
}

TEST(StrokeTable, ClearAndLineBounds) {
    StrokeTable table;
    table.LoadBytes("a\r\nb");
    EXPECT_THROW(table.Line(2), std::out_of_range);
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_THROW(table.Line(0), std::out_of_range);
    EXPECT_FALSE(table.LastLineContaining(u"a"));
}

}  // namespace

TEST(StrokeTable, SecondTableAddsOnlyTheCharactersTheFirstLacks) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string first;  // GBK
        std::string second;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"new characters after the first table, section marks left out", "<--2-->\r\n2512 \xD6\xD0\r\n<--/2-->",
         bom + "<--4-->\r\n45112 𬣙\r\n451 䶮\r\n<--/4-->",
         {u"<--2-->", u"2512 中", u"<--/2-->", u"45112 𬣙", u"451 䶮"}},
        {"the first table's row wins", "2512 \xD6\xD0", bom + "25111 中\r\n45112 𬣙",
         {u"2512 中", u"45112 𬣙"}},
        {"a repeated character is taken once, the first time", "", bom + "1 𬣙\r\n11 𬣙", {u"1 𬣙"}},
        {"lines that are no entries are left out", "2512 \xD6\xD0",
         bom + "x 𬣙\r\n 𬣙\r\n12 𬣙𬣙\r\n12\r\n12 ab", {u"2512 中"}},
        {"a second table without a mark is read as GBK", "", "25112141 \xB9\xFA", {u"25112141 国"}},
    };
    for (const auto& c : cases) {
        StrokeTable table;
        table.LoadBytes(c.first);
        const std::size_t before = table.Count();
        EXPECT_EQ(table.AddMissingEntries(c.second), c.lines.size() - before) << c.name;
        EXPECT_EQ(Lines(table), c.lines) << c.name;
        for (std::size_t i = before; i < table.Count(); ++i) {
            const std::u16string_view line = table.Line(i);
            const std::u16string_view character = line.substr(line.find(u' ') + 1);
            EXPECT_EQ(table.LastLineContaining(character), i) << c.name;
        }
    }
}

TEST(StrokeTable, SecondTableIsFoundBesideTheFirstAndIsOptional) {
    TempDir dir;
    const auto first = dir.Write("BH.dat", "2512 \xD6\xD0");
    StrokeTable table;
    EXPECT_EQ(stroke::LoadStrokeTables(table, first, dir.path() / "nowhere"), 1u);
    EXPECT_EQ(Lines(table), std::vector<std::u16string>{u"2512 中"});
    dir.Write("BH-ext.dat", "\xEF\xBB\xBF" "45112 𬣙");
    EXPECT_EQ(stroke::LoadStrokeTables(table, first, dir.path() / "nowhere"), 1u);
    EXPECT_EQ(Lines(table), (std::vector<std::u16string>{u"2512 中", u"45112 𬣙"}));
}

// A second table that exists but cannot be read, or whose lines a table
// file may not hold, is reported as the first would be, naming it and the
// reason; the first table's lines stay.
TEST(StrokeTable, SecondTableThatCannotBeReadIsReported) {
    TempDir dir;
    const auto first = dir.Write("BH.dat", "2512 \xD6\xD0");
    const auto second = dir.path() / "BH-ext.dat";
    const std::string entry = " (an entry is a stroke code of the digits 1 to 5, one space and one character)";
    const std::string shown = stroke::PathText(second);
    struct Case {
        const char* name;
        std::function<bool()> make;  // false where the system has no such file
        std::string message;         // after "Cannot "
    } cases[] = {
        {"folder", [&] { return std::filesystem::create_directory(second); },
         "open file \"" + shown + "\". Is a directory"},
        {"fifo", [&] { return testsupport::MakeFifo(second); }, "open file \"" + shown + "\". Not a regular file"},
        {"link to a device", [&] { return testsupport::MakeSymlink(testsupport::NullDevice(), second); },
         "open file \"" + shown + "\". Not a regular file"},
        {"dangling link", [&] { return testsupport::MakeSymlink(dir.path() / "nowhere", second); },
         "open file \"" + shown + "\". No such file or directory"},
        {"damaged mark", [&] { return !dir.Write("BH-ext.dat", "\xEF\xBB" "45112 𬣙").empty(); },
         "read file \"" + shown + "\". Line 1 is not an entry: \"" +
             stroke::ToUtf8(stroke::DecodeTableBytes("\xEF\xBB" "45112 𬣙")) + "\"" + entry +
             "; the file starts with no byte-order mark (EF BB BF for UTF-8, FF FE or FE FF for UTF-16), so it is "
             "read as GBK"},
        {"digit nine", [&] { return !dir.Write("BH-ext.dat", "\xEF\xBB\xBF" "9 𬣙\r\n45112 𬣙").empty(); },
         "read file \"" + shown + "\". Line 1 has a digit other than 1 to 5 in its stroke code: \"9 𬣙\"" +
             entry},
        {"digit zero", [&] { return !dir.Write("BH-ext.dat", "\xEF\xBB\xBF" "<--1-->\r\n0 𫐄").empty(); },
         "read file \"" + shown + "\". Line 2 has a digit other than 1 to 5 in its stroke code: \"0 𫐄\"" +
             entry},
        {"stray GBK byte", [&] { return !dir.Write("BH-ext.dat", "12 \xB0").empty(); },
         "read file \"" + shown + "\". Line 1 holds bytes that are not GBK (shown as U+FFFD): \"12 \uFFFD\""},
        {"code beyond the bound", [&] { return !dir.Write("BH-ext.dat", "\xEF\xBB\xBF" + std::string(129, '1') + " 𬣙").empty(); },
         "read file \"" + shown + "\". Line 1 has a stroke code of 129 digits, more than the 128 a table file "
                                              "may hold"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(second);
        if (!c.make()) continue;
        StrokeTable table;
        try {
            stroke::LoadStrokeTables(table, first, dir.path() / "nowhere");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const stroke::SecondTableError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot " + c.message) << c.name;
            EXPECT_EQ(e.FirstTableLines(), 1u) << c.name;
        }
        EXPECT_EQ(Lines(table), std::vector<std::u16string>{u"2512 中"}) << c.name;
    }
}
