// The index must answer exactly as the scan over all lines does.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

using stroke::StrokeTable;

namespace {

void ExpectIndexAgreesWithScan(const StrokeTable& table) {
    std::set<char16_t> units = {u'\0', u'x', u'\uFFFF', char16_t(0xD800), char16_t(0xDC00)};
    std::set<std::u16string> pairs = {u"\U00020087"};
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const auto line = table.Line(i);
        for (std::size_t k = 0; k < line.size(); ++k) {
            units.insert(line[k]);
            if (stroke::CharLengthAt(line, k) == 2) pairs.emplace(line.substr(k, 2));
        }
    }
    for (char16_t u : units) {
        const std::u16string key(1, u);
        ASSERT_EQ(table.LastLineContaining(key), table.ScanLastLineContaining(key)) << "unit " << int(u);
    }
    for (const auto& pair : pairs) {
        ASSERT_EQ(table.LastLineContaining(pair), table.ScanLastLineContaining(pair));
    }
    EXPECT_EQ(table.LastLineContaining(u""), std::nullopt);
}

TEST(Index, AgreesWithScanOnFixtures) {
    const std::u16string texts[] = {
        u"",
        u"<--1-->\r\n1 一\r\n1324 不\r\n<--/1-->\r\n<--5-->\r\n5341 丒\r\n5 〇\r\n<--/5-->",
        u"1234 𠂇\n4321 𠂇\n5 𠂉\r\n" + std::u16string(1, char16_t(0xD840)) + u"\n" + std::u16string(1, char16_t(0xDC87)) + u"x",
        u"a\r\r\nb\n\n中中中\r",
    };
    for (const auto& text : texts) {
        StrokeTable table;
        table.LoadText(text);
        ExpectIndexAgreesWithScan(table);
    }
}

TEST(Index, AgreesWithScanOnRandomTables) {
    std::mt19937 random(20160119);
    const char16_t alphabet[] = {u'1', u'2', u'5', u' ', u'<', u'中', u'国', char16_t(0xD840), char16_t(0xDC87), u'\r', u'\n', u'a'};
    for (int round = 0; round < 50; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) text += alphabet[random() % std::size(alphabet)];
        StrokeTable table;
        table.LoadText(text);
        ExpectIndexAgreesWithScan(table);
    }
}

TEST(Index, LongerKeysFallBackToTheScan) {
    StrokeTable table;
    table.LoadText(u"2512 中\r\n25112141 国\r\n12 中");
    EXPECT_EQ(table.LastLineContaining(u"25"), 1u);
    EXPECT_EQ(table.LastLineContaining(u"2 中"), 2u);
    EXPECT_EQ(table.LastLineContaining(u"99"), std::nullopt);
}

}  // namespace
