#include "stroke/CharacterFacts.h"

#include <utility>

#include "ByteReader.h"
#include "stroke/Checksum.h"
#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"

// The facts file (data/README.md, "Learner's facts", has the full
// description). All numbers are little-endian.
//
//   header   8 bytes "VKFACTS1", u32 format version (2, or 1), u32 number of
//            stroke names K, u32 number of characters N, u32 Adler-32 of
//            every byte after the header
//   names    K times: u8 length + UTF-8 name, u8 length + UTF-8 glyph,
//            u8 class digit ('1'..'5')
//   record   per character, ascending by code point: u32 code point, u16
//            frequency rank (version 2 only; 0: unranked), u8 flags
//            (bit 0: the radical is the mainland one), u8 source of the stroke
//            names (0..3), u8 number of readings, each u8 length + UTF-8;
//            u8 length + UTF-8 radical; u8 number of strokes, each u8 index
//            into the names; u16 length + UTF-8 gloss

namespace stroke {

namespace {

constexpr std::string_view kMagic = "VKFACTS1";
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kOldestVersion = 1;  // its records have no rank
constexpr std::size_t kHeaderSize = 24;

class Reader : public ByteReader {
public:
    Reader(std::string_view bytes, std::size_t pos, const std::filesystem::path& file)
        : ByteReader(bytes, pos, "Facts file", file) {}
};

// Reads one record after its code point, into `facts` when given; `check`
// checks it against the name table as well.
void ReadRecord(Reader& in, std::uint32_t version, const std::vector<std::string>& names,
                const std::vector<std::string>& glyphs, CharacterFacts* facts, bool check) {
    const int rank = version >= 2 ? static_cast<int>(in.U16()) : 0;
    if (facts) facts->frequencyRank = rank;
    const std::uint8_t flags = in.U8();
    const std::uint8_t from = in.U8();
    if (check && from > static_cast<std::uint8_t>(StrokeNamesFrom::Classes)) in.Fail("unknown source of names");
    const std::uint8_t readings = in.U8();
    if (check && readings > in.Left()) in.Fail("more readings than bytes left");
    if (facts) {
        facts->mainlandRadical = (flags & 1) != 0;
        facts->namesFrom = static_cast<StrokeNamesFrom>(from);
        facts->pinyin.reserve(readings);
    }
    for (std::uint8_t i = 0; i < readings; ++i) {
        const std::string_view reading = in.Text(in.U8(), check);
        if (check && reading.empty()) in.Fail("an empty reading");
        if (facts) facts->pinyin.emplace_back(reading);
    }
    const std::string_view radical = in.Text(in.U8(), check);
    if (facts) facts->radical = radical;
    const std::uint8_t strokes = in.U8();
    if (check && strokes > in.Left()) in.Fail("more strokes than bytes left");
    if (check && (strokes == 0) != (from == 0)) in.Fail("stroke names and their source disagree");
    for (std::uint8_t i = 0; i < strokes; ++i) {
        const std::uint8_t name = in.U8();
        if (name >= names.size()) in.Fail("a stroke name index past the name table");
        if (facts) {
            facts->strokeNames.push_back(names[name]);
            facts->strokeGlyphs.push_back(glyphs[name]);
        }
    }
    const std::uint32_t glossLength = in.U16();
    const std::string_view gloss = in.Text(glossLength, check);
    if (facts) facts->gloss = gloss;
}

}  // namespace

const std::vector<std::string>& CharacterFacts::NamesAgreeing(int strokes) const {
    static const std::vector<std::string> kNone;
    return strokes > 0 && StrokeCount() == strokes ? strokeNames : kNone;
}

FactsFile FactsFile::Load(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);  // messages name the whole path
    return FromBytes(ReadFileBytes(file, kMaxFileBytes), ec ? file : absolute);
}

FactsFile FactsFile::FromBytes(std::string bytes, const std::filesystem::path& file) {
    if (bytes.empty()) throw DamagedFileError::Whole("Facts file", file, "is empty");
    if (bytes.size() > kMaxFileBytes) {
        throw DamagedFileError::Whole("Facts file", file, "is too large (" + std::to_string(bytes.size()) +
                         " bytes)");
    }
    const std::string_view view(bytes);
    if (view.size() < kHeaderSize || view.substr(0, kMagic.size()) != kMagic) {
        throw DamagedFileError::Whole("", file, "is not a facts file");
    }
    Reader header(view, kMagic.size(), file);
    const std::uint32_t version = header.U32();
    if (version < kOldestVersion || version > kVersion) {
        throw DamagedFileError::Whole("Facts file", file, "has format version " + std::to_string(version) +
                         "; this program reads versions " + std::to_string(kOldestVersion) + " to " +
                         std::to_string(kVersion));
    }
    const std::uint32_t nameCount = header.U32();
    const std::uint32_t characters = header.U32();
    const std::uint32_t checksum = header.U32();
    if (Adler32(view.substr(kHeaderSize)) != checksum) {
        throw DamagedFileError::Whole("Facts file", file, "is damaged: its checksum does not match");
    }

    FactsFile facts;
    facts.version_ = version;
    Reader reader(view, kHeaderSize, file);
    // A name takes at least 3 bytes, a record at least 10.
    if (nameCount > reader.Left() / 3 || nameCount > 256) reader.Fail("more stroke names than bytes left");
    facts.names_.reserve(nameCount);
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        const std::string_view name = reader.Text(reader.U8(), true);
        const std::string_view glyph = reader.Text(reader.U8(), true);
        const std::uint8_t digit = reader.U8();
        if (name.empty() || digit < '1' || digit > '5') reader.Fail("a stroke name is malformed");
        facts.names_.emplace_back(name);
        facts.glyphs_.emplace_back(glyph);
    }
    if (characters > reader.Left() / 10) reader.Fail("more characters than bytes left");
    facts.packed_.reserve(characters);
    std::uint32_t previous = 0;
    for (std::uint32_t i = 0; i < characters; ++i) {
        const std::size_t start = reader.Position();
        const std::uint32_t code = reader.U32();
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) reader.Fail("a character is not a code point");
        if (i > 0 && code <= previous) reader.Fail("the characters are out of order");
        previous = code;
        ReadRecord(reader, version, facts.names_, facts.glyphs_, nullptr, true);
        facts.packed_.emplace(static_cast<char32_t>(code), start);
    }
    if (!reader.AtEnd()) reader.Fail("bytes follow the last character");
    facts.bytes_ = std::make_shared<const std::string>(std::move(bytes));
    return facts;
}

const CharacterFacts* FactsFile::Find(char32_t character) const {
    const std::lock_guard lock(*unpackedLock_);
    if (const auto it = unpacked_.find(character); it != unpacked_.end()) return it->second.get();
    const auto packed = packed_.find(character);
    if (packed == packed_.end()) return nullptr;
    const std::filesystem::path name = "facts file";
    Reader reader(*bytes_, packed->second + 4, name);
    auto facts = std::make_unique<CharacterFacts>();
    ReadRecord(reader, version_, names_, glyphs_, facts.get(), false);
    return unpacked_.emplace(character, std::move(facts)).first->second.get();
}

}  // namespace stroke
