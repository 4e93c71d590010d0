#include "stroke/DataSet.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "stroke/DataFiles.h"

#ifndef VELKORIN_DATA_DIR
#error "VELKORIN_DATA_DIR names the installed data folder; the build defines it"
#endif

namespace stroke {

namespace fs = std::filesystem;

template <typename T>
const T* DataSet::Lazy<T>::Get() const {
    std::call_once(once, [this] {
        try {
            value.emplace(load());
        } catch (const FileReadError& e) {
            error = e.what();
            reason = e.reason();
            file = e.path();
        } catch (const std::bad_alloc&) {
            throw;  // not the file's fault: out of memory ends the program with its message
        } catch (const std::exception& e) {
            error = e.what();
            reason = error;
        } catch (...) {
            error = "the file could not be read";
            reason = error;
        }
    });
    return value ? &*value : nullptr;
}

DataSet::DataSet(fs::path installedDir) : installedDir_(std::move(installedDir)) {
    pictures_.load = [this] { return StrokePictures::Load(Find("strokes.dat")); };
    facts_.load = [this] { return FactsFile::Load(Find("facts.dat")); };
    words_.load = [this] { return WordsFile::Load(Find("words.dat")); };
    shapes_.load = [this] { return StrokePictures::Load(Find("shapes.dat")); };
    handwriting_.load = [this] {
        // The index made from the pictures and shapes beside it is read as it
        // is; pictures of another folder, or given from elsewhere, are built from.
        if (!picturesReplaced_ && !shapesReplaced_) {
            const fs::path index = Find(kRecogniserIndexName);
            std::error_code ec;
            if (fs::exists(fs::symlink_status(index, ec)) && index.parent_path() == Find("strokes.dat").parent_path() &&
                index.parent_path() == Find("shapes.dat").parent_path()) {
                return Recogniser::Load(index);
            }
        }
        const StrokePictures* pictures = Pictures();
        if (!pictures) throw std::runtime_error(PicturesError());
        pictures->ReadAhead();  // every record's medians are read
        // Without its shapes the recogniser would miss the characters they
        // alone give, and nobody would know: it is refused as for the pictures.
        const StrokePictures* shapes = Shapes();
        if (!shapes) throw std::runtime_error(ShapesError());
        return Recogniser::Build({pictures, shapes});
    };
}

DataSet::~DataSet() = default;

fs::path DataSet::InstalledDataDir() { return fs::path(VELKORIN_DATA_DIR); }

std::vector<fs::path> DataSet::Candidates(std::string_view name) const {
    return DataFileCandidates(name, installedDir_);
}

fs::path DataSet::Find(std::string_view name) const { return FindDataFile(name, installedDir_); }

std::size_t DataSet::LoadTable(const std::optional<fs::path>& tableFile) {
    // Every data file this set may read, read yet or not: nothing the
    // program writes may take the place of one.
    if (tableFile) {
        KeepFromWriting(*tableFile);
        KeepFromWriting(tableFile->parent_path() / kSecondTableName);
    }
    for (const std::string_view name : {std::string_view("BH.dat"), kSecondTableName, std::string_view("strokes.dat"),
                                        std::string_view("shapes.dat"), kRecogniserIndexName, std::string_view("facts.dat"),
                                        std::string_view("words.dat")}) {
        KeepFromWriting(Find(name));
    }
    try {
        table_.Clear();
        return LoadStrokeTables(table_, tableFile ? *tableFile : Find("BH.dat"), installedDir_);
    } catch (const SecondTableError&) {
        throw;  // BH.dat's lines stay: the caller decides whether to go on with them
    } catch (...) {
        table_.Clear();
        throw;
    }
}

const StrokePictures* DataSet::Pictures() const { return pictures_.Get(); }

std::string DataSet::PicturesError() const { return Pictures() ? std::string() : pictures_.error; }

const FactsFile* DataSet::Facts() const { return facts_.Get(); }

std::string DataSet::FactsError() const { return Facts() ? std::string() : facts_.error; }

std::string DataSet::FactsErrorReason() const { return Facts() ? std::string() : facts_.reason; }

fs::path DataSet::FactsErrorFile() const { return Facts() ? fs::path() : facts_.file; }

const WordsFile* DataSet::Words() const { return words_.Get(); }

std::string DataSet::WordsError() const { return Words() ? std::string() : words_.error; }

void DataSet::ReadWordsOnDemand() {
    words_.load = [this] { return WordsFile::Open(Find("words.dat")); };
}

std::vector<std::string> DataSet::Readings(std::u16string_view text) const {
    return ReadingsInText(text, Words(), Facts());
}

const StrokePictures* DataSet::Shapes() const { return shapes_.Get(); }

std::string DataSet::ShapesError() const { return Shapes() ? std::string() : shapes_.error; }

const Recogniser* DataSet::Handwriting() const { return handwriting_.Get(); }

std::string DataSet::HandwritingError() const { return Handwriting() ? std::string() : handwriting_.error; }

void DataSet::SetPicturesLoader(std::function<StrokePictures()> loader) {
    pictures_.load = std::move(loader);
    picturesReplaced_ = true;
}

void DataSet::SetFactsLoader(std::function<FactsFile()> loader) { facts_.load = std::move(loader); }

void DataSet::SetWordsLoader(std::function<WordsFile()> loader) { words_.load = std::move(loader); }

void DataSet::SetShapesLoader(std::function<StrokePictures()> loader) {
    shapes_.load = std::move(loader);
    shapesReplaced_ = true;
}

void DataSet::SetHandwritingLoader(std::function<Recogniser()> loader) { handwriting_.load = std::move(loader); }

}  // namespace stroke
