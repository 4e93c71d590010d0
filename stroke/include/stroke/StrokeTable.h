#pragma once
// The stroke table: the lines of BH.dat, in file order, read-only once loaded.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/FileBytes.h"

namespace stroke {

// The character of an entry line (a stroke code of the digits 1-5, one space,
// one character; a surrogate pair is one character), or empty when the line
// is not of that form: a marker, a line of any other shape.
std::u16string_view EntryCharacter(std::u16string_view line);

// A table file that could not be opened or read (see FileBytes.h), or one
// with a line that is no entry (the reason names the line).
using LoadError = FileReadError;

// The limits of a table file (data/README.md, "Limits of the table files").
// A stroke code has at most 128 digits: twice the most strokes of any
// character Unicode encodes (64: 𪚥 and 𠔻), where the shipped table's longest
// code has 48. A file has at most 1,048,576 lines, ten times the Han
// characters of Unicode, and at most 16 MiB, twice what so many short lines
// take: every table loads in well under 100 MB.
inline constexpr std::size_t kMaxStrokeCode = 128;
inline constexpr std::size_t kMaxTableLines = std::size_t{1} << 20;
inline constexpr std::uintmax_t kMaxTableBytes = std::uintmax_t{16} << 20;

// Why a line may not stand in a table file, or empty when it may. A table
// file holds entries (a stroke code of 1 to kMaxStrokeCode digits 1-5, one
// space, one character that is no control, space or U+FFFD), section marks
// <--1--> ... <--/5-->, and empty lines.
std::string TableLineFault(std::u16string_view line);

class StrokeTable {
public:
    // Empties the list.
    void Clear();

    // Replaces the list with the lines of the named file, resolved against the
    // current directory. Throws LoadError when the file cannot be opened or read
    // (anything but a regular file counts as unopenable), when it breaks a
    // limit above, or when a line is no entry, mark or empty line
    // (TableLineFault; the first such line is named by its number); the list
    // is then empty.
    void Load(const std::filesystem::path& fileName);

    // Replaces the list with the lines of bytes given as a table file's
    // content, unchecked.
    void LoadBytes(std::string_view bytes);

    // Replaces the list with the lines of already decoded text.
    void LoadText(std::u16string_view text);

    // Appends the entries of a second table (bytes of a table file, read as
    // Load reads them) whose character no line of the list holds yet, in the
    // second table's order: the list's own lines win. An entry is a line of
    // digits, one space and one character; other lines (section marks) are
    // left out, and so is an entry for U+FFFD. Returns the number of lines
    // added. Takes time in proportion to the lines of both tables.
    std::size_t AddMissingEntries(std::string_view bytes);

    // The same for a file, read and checked as Load does: throws LoadError,
    // and the list is then as it was.
    std::size_t AddMissingEntriesFrom(const std::filesystem::path& fileName);

    std::size_t Count() const { return starts_.empty() ? 0 : starts_.size() - 1; }

    // Line i, 0 <= i < Count(); throws std::out_of_range otherwise.
    std::u16string_view Line(std::size_t i) const;

    // The last line that contains key as a run of code units, or none for an
    // empty key or no match. Keys of one code unit and surrogate pairs are
    // answered from the index; other keys fall back to the scan.
    std::optional<std::size_t> LastLineContaining(std::u16string_view key) const;

    // The same answer by reading every line: the reference behaviour.
    std::optional<std::size_t> ScanLastLineContaining(std::u16string_view key) const;

    // Bytes held by the lines and the index.
    std::size_t MemoryBytes() const;

private:
    // Reads and checks a table file as Load does into this (empty) list.
    // Without index, LastLineContaining scans (for a table only read through).
    void LoadChecked(const std::filesystem::path& fileName, bool index);
    std::size_t AddMissingEntriesOf(const StrokeTable& second);
    // Takes decoded text as the table: splits it into lines and indexes them.
    void Adopt(std::u16string text, bool index = true);
    void BuildIndex();

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::size_t kHighSurrogates = 0x400;
    static constexpr std::size_t kLowSurrogates = 0x400;

    std::u16string text_;               // all lines back to back, without breaks
    std::vector<std::uint32_t> starts_; // line i is text_[starts_[i], starts_[i+1])
    std::vector<std::uint32_t> lastLineOfUnit_;  // per code unit, or kNone
    // Per high surrogate (less D800): per low surrogate (less DC00) the last
    // line, or kNone; empty for a high surrogate no pair of the table has.
    std::vector<std::vector<std::uint32_t>> lastLineOfPair_;
};

}  // namespace stroke
