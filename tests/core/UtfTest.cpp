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

// IsUtf8 answers as converting there and back does, for every sequence of one
// and two bytes, every three-byte form with its second byte's whole range,
// the four-byte forms at their edges, and the broken forms of kMixed within
// text; AppendCodePoints gives the code points the conversion gives.
TEST(IsUtf8, AnswersAsTheRoundTrip) {
    const auto roundTrips = [](const std::string& bytes) { return ToUtf8(FromUtf8(bytes)) == bytes; };
    std::vector<std::string> cases;
    for (int a = 0; a < 256; ++a) {
        cases.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) cases.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    for (int a = 0xE0; a <= 0xEF; ++a) {
        for (int b = 0x70; b <= 0xC5; ++b) {
            for (const int c : {0x7F, 0x80, 0xBF, 0xC0}) cases.push_back({char(a), char(b), char(c)});
        }
    }
    for (int a = 0xEF; a <= 0xF5; ++a) {
        for (const int b : {0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0}) {
            for (const int c : {0x80, 0xC0}) {
                for (const int d : {0x7F, 0x80, 0xBF}) cases.push_back({char(a), char(b), char(c), char(d)});
            }
        }
    }
    for (std::size_t cut = 0; cut <= kMixed.size(); ++cut) cases.push_back("plain ASCII text, " + kMixed.substr(0, cut));
    for (const std::string& bytes : cases) {
        ASSERT_EQ(IsUtf8(bytes), roundTrips(bytes)) << testing::PrintToString(bytes);
        if (!IsUtf8(bytes)) continue;
        const std::u16string text = FromUtf8(bytes);
        std::u32string expected;
        for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) expected.push_back(CodePointAt(text, i));
        std::u32string got = U"x";
        AppendCodePoints(bytes, got);
        ASSERT_EQ(got, U"x" + expected) << testing::PrintToString(bytes);
    }
}
