#include "stroke/StrokeTable.h"

#include <algorithm>
#include <limits>

#include "stroke/Decode.h"
#include "stroke/FileBytes.h"
#include "stroke/Utf.h"

namespace stroke {

std::u16string_view EntryCharacter(std::u16string_view line) {
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'1' && line[digits] <= u'5') ++digits;
    if (digits == 0 || digits + 1 >= line.size() || line[digits] != u' ') return {};
    const std::size_t at = digits + 1;
    const std::size_t length = CharLengthAt(line, at);
    if (at + length != line.size()) return {};
    if (length == 1 && (IsHighSurrogate(line[at]) || IsLowSurrogate(line[at]))) return {};
    return line.substr(at);
}

namespace {

char32_t CodePoint(std::u16string_view character) {
    if (character.size() == 2 && IsHighSurrogate(character[0]) && IsLowSurrogate(character[1])) {
        return 0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) + (character[1] - 0xDC00);
    }
    return character.empty() ? 0 : character[0];
}

bool IsControlOrSpace(char32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The line as a message shows it: at most 24 code units, controls as \uXXXX.
std::string Shown(std::u16string_view line) {
    constexpr std::size_t kShown = 24;
    std::u16string out;
    std::string escaped;
    const std::size_t n = std::min(line.size(), kShown);
    std::size_t i = 0;
    for (; i < n; ++i) {
        const char16_t c = line[i];
        if (IsControlOrSpace(c) && c != u' ') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(static_cast<char16_t>(kHex[(c >> shift) & 0xF]));
        } else {
            out.push_back(c);
        }
    }
    // Never half a surrogate pair at the cut.
    if (!out.empty() && IsHighSurrogate(out.back()) && i < line.size()) out.pop_back();
    std::string text = "\"" + ToUtf8(out) + (line.size() > kShown ? "…" : "") + "\"";
    return text;
}

const char* EncodingName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8: return "UTF-8";
        case Encoding::Utf16LE: return "UTF-16 LE";
        case Encoding::Utf16BE: return "UTF-16 BE";
        case Encoding::Gbk: return "GBK";
    }
    return "text";
}

// True when bytes are well-formed UTF-8 with at least one character of three
// or four bytes (as every Chinese character is): a file that an editor saved
// as UTF-8 without a byte-order mark. GBK text passes for UTF-8 only by
// chance, and never for long: its pairs of bytes at most make two-byte forms.
bool LooksLikeUtf8(std::string_view bytes) {
    bool beyondAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) extra = 1;
        else if (b >= 0xE0 && b <= 0xEF) extra = 2;
        else if (b >= 0xF0 && b <= 0xF4) extra = 3;
        else return false;
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        beyondAscii = beyondAscii || extra >= 2;
        i += extra + 1;
    }
    return beyondAscii;
}

// The number of lines Adopt makes of text.
std::size_t CountLines(std::u16string_view text) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++breaks;
    }
    const bool endsWithBreak = !text.empty() && (text.back() == u'\r' || text.back() == u'\n');
    return breaks + (text.empty() || endsWithBreak ? 0 : 1);
}

}  // namespace

std::string TableLineFault(std::u16string_view line) {
    if (line.empty()) return {};
    if (line.find(u'\uFFFD') != std::u16string_view::npos) {
        return "holds U+FFFD, the mark of bytes that could not be decoded: " + Shown(line);
    }
    if (line.size() >= 7 && line.starts_with(u"<--") && line.ends_with(u"-->")) {
        const std::u16string_view mark = line.substr(3, line.size() - 6);
        const std::u16string_view digit = mark.starts_with(u'/') ? mark.substr(1) : mark;
        if (digit.size() == 1 && digit[0] >= u'1' && digit[0] <= u'5') return {};
    }
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
    const std::u16string_view code = line.substr(0, digits);
    static constexpr const char* entry = " (an entry is a stroke code of the digits 1 to 5, one space and one character)";
    if (digits == 0 || digits == line.size() || line[digits] != u' ') return "is not an entry: " + Shown(line) + entry;
    if (code.find_first_not_of(u"12345") != std::u16string_view::npos) {
        return "has a digit other than 1 to 5 in its stroke code: " + Shown(line) + entry;
    }
    if (digits > kMaxStrokeCode) {
        return "has a stroke code of " + std::to_string(digits) + " digits, more than the " +
               std::to_string(kMaxStrokeCode) + " a table file may hold";
    }
    const std::u16string_view character = line.substr(digits + 1);
    const std::size_t length = CharLengthAt(character, 0);
    if (character.empty() || length != character.size()) return "is not an entry: " + Shown(line) + entry;
    const char32_t c = CodePoint(character);
    if ((c >= 0xD800 && c <= 0xDFFF) || IsControlOrSpace(c)) {
        return "is not an entry: " + Shown(line) + " (its character is a control, a space or half a surrogate pair)";
    }
    return {};
}

