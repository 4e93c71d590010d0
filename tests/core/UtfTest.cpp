#include "stroke/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace stroke;
using namespace std::string_literals;

namespace {

// Valid characters of every length, and the broken forms: cut-off sequences,
// stray continuation bytes, overlong forms, encoded surrogates, bytes that
// never occur in UTF-8, and a sequence cut off at the very end.
const std::string kMixed =
    "a中\xF0\xA0\x82\x87" "b\xE4\xB8" "c\x80\x80" "d\xC0\xAF" "e\xED\xA0\x80" "f\xF5\xFF\xFE"
    "g\xF0\x9F\x98" "h\xE0\x80" "\xC3\xA9\0\xF4\x90\x80\x80" "国\xF0\x9F"s;

// Decodes bytes cut at the given places.
std::u16string InPieces(std::string_view bytes, const std::vector<std::size_t>& cuts) {
    Utf8PieceDecoder decoder;
    std::u16string text;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        text += decoder.Decode(bytes.substr(from, cut - from));
        from = cut;
    }
    text += decoder.Decode(bytes.substr(from));
    return text + decoder.Finish();
}

TEST(Utf8PieceDecoder, AnySplitDecodesAsTheWhole) {
    const std::u16string whole = FromUtf8(kMixed);
    for (std::size_t i = 0; i <= kMixed.size(); ++i) {
        for (std::size_t j = i; j <= kMixed.size(); ++j) {
            ASSERT_EQ(InPieces(kMixed, {i, j}), whole) << "cut at " << i << " and " << j;
        }
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < kMixed.size(); ++i) everyByte.push_back(i);
    EXPECT_EQ(InPieces(kMixed, everyByte), whole);
}

TEST(Utf8PieceDecoder, HoldsBackOnlyAnUnfinishedCharacter) {
    struct Case {
        std::string piece;
        std::u16string now;
    } cases[] = {
        {"ab", u"ab"},
        {"a\xE4\xB8", u"a"},                 // 中 cut after two bytes
        {"a\xF0\x9F\x98", u"a"},             // an emoji cut after three
        {"a\xE4\xB8\xAD", u"a中"},
        {"a\x80\x80\x80\x80", u"a\uFFFD\uFFFD\uFFFD\uFFFD"},  // stray continuation bytes are final
        {"a\xC3", u"a"},
        {"", u""},
    };
    for (const auto& c : cases) {
        Utf8PieceDecoder decoder;
        EXPECT_EQ(decoder.Decode(c.piece), c.now) << ::testing::PrintToString(c.piece);
        EXPECT_EQ(c.now + decoder.Finish(), FromUtf8(c.piece)) << ::testing::PrintToString(c.piece);
    }
}

}  // namespace
