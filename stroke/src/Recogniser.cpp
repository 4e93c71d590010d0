#include "stroke/Recogniser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <span>
#include <unordered_set>
#include <utility>

#include "ByteReader.h"
#include "stroke/Checksum.h"
#include "stroke/FileBytes.h"

namespace stroke {

namespace {

// Forms that stand for a part of a character, not for a character of the
// 通用规范汉字表: radicals' side forms (亻 氵 扌 讠 …), frames (囗 冂 匚 …),
// tops and bottoms (⺈ 宀 冖 艹 灬 …) and single strokes. Their fit is charged
// kComponentCharge times: a character that fits within that share comes first.
constexpr char32_t kComponentForms[] = {
    U'丨', U'丶', U'丷', U'丿', U'亅', U'亠', U'亻', U'冂', U'冖', U'冫', U'凵', U'刂', U'勹', U'匚', U'匸',
    U'卩', U'厶', U'廴', U'讠', U'阝', U'囗', U'夂', U'夊', U'宀', U'屮', U'巛', U'廾', U'彐', U'彡', U'忄',
    U'扌', U'氵', U'犭', U'纟', U'艹', U'辶', U'饣', U'攴', U'攵', U'灬', U'爫', U'牜', U'礻', U'禸', U'耂',
    U'疒', U'癶', U'罒', U'衤', U'钅', U'⺈', U'⺊', U'⺌', U'⺮', U'覀', U'𧾷',
};
constexpr float kComponentCharge = 1.35f;

bool IsComponentForm(char32_t c) {
    return std::find(std::begin(kComponentForms), std::end(kComponentForms), c) != std::end(kComponentForms);
}


// Points a stroke is resampled to for the pairing of strokes.
constexpr std::size_t kStrokePoints = 10;
// The direction map: a kGrid × kGrid grid of the square, four directions a cell.
constexpr int kGrid = 8;
constexpr int kDirections = 4;
constexpr std::size_t kFeatures = std::size_t{kGrid} * kGrid * kDirections;
// Characters the first pass hands to the second.
constexpr std::size_t kShortList = 300;
// The first pass's charge for each stroke more or less than the ink has.
constexpr float kCountCharge = 0.5f;
// The second pass's charge for a stroke without a partner: a base and a part
// of its length (a missing dot costs less than a missing long stroke).
constexpr float kUnpairedBase = 0.25f;
constexpr float kUnpairedPerLength = 0.35f;
// The charge for two strokes written as one, when the joins are repaired
// after the one-to-one pairing.
constexpr float kJoinCharge = 0.08f;
// When the written strokes take runs of the character's strokes in its order
// (OrderedJoins): a charge for each join, and one for the alignment as a
// whole, so that strokes written one by one keep the character of as many
// strokes first.
constexpr float kOrderedJoinCharge = 0.03f;
constexpr float kOrderedCharge = 0.05f;
// The most strokes OrderedJoins takes as one (it costs m × this resamplings a
// character).
constexpr std::size_t kLongestRun = 12;
// How much of the first pass's distance the final cost keeps.
constexpr float kMapWeight = 0.02f;
// The smallest box side (in the square's units) the ink is scaled up from:
// a dot is not blown up to fill the square.
constexpr float kSmallestSide = 48.0f;

struct Point {
    float x = 0;
    float y = 0;
};
using Line = std::vector<Point>;

float Length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

float Distance(Point a, Point b) { return Length(a.x - b.x, a.y - b.y); }

float LineLength(const Line& line) {
    float length = 0;
    for (std::size_t i = 1; i < line.size(); ++i) length += Distance(line[i - 1], line[i]);
    return length;
}

// The strokes moved and scaled so that their box is centred on 0, 0 and its
// longer side is 1 (the shorter keeps its proportion).
std::vector<Line> Normalised(const std::vector<Line>& strokes) {
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (const Line& line : strokes) {
        for (const Point p : line) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    const float side = std::max({right - left, bottom - top, kSmallestSide});
    const Point centre{(left + right) / 2, (top + bottom) / 2};
    std::vector<Line> out = strokes;
    for (Line& line : out) {
        for (Point& p : line) p = Point{(p.x - centre.x) / side, (p.y - centre.y) / side};
    }
    return out;
}

// kStrokePoints points spaced evenly along the line, its ends included.
void Resample(const Line& line, float* out) {
    const float length = LineLength(line);
    if (line.size() < 2 || length <= 0) {
        for (std::size_t k = 0; k < kStrokePoints; ++k) {
            out[2 * k] = line.front().x;
            out[2 * k + 1] = line.front().y;
        }
        return;
    }
    std::size_t segment = 1;
    float walked = 0;  // length of the line before `segment`
    for (std::size_t k = 0; k < kStrokePoints; ++k) {
        const float target = length * static_cast<float>(k) / static_cast<float>(kStrokePoints - 1);
        while (segment + 1 < line.size() && walked + Distance(line[segment - 1], line[segment]) < target) {
            walked += Distance(line[segment - 1], line[segment]);
            ++segment;
        }
        const Point a = line[segment - 1], b = line[segment];
        const float piece = Distance(a, b);
        const float t = piece > 0 ? std::clamp((target - walked) / piece, 0.0f, 1.0f) : 0.0f;
        out[2 * k] = a.x + (b.x - a.x) * t;
        out[2 * k + 1] = a.y + (b.y - a.y) * t;
    }
}

// Where the strokes run in which direction: each short piece of every stroke
// adds its length to the cells around its middle (bilinearly) and to the two
// directions nearest its own (a direction and its reverse are one).
void DirectionMap(const std::vector<Line>& strokes, float* map) {
    std::fill(map, map + kFeatures, 0.0f);
    constexpr float kPiece = 1.0f / 24;
    for (const Line& line : strokes) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Point a = line[i - 1], b = line[i];
            const float length = Distance(a, b);
            if (length <= 0) continue;
            float angle = std::atan2(b.y - a.y, b.x - a.x);
            if (angle < 0) angle += std::numbers::pi_v<float>;
            const float bin = std::min(angle / (std::numbers::pi_v<float> / kDirections), float(kDirections) - 1e-4f);
            const int d0 = static_cast<int>(bin);
            const int d1 = (d0 + 1) % kDirections;
            const float dt = bin - static_cast<float>(d0);
            const int pieces = std::max(1, static_cast<int>(std::ceil(length / kPiece)));
            const float each = length / static_cast<float>(pieces);
            for (int p = 0; p < pieces; ++p) {
                const float t = (static_cast<float>(p) + 0.5f) / static_cast<float>(pieces);
                const float gx = std::clamp((a.x + (b.x - a.x) * t + 0.5f) * kGrid - 0.5f, 0.0f, kGrid - 1.0f);
                const float gy = std::clamp((a.y + (b.y - a.y) * t + 0.5f) * kGrid - 0.5f, 0.0f, kGrid - 1.0f);
                const int x0 = std::min(static_cast<int>(gx), kGrid - 2);
                const int y0 = std::min(static_cast<int>(gy), kGrid - 2);
                const float fx = gx - static_cast<float>(x0), fy = gy - static_cast<float>(y0);
                for (int cy = 0; cy < 2; ++cy) {
                    for (int cx = 0; cx < 2; ++cx) {
                        const float w = each * (cx ? fx : 1 - fx) * (cy ? fy : 1 - fy);
                        float* cell = map + ((y0 + cy) * kGrid + (x0 + cx)) * kDirections;
                        cell[d0] += w * (1 - dt);
                        cell[d1] += w * dt;
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < kFeatures; ++i) map[i] = std::sqrt(map[i]);
}

// The mean distance between two resampled strokes, the second taken in the
// direction that fits better.
float StrokeDistance(const float* a, const float* b) {
    float forward = 0, backward = 0;
    for (std::size_t k = 0; k < kStrokePoints; ++k) {
        const std::size_t r = kStrokePoints - 1 - k;
        forward += Length(a[2 * k] - b[2 * k], a[2 * k + 1] - b[2 * k + 1]);
        backward += Length(a[2 * k] - b[2 * r], a[2 * k + 1] - b[2 * r + 1]);
    }
    return std::min(forward, backward) / kStrokePoints;
}

// The least total cost of pairing the rows with the columns of a square
// matrix one to one (the Hungarian method, O(n³)); `rowOfColumn` gets the
// row paired with each column.
float LeastPairing(const std::vector<float>& cost, std::size_t n, std::vector<std::size_t>& rowOfColumn) {
    constexpr float kInf = std::numeric_limits<float>::max() / 4;
    std::vector<float> u(n + 1, 0), v(n + 1, 0), least(n + 1);
    std::vector<std::size_t> rowOf(n + 1, 0), way(n + 1, 0);
    std::vector<char> used(n + 1);
    for (std::size_t row = 1; row <= n; ++row) {
        rowOf[0] = row;
        std::size_t col0 = 0;
        std::fill(least.begin(), least.end(), kInf);
        std::fill(used.begin(), used.end(), 0);
        do {
            used[col0] = 1;
            const std::size_t row0 = rowOf[col0];
            float delta = kInf;
            std::size_t col1 = 0;
            for (std::size_t col = 1; col <= n; ++col) {
                if (used[col]) continue;
                const float c = cost[(row0 - 1) * n + (col - 1)] - u[row0] - v[col];
                if (c < least[col]) {
                    least[col] = c;
                    way[col] = col0;
                }
                if (least[col] < delta) {
                    delta = least[col];
                    col1 = col;
                }
            }
            for (std::size_t col = 0; col <= n; ++col) {
                if (used[col]) {
                    u[rowOf[col]] += delta;
                    v[col] -= delta;
                } else {
                    least[col] -= delta;
                }
            }
            col0 = col1;
        } while (rowOf[col0] != 0);
        do {
            const std::size_t col1 = way[col0];
            rowOf[col0] = rowOf[col1];
            col0 = col1;
        } while (col0 != 0);
    }
    float total = 0;
    rowOfColumn.resize(n);
    for (std::size_t col = 1; col <= n; ++col) {
        total += cost[(rowOf[col] - 1) * n + (col - 1)];
        rowOfColumn[col - 1] = rowOf[col] - 1;
    }
    return total;
}

float UnpairedCharge(float length) { return kUnpairedBase + kUnpairedPerLength * length; }

}  // namespace

Recogniser Recogniser::Build(const std::vector<const StrokePictures*>& sets) {
    const std::atomic<bool> never{false};
    return Build(sets, never);
}

Recogniser Recogniser::Build(const std::vector<const StrokePictures*>& sets, const std::atomic<bool>& cancel) {
    Recogniser r;
    std::unordered_set<char32_t> seen;
    std::vector<Line> strokes;
    r.firstStroke_.push_back(0);
    // As much as the sets can give, and no more: growing would copy.
    std::size_t most = 0, strokesMost = 0;
    for (const StrokePictures* set : sets) {
        most += set ? set->Count() : 0;
        strokesMost += set ? set->StrokeCount() : 0;
    }
    r.characters_.reserve(most);
    auto built = std::make_shared<Shapes>();
    built->features.reserve(most * kFeatures);
    built->points.reserve(strokesMost * 2 * kStrokePoints);
    built->lengths.reserve(strokesMost);
    for (const StrokePictures* set : sets) {
        if (!set) continue;
        for (const char32_t character : set->Characters()) {
            if (cancel.load(std::memory_order_relaxed)) return Recogniser();
            if (seen.contains(character)) continue;
            const std::vector<std::vector<PicturePoint>> medians = set->Medians(character);
            if (medians.empty() || medians.size() > kMaxStrokes ||
                std::any_of(medians.begin(), medians.end(), [](const auto& median) { return median.empty(); })) {
                continue;
            }
            seen.insert(character);
            strokes.clear();
            for (const auto& median : medians) {
                Line line;
                for (const PicturePoint p : median) line.push_back(Point{float(p.x), float(p.y)});
                strokes.push_back(std::move(line));
            }
            const std::vector<Line> shape = Normalised(strokes);
            r.characters_.push_back(character);
            r.strokeCounts_.push_back(static_cast<std::uint8_t>(shape.size()));
            for (const Line& line : shape) {
                const std::size_t at = built->points.size();
                built->points.resize(at + 2 * kStrokePoints);
                Resample(line, built->points.data() + at);
                built->lengths.push_back(LineLength(line));
            }
            r.firstStroke_.push_back(static_cast<std::uint32_t>(built->lengths.size()));
            const std::size_t at = built->features.size();
            built->features.resize(at + kFeatures);
            DirectionMap(shape, built->features.data() + at);
        }
    }
    for (auto* v : {&built->points, &built->lengths, &built->features}) v->shrink_to_fit();
    r.points_ = built->points;
    r.lengths_ = built->lengths;
    r.features_ = built->features;
    r.shapes_ = std::move(built);
    r.characters_.shrink_to_fit();
    r.strokeCounts_.shrink_to_fit();
    r.firstStroke_.shrink_to_fit();
    return r;
}

std::vector<Recogniser::Candidate> Recogniser::Rank(const std::vector<InkStroke>& ink, std::size_t count) const {
    std::vector<Line> strokes;
    for (const InkStroke& stroke : ink) {
        if (stroke.empty()) continue;
        if (strokes.size() == kMaxStrokes) break;
        Line line;
        for (std::size_t i = 0; i < stroke.size() && i < kMaxPoints; ++i) {
            line.push_back(Point{float(stroke[i].x), float(stroke[i].y)});
        }
        strokes.push_back(std::move(line));
    }
    if (strokes.empty() || count == 0 || characters_.empty()) return {};

    const std::vector<Line> shape = Normalised(strokes);
    const std::size_t n = shape.size();
    std::vector<float> points(n * 2 * kStrokePoints), lengths(n);
    for (std::size_t i = 0; i < n; ++i) {
        Resample(shape[i], points.data() + i * 2 * kStrokePoints);
        lengths[i] = LineLength(shape[i]);
    }
    std::vector<float> map(kFeatures);
    DirectionMap(shape, map.data());

    // First pass: the direction maps and the number of strokes.
    std::vector<std::pair<float, std::uint32_t>> first(characters_.size());
    for (std::size_t c = 0; c < characters_.size(); ++c) {
        const float* theirs = features_.data() + c * kFeatures;
        float distance = 0;
        for (std::size_t f = 0; f < kFeatures; ++f) distance += std::abs(map[f] - theirs[f]);
        const float strokesApart = std::abs(float(strokeCounts_[c]) - float(n));
        first[c] = {distance + kCountCharge * strokesApart, static_cast<std::uint32_t>(c)};
    }
    const std::size_t kept = std::min(kShortList, first.size());
    std::partial_sort(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(kept), first.end());

    // Second pass: the strokes paired one to one.
    std::vector<Candidate> ranked;
    ranked.reserve(kept);
    std::vector<float> cost;
    std::vector<std::size_t> rowOfColumn;
    for (std::size_t k = 0; k < kept; ++k) {
        const std::uint32_t c = first[k].second;
        const std::size_t m = strokeCounts_[c];
        const std::size_t size = std::max(n, m);
        cost.assign(size * size, 0.0f);
        const std::uint32_t s0 = firstStroke_[c];
        for (std::size_t i = 0; i < size; ++i) {
            for (std::size_t j = 0; j < size; ++j) {
                float& cell = cost[i * size + j];
                if (i < n && j < m) {
                    cell = StrokeDistance(points.data() + i * 2 * kStrokePoints,
                                          points_.data() + (s0 + j) * 2 * kStrokePoints);
                } else if (i < n) {
                    cell = UnpairedCharge(lengths[i]);
                } else if (j < m) {
                    cell = UnpairedCharge(lengths_[s0 + j]);
                }
            }
        }
        float total = LeastPairing(cost, size, rowOfColumn);
        if (n < m) {
            total -= JoinedGain(c, n, points.data(), cost, rowOfColumn);
            total = std::min(total, OrderedJoins(c, n, points.data(), lengths.data()) + kOrderedCharge);
        }
        const float distance = first[k].first - kCountCharge * std::abs(float(m) - float(n));
        float fit = total + kMapWeight * distance;
        // A radical's side form or a component is seldom what is looked up:
        // a character of about the same fit comes first (口 before 囗 彐).
        if (IsComponentForm(characters_[c])) fit *= kComponentCharge;
        ranked.push_back({characters_[c], fit});
    }
    const std::size_t shown = std::min(count, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown), ranked.end(),
                      [](const Candidate& a, const Candidate& b) {
                          return a.cost != b.cost ? a.cost < b.cost : a.character < b.character;
                      });
    ranked.resize(shown);
    return ranked;
}

// Strokes written as one (连笔): a written stroke paired with a stroke of the
// character may fit a run of that stroke and its neighbours (in writing
// order) joined better, where the neighbours have no partner. The runs grow
// one neighbour at a time, the join that gains most first, for as long as a
// join gains: two, three or more strokes as one. Returns what the cost falls
// by.
float Recogniser::JoinedGain(std::uint32_t c, std::size_t n, const float* ink, const std::vector<float>& cost,
                             std::vector<std::size_t>& rowOfColumn) const {
    const std::size_t m = strokeCounts_[c], size = std::max(n, m);
    const float* strokes = points_.data() + std::size_t{firstStroke_[c]} * 2 * kStrokePoints;
    // Each written stroke's run of the character's strokes and what it costs now.
    struct Run {
        std::size_t lo = 0, hi = 0;
        float cost = 0;
        bool paired = false;
    };
    std::vector<Run> runs(n);
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t i = rowOfColumn[j];
        if (i < n) runs[i] = Run{j, j, cost[i * size + j], true};
    }
    const auto joinedCost = [&](std::size_t i, std::size_t lo, std::size_t hi) {
        Line line;
        line.reserve((hi - lo + 1) * kStrokePoints);
        for (std::size_t j = lo; j <= hi; ++j) {
            const float* stroke = strokes + j * 2 * kStrokePoints;
            for (std::size_t k = 0; k < kStrokePoints; ++k) line.push_back(Point{stroke[2 * k], stroke[2 * k + 1]});
        }
        float joined[2 * kStrokePoints];
        Resample(line, joined);
        return StrokeDistance(ink + i * 2 * kStrokePoints, joined);
    };
    float gain = 0;
    for (std::size_t left = m - n; left > 0; --left) {
        float best = 0;
        std::size_t bestRun = n, bestOther = m;
        float bestCost = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Run& run = runs[i];
            if (!run.paired) continue;
            for (const std::size_t other : {run.hi + 1, run.lo - 1}) {
                if (other >= m || rowOfColumn[other] < n) continue;  // beyond the character, or paired
                const float joined = joinedCost(i, std::min(run.lo, other), std::max(run.hi, other));
                const float unpaired = cost[rowOfColumn[other] * size + other];
                const float g = run.cost + unpaired - joined - kJoinCharge;
                if (g > best) {
                    best = g;
                    bestRun = i;
                    bestOther = other;
                    bestCost = joined;
                }
            }
        }
        if (bestRun >= n) break;
        Run& run = runs[bestRun];
        run.lo = std::min(run.lo, bestOther);
        run.hi = std::max(run.hi, bestOther);
        run.cost = bestCost;
        rowOfColumn[bestOther] = bestRun;  // paired now, through the join
        gain += best;
    }
    return gain;
}

// Strokes written as one in the character's order: the written strokes, in
// the order written, take runs of the character's strokes in its order, each
// run of r strokes charged r - 1 joins; a stroke on either side may stay
// without a partner. The least cost over all such alignments (dynamic
// programming over written and character strokes).
float Recogniser::OrderedJoins(std::uint32_t c, std::size_t n, const float* ink, const float* inkLengths) const {
    const std::size_t m = strokeCounts_[c];
    const std::size_t longest = std::min(m - n + 1, kLongestRun);
    const float* strokes = points_.data() + std::size_t{firstStroke_[c]} * 2 * kStrokePoints;
    const float* strokeLengths = lengths_.data() + firstStroke_[c];
    constexpr std::size_t kPair = 2 * kStrokePoints;
    // Each run's points: run (lo, r) at (lo * longest + r - 1) * kPair.
    std::vector<float> runs(m * longest * kPair);
    Line line;
    for (std::size_t lo = 0; lo < m; ++lo) {
        std::copy(strokes + lo * kPair, strokes + (lo + 1) * kPair, runs.data() + lo * longest * kPair);
        line.clear();
        for (std::size_t k = 0; k < kStrokePoints; ++k) line.push_back(Point{strokes[lo * kPair + 2 * k], strokes[lo * kPair + 2 * k + 1]});
        for (std::size_t r = 2; r <= longest && lo + r <= m; ++r) {
            const float* next = strokes + (lo + r - 1) * kPair;
            for (std::size_t k = 0; k < kStrokePoints; ++k) line.push_back(Point{next[2 * k], next[2 * k + 1]});
            Resample(line, runs.data() + (lo * longest + r - 1) * kPair);
        }
    }
    constexpr float kInf = std::numeric_limits<float>::max() / 4;
    std::vector<float> best((n + 1) * (m + 1), kInf);
    const auto at = [&](std::size_t i, std::size_t j) -> float& { return best[i * (m + 1) + j]; };
    at(0, 0) = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        for (std::size_t j = 0; j <= m; ++j) {
            const float here = at(i, j);
            if (here >= kInf) continue;
            if (j < m) at(i, j + 1) = std::min(at(i, j + 1), here + UnpairedCharge(strokeLengths[j]));
            if (i == n) continue;
            at(i + 1, j) = std::min(at(i + 1, j), here + UnpairedCharge(inkLengths[i]));
            for (std::size_t r = 1; r <= longest && j + r <= m; ++r) {
                const float d = StrokeDistance(ink + i * kPair, runs.data() + (j * longest + r - 1) * kPair);
                at(i + 1, j + r) = std::min(at(i + 1, j + r), here + d + kOrderedJoinCharge * float(r - 1));
            }
        }
    }
    return at(n, m);
}

