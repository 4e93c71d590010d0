#include "stroke/StrokePictures.h"

namespace stroke {

// The reader of the picture file is not written yet.
StrokePictures StrokePictures::Load(const std::filesystem::path& file) {
    throw PictureError("Cannot read picture file \"" + file.string() + "\". Not supported yet");
}

std::size_t StrokePictures::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& [ch, picture] : byChar_) {
        bytes += sizeof(ch) + sizeof(picture);
        for (const auto& s : picture.strokes) bytes += sizeof(s) + s.size() * sizeof(PathElement);
    }
    return bytes;
}

}  // namespace stroke
