#pragma once
// A stroke's median as a pointer would report it while the learner draws it:
// a point every 15 units or so of the 1024 box.

#include <algorithm>
#include <cmath>
#include <vector>

#include "stroke/StrokeMatcher.h"

namespace testsupport {

inline std::vector<stroke::DrawnPoint> PointerPath(const std::vector<stroke::PicturePoint>& median) {
    std::vector<stroke::DrawnPoint> path{{double(median.front().x), double(median.front().y)}};
    for (std::size_t i = 1; i < median.size(); ++i) {
        const double x0 = median[i - 1].x, y0 = median[i - 1].y, x1 = median[i].x, y1 = median[i].y;
        const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 15));
        for (int s = 1; s <= steps; ++s) path.push_back({x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps});
    }
    return path;
}

}  // namespace testsupport
