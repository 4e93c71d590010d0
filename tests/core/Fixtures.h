#pragma once
// Small tables written to a temporary folder, in the forms a table file can take.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "TestFolder.h"

namespace fixtures {

using testsupport::TempDir;

inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

inline std::vector<std::u16string> Lines(const auto& table) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < table.Count(); ++i) out.emplace_back(table.Line(i));
    return out;
}

}  // namespace fixtures
