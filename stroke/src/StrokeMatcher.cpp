#include "stroke/StrokeMatcher.h"

#include <algorithm>
#include <cmath>

// Both paths are smoothed a little (a hand trembles; a median has corners
// that a quick hand rounds) and laid out as the same number of points evenly
// along their length, so that point i of one stands for point i of the
// other. The measures, in units of the 1024 box:
//   place      the mean distance between corresponding points, and the
//              distance between the two paths' centres
//   ends       the distance between the starts, and between the ends
//   direction  the mean cosine between corresponding pieces (reversed: -1)
//   shape      the mean distance between the two, each moved to its centre
//              and scaled to length 1
//   length     the ratio of their lengths
//   corners    where the path turns sharply: each path is simplified to a
//              few straight pieces (Douglas-Peucker), and a corner is where
//              two pieces meet at a wide angle; a corner whose last piece is
//              short is a hook
// A short expected stroke (a dot) is judged as if it were a little longer,
// so that its tolerances do not shrink to nothing.

namespace stroke {

namespace {

constexpr int kDense = 64;      // points of a path before smoothing
constexpr int kSmoothing = 2;   // neighbours on each side averaged in
constexpr int kSamples = 16;    // points compared

constexpr double kShortStroke = 180;   // a shorter expected stroke counts as this long
constexpr double kTap = 6;             // a drawn path shorter than this is no stroke (a click)
constexpr double kPi = 3.14159265358979323846;

// The tolerances of one strictness.
struct Tolerances {
    double place;         // mean distance
    double offset;        // between the centres, as a share of the square
    double ends;          // start to start, end to end
    double direction;     // least mean cosine of the pieces
    double shape;         // mean distance of the unit-length shapes
    double minLength;     // drawn length / expected length
    double maxLength;
    bool corners;         // hooks and sharp turns checked
    double extraCorner;   // a drawn corner this sharp (degrees) where the stroke has none is refused
};

constexpr Tolerances kTolerances[] = {
    {190, 0.18, 240, 0.5, 0.22, 0.5, 1.8, false, 180},  // 宽松
    {170, 0.16, 220, 0.55, 0.21, 0.55, 1.7, true, 75},  // 标准 (Hanzi Writer 3.7.3 at its default leniency: data/README.md)
    {130, 0.10, 170, 0.65, 0.17, 0.65, 1.45, true, 60}, // 严格
};

const Tolerances& TolerancesOf(Strictness strictness) { return kTolerances[static_cast<int>(strictness)]; }

// Corners: an expected corner this sharp (degrees), between pieces this
// long, must be written; a drawn turn this sharp near it (as a share of the
// length) counts as written.
constexpr double kNeededCorner = 60;
constexpr double kLeastPiece = 30;
constexpr double kWrittenCorner = 35;
constexpr double kCornerReach = 0.1;
// A corner added to a stroke counts when both its pieces are this long (and
// at least this share of the stroke's length).
constexpr double kSizeablePiece = 40;
constexpr double kSizeableShare = 0.1;
// A hook's way is the chord over this share of its length at the stroke's
// end; a drawn end that goes more than kHookTurnSlack degrees another way has
// no hook.
constexpr double kHookEnd = 0.6;
constexpr double kHookTurnSlack = 55;
// A turn this much (degrees) less sharp than the other side's still counts as the same turn.
constexpr double kTurnSlack = 50;
// A corner whose last piece is at most this share of the length is a hook.
constexpr double kHookShare = 0.3;
// Turns the same way, with a piece between them of at most this share of
// the length, are one turn; on a median, before its last piece, a little
// longer a piece too (a small 竖弯钩 rounds its bend into its hook, which
// must then be written as one).
constexpr double kStepShare = 0.12;
constexpr double kHookStepShare = 0.15;
// Pieces that turn by less than this (degrees) are one piece.
constexpr double kStraightOn = 25;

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

Point Centre(const Path& samples) {
    Point centre;
    for (const Point& p : samples) {
        centre.x += p.x;
        centre.y += p.y;
    }
    centre.x /= static_cast<double>(samples.size());
    centre.y /= static_cast<double>(samples.size());
    return centre;
}

// The path moved to its centre and scaled to length 1.
Path UnitShape(const Path& samples, double length) {
    const Point centre = Centre(samples);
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

// The turn between two pieces, in degrees (0: straight on, 180: back).
double Turn(Point u, Point v) {
    const double norms = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
    if (norms <= 0) return 0;
    return std::acos(std::clamp((u.x * v.x + u.y * v.y) / norms, -1.0, 1.0)) * 180 / kPi;
}

// Douglas-Peucker: the indices of the points of `path` that stay when every
// point left out lies within `tolerance` of the line through those kept.
void Simplify(const Path& path, std::size_t first, std::size_t last, double tolerance, std::vector<std::size_t>& kept) {
    if (last <= first + 1) return;
    const Point a = path[first];
    const Point b = path[last];
    const double span = Distance(a, b);
    double farthest = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const Point p = path[i];
        const double d = span > 0 ? std::abs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / span
                                  : Distance(a, p);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    if (farthest <= tolerance) return;
    Simplify(path, first, at, tolerance, kept);
    kept.push_back(at);
    Simplify(path, at, last, tolerance, kept);
}

struct Corner {
    double at = 0;      // where along the path, as a share of its length
    double angle = 0;   // degrees
    double before = 0;  // length of the straight piece before it
    double after = 0;   // and after it
    bool last = false;  // the path's last corner
    double written = 0; // of a median's corner: the least turn that writes it (see Written)
};

// The corners of an evenly laid out path (Smooth's), found at `tolerance`;
// `median`: the path is a median (see kHookStepShare).
std::vector<Corner> Corners(const Path& path, double tolerance, bool median) {
    std::vector<Corner> corners;
    if (path.size() < 3) return corners;
    std::vector<std::size_t> kept{0};
    Simplify(path, 0, path.size() - 1, tolerance, kept);
    kept.push_back(path.size() - 1);
    // Pieces that go on nearly straight are one piece.
    std::vector<std::size_t> joints{kept.front()};
    for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
        const Point u = path[kept[k]] - path[joints.back()];
        const Point v = path[kept[k + 1]] - path[kept[k]];
        if (Turn(u, v) >= kStraightOn) joints.push_back(kept[k]);
    }
    joints.push_back(kept.back());
    // A turn made in steps (a hook rounded over a few short pieces) is one
    // corner: short pieces between long ones are passed over, and the
    // corner is where the one long piece ends and the next begins.
    const double shortPiece = std::max(kLeastPiece, 0.06 * Length(path));
    struct Piece {
        std::size_t from, to;
    };
    std::vector<Piece> pieces;
    for (std::size_t k = 1; k < joints.size(); ++k) {
        if (Distance(path[joints[k - 1]], path[joints[k]]) >= shortPiece) pieces.push_back({joints[k - 1], joints[k]});
    }
    // Turns the same way over a piece of at most kStepShare of the length
    // are one turn (a hook drawn round in two steps): the pieces between are
    // passed over as well.
    const double last = static_cast<double>(path.size() - 1);
    const double step = kStepShare * Length(path);
    const double hookStep = (median ? kHookStepShare : kStepShare) * Length(path);
    std::size_t k = 1;
    while (k < pieces.size()) {
        const Piece& a = pieces[k - 1];
        const Point in = path[a.to] - path[a.from];
        std::size_t next = k;
        const auto side = [&](std::size_t j) {
            const Point u = path[pieces[j - 1].to] - path[pieces[j - 1].from];
            const Point v = path[pieces[j].to] - path[pieces[j].from];
            return u.x * v.y - u.y * v.x;
        };
        const double turning = side(k);
        while (next + 1 < pieces.size() &&
               Distance(path[pieces[next].from], path[pieces[next].to]) <= (next + 2 == pieces.size() ? hookStep : step) &&
               side(next + 1) * turning > 0 &&
               Turn(in, path[pieces[next + 1].to] - path[pieces[next + 1].from]) >
                   Turn(in, path[pieces[next].to] - path[pieces[next].from])) {
            ++next;
        }
        const Piece& b = pieces[next];
        const double angle = Turn(in, path[b.to] - path[b.from]);
        if (angle >= kStraightOn) {
            // After the last long piece only short ones may follow (a flick as the pen lifts).
            corners.push_back({static_cast<double>(a.to + b.from) / 2 / last, angle, Distance(path[a.from], path[a.to]),
                               Distance(path[b.from], path[b.to]), next + 1 == pieces.size()});
        }
        k = next + 1;
    }
    return corners;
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

// The point at `share` of an evenly laid out path's length.
Point PointAt(const Path& path, double share) {
    const double at = std::clamp(share, 0.0, 1.0) * static_cast<double>(path.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), path.size() - 2);
    const double t = at - static_cast<double>(i);
    return {path[i].x + (path[i + 1].x - path[i].x) * t, path[i].y + (path[i + 1].y - path[i].y) * t};
}

// How sharply an evenly laid out path of length `length` turns at `share`,
// between the chords `before` back and `after` on (0 when either reaches
// less than half of that beyond an end).
double TurnAt(const Path& path, double length, double share, double before, double after) {
    if (path.size() < 2 || length <= 0) return 0;
    const double from = std::max(0.0, share - before / length);
    const double to = std::min(1.0, share + after / length);
    if ((share - from) * length < 0.5 * before || (to - share) * length < 0.5 * after) return 0;
    const Point p = PointAt(path, share);
    return Turn(p - PointAt(path, from), PointAt(path, to) - p);
}

// The sharpest turn of `path` within kCornerReach of `share`.
double SharpestNear(const Path& path, double length, double share, double before, double after) {
    double sharpest = 0;
    for (double at = share - kCornerReach; at <= share + kCornerReach; at += 1.0 / (kDense - 1)) {
        if (at > 0 && at < 1) sharpest = std::max(sharpest, TurnAt(path, length, at, before, after));
    }
    return sharpest;
}

// How far back a corner's turn is measured: a long piece before a short
// hook may itself bend, and only its end leads into the hook.
double Behind(const Corner& c, double length) { return std::min(c.before, std::max(c.after, 0.1 * length)); }

// A path with the measures that do not depend on what it is compared with.
struct Shape {
    bool usable = false;
    Path smooth;
    double length = 0;
    Path samples;
    Point centre;
    std::vector<Corner> corners;  // of an expected stroke: found finely (a median does not tremble)
};

Shape ShapeOf(const Path& raw, bool expected) {
    Shape shape;
    if (raw.empty() || (!expected && raw.size() < 2)) return shape;
    shape.usable = true;
    shape.smooth = raw.size() < 2 ? raw : Smooth(raw);
    shape.length = Length(shape.smooth);
    shape.samples = Resample(shape.smooth, kSamples);
    shape.centre = Centre(shape.samples);
    if (expected && shape.length >= kShortStroke) {
        shape.corners = Corners(shape.smooth, std::clamp(0.03 * shape.length, 8.0, 30.0), true);
        // The turn is measured on the median as on a drawn path (smoothed
        // once more, over the same reach), so that the median written as it
        // is always writes its own corners.
        const Path calm = Smooth(shape.smooth);
        for (Corner& c : shape.corners) {
            const double measured = SharpestNear(calm, shape.length, c.at, Behind(c, shape.length), c.after);
            c.written = std::max(kWrittenCorner, std::min(c.angle, measured) - kTurnSlack);
        }
    }
    return shape;
}

bool Needed(const Corner& c) { return c.angle >= kNeededCorner && c.before >= kLeastPiece && c.after >= kLeastPiece; }

bool IsHook(const Corner& c, double length) { return c.last && c.after <= kHookShare * length; }

// Whether an evenly laid out path ends going the way the hook `hook` of
// `expected` goes: a stroke without its hook ends going the way the stroke
// went before it.
bool EndsAsHook(const Path& path, double length, const Shape& expected, const Corner& hook) {
    const auto end = [](const Path& p, double reach, double total) {
        return p.back() - PointAt(p, 1 - std::min(0.5, reach / total));
    };
    const double reach = kHookEnd * hook.after;
    return Turn(end(path, reach * length / expected.length, length),
                end(expected.smooth, reach, expected.length)) <= kHookTurnSlack;
}

// The corner fault of `drawn` against `expected`: a needed corner left out,
// or a sharp one added. Each side's turn is measured over the same share of
// its length as the other's corner spans.
StrokeFault CornerFault(const Shape& drawn, const Shape& expected, const Tolerances& tolerances) {
    if (!tolerances.corners || expected.length < kShortStroke || drawn.length <= 0) return StrokeFault::None;
    // The drawn path is smoothed once more: a trembling hand's wiggles are no turns.
    const Path calm = Smooth(drawn.smooth);
    const double scale = drawn.length / expected.length;
    for (const Corner& c : expected.corners) {
        if (!Needed(c)) continue;
        const double turn = SharpestNear(calm, drawn.length, c.at, Behind(c, expected.length) * scale, c.after * scale);
        if (turn < c.written || (IsHook(c, expected.length) && !EndsAsHook(calm, drawn.length, expected, c))) {
            return IsHook(c, expected.length) ? StrokeFault::MissingHook : StrokeFault::MissingTurn;
        }
    }
    const double tolerance = std::clamp(0.06 * drawn.length, 12.0, 45.0);
    const double sizeable = std::max(kSizeablePiece, kSizeableShare * drawn.length);
    for (const Corner& c : Corners(calm, tolerance, false)) {
        // A hook is short: its piece needs only the least length.
        if (c.angle < tolerances.extraCorner || c.before < sizeable || c.after < (c.last ? kSizeablePiece : sizeable)) {
            continue;
        }
        const double turn = SharpestNear(expected.smooth, expected.length, c.at, c.before / scale, c.after / scale);
        if (c.angle - turn >= kTurnSlack) return IsHook(c, drawn.length) ? StrokeFault::ExtraHook : StrokeFault::ExtraTurn;
    }
    return StrokeFault::None;
}

// The first `share` of an evenly laid out path, as kSamples points.
Path Part(const Path& path, double share) {
    Path out;
    out.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) out.push_back(PointAt(path, share * i / (kSamples - 1)));
    return out;
}

// A needed corner left out by a stroke that runs as the median does up to
// the corner and there stops or goes straight on (横折 written as 横).
StrokeFault TurnLeftOut(const Shape& drawn, const Shape& expected, const Tolerances& tolerances) {
    if (!tolerances.corners || expected.length < kShortStroke || drawn.length <= 0) return StrokeFault::None;
    const Path calm = Smooth(drawn.smooth);
    for (const Corner& c : expected.corners) {
        if (!Needed(c)) continue;
        const double reach = c.at * expected.length;  // along the median to the corner
        if (drawn.length < 0.7 * reach) continue;
        const double share = std::min(1.0, reach / drawn.length);
        const Path mine = Part(calm, share);
        const Path theirs = Part(expected.smooth, c.at);
        if (MeanDistance(mine, theirs) > 0.5 * tolerances.place || MeanCosine(mine, theirs) < tolerances.direction) {
            continue;
        }
        if (SharpestNear(calm, drawn.length, share, Behind(c, expected.length), c.after) < c.written) {
            return IsHook(c, expected.length) ? StrokeFault::MissingHook : StrokeFault::MissingTurn;
        }
    }
    return StrokeFault::None;
}

Path Reversed(const Path& path) { return Path(path.rbegin(), path.rend()); }

StrokeFit Fit(const Shape& drawn, const Shape& expected, Strictness strictness) {
    if (!drawn.usable || !expected.usable) return {};
    const Tolerances& t = TolerancesOf(strictness);
    const Path& a = drawn.samples;
    const Path& b = expected.samples;
    const double expectedLength = expected.length;
    const double drawnLength = drawn.length;

    StrokeFit fit;
    fit.distance = MeanDistance(a, b);
    const bool place = fit.distance <= t.place &&
                       Distance(drawn.centre, expected.centre) <= t.offset * kPictureBox;
    const bool ends = Distance(a.front(), b.front()) <= t.ends && Distance(a.back(), b.back()) <= t.ends;
    const bool shortened = drawnLength < t.minLength * expectedLength;
    const bool lengthened = drawnLength > t.maxLength * std::max(expectedLength, kShortStroke);
    // A dot is compared as a line from its start to its end; a median of one
    // point (which the picture format allows) has no direction, and any
    // direction fits it.
    const auto runs = [&](const Path& path) {
        return expectedLength <= 0 || MeanCosine(path, b) >= t.direction ||
               (expectedLength < kShortStroke &&
                MeanCosine(Path{path.front(), path.back()}, Path{b.front(), b.back()}) >= t.direction);
    };
    const auto shaped = [&](const Path& path) {
        return MeanDistance(UnitShape(path, std::max(drawnLength, kShortStroke)),
                            UnitShape(b, std::max(expectedLength, kShortStroke))) <= t.shape;
    };
    const bool direction = runs(a);
    const bool shape = shaped(a);
    if (place && ends && !shortened && !lengthened && direction && shape) {
        fit.fault = CornerFault(drawn, expected, t);
        fit.fits = fit.fault == StrokeFault::None;
        return fit;
    }
    // Why not, the likeliest first.
    if (!direction && expectedLength > 0) {
        const Path back = Reversed(a);
        const bool backPlace = MeanDistance(back, b) <= t.place;
        if (runs(back) && shaped(back) && backPlace) {
            fit.fault = StrokeFault::Reversed;
            return fit;
        }
    }
    const bool startsRight = Distance(a.front(), b.front()) <= t.ends;
    if (startsRight) {
        fit.fault = TurnLeftOut(drawn, expected, t);
        if (fit.fault == StrokeFault::None && direction) fit.fault = CornerFault(drawn, expected, t);
        if (fit.fault != StrokeFault::None) return fit;
    }
    if (direction && shape && (shortened || lengthened) && startsRight) {
        fit.fault = shortened ? StrokeFault::TooShort : StrokeFault::TooLong;
    } else if (direction && shape && (!place || !ends)) {
        fit.fault = StrokeFault::Misplaced;
    } else if (direction && place) {
        fit.fault = CornerFault(drawn, expected, t);
        if (fit.fault == StrokeFault::None) {
            fit.fault = shortened ? StrokeFault::TooShort : lengthened ? StrokeFault::TooLong : StrokeFault::WrongShape;
        }
    } else {
        fit.fault = StrokeFault::WrongShape;
    }
    return fit;
}

}  // namespace

