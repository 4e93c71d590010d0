#pragma once
// The checksum the program's binary data files carry in their headers.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stroke {

// Adler-32 of bytes, as zlib computes it (the generators write it with zlib.adler32).
std::uint32_t Adler32(std::string_view bytes);

}  // namespace stroke
