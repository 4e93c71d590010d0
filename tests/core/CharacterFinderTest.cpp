// Typed pinyin cut into toneless syllables, and readings stripped of their
// tones, as the pinyin finder keys them.

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "stroke/CharacterFinder.h"

namespace {

using Strings = std::vector<std::string>;

TEST(PinyinSyllables, CutsTypedTextIntoKnownSyllables) {
    std::unordered_map<std::string, std::vector<char32_t>> known;
    for (const char* s : {"zhong", "guo", "lv", "lu", "nv", "xi", "an", "xian", "a", "e", "er", "ge", "ren"}) {
        known[s] = {U'一'};
    }
    struct Case {
        const char* typed;
        Strings syllables;
    };
    const Case cases[] = {
        {"zhong", {"zhong"}},
        {"ZhongGuo", {"zhong", "guo"}},
        {"zhong  guo ", {"zhong", "guo"}},
        {"lv", {"lv"}},
        {"lü", {"lv"}},
        {"LÜ", {"lv"}},
        {"lu:", {"lv"}},
        {"lu", {"lu"}},
        {"xian", {"xian"}},   // the fewest syllables
        {"xi'an", {"xi", "an"}},
        {"xi an", {"xi", "an"}},
        {"geren", {"ge", "ren"}},
        {"", {}},
        {"   ", {}},
        {"v", {}},            // no syllable
        {"zhongx", {}},       // a run that cannot be cut
        {"zhong1", {}},       // digits
        {"中", {}},
        {"zhong,guo", {}},
        {":", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stroke::PinyinSyllables(c.typed, known), c.syllables) << c.typed;
    }
}

TEST(PinyinSyllables, TonelessReadings) {
    struct Case {
        const char* reading;
        const char* toneless;
    };
    const Case cases[] = {
        {"zhōng", "zhong"}, {"lǜ", "lv"}, {"nǚ", "nv"}, {"lü", "lv"}, {"ér", "er"}, {"de", "de"},
        {"ê̄", "e"},         {"ǹg", "ng"}, {"m̀", "m"},   {"Lǚ", "lv"}, {"", ""},     {"zh ng", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(stroke::TonelessPinyin(c.reading), c.toneless) << c.reading;
}

}  // namespace
