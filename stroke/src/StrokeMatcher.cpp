#include "stroke/StrokeMatcher.h"

#include <algorithm>
#include <cmath>

// Both paths are smoothed a little (a hand trembles; a median has corners
// that a quick hand rounds) and laid out as the same number of points evenly
// along their length, so that point i of one stands for point i of the
// other. The measures, in units of the 1024 box:
//   place      the mean distance between corresponding points
//   ends       the distance between the starts, and between the ends
//   direction  the mean cosine between corresponding pieces (reversed: -1)
//   shape      the mean distance between the two, each moved to its centre
//              and scaled to length 1
//   length     the ratio of their lengths
// A short expected stroke (a dot) is judged as if it were a little longer,
// so that its tolerances do not shrink to nothing.

namespace stroke {

namespace {

constexpr int kDense = 64;      // points of a path before smoothing
constexpr int kSmoothing = 2;   // neighbours on each side averaged in
constexpr int kSamples = 16;    // points compared

constexpr double kMaxPlace = 190;      // mean distance
constexpr double kMaxEnds = 240;       // start to start, end to end
constexpr double kMinDirection = 0.5;  // mean cosine of the pieces
constexpr double kMaxShape = 0.22;     // mean distance of the unit-length shapes
constexpr double kMinLength = 0.5;     // drawn length / expected length
constexpr double kMaxLength = 1.8;
constexpr double kShortStroke = 180;   // a shorter expected stroke counts as this long
constexpr double kTap = 6;             // a drawn path shorter than this is no stroke (a click)

struct Point {
    double x = 0;
    double y = 0;
};

Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

using Path = std::vector<Point>;

double Length(const Path& path) {
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += Distance(path[i - 1], path[i]);
    return total;
}

// `count` points evenly spaced along the path, its first and last included.
Path Resample(const Path& path, int count) {
    Path out;
    out.reserve(static_cast<std::size_t>(count));
    const double total = Length(path);
    if (path.empty()) return out;
    if (total <= 0) return Path(static_cast<std::size_t>(count), path.front());
    const double step = total / (count - 1);
    std::size_t segment = 1;
    double before = 0;  // length of the path up to path[segment - 1]
    for (int i = 0; i < count; ++i) {
        const double at = std::min(total, i * step);
        while (segment + 1 < path.size() && before + Distance(path[segment - 1], path[segment]) < at) {
            before += Distance(path[segment - 1], path[segment]);
            ++segment;
        }
        const Point a = path[segment - 1];
        const Point b = path[segment];
        const double piece = Distance(a, b);
        const double t = piece > 0 ? std::clamp((at - before) / piece, 0.0, 1.0) : 0.0;
        out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    return out;
}

Path Smooth(const Path& path) {
    const Path dense = Resample(path, kDense);
    Path out(dense.size());
    const int n = static_cast<int>(dense.size());
    for (int i = 0; i < n; ++i) {
        // Ends keep their place: the window shrinks towards them.
        const int reach = std::min({kSmoothing, i, n - 1 - i});
        Point sum;
        for (int k = i - reach; k <= i + reach; ++k) {
            sum.x += dense[static_cast<std::size_t>(k)].x;
            sum.y += dense[static_cast<std::size_t>(k)].y;
        }
        out[static_cast<std::size_t>(i)] = {sum.x / (2 * reach + 1), sum.y / (2 * reach + 1)};
    }
    return out;
}

// The path moved to its centre and scaled to length 1.
Path UnitShape(const Path& samples, double length) {
    Point centre;
    for (const Point& p : samples) {
        centre.x += p.x;
        centre.y += p.y;
    }
    centre.x /= static_cast<double>(samples.size());
    centre.y /= static_cast<double>(samples.size());
    Path out;
    out.reserve(samples.size());
    for (const Point& p : samples) out.push_back({(p.x - centre.x) / length, (p.y - centre.y) / length});
    return out;
}

double MeanDistance(const Path& a, const Path& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += Distance(a[i], b[i]);
    return sum / static_cast<double>(a.size());
}

double MeanCosine(const Path& a, const Path& b) {
    double sum = 0;
    int pieces = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const Point u = a[i] - a[i - 1];
        const Point v = b[i] - b[i - 1];
        const double norms = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
        if (norms <= 0) continue;
        sum += (u.x * v.x + u.y * v.y) / norms;
        ++pieces;
    }
    return pieces > 0 ? sum / pieces : 0.0;
}

Path ToPath(std::span<const DrawnPoint> points) {
    Path path;
    path.reserve(points.size());
    for (const DrawnPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (path.empty() || p.x != path.back().x || p.y != path.back().y) path.push_back({p.x, p.y});
    }
    return path;
}

Path ToPath(std::span<const PicturePoint> points) {
    Path path;
    path.reserve(points.size());
    for (const PicturePoint& p : points) {
        const Point q{static_cast<double>(p.x), static_cast<double>(p.y)};
        if (path.empty() || q.x != path.back().x || q.y != path.back().y) path.push_back(q);
    }
    return path;
}

double DrawnLength(std::span<const DrawnPoint> drawn) { return Length(ToPath(drawn)); }

}  // namespace

StrokeFit FitStroke(std::span<const DrawnPoint> drawn, std::span<const PicturePoint> expected) {
    const Path rawDrawn = ToPath(drawn);
    const Path rawExpected = ToPath(expected);
    if (rawDrawn.size() < 2 || rawExpected.empty()) return {};
    const Path smoothDrawn = Smooth(rawDrawn);
    const Path smoothExpected = rawExpected.size() < 2 ? rawExpected : Smooth(rawExpected);
    const double drawnLength = Length(smoothDrawn);
    const double expectedLength = Length(smoothExpected);
    const Path a = Resample(smoothDrawn, kSamples);
    const Path b = Resample(smoothExpected, kSamples);

    StrokeFit fit;
    fit.distance = MeanDistance(a, b);
    const bool place = fit.distance <= kMaxPlace;
    const bool ends = Distance(a.front(), b.front()) <= kMaxEnds && Distance(a.back(), b.back()) <= kMaxEnds;
    const bool length = drawnLength >= kMinLength * expectedLength &&
                        drawnLength <= kMaxLength * std::max(expectedLength, kShortStroke);
    // A dot is compared as a line from its start to its end; a median of one
    // point (which the picture format allows) has no direction, and any
    // direction fits it.
    const bool direction = expectedLength <= 0 || MeanCosine(a, b) >= kMinDirection ||
                           (expectedLength < kShortStroke &&
                            MeanCosine(Path{a.front(), a.back()}, Path{b.front(), b.back()}) >= kMinDirection);
    const bool shape = MeanDistance(UnitShape(a, std::max(drawnLength, kShortStroke)),
                                    UnitShape(b, std::max(expectedLength, kShortStroke))) <= kMaxShape;
    fit.fits = place && ends && length && direction && shape;
    return fit;
}

StrokePractice::StrokePractice(std::vector<std::vector<PicturePoint>> medians) : medians_(std::move(medians)) {}

StrokePractice::Outcome StrokePractice::Submit(std::span<const DrawnPoint> drawn) {
    if (Done() || DrawnLength(drawn) < kTap) return Outcome::Ignored;
    const StrokeFit fit = FitStroke(drawn, medians_[static_cast<std::size_t>(current_)]);
    bool matched = fit.fits;
    // A stroke that fits a later stroke better is that stroke, written too early.
    for (int j = current_ + 1; matched && j < StrokeCount(); ++j) {
        const StrokeFit other = FitStroke(drawn, medians_[static_cast<std::size_t>(j)]);
        if (other.fits && other.distance < fit.distance) matched = false;
    }
    if (matched) {
        ++current_;
        missesOnCurrent_ = 0;
        return Outcome::Matched;
    }
    ++mistakes_;
    ++missesOnCurrent_;
    if (missesOnCurrent_ == kMissesBeforeHint) hinted_.push_back(current_);
    return Outcome::Missed;
}

void StrokePractice::Restart() {
    current_ = 0;
    mistakes_ = 0;
    missesOnCurrent_ = 0;
    hinted_.clear();
}

}  // namespace stroke
