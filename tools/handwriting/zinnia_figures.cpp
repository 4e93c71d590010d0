// Zinnia's candidates for handwriting, to compare it with velkorin's own
// recogniser (data/README.md, "Handwriting"). Not part of the build: Zinnia is
// not shipped. Build and run where libzinnia-dev and
// tegaki-zinnia-simplified-chinese are installed:
//   g++ -O2 -std=c++20 zinnia_figures.cpp -lzinnia -o zinnia_figures
//   ./zinnia_figures MODEL < INK > CANDIDATES
// INK: one character a line, strokes separated by ';', each stroke's
// coordinates "x y x y ..." in the 1024 square. CANDIDATES: one line a
// character, up to 10 candidates with nothing between them. With -c, it
// prints instead how many of the characters of standard input (UTF-8, one
// line) the model knows.

#include <zinnia.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zinnia_figures MODEL [-c] < INK\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    zinnia::Recognizer* recognizer = zinnia::Recognizer::create();
    if (!recognizer->open(argv[1])) {
        std::cerr << recognizer->what() << "\n";
        return 2;
    }
    if (argc > 2 && std::strcmp(argv[2], "-c") == 0) {
        std::string text;
        std::getline(std::cin, text);
        std::string known;
        for (std::size_t i = 0; i < recognizer->size(); ++i) known += std::string(recognizer->value(i)) + "\n";
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 1;
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            if (lead >= 0xF0) length = 4; else if (lead >= 0xE0) length = 3; else if (lead >= 0xC0) length = 2;
            if (known.find("\n" + text.substr(i, length) + "\n") != std::string::npos ||
                known.rfind(text.substr(i, length) + "\n", 0) == 0) {
                ++count;
            }
            i += length;
        }
        std::cout << count << " of the characters known; the model has " << recognizer->size() << "\n";
        return 0;
    }
    zinnia::Character* character = zinnia::Character::create();
    std::string line;
    std::size_t lines = 0;
    while (std::getline(std::cin, line)) {
        ++lines;
        character->clear();
        character->set_width(1024);
        character->set_height(1024);
        std::stringstream strokes(line);
        std::string stroke;
        for (std::size_t id = 0; std::getline(strokes, stroke, ';'); ++id) {
            std::istringstream points(stroke);
            int x = 0, y = 0;
            while (points >> x >> y) character->add(id, x, y);
        }
        zinnia::Result* result = recognizer->classify(*character, 10);
        std::string out;
        for (std::size_t i = 0; result && i < result->size(); ++i) out += result->value(i);
        std::cout << out << "\n";
        delete result;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cerr << lines << " characters, " << ms / static_cast<double>(lines ? lines : 1)
              << " ms a character (with the model's loading)\n";
    delete character;
    delete recognizer;
    return 0;
}
