// Checks of the shipped stroke table data/BH.dat: its bytes (form, sections,
// coverage of GBK, order) and the lines the core's StrokeTable makes of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "stroke/StrokeTable.h"

namespace {

constexpr std::size_t kLineCount = 21014;
constexpr std::size_t kEntryCount = 21004;
constexpr std::uint16_t kZero = 0xA996;  // 〇

struct Entry {
    std::size_t line;
    std::string code;
    std::uint16_t gbk;  // the character's two bytes, lead byte first
};

// The file, read once for all tests.
class ShippedTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(BH_DAT_PATH, std::ios::binary);
        ASSERT_TRUE(in) << "cannot open " << BH_DAT_PATH;
        bytes_ = std::string(std::istreambuf_iterator<char>(in), {});
        lines_.clear();
        std::size_t start = 0;
        for (std::size_t pos; (pos = bytes_.find("\r\n", start)) != std::string::npos; start = pos + 2) {
            lines_.push_back(bytes_.substr(start, pos - start));
        }
        lines_.push_back(bytes_.substr(start));
    }

    // Entry lines (code, space, two bytes) of section n, in file order;
    // fails the test for any line that is not of that form.
    static std::vector<Entry> Section(char n) {
        const std::string open = std::string("<--") + n + "-->";
        const std::string close = std::string("<--/") + n + "-->";
        auto begin = std::find(lines_.begin(), lines_.end(), open);
        auto end = std::find(lines_.begin(), lines_.end(), close);
        std::vector<Entry> entries;
        if (begin == lines_.end() || end == lines_.end() || end < begin) {
            ADD_FAILURE() << "section " << n << " has no markers";
            return entries;
        }
        for (auto it = begin + 1; it != end; ++it) {
            const std::string& line = *it;
            const std::size_t space = line.find(' ');
            const std::size_t index = static_cast<std::size_t>(it - lines_.begin());
            const bool form = space >= 1 && space <= 48 && line.size() == space + 3 &&
                              line.find_first_not_of("12345") == space;
            if (!form) {
                ADD_FAILURE() << "line " << index << " is no entry: " << line;
                continue;
            }
            const auto lead = static_cast<unsigned char>(line[space + 1]);
            const auto trail = static_cast<unsigned char>(line[space + 2]);
            entries.push_back({index, line.substr(0, space), static_cast<std::uint16_t>(lead << 8 | trail)});
        }
        return entries;
    }

    static std::string bytes_;
    static std::vector<std::string> lines_;
};

std::string ShippedTable::bytes_;
std::vector<std::string> ShippedTable::lines_;