void StrokeTable::Clear() {
    text_.clear();
    text_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    lastLineOfUnit_.clear();
    lastLineOfUnit_.shrink_to_fit();
    lastLineOfPair_.clear();
    lastLineOfPair_.shrink_to_fit();
}

void StrokeTable::Load(const std::filesystem::path& fileName) {
    Clear();
    LoadChecked(fileName, true);
}

void StrokeTable::LoadChecked(const std::filesystem::path& fileName, bool index) {
    const auto fail = [&](std::size_t line, const std::string& reason) {
        Clear();
        std::error_code ec;
        auto absolute = std::filesystem::absolute(fileName, ec);
        return FileReadError(ec ? fileName : absolute, "read", "Line " + std::to_string(line) + " " + reason);
    };
    std::u16string text;
    DetectedEncoding detected{};
    bool startsWithHighByte = false;
    bool utf8WithoutMark = false;
    {
        const std::string bytes = ReadFileBytes(fileName, kMaxTableBytes);
        detected = DetectEncoding(bytes);
        startsWithHighByte = !bytes.empty() && static_cast<unsigned char>(bytes[0]) >= 0x80;
        utf8WithoutMark = detected.encoding == Encoding::Gbk && LooksLikeUtf8(bytes);
        text = Decode(std::string_view(bytes).substr(detected.markLength), detected.encoding);
    }
    // Counted before the lines are noted, so that a file of line breaks
    // takes no more memory than its text.
    if (CountLines(text) > kMaxTableLines) {
        throw fail(kMaxTableLines + 1, "is beyond the " + std::to_string(kMaxTableLines) +
                                           " lines a table file may have");
    }
    Adopt(std::move(text), index);
    for (std::size_t i = 0; i < Count(); ++i) {
        const std::u16string_view line = Line(i);
        std::string fault = TableLineFault(line);
        if (fault.empty()) continue;
        if (line.find(u'\uFFFD') != std::u16string_view::npos) {
            fault = std::string("holds bytes that are not ") + EncodingName(detected.encoding) + " (shown as U+FFFD): " +
                    Shown(line);
        }
        if (utf8WithoutMark) {
            fault += "; the file is UTF-8 without a byte-order mark, which is read as GBK: save it as UTF-8 with a "
                     "byte-order mark (EF BB BF) or as GBK";
        } else if (i == 0 && detected.encoding == Encoding::Gbk && startsWithHighByte) {
            fault += "; the file starts with no byte-order mark (EF BB BF for UTF-8, FF FE or FE FF for UTF-16), "
                     "so it is read as GBK";
        }
        throw fail(i + 1, fault);
    }
}

void StrokeTable::LoadBytes(std::string_view bytes) {
    Clear();
    Adopt(DecodeTableBytes(bytes));
}

void StrokeTable::LoadText(std::u16string_view text) {
    Clear();
    Adopt(std::u16string(text));
}

std::size_t StrokeTable::AddMissingEntriesFrom(const std::filesystem::path& fileName) {
    StrokeTable second;
    second.LoadChecked(fileName, false);  // only read through, never searched
    return AddMissingEntriesOf(second);
}

std::size_t StrokeTable::AddMissingEntries(std::string_view bytes) {
    StrokeTable second;
    second.LoadBytes(bytes);
    return AddMissingEntriesOf(second);
}

std::size_t StrokeTable::AddMissingEntriesOf(const StrokeTable& second) {
    // The index answers for the list's own lines only while lines are added.
    if (lastLineOfUnit_.empty()) BuildIndex();
    text_.reserve(text_.size() + second.text_.size());
    starts_.reserve(std::max<std::size_t>(starts_.size(), 1) + second.Count());
    std::size_t added = 0;
    std::vector<bool> taken(0x110000);  // characters added here, for a second table that repeats one
    for (std::size_t i = 0; i < second.Count(); ++i) {
        const std::u16string_view line = second.Line(i);
        const std::u16string_view character = EntryCharacter(line);
        if (character.empty() || character == u"\uFFFD") continue;
        const char32_t c = CodePoint(character);
        if (taken[c] || LastLineContaining(character)) continue;
        if (text_.size() + line.size() >= kNone) throw std::length_error("The stroke table is too large");
        if (starts_.empty()) starts_.push_back(0);
        text_.append(line);
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        taken[c] = true;
        ++added;
    }
    if (added) BuildIndex();
    return added;
}

