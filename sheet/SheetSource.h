#pragma once
// A sheet from a query: the rows of its text, their facts, the layout, and
// the PDF written to a file.

#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "Sheet.h"
#include "stroke/DataSet.h"

// What a sheet is made of: the queried text, the table that makes its rows
// and the pictures of the strokes (none when the window has no picture file).
struct SheetSource {
    QString query;
    const stroke::StrokeTable* table = nullptr;
    const stroke::StrokePictures* pictures = nullptr;
    // The readings and stroke names; none hides the options that need them.
    const stroke::FactsFile* facts = nullptr;
    // Where the three above live, when they come from a data set: held so
    // that they outlast a sheet written on another thread.
    std::shared_ptr<const stroke::DataSet> data = nullptr;
    // The words that decide a character's reading in the text; none: those
    // of data, if any (else each character's most common reading).
    const stroke::WordsFile* words = nullptr;
};

// The reading of each character (code point) of text in that text, for the
// pinyin line: the one its words decide, else the character's most common
// one, else empty (not a Chinese character the facts know); a reading the
// options give for the character (SheetOptions::readings) replaces it.
QStringList SheetReadingsOf(const SheetSource& source, const QString& text, const SheetOptions& options);

// Gives each row made from text (in text's order, as SheetRowsOf makes them)
// the reading its character has at its place in text (SheetReadingsOf); a
// merged row, that of the character's first place.
void AddSheetReadings(std::vector<SheetRow>& rows, const SheetSource& source, const QString& text,
                      const SheetOptions& options);
// The same for the characters of a words or lines sheet.
void AddSheetReadings(std::vector<SheetUnit>& units, const SheetSource& source, const QString& text,
                      const SheetOptions& options);

// The rows of text for a sheet, no more than the longest sheet can hold.
std::vector<SheetRow> SheetRowsOf(const stroke::StrokeTable& table, const QString& text, const SheetOptions& options);

// Lays out the sheet of text (its title, unless the options give one), with
// the readings and stroke names where the options ask for them.
// Throws SheetTooLongError.
SheetLayout LayOutSheet(const SheetSource& source, const QString& text, const SheetOptions& options);

// Lays out and writes the sheet of source's query to path (a file name in the
// system's own bytes, as given on the command line). Throws SheetWriteError,
// SheetTooLongError.
void WriteSheet(const SheetSource& source, const SheetOptions& options, const std::filesystem::path& path);