double MaxOffsetShare(Strictness strictness) { return TolerancesOf(strictness).offset; }

StrokeFit FitStroke(std::span<const DrawnPoint> drawn, std::span<const PicturePoint> expected, Strictness strictness) {
    return Fit(ShapeOf(ToPath(drawn), false), ShapeOf(ToPath(expected), true), strictness);
}

struct MeasuredStroke::Measures {
    Shape shape;
};

MeasuredStroke::MeasuredStroke(std::unique_ptr<Measures> measures) : measures_(std::move(measures)) {}
MeasuredStroke::~MeasuredStroke() = default;
MeasuredStroke::MeasuredStroke(MeasuredStroke&&) noexcept = default;
MeasuredStroke& MeasuredStroke::operator=(MeasuredStroke&&) noexcept = default;

MeasuredStroke MeasuredStroke::Drawn(std::span<const DrawnPoint> drawn) {
    return MeasuredStroke(std::make_unique<Measures>(Measures{ShapeOf(ToPath(drawn), false)}));
}

MeasuredStroke MeasuredStroke::Expected(std::span<const PicturePoint> median) {
    return MeasuredStroke(std::make_unique<Measures>(Measures{ShapeOf(ToPath(median), true)}));
}

bool MeasuredStroke::StartsWithin(const MeasuredStroke& other, double reach) const {
    const Shape& a = measures_->shape;
    const Shape& b = other.measures_->shape;
    return a.usable && b.usable && Distance(a.samples.front(), b.samples.front()) <= reach;
}

StrokeFit FitMeasured(const MeasuredStroke& drawn, const MeasuredStroke& expected, Strictness strictness) {
    return Fit(drawn.measures_->shape, expected.measures_->shape, strictness);
}

double StartReach(Strictness strictness) { return TolerancesOf(strictness).ends; }

bool IsTap(std::span<const DrawnPoint> drawn) { return DrawnLength(drawn) < kTap; }

}  // namespace stroke
