#pragma once
// The program's data files, found in one search order and read once: the
// stroke table BH.dat with the rows of BH-ext.dat, the stroke pictures
// strokes.dat, the facts facts.dat and the words words.dat, the recogniser's
// shapes.dat and its index recogniser.dat. The window, the picture tab, the
// facts panel, practice, the sheet, the handwriting recogniser and
// velkorin-rows all ask one DataSet.
//
// The table is loaded by LoadTable before anything reads it. The pictures,
// the facts and the words are read the first time anyone asks for them, on whichever thread
// asks; from then on every const member may be called from several threads
// at once.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/CharacterFacts.h"
#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"
#include "stroke/Words.h"

namespace stroke {

// The recogniser's index, made from strokes.dat and shapes.dat (Recogniser::Load).
inline constexpr std::string_view kRecogniserIndexName = "recogniser.dat";

class DataSet {
public:
    // installedDir: the folder the build installs the data files into
    // (InstalledDataDir unless a test or caller says otherwise).
    explicit DataSet(std::filesystem::path installedDir = InstalledDataDir());
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // <prefix>/share/velkorin, as the build configured it; empty on Windows,
    // where the data files lie beside the program.
    static std::filesystem::path InstalledDataDir();

    const std::filesystem::path& InstalledDir() const noexcept { return installedDir_; }
    // Only before anything has been read.
    void SetInstalledDir(std::filesystem::path dir) { installedDir_ = std::move(dir); }

    // Where a data file of that name is looked for, in order (DataFileCandidates),
    // and the one that is used (FindDataFile).
    std::vector<std::filesystem::path> Candidates(std::string_view name) const;
    std::filesystem::path Find(std::string_view name) const;

    // Reads the stroke table (tableFile, else BH.dat where Find looks), then
    // the rows of BH-ext.dat for the characters it lacks. Throws as
    // StrokeTable::Load does, naming the file; the table is then empty. A
    // BH-ext.dat that exists but cannot be read throws SecondTableError
    // (DataFiles.h) and leaves BH.dat's lines in the table.
    // Returns the number of lines BH.dat gave. Not beside any reader.
    std::size_t LoadTable(const std::optional<std::filesystem::path>& tableFile = std::nullopt);
    const StrokeTable& Table() const noexcept { return table_; }

    // The pictures and the facts, read the first time they are asked for;
    // null when the file cannot be read, and then the reason (UTF-8, naming
    // the file) in PicturesError / FactsError.
    const StrokePictures* Pictures() const;
    std::string PicturesError() const;
    const FactsFile* Facts() const;
    std::string FactsError() const;
    // The reason alone and the file it concerns, where the file could not be
    // opened or read (FileReadError); else the whole of FactsError and no file.
    std::string FactsErrorReason() const;
    std::filesystem::path FactsErrorFile() const;

    // The words, read the first time they are asked for; null when the file
    // cannot be read, and then the reason (UTF-8, naming the file).
    const WordsFile* Words() const;
    std::string WordsError() const;
    // Makes Words open the file on demand (WordsFile::Open), each line
    // checked when first read, for a program that asks for a few
    // characters. Only before the words are first read.
    void ReadWordsOnDemand();
    // The reading of each character (code point) of text in that text:
    // decided by its words where they do, else the character's commonest
    // reading, else "" (ReadingsInText). Reads the words and the facts.
    std::vector<std::string> Readings(std::u16string_view text) const;

    // The shapes (medians) of characters the pictures lack, composed from
    // their parts: shapes.dat, in the pictures' form, for the handwriting
    // recogniser only (never shown). Null when it cannot be read.
    const StrokePictures* Shapes() const;
    std::string ShapesError() const;

    // The handwriting recogniser, the first time it is asked for: read from
    // its index (kRecogniserIndexName) where one lies in the folder of the
    // pictures and the shapes and neither loader was replaced, else built
    // from the pictures' medians and the shapes; null when the index, the
    // pictures or the shapes cannot be read, and then the reason (UTF-8,
    // naming the file).
    const Recogniser* Handwriting() const;
    std::string HandwritingError() const;

    // Replaces the reader of a file (tests; a window that has its pictures
    // from elsewhere). Takes effect only before the first read.
    void SetPicturesLoader(std::function<StrokePictures()> loader);
    void SetFactsLoader(std::function<FactsFile()> loader);
    void SetWordsLoader(std::function<WordsFile()> loader);
    void SetShapesLoader(std::function<StrokePictures()> loader);
    void SetHandwritingLoader(std::function<Recogniser()> loader);

private:
    // One file read on first use: its contents or why there are none.
    template <typename T>
    struct Lazy {
        std::function<T()> load;
        mutable std::once_flag once;
        mutable std::optional<T> value;
        mutable std::string error;
        mutable std::string reason;
        mutable std::filesystem::path file;
        const T* Get() const;
    };

    std::filesystem::path installedDir_;
    StrokeTable table_;
    Lazy<StrokePictures> pictures_;
    Lazy<FactsFile> facts_;
    Lazy<WordsFile> words_;
    Lazy<StrokePictures> shapes_;
    Lazy<Recogniser> handwriting_;
    bool picturesReplaced_ = false;
    bool shapesReplaced_ = false;
};

}  // namespace stroke
