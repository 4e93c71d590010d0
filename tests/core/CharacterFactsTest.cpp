// The facts file reader: a small file written here, read back, and damaged
// in each way a reader must refuse before it trusts a count.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SpecialFiles.h"
#include "TestFolder.h"
#include "stroke/CharacterFacts.h"
#include "stroke/FileBytes.h"

namespace {

void U16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void U32(std::string& out, std::uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}
void Short(std::string& out, const std::string& text) {
    out += static_cast<char>(text.size());
    out += text;
}

std::uint32_t Adler32(const std::string& data) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Two names (横 ㇐ 1, 横折 ㇕ 5), then 中 (zhōng zhòng, 丨, 横 横折, a gloss)
// and 丨 (no readings, no names, no gloss); with `ranked` (format version 2)
// each record holds its frequency rank as well: 丨 3000, 中 14.
std::string Body(bool ranked = false) {
    std::string body;
    Short(body, "横");
    Short(body, "㇐");
    body += '1';
    Short(body, "横折");
    Short(body, "㇕");
    body += '5';
    U32(body, 0x4E28);
    if (ranked) U16(body, 3000);
    body += std::string("\0\0\0", 3);
    Short(body, "");
    body += '\0';
    U16(body, 0);
    U32(body, 0x4E2D);
    if (ranked) U16(body, 14);
    body += std::string("\0\1\2", 3);
    Short(body, "zhōng");
    Short(body, "zhòng");
    Short(body, "丨");
    body += std::string("\2\0\1", 3);
    U16(body, 6);
    body += "middle";
    return body;
}

constexpr std::size_t kNames = 21;  // bytes of the two names

std::string File(const std::string& body, std::uint32_t names = 2, std::uint32_t characters = 2,
                 std::uint32_t version = 1) {
    std::string out = "VKFACTS1";
    U32(out, version);
    U32(out, names);
    U32(out, characters);
    U32(out, Adler32(body));
    return out + body;
}

TEST(FactsFile, ReadsWhatWasWritten) {
    testsupport::TempDir dir;
    const auto facts = stroke::FactsFile::Load(dir.Write("facts.dat", File(Body())));
    EXPECT_EQ(facts.Count(), 2u);
    const stroke::CharacterFacts* f = facts.Find(U'中');
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pinyin, (std::vector<std::string>{"zhōng", "zhòng"}));
    EXPECT_EQ(f->radical, "丨");
    EXPECT_EQ(f->strokeNames, (std::vector<std::string>{"横", "横折"}));
    EXPECT_EQ(f->strokeGlyphs, (std::vector<std::string>{"㇐", "㇕"}));
    EXPECT_EQ(f->namesFrom, stroke::StrokeNamesFrom::Named);
    EXPECT_EQ(f->gloss, "middle");
    EXPECT_EQ(f->NamesAgreeing(2).size(), 2u);
    EXPECT_TRUE(f->NamesAgreeing(3).empty());  // another row than the names'
    EXPECT_EQ(facts.Find(U'中'), f);           // unpacked once
    const stroke::CharacterFacts* bare = facts.Find(U'丨');
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->pinyin.empty() && bare->strokeNames.empty() && bare->gloss.empty());
    EXPECT_EQ(facts.Find(U'𠀀'), nullptr);
}

TEST(FactsFile, ReadsFrequencyRanksOfVersion2AndNoneOfVersion1) {
    testsupport::TempDir dir;
    const auto ranked = stroke::FactsFile::Load(dir.Write("ranked.dat", File(Body(true), 2, 2, 2)));
    ASSERT_NE(ranked.Find(U'中'), nullptr);
    EXPECT_EQ(ranked.Find(U'中')->frequencyRank, 14);
    EXPECT_EQ(ranked.Find(U'中')->gloss, "middle");  // the rest of the record as in version 1
    EXPECT_EQ(ranked.Find(U'丨')->frequencyRank, 3000);
    const auto old = stroke::FactsFile::Load(dir.Write("old.dat", File(Body())));
    EXPECT_EQ(old.Find(U'中')->frequencyRank, 0);
    // A version 1 body read as version 2 does not parse.
    EXPECT_THROW(stroke::FactsFile::Load(dir.Write("mixed.dat", File(Body(), 2, 2, 2))), stroke::FactsError);
}

TEST(FactsFile, RefusesDamageNamingFileAndPlace) {
    const std::string body = Body();
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // part of the error
    };
    auto changed = [&](std::size_t at, char c) {
        std::string b = body;
        b[at] = c;
        return File(b);
    };
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"other magic", "VKSTROKE" + File(body).substr(8), "is not a facts file"},
        {"newer version", File(body, 2, 2, 3), "format version 3"},
        {"version 0", File(body, 2, 2, 0), "format version 0"},
        {"ranks cut short", File(Body(true).substr(0, Body(true).size() - 3), 2, 2, 2), "damaged"},
        {"checksum", File(body).substr(0, 20) + "\1\2\3\4" + body, "checksum"},
        {"cut short", File(body.substr(0, body.size() - 3)), "damaged"},
        {"names past the bytes", File(body, 0xFFFFFF), "more stroke names than bytes left"},
        {"characters past the bytes", File(body, 2, 0x7FFFFFFF), "more characters than bytes left"},
        {"trailing bytes", File(body + "x"), "bytes follow the last character"},
        {"one character fewer", File(body, 2, 1), "bytes follow the last character"},
        {"name index", changed(body.size() - 9, '\7'), "name index past the name table"},
        {"readings past the bytes", changed(body.find("zh") - 2, '\xFF'), "damaged"},
        {"not UTF-8", changed(body.find("zh") + 2, '\xFF'), "not UTF-8"},
        {"order", File(body.substr(0, kNames) + body.substr(body.find("\x2D\x4E")) +
                       body.substr(kNames, body.find("\x2D\x4E") - kNames)),
         "out of order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)stroke::FactsFile::FromBytes(c.bytes, "/data/facts.dat");
            ADD_FAILURE() << "accepted";
        } catch (const stroke::FactsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("/data/facts.dat"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            if (message.find("damaged:") != std::string::npos && message.find("checksum") == std::string::npos) {
                EXPECT_NE(message.find("at byte"), std::string::npos) << message;
            }
        }
    }
}

TEST(FactsFile, OnlyARegularFileOfBoundedSizeIsRead) {
    testsupport::TempDir dir;
    EXPECT_THROW((void)stroke::FactsFile::Load(dir.path() / "none.dat"), stroke::FileReadError);
    EXPECT_THROW((void)stroke::FactsFile::Load(dir.path()), stroke::FileReadError);  // a folder
    if (const auto fifo = dir.path() / "fifo.dat"; testsupport::MakeFifo(fifo)) {
        EXPECT_THROW((void)stroke::FactsFile::Load(fifo), stroke::FileReadError);  // refused, not waited on
    }
    EXPECT_THROW((void)stroke::FactsFile::FromBytes(std::string(stroke::FactsFile::kMaxFileBytes + 1, 'x'), "big"),
                 stroke::FactsError);
}

}  // namespace
