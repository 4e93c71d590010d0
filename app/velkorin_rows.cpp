// velkorin-rows: prints the stroke rows of its arguments, or of each line of
// standard input when it has none, using BH.dat from the current folder.

#include <exception>
#include <iostream>
#include <string>

#include "stroke/Lookup.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

namespace {

void PrintRows(const stroke::StrokeTable& table, const std::string& utf8) {
    std::string out;
    stroke::MakeStrokeRows(table, stroke::FromUtf8(utf8), [&](std::u16string_view row) {
        out += stroke::ToUtf8(row);
        out += '\n';
    });
    std::cout << out;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    stroke::StrokeTable table;
    try {
        table.Load("BH.dat");
    } catch (const std::exception& e) {
        std::cerr << "velkorin-rows: " << e.what() << '\n';
        return 2;
    }
    try {
        if (argc > 1) {
            for (int i = 1; i < argc; ++i) PrintRows(table, argv[i]);
        } else {
            std::string line;
            while (std::getline(std::cin, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                PrintRows(table, line);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "velkorin-rows: " << e.what() << '\n';
        return 1;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
