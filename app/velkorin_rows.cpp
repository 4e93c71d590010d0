// velkorin-rows: prints the stroke rows of its arguments, or of standard input
// when it has none. Standard input is read in pieces and each piece's rows are
// written before the next read, so memory stays small however long a line is.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "Console.h"
#include "stroke/CharacterFacts.h"
#include "stroke/DataSet.h"
#include "stroke/FileBytes.h"
#include "stroke/StrokeRows.h"
#include "stroke/QueryRows.h"
#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"
#include "stroke/Words.h"

#ifndef VELKORIN_VERSION
#define VELKORIN_VERSION "1.0.20160119"
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: velkorin-rows [OPTION]... [TEXT]...\n"
    "Print the stroke order of each Chinese character of TEXT, one row a\n"
    "character: the character, 14 spaces, its strokes as 一 丨 丿 丶 乛.\n"
    "A Chinese character that the table lacks gets the row's text 未收录;\n"
    "other characters without an entry (digits, letters, punctuation, spaces,\n"
    "line breaks) make no row. Without TEXT, read standard input.\n"
    "\n"
    "  -t, --table FILE  read the stroke table from FILE\n"
    "  -j, --json        print one JSON object a character (JSON Lines): the\n"
    "                    row, pinyin (and the reading in this text), radical,\n"
    "                    stroke names, gloss, common words and whether the\n"
    "                    笔顺图 tab shows a picture\n"
    "  -w, --handwriting FILE\n"
    "                    recognise handwriting instead: FILE holds a character's\n"
    "                    strokes as JSON, a list of strokes, each a list of\n"
    "                    [x, y] points in a 1024 square, y downwards; several\n"
    "                    such lists (JSON Lines) are several characters. Prints\n"
    "                    one line a character: up to 10 candidates, best first,\n"
    "                    with nothing between them (an empty line for no strokes)\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "  --                treat every later argument as TEXT\n"
    "\n"
    "Without --table, the table is BH.dat in the current folder, else the\n"
    "installed one; --json reads facts.dat, words.dat and strokes.dat found the\n"
    "same way, --handwriting strokes.dat and shapes.dat (or recogniser.dat,\n"
    "made from them, where it lies beside them).\n"
    "TEXT and standard input are read as UTF-8 and rows written in UTF-8,\n"
    "whatever the locale (GBK text: iconv -f GBK -t UTF-8 | velkorin-rows).\n"
    "Exit status: 0 on success, 1 when the text is not UTF-8 (the rows of what\n"
    "is are written), standard input cannot be read or standard output cannot be\n"
    "written, 2 when memory runs out or the table (with --json also the facts,\n"
    "the words or the pictures; with --handwriting the pictures, the shapes or FILE) cannot\n"
    "be loaded, a part of them that a character needs is damaged, or the options\n"
    "are wrong.\n";

constexpr std::string_view kNotUtf8 =
    "the text is not UTF-8: velkorin-rows reads UTF-8 only, whatever the locale "
    "(GBK text: iconv -f GBK -t UTF-8 | velkorin-rows); rows were written for the rest";

constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

// Standard output or standard input failed; what() is the whole message.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(int error)
        : std::runtime_error(std::string("cannot write to standard output: ") + stroke::SystemErrorText(error)) {}
};
class ReadError : public std::runtime_error {
public:
    explicit ReadError(int error)
        : std::runtime_error(std::string("cannot read standard input: ") + stroke::SystemErrorText(error)) {}
};

// Standard output, written unbuffered by the C library so that every failure is seen.
// Bytes are gathered up to kPieceBytes and written at Flush() or when that
// much has gathered.
class Output {
public:
    void Write(std::string_view bytes) {
        buffer_.append(bytes);
        FlushIfFull();
    }

    // The bytes gathered so far, for a writer that appends to them itself
    // and then calls FlushIfFull.
    std::string& Gathered() noexcept { return buffer_; }
    void FlushIfFull() {
        if (buffer_.size() >= kPieceBytes) Flush();
    }

