#pragma once
// The cursor every data file's reader takes its bytes with: each read is
// bounded by the bytes left, and every fault is a DamagedFileError naming
// the file and the byte.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "stroke/DamagedFile.h"
#include "stroke/Utf.h"

namespace stroke {

class ByteReader {
public:
    // kind names the file in messages: "Picture file". `origin`: where in the
    // file the bytes begin (a part read on its own), added to the byte named.
    ByteReader(std::string_view bytes, std::size_t pos, const char* kind, std::filesystem::path file,
               std::size_t origin = 0)
        : bytes_(bytes), pos_(pos), kind_(kind), file_(std::move(file)), origin_(origin) {}

    // Refuses the file, naming the byte where the fault was found.
    [[noreturn]] void Fail(const std::string& reason) const { FailAt(pos_, reason); }
    [[noreturn]] void FailAt(std::size_t at, const std::string& reason) const {
        throw DamagedFileError::AtByte(kind_, file_, origin_ + at, reason);
    }

    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Position() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = pos; }
    std::size_t Left() const { return bytes_.size() - pos_; }

    // A count read at `at`: refused above `limit` (a rule of the format) or
    // when `count` items of `minBytes` each cannot fit in the bytes left.
    void CheckCount(std::size_t at, std::uint64_t count, std::uint64_t limit, std::size_t minBytes, const char* what) const {
        if (count > limit) {
            FailAt(at, "it counts " + std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) +
                           " allowed");
        }
        if (count * minBytes > Left()) {
            FailAt(at, "it counts " + std::to_string(count) + " " + what + ", more than the " +
                           std::to_string(Left()) + " bytes that follow can hold");
        }
    }

    // Little-endian numbers.
    std::uint8_t U8() {
        if (pos_ >= bytes_.size()) Fail("it ends too early");
        return Byte(pos_++);
    }

    std::uint32_t U16() {
        if (Left() < 2) Fail("it ends too early");
        const std::uint32_t v = Byte(pos_) | static_cast<std::uint32_t>(Byte(pos_ + 1)) << 8;
        pos_ += 2;
        return v;
    }

    std::uint32_t U32() {
        if (Left() < 4) Fail("it ends too early");
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | Byte(pos_ + static_cast<std::size_t>(i));
        pos_ += 4;
        return v;
    }

    // `length` bytes of UTF-8 text (checked when `check`); the length is
    // checked against the bytes left before anything is taken.
    std::string_view Text(std::size_t length, bool check) {
        if (Left() < length) Fail("a text runs past the end of the file");
        const std::string_view text = bytes_.substr(pos_, length);
        if (check && !IsUtf8(text)) Fail("a text is not UTF-8");
        pos_ += length;
        return text;
    }

protected:
    std::uint8_t Byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    std::string_view bytes_;
    std::size_t pos_;

private:
    const char* kind_;
    std::filesystem::path file_;
    std::size_t origin_;
};

}  // namespace stroke