std::vector<char32_t> Recogniser::Recognise(const std::vector<InkStroke>& ink, std::size_t count) const {
    std::vector<char32_t> out;
    for (const Candidate& candidate : Rank(ink, count)) out.push_back(candidate.character);
    return out;
}

std::size_t Recogniser::Count() const { return characters_.size(); }

bool Recogniser::Knows(char32_t character) const {
    return std::find(characters_.begin(), characters_.end(), character) != characters_.end();
}

std::size_t Recogniser::MemoryBytes() const {
    return characters_.capacity() * sizeof(char32_t) + strokeCounts_.capacity() +
           firstStroke_.capacity() * sizeof(std::uint32_t) +
           (points_.size() + lengths_.size() + features_.size()) * sizeof(float);
}

// The index file, little-endian throughout:
//   header    8 bytes "VKRECOGN", u32 format version (1), u32 Adler-32 of
//             everything after the header, u32 characters C, u32 strokes S
//             (all characters'), u32 points a stroke (kStrokePoints), u32
//             numbers in a direction map (kFeatures), then five sections,
//             each u32 offset from the file's start and u32 length in bytes:
//   characters  C × u32 code point, in Build's order (it breaks ties)
//   strokes     C × u8 strokes of each character (1 … kMaxStrokes, S in all)
//   points      S × kStrokePoints × (x, y) f32, normalised and resampled
//   lengths     S × f32, each stroke's length, normalised
//   maps        C × kFeatures f32, each character's direction map
// The sections follow one another in that order, each at the first offset
// that is a multiple of 4 after the one before (the bytes between are zero),
// and the last one ends the file: a file is read only in the form IndexBytes
// writes.
// The numbers are the bits Build computed: a recogniser read from the index
// ranks exactly as the one built from the medians.
namespace {

constexpr std::string_view kIndexMagic = "VKRECOGN";
constexpr std::uint32_t kIndexVersion = 1;
constexpr const char* kIndexKind = "Recogniser index";
constexpr std::size_t kIndexSections = 5;
// The checksum covers what follows the header; the header's own numbers are
// checked one by one.
constexpr std::size_t kIndexHeaderBytes = 8 + 6 * 4 + kIndexSections * 2 * 4;
constexpr const char* kSectionNames[kIndexSections] = {"characters", "stroke counts", "points", "lengths",
                                                       "direction maps"};
// Bounds of the numbers Build makes: a shape lies within its unit box, and a
// direction map's cell holds the root of a sum of lengths. Anything beyond
// (an infinity, a NaN) is damage and would unsettle the sorting of candidates.
constexpr float kMostCoordinate = 1.0f;
constexpr float kMostLength = 1.0e4f;
constexpr float kMostFeature = 1.0e4f;

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU32At(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutFloats(std::string& out, std::span<const float> values) {
    for (const float f : values) PutU32(out, std::bit_cast<std::uint32_t>(f));
}

void Align(std::string& out) {
    while (out.size() % 4 != 0) out.push_back('\0');
}

// Whether no f32 of `values` is a NaN, an infinity or of a magnitude above
// `most`: the largest magnitude, compared as bits (a NaN's and an
// infinity's are above every finite number's), in eight lanes that the
// compiler takes at once.
bool Within(std::span<const float> values, float most) {
    constexpr std::size_t kLanes = 8;
    std::uint32_t largest[kLanes] = {};
    std::size_t i = 0;
    for (; i + kLanes <= values.size(); i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
            largest[k] = std::max(largest[k], std::bit_cast<std::uint32_t>(values[i + k]) & 0x7FFFFFFFu);
        }
    }
    for (; i < values.size(); ++i) largest[0] = std::max(largest[0], std::bit_cast<std::uint32_t>(values[i]) & 0x7FFFFFFFu);
    return *std::max_element(std::begin(largest), std::end(largest)) <= std::bit_cast<std::uint32_t>(most);
}

}  // namespace

