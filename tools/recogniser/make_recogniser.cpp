// Builds data/recogniser.dat, the handwriting recogniser's index: the shapes
// Recogniser::Build makes from the medians of strokes.dat and shapes.dat,
// stored as they are made, so that a program reads them in a few
// milliseconds instead of building them from 8.9 MB of pictures at each
// start. It is the recogniser's own code that makes the numbers, so that a
// recogniser read from the index ranks byte for byte as one built from the
// pictures; the regeneration test rebuilds the file and compares.
//
// Usage: make_recogniser [--data DIR] [--output FILE]
//   DIR holds strokes.dat and shapes.dat (default: the source's data/);
//   FILE defaults to DIR/recogniser.dat. Prints the report (markdown) kept in
//   data/README.md on standard output; faults go to standard error, status 1.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/FileBytes.h"
#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"

#ifndef VELKORIN_SOURCE_DATA
#error "VELKORIN_SOURCE_DATA names the source's data folder; the build defines it"
#endif

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path data = VELKORIN_SOURCE_DATA;
    fs::path output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--data" || arg == "--output") && i + 1 < argc) {
            (arg == "--data" ? data : output) = argv[++i];
        } else {
            std::cerr << "usage: make_recogniser [--data DIR] [--output FILE]\n";
            return 1;
        }
    }
    if (output.empty()) output = data / "recogniser.dat";
    try {
        const stroke::StrokePictures pictures = stroke::StrokePictures::Load(data / "strokes.dat");
        const stroke::StrokePictures shapes = stroke::StrokePictures::Load(data / "shapes.dat");
        const stroke::Recogniser recogniser = stroke::Recogniser::Build({&pictures, &shapes});
        const std::string bytes = recogniser.IndexBytes();
        // Read back as a program reads it: a file the reader refuses is never written.
        const stroke::Recogniser back = stroke::Recogniser::FromBytes(std::string(bytes), output);
        if (back.Count() != recogniser.Count()) throw std::runtime_error("the index does not read back");
        const std::vector<char32_t> pictured = pictures.Characters();  // ascending
        std::size_t fromShapes = 0;
        for (const char32_t c : shapes.Characters()) {
            fromShapes += !std::binary_search(pictured.begin(), pictured.end(), c) && recogniser.Knows(c);
        }
        fs::create_directories(output.parent_path().empty() ? fs::path(".") : output.parent_path());
        stroke::WriteFileBytes(output, bytes);
        const auto u32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        std::cout << "Inputs: data/strokes.dat (" << pictures.Count() << " characters) and data/shapes.dat ("
                  << shapes.Count() << " characters), as the program reads them\n\n"
                  << "Index: " << recogniser.Count() << " characters (" << recogniser.Count() - fromShapes
                  << " from the pictures, " << fromShapes << " composed shapes), " << u32(20) << " strokes, "
                  << bytes.size() << " bytes, Adler-32 " << std::hex << u32(12) << std::dec << "\n";
    } catch (const std::exception& e) {
        std::cerr << "make_recogniser: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
