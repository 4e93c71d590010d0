// Pinyin as a schoolbook sets it.
#include <gtest/gtest.h>

#include "SheetFixture.h"

using namespace sheettest;

TEST(SheetPinyinTest, SetAsASchoolbookSetsIt) {
    using Tone = SheetPinyin::Tone;
    const struct Case {
        const char* reading;
        const char* letters;
        std::vector<Tone> tones;
    } cases[] = {
        {"chuáng", "chuɑnɡ", {{3, 2}}},
        {"shuāng", "shuɑnɡ", {{3, 1}}},
        {"zhuàng", "zhuɑnɡ", {{3, 4}}},
        {"guǐ", "ɡuı", {{2, 3}}},   // the tone over the i stands in for its dot
        {"lǜ", "lü", {{1, 4}}},     // over ü, which keeps its dots
        {"nǚ", "nü", {{1, 3}}},
        {"lü", "lü", {}},
        {"ér", "er", {{0, 2}}},
        {"ma", "mɑ", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const SheetPinyin pinyin = SchoolbookPinyin(QString::fromUtf8(c.reading));
        EXPECT_EQ(pinyin.letters, QString::fromUtf8(c.letters)) << c.reading;
        EXPECT_EQ(pinyin.tones, c.tones) << c.reading;
    }
}