std::string Recogniser::IndexBytes() const {
    std::string out(kIndexMagic);
    PutU32(out, kIndexVersion);
    PutU32(out, 0);  // the checksum, once the rest is written
    PutU32(out, static_cast<std::uint32_t>(characters_.size()));
    PutU32(out, static_cast<std::uint32_t>(lengths_.size()));
    PutU32(out, static_cast<std::uint32_t>(kStrokePoints));
    PutU32(out, static_cast<std::uint32_t>(kFeatures));
    const std::size_t table = out.size();
    out.resize(kIndexHeaderBytes, '\0');
    std::size_t section = 0;
    const auto write = [&](const auto& put) {
        Align(out);
        const std::size_t at = out.size();
        put();
        PutU32At(out, table + 8 * section, static_cast<std::uint32_t>(at));
        PutU32At(out, table + 8 * section + 4, static_cast<std::uint32_t>(out.size() - at));
        ++section;
    };
    write([&] {
        for (const char32_t c : characters_) PutU32(out, static_cast<std::uint32_t>(c));
    });
    write([&] {
        for (const std::uint8_t n : strokeCounts_) out.push_back(static_cast<char>(n));
    });
    write([&] { PutFloats(out, points_); });
    write([&] { PutFloats(out, lengths_); });
    write([&] { PutFloats(out, features_); });
    PutU32At(out, kIndexMagic.size() + 4, Adler32(std::string_view(out).substr(kIndexHeaderBytes)));
    return out;
}