    void Flush() {
        const int error = console::WriteAll(1, buffer_);
        buffer_.clear();
        if (error != 0) throw WriteError(error);
    }

private:
    std::string buffer_;
};

// Reads up to size bytes of standard input; 0 at its end.
std::size_t ReadInput(char* into, std::size_t size) {
    const std::ptrdiff_t got = console::ReadInput(into, size);
    if (got < 0) throw ReadError(errno);
    return static_cast<std::size_t>(got);
}

// A JSON string: quotes, backslashes and control characters escaped; the
// rest (valid UTF-8) as it stands.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendJsonList(std::string& out, const std::vector<std::string>& items) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, items[i]);
    }
    out += ']';
}

std::string_view NamesFromText(stroke::StrokeNamesFrom from) {
    switch (from) {
        case stroke::StrokeNamesFrom::Named: return "named";
        case stroke::StrokeNamesFrom::Medians: return "medians";
        case stroke::StrokeNamesFrom::Classes: return "classes";
        case stroke::StrokeNamesFrom::None: break;
    }
    return "";
}

// A data file found damaged where a query first read it: what() names the
// file, the fault and the byte.
class DamagedData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void ThrowIfDamaged(const std::string& fault) {
    if (!fault.empty()) throw DamagedData(fault);
}

// What --json prints besides the row.
struct JsonSources {
    const stroke::FactsFile& facts;
    const stroke::WordsFile& words;
    const stroke::StrokePictures& pictures;
};

// One JSON object (one line) for a stroke row: the character, the row's
// glyphs, digits and count, the character's facts, its reading in the text
// (reading, "" for none) and common words, and whether it has a picture that
// agrees with the row. A character without an entry or without facts gets
// empty values, not an error.
std::string JsonLine(const stroke::StrokeRow& row, const std::string& reading, const JsonSources& sources) {
    const char32_t code = stroke::CodePointAt(row.character);
    std::u16string glyphs;
    for (const char digit : row.digits) glyphs += u"一丨丿丶乛"[digit - '1'];
    const int strokes = row.StrokeCount();
    const stroke::CharacterFacts* facts = sources.facts.Find(code);
    const std::vector<std::string> none;

    std::string out = "{\"character\":";
    AppendJsonString(out, stroke::ToUtf8(row.character));
    out += ",\"in_table\":";
    out += row.Found() ? "true" : "false";
    out += ",\"row\":";
    AppendJsonString(out, stroke::ToUtf8(glyphs));
    out += ",\"digits\":";
    AppendJsonString(out, row.digits);
    out += ",\"count\":" + std::to_string(strokes);
    out += ",\"pinyin\":";
    AppendJsonList(out, facts ? facts->pinyin : none);
    out += ",\"reading\":";
    if (reading.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, reading);
    }
    out += ",\"radical\":";
    if (facts && !facts->radical.empty()) {
        AppendJsonString(out, facts->radical);
        out += ",\"radical_kind\":";
        out += facts->mainlandRadical ? "\"mainland\"" : "\"kangxi\"";
    } else {
        out += "null,\"radical_kind\":null";
    }
    const std::vector<std::string>& names = facts ? facts->NamesAgreeing(strokes) : none;
    out += ",\"names\":";
    AppendJsonList(out, names);
    out += ",\"name_glyphs\":";
    AppendJsonList(out, names.empty() ? none : facts->strokeGlyphs);
    out += ",\"names_from\":";
    if (names.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, NamesFromText(facts->namesFrom));
    }
    out += ",\"gloss\":";
    if (facts && !facts->gloss.empty()) {
        AppendJsonString(out, facts->gloss);
    } else {
        out += "null";
    }
    out += ",\"words\":[";
    const std::vector<stroke::CommonWord> words = sources.words.CommonWords(code);
    // The words and the pictures read what a line shows when it first shows
    // it: a damaged part ends the output before the line.
    if (words.empty()) ThrowIfDamaged(sources.words.Fault());
    for (std::size_t i = 0; i < words.size(); ++i) {
        out += i == 0 ? "{\"word\":" : ",{\"word\":";
        AppendJsonString(out, words[i].word);
        out += ",\"pinyin\":";
        AppendJsonString(out, words[i].pinyin);
        out += ",\"gloss\":";
        AppendJsonString(out, words[i].gloss);
        out += "}";
    }
    out += "],\"picture\":";
    const bool picture = sources.pictures.FindAgreeing(code, strokes) != nullptr;
    if (!picture) ThrowIfDamaged(sources.pictures.Fault(code));
    out += picture ? "true" : "false";
    out += "}\n";
    return out;
}

