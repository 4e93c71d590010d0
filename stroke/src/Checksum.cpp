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
        std::size_t i = 0;
        // Sixteen bytes at a time, as the byte-by-byte sums would have them:
        // b gains sixteen times a and each byte as often as sums follow it.
        for (; i + 16 <= run; i += 16) {
            std::uint32_t sum = 0, weighted = 0;
            for (std::uint32_t k = 0; k < 16; ++k) {
                sum += data[i + k];
                weighted += (16 - k) * data[i + k];
            }
            b += 16 * a + weighted;
            a += sum;
        }
        for (; i < run; ++i) {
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
