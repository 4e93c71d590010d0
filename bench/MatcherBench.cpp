// Checking one drawn stroke while a character is written: the stroke against
// the expected median, and against every later stroke of a long character.
//   build/bench/matcher_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "stroke/StrokePractice.h"

namespace {

using stroke::DrawnPoint;
using stroke::PicturePoint;

// `count` strokes, each a gently bent line of eight points, one below the other.
std::vector<std::vector<PicturePoint>> Medians(int count) {
    std::vector<std::vector<PicturePoint>> medians;
    for (int s = 0; s < count; ++s) {
        std::vector<PicturePoint> median;
        const int y = 60 + (900 * s) / count;
        for (int i = 0; i < 8; ++i) {
            median.push_back({static_cast<std::int16_t>(120 + 100 * i), static_cast<std::int16_t>(y + (i * i) / 2)});
        }
        medians.push_back(median);
    }
    return medians;
}

// A pointer path along the first median: a point every few units, as a mouse reports them.
std::vector<DrawnPoint> Drawn(const std::vector<PicturePoint>& median) {
    std::vector<DrawnPoint> path;
    for (std::size_t i = 1; i < median.size(); ++i) {
        for (int k = 0; k < 20; ++k) {
            const double t = k / 20.0;
            path.push_back({median[i - 1].x + (median[i].x - median[i - 1].x) * t + std::sin(k) * 3,
                            median[i - 1].y + (median[i].y - median[i - 1].y) * t});
        }
    }
    return path;
}

void BM_FitOneStroke(benchmark::State& state) {
    const auto medians = Medians(1);
    const auto drawn = Drawn(medians[0]);
    for (auto _ : state) benchmark::DoNotOptimize(stroke::FitStroke(drawn, medians[0]));
}
BENCHMARK(BM_FitOneStroke)->Unit(benchmark::kMicrosecond);

// The first stroke of a character of `range(0)` strokes: it is checked
// against each later stroke as well (the worst case of one check).
void BM_CheckStrokeOfLongCharacter(benchmark::State& state) {
    const auto medians = Medians(static_cast<int>(state.range(0)));
    const auto drawn = Drawn(medians[0]);
    for (auto _ : state) {
        stroke::StrokePractice practice(medians);
        benchmark::DoNotOptimize(practice.Submit(drawn));
    }
}
BENCHMARK(BM_CheckStrokeOfLongCharacter)->Arg(8)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