// How often the bytes hold U+FFFD written out in UTF-8.
std::size_t CountSpelledReplacements(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string_view::npos; at = bytes.find("\xEF\xBF\xBD", at + 3)) {
        ++count;
    }
    return count;
}

class RowPrinter {
public:
    RowPrinter(const stroke::StrokeTable& table, Output& out, const JsonSources* json)
        : table_(table), rows_(table), out_(out), json_(json) {}

    void Print(std::u16string_view text) {
        if (!json_) {
            // The kept rows, a slice of text at a time so that the output
            // is written as it gathers (a slice never ends inside a pair).
            constexpr std::size_t kSlice = 1024;
            for (std::size_t at = 0; at < text.size();) {
                std::size_t size = std::min(kSlice, text.size() - at);
                if (at + size < text.size() && stroke::IsHighSurrogate(text[at + size - 1])) ++size;
                rows_.Append(text.substr(at, size), out_.Gathered());
                out_.FlushIfFull();
                at += size;
            }
            return;
        }
        // With --json, each row with the reading its character has at its
        // place in this text.
        query_.Reset(std::u16string(text));
        query_.MakeRows(table_, text.size());
        std::string reading;
        for (std::size_t i = 0; i < query_.Count(); ++i) {
            reading.assign(query_.ReadingAt(i, &json_->words, &json_->facts));
            if (i == 0) ThrowIfDamaged(json_->words.Fault());  // the text's cut reads every line
            out_.Write(JsonLine(query_.At(i), reading, *json_));
        }
    }

    // The rows of standard input, piece by piece: the rows of each piece are
    // written before the next piece is read. False when some bytes were not UTF-8.
    bool PrintInput() {
        std::string piece(kPieceBytes, '\0');
        stroke::Utf8PieceDecoder decoder;
        // Replacement characters the decoder gave, and those the bytes spelled
        // out (EF BF BD, counted across the borders of pieces): more of the
        // first means bytes that are not UTF-8.
        std::size_t replaced = 0, spelled = 0;
        std::string carry;  // the last two bytes before this piece
        const auto print = [&](std::u16string_view text) {
            replaced += static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\uFFFD'));
            Print(text);
        };
        while (const std::size_t got = ReadInput(piece.data(), piece.size())) {
            const std::string_view bytes = std::string_view(piece).substr(0, got);
            const std::string joined = carry + std::string(bytes);
            spelled += CountSpelledReplacements(joined);
            carry = joined.substr(joined.size() - std::min<std::size_t>(joined.size(), 2));
            print(decoder.Decode(bytes));
            out_.Flush();
        }
        print(decoder.Finish());
        return replaced == spelled;
    }

    // Prints the rows of an argument. False when it is not UTF-8.
    bool PrintArgument(std::string_view bytes) {
        const std::u16string text = stroke::FromUtf8(bytes);
        Print(text);
        return stroke::ToUtf8(text) == bytes;
    }

private:
    const stroke::StrokeTable& table_;
    stroke::Utf8Rows rows_;
    stroke::QueryRows query_;  // with --json: the rows of the text printed last
    Output& out_;
    const JsonSources* json_;
};

// BH.dat in the current folder first; then the table installed beside this
// program (<prefix>/share/velkorin/BH.dat), then the configured location.
fs::path FindTable(const stroke::DataSet& data) { return data.Find("BH.dat"); }

