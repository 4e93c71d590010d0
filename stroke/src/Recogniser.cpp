#include "stroke/Recogniser.h"

namespace stroke {

Recogniser Recogniser::Build(const std::vector<const StrokePictures*>&) { return Recogniser(); }

std::vector<char32_t> Recogniser::Recognise(const std::vector<InkStroke>&, std::size_t) const { return {}; }

std::size_t Recogniser::Count() const { return 0; }

}  // namespace stroke
