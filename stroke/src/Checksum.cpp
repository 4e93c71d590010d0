#include "stroke/Checksum.h"

namespace stroke {

std::uint32_t Adler32(std::string_view bytes) {
    constexpr std::uint32_t kMod = 65521;
    constexpr std::size_t kLanes = 16;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    std::uint64_t a = 1, b = 0;
    while (size > 0) {
        const std::size_t run = size < 5552 ? size : 5552;
        // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
        // Its blocks of sixteen bytes are summed lane by lane (which the
        // compiler does sixteen at once): `sums` each lane's bytes, `prefix`
        // each lane's sums before each block. The byte-by-byte b gains, for
        // every block, sixteen times the a before it and each byte as often
        // as sums follow it within the block.
        const std::size_t blocks = run / kLanes;
        std::uint32_t sums[kLanes] = {}, prefix[kLanes] = {};
        for (std::size_t j = 0; j < blocks; ++j) {
            const unsigned char* block = data + j * kLanes;
            for (std::size_t k = 0; k < kLanes; ++k) {
                prefix[k] += sums[k];
                sums[k] += block[k];
            }
        }
        std::uint64_t sum = 0, weighted = 0, before = 0;
        for (std::size_t k = 0; k < kLanes; ++k) {
            sum += sums[k];
            before += prefix[k];
            weighted += (kLanes - k) * std::uint64_t{sums[k]};
        }
        b += kLanes * blocks * a + kLanes * before + weighted;
        a += sum;
        for (std::size_t i = blocks * kLanes; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
        data += run;
        size -= run;
    }
    return static_cast<std::uint32_t>((b << 16) | a);
}

}  // namespace stroke