// Whether any place FindTable looks in has a table (or, here, anything of its name).
bool TableExists(const stroke::DataSet& data) {
    std::error_code ec;
    const fs::path found = FindTable(data);
    return fs::exists(fs::symlink_status(found, ec)) &&
           (found == fs::path("BH.dat") || fs::is_regular_file(found, ec));
}

// No table anywhere: the message names every place looked in.
std::string TableNotFound(const stroke::DataSet& data) {
    std::string places;
    const auto candidates = data.Candidates("BH.dat");
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::error_code ec;
        const fs::path shown = candidates[i].is_relative() ? fs::absolute(candidates[i], ec) : candidates[i];
        places += (i == 0 ? "" : i + 1 == candidates.size() ? " nor " : ", ") + ("\"" + stroke::PathText(shown) + "\"");
        if (i == 0) places += " (the current folder)";
    }
    return "no stroke table found: BH.dat is neither at " + places;
}

// One line on standard error, written without allocating (memory may have
// run out), in one write when it is not too long. Nothing more can be done
// when standard error fails too.
void Report(std::string_view message) {
    constexpr std::string_view prefix = "velkorin-rows: ";
    char line[1024];
    if (prefix.size() + message.size() + 1 <= sizeof line) {
        std::memcpy(line, prefix.data(), prefix.size());
        std::memcpy(line + prefix.size(), message.data(), message.size());
        line[prefix.size() + message.size()] = '\n';
        console::WriteAll(2, std::string_view(line, prefix.size() + message.size() + 1));
    } else {
        for (const std::string_view part : {prefix, message, std::string_view("\n")}) console::WriteAll(2, part);
    }
}

int UsageError(const std::string& message) {
    Report(message + "\nTry 'velkorin-rows --help' for more information.");
    return 2;
}

struct Options {
    std::optional<fs::path> tableFile;
    std::optional<fs::path> handwritingFile;
    std::vector<std::string_view> texts;
    bool help = false;
    bool version = false;
    bool json = false;
};

// Parses the arguments; returns an error message for wrong ones.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, Options& options) {
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.texts.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-V" || arg == "--version") {
            options.version = true;
        } else if (arg == "-j" || arg == "--json") {
            options.json = true;
        } else if (arg == "-t" || arg == "--table") {
            if (++i == args.size()) return std::string(arg) + " needs a file";
            options.tableFile = console::PathArgument(args[i]);
        } else if (arg == "-w" || arg == "--handwriting") {
            if (++i == args.size()) return std::string(arg) + " needs a file";
            options.handwritingFile = console::PathArgument(args[i]);
        } else if (arg.starts_with("--handwriting=")) {
            options.handwritingFile = console::PathArgument(std::string(arg.substr(14)));
        } else if (arg.starts_with("--table=")) {
            options.tableFile = console::PathArgument(std::string(arg.substr(8)));
        } else {
            return "unknown option '" + std::string(arg) + "'";
        }
    }
    if (options.handwritingFile && !options.texts.empty()) return std::string("--handwriting takes no TEXT");
    if (options.handwritingFile && (options.json || options.tableFile)) {
        return std::string("--handwriting goes with neither --json nor --table");
    }
    return std::nullopt;
}

// The data files, read once and kept until the process ends: the system takes
// their memory back at exit at once, where freeing every word, picture and
// fact one by one would take longer than a query of one character. The
// pointer is held to the end, so a leak checker sees the set as still in use.
stroke::DataSet& ProcessData() {
    static stroke::DataSet* const data = new stroke::DataSet();
    return *data;
}

// --handwriting: one line of candidates for each character of the file.
int PrintHandwriting(const fs::path& file, Output& out) {
    std::vector<std::vector<stroke::InkStroke>> characters;
    const stroke::Recogniser* recogniser = nullptr;
    stroke::DataSet& data = ProcessData();
    try {
        characters = stroke::InkFile::Load(file);
        recogniser = data.Handwriting();
        if (!recogniser) throw std::runtime_error(data.HandwritingError());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        Report(e.what());
        return 2;
    }
    for (const auto& ink : characters) {
        std::u16string line;
        for (const char32_t candidate : recogniser->Recognise(ink)) {
            if (candidate >= 0x10000) {
                line += static_cast<char16_t>(0xD800 + ((candidate - 0x10000) >> 10));
                line += static_cast<char16_t>(0xDC00 + ((candidate - 0x10000) & 0x3FF));
            } else {
                line += static_cast<char16_t>(candidate);
            }
        }
        out.Write(stroke::ToUtf8(line));
        out.Write("\n");
    }
    out.Flush();
    return 0;
}

