/*
 * Turns text into rows that pair a character with its strokes, drawn as glyphs from the digits of
 * its table entry. MakeStrokeRowRecords walks the text and looks characters up, MakeStrokeRows
 * formats its records, and Utf8Rows wraps both to append the same rows as UTF-8, remembering them
 * by character. Its slots hold offsets into rows_ rather than pointers, so rows_ may reallocate as
 * it grows.
 */
#include "stroke/StrokeRows.h"

#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "stroke/Utf.h"

namespace stroke {

// Drops spaces and curly double quotes and upper-cases ASCII letters only, so "a" becomes "A" and
// a lone space becomes an empty key.
std::u16string NormaliseKey(std::u16string_view key) {
    std::u16string out;
    out.reserve(key.size());
    for (char16_t c : key) {
        if (c == u' ' || c == u'“' || c == u'”') continue;
        out.push_back((c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c);
    }
    return out;
}

// Accepts exactly one code point, either a single non-surrogate unit or a proper high-low pair;
// empty text and lone surrogates return false before ICU is asked.
bool IsHanCharacter(std::u16string_view character) {
    UChar32 cp = 0;
    if (character.size() == 1 && !IsHighSurrogate(character[0]) && !IsLowSurrogate(character[0])) {
        cp = character[0];
    } else if (character.size() == 2 && IsHighSurrogate(character[0]) && IsLowSurrogate(character[1])) {
        cp = U16_GET_SUPPLEMENTARY(character[0], character[1]);
    } else {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(cp, &status);
    return U_SUCCESS(status) && script == USCRIPT_HAN;
}

std::u16string FormatStrokeRow(const StrokeRow& row) {
    static constexpr char16_t kGlyphs[] = {u'一', u'丨', u'丿', u'丶', u'乛'};
    std::u16string text;
    text.reserve(row.character.size() + kRowGap.size() + row.digits.size() + 1);
    text.append(row.character).append(kRowGap);
    if (!row.Found()) return text.append(kNotFound);
    // The row is the entry without its character, wherever that stands: an
    // entry for a digit itself ("12345 1") loses that digit from its strokes.
    const char16_t self = row.character.size() == 1 ? row.character[0] : 0;
    for (const char digit : row.digits) {
        // Digits must be '1' to '5' to stay inside kGlyphs: '3' gives index 2, the glyph 丿.
        if (static_cast<char16_t>(digit) != self) text.push_back(kGlyphs[digit - '1']);
    }
    text.push_back(u' ');
    return text;
}

void MakeStrokeRowRecords(const StrokeTable& table, std::u16string_view text, const StrokeRowSink& emit,
                          const Pump& pump) {
    StrokeRow row;
    for (std::size_t i = 0; i < text.size();) {
        const std::u16string_view character = text.substr(i, CharLengthAt(text, i));
        i += character.size();
        const std::u16string key = NormaliseKey(character);
        // A space or curly quote ends here, with no row and no pump call.
        if (key.empty()) continue;
        if (pump) pump();
        // Only the character's own entry answers for it: a marker or another
        // character's entry that merely contains the key (a digit, "<", half
        // of a surrogate pair) never does.
        const auto line = table.LastLineContaining(key);
        if (line && EntryCharacter(table.Line(*line)) == key) {
            const std::u16string_view entry = table.Line(*line);
            row.character.assign(key);
            row.digits.assign(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(entry.find(u' ')));
            emit(row);
        } else if (IsHanCharacter(character)) {
            // Characters without an entry get a row only if they are Han. The digits must be
            // cleared because row is reused and may still hold those of an earlier character.
            row.character.assign(character);
            row.digits.clear();
            emit(row);
        }
    }
}

void MakeStrokeRows(const StrokeTable& table, std::u16string_view text, const RowSink& emit, const Pump& pump) {
    MakeStrokeRowRecords(table, text, [&](const StrokeRow& row) { emit(FormatStrokeRow(row)); }, pump);
}

Utf8Rows::Utf8Rows(const StrokeTable& table, std::size_t keptBytes) : table_(&table), keptBytes_(keptBytes) {}

Utf8Rows::~Utf8Rows() = default;

// Leaves the new row in made_ even when it cannot be kept, so Append can still copy it from there.
// A character that yields no row is kept as a slot of size 0, which saves looking it up again.
Utf8Rows::Slot Utf8Rows::Make(std::u16string_view character) {
    // The one row maker, so that a kept row cannot differ from a made one.
    made_.clear();
    MakeStrokeRows(*table_, character, [&](std::u16string_view text) { made_ += ToUtf8(text) + "\n"; });
    // Capping at kUnknown - 1 stops a real offset from ever equalling the marker. With a limit of
    // 100 and 95 bytes used, a 6-byte row is refused but a later 5-byte row still fits.
    if (rows_.size() + made_.size() > std::min<std::size_t>(keptBytes_, kUnknown - 1)) return Slot{};
    const Slot slot{static_cast<std::uint32_t>(rows_.size()), static_cast<std::uint32_t>(made_.size())};
    rows_ += made_;
    return slot;
}

void Utf8Rows::Append(std::u16string_view text, std::string& out) {
    if (units_.empty()) units_.resize(0x10000);
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p != end) {
        Slot* kept;
        std::size_t length = 1;
        if (IsHighSurrogate(*p) && p + 1 != end && IsLowSurrogate(p[1])) {
            if (pairs_.empty()) pairs_.resize(0x400);
            // The high surrogate picks a block and the low one a slot in it: U+20000 is D840 DC00,
            // so block 0x40, slot 0.
            auto& block = pairs_[*p - 0xD800u];
            if (!block) block = std::make_unique<Block>();
            kept = &(*block)[p[1] - 0xDC00u];
            length = 2;
        } else {
            // Lone surrogates are handled here too, as single units.
            kept = &units_[*p];
        }
        // The kept pointer survives the call to Make, which changes only made_ and rows_, not the
        // slot tables.
        if (kept->offset == kUnknown) {
            *kept = Make(std::u16string_view(p, length));
            if (kept->offset == kUnknown) out += made_;  // no room to keep it
        }
        if (kept->offset != kUnknown) out.append(rows_.data() + kept->offset, kept->size);
        p += length;
    }
}

std::size_t Utf8Rows::MemoryBytes() const {
    // Uses capacity rather than size, so reserved but unused space counts too.
    std::size_t bytes = sizeof(*this) + rows_.capacity() + units_.capacity() * sizeof(Slot) +
                        pairs_.capacity() * sizeof(pairs_[0]);
    for (const auto& block : pairs_) bytes += block ? sizeof(Block) : 0;
    return bytes;
}

}  // namespace stroke