// Every Chinese character of GBK, and 〇.
std::set<std::uint16_t> GbkChineseCharacters() {
    std::set<std::uint16_t> codes;
    auto add = [&](int leadFirst, int leadLast, int trailFirst, int trailLast) {
        for (int lead = leadFirst; lead <= leadLast; ++lead) {
            for (int trail = trailFirst; trail <= trailLast; ++trail) {
                if (trail != 0x7F) codes.insert(static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
    };
    add(0xB0, 0xF7, 0xA1, 0xFE);  // GB2312
    for (int trail = 0xFA; trail <= 0xFE; ++trail) codes.erase(static_cast<std::uint16_t>(0xD700 | trail));
    add(0x81, 0xA0, 0x40, 0xFE);  // GBK/3
    add(0xAA, 0xFE, 0x40, 0xA0);  // GBK/4, with FE50-FEA0
    codes.insert(kZero);
    return codes;
}

TEST_F(ShippedTable, IsGbkWithCrLfBetweenLinesAndNoneAfterTheLast) {
    ASSERT_GE(bytes_.size(), 3u);
    EXPECT_NE(bytes_.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes_.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(bytes_.substr(0, 2), "\xFE\xFF");
    EXPECT_NE(bytes_.back(), '\n');
    EXPECT_NE(bytes_.back(), '\r');
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        EXPECT_EQ(lines_[i].find_first_of("\r\n"), std::string::npos) << "lone CR or LF in line " << i;
    }
    EXPECT_EQ(lines_.size(), kLineCount);
    EXPECT_EQ(GbkChineseCharacters().size(), kEntryCount);
}

TEST_F(ShippedTable, HasFiveSectionsOfTheEntriesStartingWithTheirDigit) {
    std::vector<std::string> expectedMarkers;
    std::size_t entries = 0;
    for (char n = '1'; n <= '5'; ++n) {
        expectedMarkers.push_back(std::string("<--") + n + "-->");
        expectedMarkers.push_back(std::string("<--/") + n + "-->");
        for (const Entry& e : Section(n)) {
            EXPECT_EQ(e.code[0], n) << "line " << e.line;
        }
        entries += Section(n).size();
    }
    std::vector<std::string> markers;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(markers),
                 [](const std::string& line) { return line.starts_with("<--"); });
    EXPECT_EQ(markers, expectedMarkers);
    EXPECT_EQ(entries, kEntryCount);
    EXPECT_EQ(lines_.front(), "<--1-->");
    EXPECT_EQ(lines_.back(), "<--/5-->");
}

TEST_F(ShippedTable, HoldsEveryGbkChineseCharacterExactlyOnce) {
    std::map<std::uint16_t, std::size_t> seen;
    for (char n = '1'; n <= '5'; ++n) {
        for (const Entry& e : Section(n)) {
            const auto [it, inserted] = seen.emplace(e.gbk, e.line);
            EXPECT_TRUE(inserted) << "character of lines " << it->second << " and " << e.line;
        }
    }
    std::set<std::uint16_t> present;
    for (const auto& [gbk, line] : seen) present.insert(gbk);
    const std::set<std::uint16_t> expected = GbkChineseCharacters();
    std::vector<std::uint16_t> missing, extra;
    std::set_difference(expected.begin(), expected.end(), present.begin(), present.end(), std::back_inserter(missing));
    std::set_difference(present.begin(), present.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first GBK " << std::hex << missing.front();
    EXPECT_TRUE(extra.empty()) << extra.size() << " not Chinese characters of GBK, the first " << std::hex
                               << extra.front();
}

// A dictionary's stroke index: fewer strokes first, then the code digit by
// digit, then the GBK code; 〇 closes section 5.
TEST_F(ShippedTable, SectionsAreInDictionaryStrokeOrder) {
    for (char n = '1'; n <= '5'; ++n) {
        std::vector<Entry> entries = Section(n);
        if (n == '5') {
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.back().gbk, kZero);
            EXPECT_EQ(entries.back().code, "5");
            entries.pop_back();
        }
        auto key = [](const Entry& e) { return std::tuple(e.code.size(), e.code, e.gbk); };
        for (std::size_t i = 1; i < entries.size(); ++i) {
            EXPECT_LT(key(entries[i - 1]), key(entries[i]))
                << "lines " << entries[i - 1].line << " and " << entries[i].line;
        }
    }
}

TEST_F(ShippedTable, SectionSizesStayNearTheReferenceTable) {
    const std::map<char, double> reference = {{'1', 6241}, {'2', 3306}, {'3', 4976}, {'4', 4522}, {'5', 1959}};
    for (const auto& [n, size] : reference) {
        EXPECT_NEAR(static_cast<double>(Section(n).size()), size, size * 0.005) << "section " << n;
    }
}

class LoadedShippedTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { table_.Load(BH_DAT_PATH); }

    // The entry line of the character c, found by its last code unit.
    static std::u16string EntryOf(char16_t c) {
        std::u16string found;
        for (std::size_t i = 0; i < table_.Count(); ++i) {
            const std::u16string_view line = table_.Line(i);
            if (!line.empty() && line.back() == c) {
                EXPECT_TRUE(found.empty()) << "two lines end with U+" << std::hex << static_cast<int>(c);
                found = line;
            }
        }
        return found;
    }

    static stroke::StrokeTable table_;
};

stroke::StrokeTable LoadedShippedTable::table_;

TEST_F(LoadedShippedTable, GivesAllLinesWithMarkersAtBothEnds) {
    ASSERT_EQ(table_.Count(), kLineCount);
    EXPECT_EQ(table_.Line(0), u"<--1-->");
    EXPECT_EQ(table_.Line(1), u"1 一");
    EXPECT_EQ(table_.Line(kLineCount - 2), u"5 〇");
    EXPECT_EQ(table_.Line(kLineCount - 1), u"<--/5-->");
}

TEST_F(LoadedShippedTable, HoldsTheKnownEntries) {
    const std::u16string dragon = u"4143125111515111";  // 龍
    const std::vector<std::u16string> entries = {
        u"2512 中", u"25112141 国", u"1324 不", u"132121 在", u"1 一",
        u"5341 丒", u"5 〇",        u"52 丩",   dragon + dragon + dragon + u" 龘",
        // Traditional characters as the stroke-order standard writes them.
        u"534335342 飛", u"411125134125122 論", u"211211121241252 鬧", u"3411243155124134 錄",
        u"2522112513534454 還",
    };
    for (const std::u16string& entry : entries) {
        EXPECT_EQ(EntryOf(entry.back()), entry);
    }
    const std::u16string longest = EntryOf(u'龘');
    EXPECT_EQ(longest.find(u' '), 48u);
}

// FE50-FEA0: the BMP's standard character where there is one, else the
// private-use code point; always one code unit.
TEST_F(LoadedShippedTable, LoadsEachOfTheEightyFe50ToFea0EntriesAsOneCodeUnit) {
    const std::map<std::uint16_t, char16_t> feRow = {
        {0xFE50, 0x2E81}, {0xFE51, 0xE816}, {0xFE52, 0xE817}, {0xFE53, 0xE818}, {0xFE54, 0x2E84},
        {0xFE55, 0x3473}, {0xFE56, 0x3447}, {0xFE57, 0x2E88}, {0xFE58, 0x2E8B}, {0xFE59, 0x9FB4},
        {0xFE5A, 0x359E}, {0xFE5B, 0x361A}, {0xFE5C, 0x360E}, {0xFE5D, 0x2E8C}, {0xFE5E, 0x2E97},
        {0xFE5F, 0x396E}, {0xFE60, 0x3918}, {0xFE61, 0x9FB5}, {0xFE62, 0x39CF}, {0xFE63, 0x39DF},
        {0xFE64, 0x3A73}, {0xFE65, 0x39D0}, {0xFE66, 0x9FB6}, {0xFE67, 0x9FB7}, {0xFE68, 0x3B4E},
        {0xFE69, 0x3C6E}, {0xFE6A, 0x3CE0}, {0xFE6B, 0x2EA7}, {0xFE6C, 0xE831}, {0xFE6D, 0x9FB8},
        {0xFE6E, 0x2EAA}, {0xFE6F, 0x4056}, {0xFE70, 0x415F}, {0xFE71, 0x2EAE}, {0xFE72, 0x4337},
        {0xFE73, 0x2EB3}, {0xFE74, 0x2EB6}, {0xFE75, 0x2EB7}, {0xFE76, 0xE83B}, {0xFE77, 0x43B1},
        {0xFE78, 0x43AC}, {0xFE79, 0x2EBB}, {0xFE7A, 0x43DD}, {0xFE7B, 0x44D6}, {0xFE7C, 0x4661},
        {0xFE7D, 0x464C}, {0xFE7E, 0x9FB9}, {0xFE80, 0x4723}, {0xFE81, 0x4729}, {0xFE82, 0x477C},
        {0xFE83, 0x478D}, {0xFE84, 0x2ECA}, {0xFE85, 0x4947}, {0xFE86, 0x497A}, {0xFE87, 0x497D},
        {0xFE88, 0x4982}, {0xFE89, 0x4983}, {0xFE8A, 0x4985}, {0xFE8B, 0x4986}, {0xFE8C, 0x499F},
        {0xFE8D, 0x499B}, {0xFE8E, 0x49B7}, {0xFE8F, 0x49B6}, {0xFE90, 0x9FBA}, {0xFE91, 0xE855},
        {0xFE92, 0x4CA3}, {0xFE93, 0x4C9F}, {0xFE94, 0x4CA0}, {0xFE95, 0x4CA1}, {0xFE96, 0x4C77},
        {0xFE97, 0x4CA2}, {0xFE98, 0x4D13}, {0xFE99, 0x4D14}, {0xFE9A, 0x4D15}, {0xFE9B, 0x4D16},
        {0xFE9C, 0x4D17}, {0xFE9D, 0x4D18}, {0xFE9E, 0x4D19}, {0xFE9F, 0x4DAE}, {0xFEA0, 0x9FBB},
    };
    ASSERT_EQ(feRow.size(), 80u);
    // The file's lines, split at CR LF, give the line numbers of the byte pairs.
    std::ifstream in(BH_DAT_PATH, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::size_t line = 0, start = 0, found = 0;
    ASSERT_EQ(table_.Count(), kLineCount);
    while (start <= bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view text(bytes.data() + start, end - start);
        if (text.size() >= 3 && text[text.size() - 3] == ' ') {
            const auto gbk = static_cast<std::uint16_t>(static_cast<unsigned char>(text[text.size() - 2]) << 8 |
                                                        static_cast<unsigned char>(text[text.size() - 1]));
            if (const auto it = feRow.find(gbk); it != feRow.end()) {
                ++found;
                const std::u16string_view loaded = table_.Line(line);
                const std::u16string code(text.begin(), text.end() - 3);
                EXPECT_EQ(loaded, code + u' ' + it->second) << "GBK " << std::hex << gbk << ", line " << std::dec << line;
            }
        }
        ++line;
        start = end + 2;
    }
    EXPECT_EQ(found, 80u);
}

}  // namespace