int Run(const std::vector<std::string>& args, Output& out) {
    Options options;
    if (const auto error = ParseArguments(args, options)) return UsageError(*error);
    if (options.help || options.version) {
        out.Write(options.help ? kUsage : std::string_view("velkorin-rows " VELKORIN_VERSION "\n"));
        out.Flush();
        return 0;
    }
    if (options.handwritingFile) return PrintHandwriting(*options.handwritingFile, out);

    stroke::DataSet& data = ProcessData();
    const stroke::StrokeTable& table = data.Table();
    std::optional<JsonSources> json;
    // With --json the pictures, the words and the facts are read beside the
    // table, each on a thread of its own (the data set reads each once,
    // whichever thread asks first); their faults are reported below, in order.
    std::vector<std::jthread> readers;
    if (options.json) {
        // A query of single characters reads only their lines of the words
        // (and of the pictures); a text of two or more is cut into words,
        // which reads every line: that is done beside the table.
        data.ReadWordsOnDemand();
        const bool cut = options.texts.empty() || std::any_of(options.texts.begin(), options.texts.end(), [](std::string_view text) {
            return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) > 1;
        });
        try {
            readers.emplace_back([&data, cut] {
                if (const stroke::StrokePictures* pictures = data.Pictures(); pictures && cut) pictures->ReadAhead();
            });
            readers.emplace_back([&data, cut] {
                if (const stroke::WordsFile* words = data.Words(); words && cut) words->ReadEveryLine();
            });
            readers.emplace_back([&data] { data.Facts(); });
        } catch (const std::system_error&) {
            // No thread to be had: each is read below, one after the other.
        }
    }
    try {
        if (!options.tableFile && !TableExists(data)) {
            Report(TableNotFound(data));
            return 2;
        }
        // The rows of BH-ext.dat complete the table for the characters it lacks.
        data.LoadTable(options.tableFile);
        if (options.json) {
            if (!data.Facts()) throw std::runtime_error(data.FactsError());
            if (!data.Words()) throw std::runtime_error(data.WordsError());
            if (!data.Pictures()) throw std::runtime_error(data.PicturesError());
            json.emplace(JsonSources{*data.Facts(), *data.Words(), *data.Pictures()});
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        Report(e.what());
        return 2;
    }

    RowPrinter printer(table, out, json ? &*json : nullptr);
    bool utf8 = true;
    try {
        if (options.texts.empty()) {
            utf8 = printer.PrintInput();
        } else {
            for (const std::string_view text : options.texts) utf8 = printer.PrintArgument(text) && utf8;
        }
    } catch (const DamagedData& e) {
        // As a file refused at the start: the rows before it are written.
        out.Flush();
        Report(e.what());
        return 2;
    }
    out.Flush();
    if (!utf8) {
        Report(kNotUtf8);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    console::PrepareStandardStreams();
    stroke::EndOnOutOfMemory("velkorin-rows");  // where no catch below can see it

    Output out;
    // Any other failure: the rows made before it are written first (unless
    // that fails too, which is then the failure reported).
    const auto stop = [&](std::string_view message) {
        try {
            out.Flush();
            Report(message);
        } catch (const WriteError& e) {
            Report(e.what());
        }
        return 1;
    };
    try {
        return Run(console::Arguments(argc, argv), out);
    } catch (const WriteError& e) {
        Report(e.what());  // stops at once: nothing more is read
        return 1;
    } catch (const std::bad_alloc&) {
        stop("out of memory");
        return stroke::kOutOfMemoryStatus;
    } catch (const std::exception& e) {
        return stop(e.what());
    }
}
