#pragma once
// Ordinary Chinese text for the benchmarks: characters drawn with a fixed seed
// from the 3,755 common ones (GB2312's first level).

#include <random>
#include <string>

#include "stroke/Decode.h"

namespace bench {

inline const std::u16string& CommonCharacters() {
    static const std::u16string chars = [] {
        std::string bytes;
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE && !(lead == 0xD7 && trail > 0xF9); ++trail) {
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(trail);
            }
        }
        return stroke::Decode(bytes, stroke::Encoding::Gbk);
    }();
    return chars;
}

inline std::u16string SampleText(std::size_t count) {
    std::mt19937 random(20160119);
    const std::u16string& common = CommonCharacters();
    std::u16string text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) text += common[random() % common.size()];
    return text;
}

}  // namespace bench
