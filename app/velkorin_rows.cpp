// velkorin-rows: prints the stroke rows of its arguments, or of each line of
// standard input when it has none.

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/DataFiles.h"
#include "stroke/Lookup.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

#ifndef VELKORIN_VERSION
#define VELKORIN_VERSION "1.0.20160119"
#endif
#ifndef VELKORIN_INSTALLED_TABLE
#define VELKORIN_INSTALLED_TABLE "/usr/share/velkorin/BH.dat"
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: velkorin-rows [--table FILE] [TEXT]...\n"
    "Print the stroke order of each character of TEXT, one row a character:\n"
    "the character, 14 spaces, its strokes as 一 丨 丿 丶 乛.\n"
    "Without TEXT, read the text from standard input, line by line.\n"
    "\n"
    "  --table FILE  read the stroke table from FILE\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "  --            treat every later argument as TEXT\n"
    "\n"
    "Without --table, the table is BH.dat in the current folder, else the\n"
    "installed one. Exit status: 0 on success, 2 when the table cannot be\n"
    "loaded or the options are wrong.\n";

// BH.dat in the current folder first; then the table installed beside this
// program (<prefix>/share/velkorin/BH.dat), then the configured location.
fs::path FindTable() {
    return stroke::FindDataFile("BH.dat", fs::path(VELKORIN_INSTALLED_TABLE).parent_path());
}

void PrintRows(const stroke::StrokeTable& table, std::string_view utf8, std::string& out) {
    stroke::MakeStrokeRows(table, stroke::FromUtf8(utf8), [&](std::u16string_view row) {
        out += stroke::ToUtf8(row);
        out += '\n';
    });
}

int UsageError(const std::string& message) {
    std::cerr << "velkorin-rows: " << message << "\nTry 'velkorin-rows --help' for more information.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::optional<fs::path> tableFile;
    std::vector<std::string_view> texts;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || !arg.starts_with("--") ) {
            texts.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "velkorin-rows " VELKORIN_VERSION "\n";
            return 0;
        } else if (arg == "--table") {
            if (++i == argc) return UsageError("--table needs a file");
            tableFile = argv[i];
        } else if (arg.starts_with("--table=")) {
            tableFile = arg.substr(8);
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }

    stroke::StrokeTable table;
    try {
        table.Load(tableFile ? *tableFile : FindTable());
    } catch (const std::exception& e) {
        std::cerr << "velkorin-rows: " << e.what() << '\n';
        return 2;
    }
    try {
        std::string out;
        if (!texts.empty()) {
            for (const auto text : texts) PrintRows(table, text, out);
            std::cout << out;
        } else {
            std::string line;
            while (std::getline(std::cin, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                PrintRows(table, line, out);
                if (out.size() >= (1u << 16)) {
                    std::cout << out;
                    out.clear();
                }
            }
            std::cout << out;
        }
    } catch (const std::exception& e) {
        std::cerr << "velkorin-rows: " << e.what() << '\n';
        return 1;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
