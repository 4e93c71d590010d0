// Reading handwriting written as JSON (see InkFile in Recogniser.h).

#include <charconv>
#include <cmath>
#include <string>

#include "stroke/FileBytes.h"
#include "stroke/Recogniser.h"
#include "stroke/SystemText.h"

namespace stroke {

namespace {

constexpr int kLowest = -1024;
constexpr int kHighest = 2047;

class InkReader {
public:
    InkReader(std::string_view text, const std::filesystem::path& file) : text_(text), file_(file) {
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    }

    std::vector<std::vector<InkStroke>> All() {
        std::vector<std::vector<InkStroke>> characters;
        for (SkipSpace(); pos_ < text_.size(); SkipSpace()) characters.push_back(Character());
        return characters;
    }

private:
    [[noreturn]] void Fail(const std::string& reason, std::size_t at) const {
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        const std::string place = "line " + std::to_string(line) + ", byte " + std::to_string(at - lineStart + 1);
        throw DamagedFileError(file_, place, reason,
                               "Handwriting file \"" + PathText(file_) + "\": " + reason + " (" + place + ")");
    }

    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // Takes `c` (after white space) or fails naming what was wanted.
    void Expect(char c, const char* wanted) {
        SkipSpace();
        if (pos_ >= text_.size()) Fail(std::string("the text ends where ") + wanted + " should follow", pos_);
        if (text_[pos_] != c) Fail(std::string("expected ") + wanted, pos_);
        ++pos_;
    }

    // After an item of a list: true for a comma (another item follows),
    // false for the list's end.
    bool More(const char* list) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            return true;
        }
        Expect(']', (std::string("',' or ']' after an item of ") + list).c_str());
        return false;
    }

    bool EmptyList() {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        return false;
    }

    std::vector<InkStroke> Character() {
        const std::size_t start = pos_;
        Expect('[', "'[' starting a character's list of strokes");
        std::vector<InkStroke> strokes;
        if (EmptyList()) return strokes;
        do {
            if (strokes.size() == Recogniser::kMaxStrokes) {
                Fail("a character has more than " + std::to_string(Recogniser::kMaxStrokes) + " strokes", start);
            }
            strokes.push_back(Stroke());
        } while (More("a list of strokes"));
        return strokes;
    }

    InkStroke Stroke() {
        SkipSpace();
        const std::size_t start = pos_;
        Expect('[', "'[' starting a stroke's list of points");
        if (EmptyList()) Fail("a stroke has no points", start);
        InkStroke points;
        do {
            if (points.size() == Recogniser::kMaxPoints) {
                Fail("a stroke has more than " + std::to_string(Recogniser::kMaxPoints) + " points", start);
            }
            Expect('[', "'[' starting a point [x, y]");
            PicturePoint p;
            p.x = Coordinate();
            Expect(',', "',' between a point's x and y");
            p.y = Coordinate();
            Expect(']', "']' after a point's y (a point is [x, y])");
            points.push_back(p);
        } while (More("a stroke's list of points"));
        return points;
    }

    std::int16_t Coordinate() {
        SkipSpace();
        const std::size_t start = pos_;
        // A JSON number: -?(0|[1-9]digits)[.digits][(e|E)[+-]digits]
        std::size_t end = pos_;
        const auto digits = [&] {
            const std::size_t from = end;
            while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') ++end;
            return end > from;
        };
        if (end < text_.size() && text_[end] == '-') ++end;
        bool ok = end < text_.size() && text_[end] == '0' ? (++end, true) : digits();  // no leading zeros
        if (ok && end < text_.size() && text_[end] == '.') {
            ++end;
            ok = digits();
        }
        if (ok && end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            ++end;
            if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
            ok = digits();
        }
        double value = 0;
        if (!ok || std::from_chars(text_.data() + start, text_.data() + end, value).ec != std::errc()) {
            Fail("expected a number", start);
        }
        value = std::round(value);
        if (!(value >= kLowest && value <= kHighest)) {
            Fail("a coordinate lies outside " + std::to_string(kLowest) + " … " + std::to_string(kHighest), start);
        }
        pos_ = end;
        return static_cast<std::int16_t>(value);
    }

    std::string_view text_;
    const std::filesystem::path& file_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::vector<InkStroke>> InkFile::Load(const std::filesystem::path& file) {
    return Parse(ReadFileBytes(file, kMaxFileBytes), file);
}

std::vector<std::vector<InkStroke>> InkFile::Parse(std::string_view text, const std::filesystem::path& file) {
    return InkReader(text, file).All();
}

}  // namespace stroke