Recogniser Recogniser::Load(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    // Mapped, not read: of its 21 MB the first pass reads the maps and the
    // second the points of a few hundred characters, and a copy would cost
    // more than all of the recognising.
    return FromKept(KeptFileBytes::Read(file, kMaxIndexBytes), ec ? file : absolute);
}

Recogniser Recogniser::FromBytes(std::string bytes, const std::filesystem::path& file) {
    return FromKept(KeptFileBytes::Of(std::move(bytes)), file);
}

Recogniser Recogniser::FromKept(std::shared_ptr<const KeptFileBytes> kept, const std::filesystem::path& file) {
    const std::string_view bytes = kept->Bytes();
    if (bytes.empty()) throw DamagedFileError::Whole(kIndexKind, file, "is empty");
    if (bytes.size() < kIndexHeaderBytes || bytes.substr(0, kIndexMagic.size()) != kIndexMagic) {
        throw DamagedFileError::Whole("", file, "is not a recogniser index");
    }
    if (bytes.size() > kMaxIndexBytes) {
        throw DamagedFileError::Whole(kIndexKind, file, "is larger than " + std::to_string(kMaxIndexBytes) + " bytes");
    }
    ByteReader in(bytes, kIndexMagic.size(), kIndexKind, file);
    const std::uint32_t version = in.U32();
    if (version != kIndexVersion) {
        throw DamagedFileError::Whole(kIndexKind, file, "has format version " + std::to_string(version) +
                                                            "; this program reads version " +
                                                            std::to_string(kIndexVersion));
    }
    const std::uint32_t checksum = in.U32();
    const std::size_t charactersAt = in.Position();
    const std::uint32_t characters = in.U32();
    const std::size_t strokesAt = in.Position();
    const std::uint32_t strokes = in.U32();
    const std::size_t shapeAt = in.Position();
    const std::uint32_t pointsPerStroke = in.U32(), features = in.U32();
    if (pointsPerStroke != kStrokePoints || features != kFeatures) {
        in.FailAt(shapeAt, "it was made for a recogniser of " + std::to_string(pointsPerStroke) +
                               " points a stroke and " + std::to_string(features) + " numbers a map, not " +
                               std::to_string(kStrokePoints) + " and " + std::to_string(kFeatures));
    }
    if (characters == 0) in.FailAt(charactersAt, "it counts no characters");
    if (characters > kMaxIndexCharacters) {
        in.FailAt(charactersAt, "it counts " + std::to_string(characters) + " characters, more than the " +
                                    std::to_string(kMaxIndexCharacters) + " allowed");
    }
    if (strokes < characters || std::uint64_t{strokes} > std::uint64_t{characters} * kMaxStrokes) {
        in.FailAt(strokesAt, "it counts " + std::to_string(strokes) + " strokes for " + std::to_string(characters) +
                                 " characters of 1 to " + std::to_string(kMaxStrokes) + " strokes each");
    }
    const std::uint64_t expected[kIndexSections] = {
        std::uint64_t{characters} * 4, characters, std::uint64_t{strokes} * 2 * kStrokePoints * 4,
        std::uint64_t{strokes} * 4, std::uint64_t{characters} * kFeatures * 4};
    std::string_view sections[kIndexSections];
    std::uint64_t end = kIndexHeaderBytes;
    for (std::size_t s = 0; s < kIndexSections; ++s) {
        const std::size_t at = in.Position();
        const std::uint64_t offset = in.U32(), length = in.U32();
        const std::string name = kSectionNames[s];
        const std::uint64_t aligned = (end + 3) / 4 * 4;
        if (offset != aligned) {
            in.FailAt(at, "the " + name + " begin at byte " + std::to_string(offset) + ", not at " +
                              std::to_string(aligned) + " where the section before them ends");
        }
        if (aligned > bytes.size()) in.FailAt(at, "the " + name + " run past the end of the file");
        for (std::uint64_t pad = end; pad < aligned; ++pad) {
            if (bytes[static_cast<std::size_t>(pad)] != '\0') {
                in.FailAt(static_cast<std::size_t>(pad), "a byte between two sections is not zero");
            }
        }
        if (length != expected[s]) {
            in.FailAt(at, "the " + name + " take " + std::to_string(length) + " bytes, not the " +
                              std::to_string(expected[s]) + " their count asks for");
        }
        if (offset + length > bytes.size()) in.FailAt(at, "the " + name + " run past the end of the file");
        sections[s] = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        end = offset + length;
    }
    if (end != bytes.size()) in.FailAt(static_cast<std::size_t>(end), "bytes follow the last section");
    if (Adler32(bytes.substr(kIndexHeaderBytes)) != checksum) {
        throw DamagedFileError::Whole(kIndexKind, file, "is damaged: its checksum does not match");
    }

    Recogniser r;
    const auto sectionStart = [&](std::size_t s) {
        return static_cast<std::size_t>(sections[s].data() - bytes.data());
    };
    r.characters_.resize(characters);
    for (std::size_t i = 0; i < characters; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(sections[0].data() + 4 * i);
        const char32_t c = static_cast<char32_t>(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24);
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            in.FailAt(sectionStart(0) + 4 * i, "a character is no Unicode character");
        }
        r.characters_[i] = c;
    }
    std::vector<char32_t> sorted = r.characters_;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        in.FailAt(sectionStart(0), "a character is there twice");
    }
    r.strokeCounts_.resize(characters);
    r.firstStroke_.resize(std::size_t{characters} + 1);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < characters; ++i) {
        const std::uint8_t n = static_cast<std::uint8_t>(sections[1][i]);
        if (n == 0 || n > kMaxStrokes) {
            in.FailAt(sectionStart(1) + i, "a character has " + std::to_string(n) + " strokes, not 1 to " +
                                               std::to_string(kMaxStrokes));
        }
        r.strokeCounts_[i] = n;
        r.firstStroke_[i] = static_cast<std::uint32_t>(total);
        total += n;
    }
    r.firstStroke_[characters] = static_cast<std::uint32_t>(total);
    if (total != strokes) {
        in.FailAt(strokesAt, "it counts " + std::to_string(strokes) + " strokes, but its characters have " +
                                 std::to_string(total));
    }
    // The numbers are used where they lie in the file's bytes, which the
    // recogniser keeps: on a little-endian machine, whose floats the file's
    // are (the sections' offsets are multiples of 4 and the bytes lie at the
    // start of a page or of a buffer aligned for any scalar), else from a
    // copy in the machine's order.
    std::shared_ptr<Shapes> converted;
    const auto floats = [&](std::size_t s, std::size_t count) -> std::span<const float> {
        if constexpr (std::endian::native == std::endian::little) {
            return {reinterpret_cast<const float*>(bytes.data() + sectionStart(s)), count};
        } else {
            if (!converted) converted = std::make_shared<Shapes>();
            std::vector<float>& out = s == 2 ? converted->points : s == 3 ? converted->lengths : converted->features;
            out.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t v = 0;
                for (std::size_t k = 4; k-- > 0;) v = (v << 8) | static_cast<std::uint8_t>(sections[s][4 * i + k]);
                out[i] = std::bit_cast<float>(v);
            }
            return std::span<const float>(out);
        }
    };
    r.points_ = floats(2, std::size_t{strokes} * 2 * kStrokePoints);
    r.lengths_ = floats(3, strokes);
    r.features_ = floats(4, std::size_t{characters} * kFeatures);
    if (converted) {
        r.shapes_ = std::move(converted);
    } else {
        r.shapes_ = kept;
    }
    if (!Within(r.points_, kMostCoordinate)) {
        in.FailAt(sectionStart(2), "a point lies outside the shape's square");
    }
    if (!Within(r.lengths_, kMostLength)) in.FailAt(sectionStart(3), "a stroke's length is not a length");
    if (!Within(r.features_, kMostFeature)) {
        in.FailAt(sectionStart(4), "a direction map holds a number out of its range");
    }
    return r;
}

}  // namespace stroke
