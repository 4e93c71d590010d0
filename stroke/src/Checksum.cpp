#include "stroke/Checksum.h"

namespace stroke {

std::uint32_t Adler32(std::string_view bytes) {
    constexpr std::uint32_t kMod = 65521;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    std::uint32_t a = 1, b = 0;
    while (size > 0) {
        // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
        const std::size_t run = size < 5552 ? size : 5552;
        for (std::size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
        data += run;
        size -= run;
    }
    return (b << 16) | a;
}

}  // namespace stroke