void StrokeTable::Adopt(std::u16string text, bool index) {
    if (text.size() >= kNone) throw std::length_error("The stroke table is too large");

    // One pass, in place: drop the line breaks and note where each line starts.
    std::vector<std::uint32_t> starts;
    starts.reserve(text.size() / 8 + 2);
    const bool endsWithBreak = !text.empty() && (text.back() == u'\r' || text.back() == u'\n');
    char16_t* const base = text.data();
    char16_t* out = base;
    const char16_t* p = base;
    const char16_t* const end = p + text.size();
    if (p != end) starts.push_back(0);
    while (p != end) {
        const char16_t c = *p++;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && p != end && *p == u'\n') ++p;
            starts.push_back(static_cast<std::uint32_t>(out - base));
            if (p == end) break;  // no empty line after a final break
            continue;
        }
        *out++ = c;
    }
    text.resize(static_cast<std::size_t>(out - base));
    if (!starts.empty() && !endsWithBreak) starts.push_back(static_cast<std::uint32_t>(text.size()));

    text_ = std::move(text);
    starts_ = std::move(starts);
    if (index) BuildIndex();
}

void StrokeTable::BuildIndex() {
    lastLineOfUnit_.assign(0x10000, kNone);
    // Pairs by their high surrogate, a block of 1,024 lines for each high
    // surrogate that occurs: one pass, and a lookup is two steps.
    std::vector<std::vector<std::uint32_t>> lastLineOfPair(kHighSurrogates);
    const char16_t* const text = text_.data();
    for (std::uint32_t line = 0; line < Count(); ++line) {
        const std::uint32_t begin = starts_[line], end = starts_[line + 1];
        for (std::uint32_t k = begin; k < end; ++k) {
            lastLineOfUnit_[text[k]] = line;
            if (IsHighSurrogate(text[k]) && k + 1 < end && IsLowSurrogate(text[k + 1])) {
                auto& block = lastLineOfPair[text[k] - 0xD800u];
                if (block.empty()) block.assign(kLowSurrogates, kNone);
                block[text[k + 1] - 0xDC00u] = line;
            }
        }
    }
    lastLineOfPair_ = std::move(lastLineOfPair);
}

std::u16string_view StrokeTable::Line(std::size_t i) const {
    if (i >= Count()) {
        throw std::out_of_range("Line " + std::to_string(i) + " is beyond the table's " + std::to_string(Count()) +
                                " lines");
    }
    return std::u16string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
}

std::optional<std::size_t> StrokeTable::LastLineContaining(std::u16string_view key) const {
    if (key.size() == 1 && !lastLineOfUnit_.empty()) {
        const std::uint32_t line = lastLineOfUnit_[key[0]];
        if (line == kNone) return std::nullopt;
        return line;
    }
    if (key.size() == 2 && IsHighSurrogate(key[0]) && IsLowSurrogate(key[1])) {
        const std::size_t high = key[0] - 0xD800u;
        if (high >= lastLineOfPair_.size() || lastLineOfPair_[high].empty()) return std::nullopt;
        const std::uint32_t line = lastLineOfPair_[high][key[1] - 0xDC00u];
        if (line == kNone) return std::nullopt;
        return line;
    }
    return ScanLastLineContaining(key);
}

std::optional<std::size_t> StrokeTable::ScanLastLineContaining(std::u16string_view key) const {
    std::optional<std::size_t> found;
    if (key.empty()) return found;
    for (std::size_t i = 0; i < Count(); ++i) {
        if (Line(i).find(key) != std::u16string_view::npos) found = i;
    }
    return found;
}

std::size_t StrokeTable::MemoryBytes() const {
    std::size_t pairs = lastLineOfPair_.capacity() * sizeof(lastLineOfPair_[0]);
    for (const auto& block : lastLineOfPair_) pairs += block.capacity() * sizeof(std::uint32_t);
    return sizeof(*this) + text_.capacity() * sizeof(char16_t) + starts_.capacity() * sizeof(std::uint32_t) +
           lastLineOfUnit_.capacity() * sizeof(std::uint32_t) + pairs;
}

}  // namespace stroke
