// The handwriting recogniser on the shipped pictures: building it (the
// picture file read included) or reading its index, and the candidates after each stroke of a
// character written stroke by stroke, for 1 to 20 strokes; the goal is at
// most 30 ms after a stroke.
//   build/bench/recogniser_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"

namespace {

const std::filesystem::path kDataDir = std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path();

// The picture files read (strokes.dat, and shapes.dat where there is one),
// every median unpacked and the shapes made: what the window waits for
// before its first candidates.
void BM_RecogniserBuild(benchmark::State& state) {
    std::size_t count = 0, memory = 0;
    const bool composed = std::filesystem::exists(kDataDir / "shapes.dat");
    for (auto _ : state) {
        const auto pictures = stroke::StrokePictures::Load(kDataDir / "strokes.dat");
        const auto shapes = composed ? stroke::StrokePictures::Load(kDataDir / "shapes.dat") : stroke::StrokePictures();
        const auto recogniser = stroke::Recogniser::Build({&pictures, composed ? &shapes : nullptr});
        count = recogniser.Count();
        memory = recogniser.MemoryBytes();
    }
    state.counters["characters"] = static_cast<double>(count);
    state.counters["shapes_MB"] = static_cast<double>(memory) / 1e6;
}
BENCHMARK(BM_RecogniserBuild)->Unit(benchmark::kMillisecond);

// What the window and velkorin-rows do instead: the index recogniser.dat
// mapped, checked and ready, as the data set finds it beside the pictures.
void BM_RecogniserLoadIndex(benchmark::State& state) {
    std::size_t count = 0;
    for (auto _ : state) count = stroke::Recogniser::Load(kDataDir / "recogniser.dat").Count();
    state.counters["characters"] = static_cast<double>(count);
}
BENCHMARK(BM_RecogniserLoadIndex)->Unit(benchmark::kMillisecond);

// The shapes alone, from pictures already unpacked.
void BM_RecogniserBuildUnpacked(benchmark::State& state) {
    const auto pictures = stroke::StrokePictures::Load(kDataDir / "strokes.dat");
    stroke::Recogniser::Build({&pictures});  // unpacks every picture
    for (auto _ : state) benchmark::DoNotOptimize(stroke::Recogniser::Build({&pictures}).Count());
}
BENCHMARK(BM_RecogniserBuildUnpacked)->Unit(benchmark::kMillisecond);

// The first `strokes` strokes of 藏 (17) or 鑫 (24), in writing order, each
// moved a little and drawn from its other end now and then, the character
// at two thirds of its size.
void BM_RecogniseAfterStroke(benchmark::State& state) {
    static const auto pictures = stroke::StrokePictures::Load(kDataDir / "strokes.dat");
    static const bool composed = std::filesystem::exists(kDataDir / "shapes.dat");
    static const auto shapes =
        composed ? stroke::StrokePictures::Load(kDataDir / "shapes.dat") : stroke::StrokePictures();
    static const auto recogniser = stroke::Recogniser::Build({&pictures, composed ? &shapes : nullptr});
    const auto strokes = static_cast<std::size_t>(state.range(0));
    const stroke::CharacterPicture* picture = pictures.Find(strokes <= 17 ? U'藏' : U'鑫');
    if (!picture || picture->medians.size() < strokes) throw std::runtime_error("no such picture");
    std::vector<stroke::InkStroke> ink;
    for (std::size_t s = 0; s < strokes; ++s) {
        stroke::InkStroke line;
        for (const stroke::PicturePoint p : picture->medians[s]) {
            line.push_back({static_cast<std::int16_t>(200 + p.x * 2 / 3 + static_cast<int>(s % 3) * 7),
                            static_cast<std::int16_t>(150 + p.y * 2 / 3 - static_cast<int>(s % 2) * 9)});
        }
        if (s % 4 == 1) std::reverse(line.begin(), line.end());
        ink.push_back(std::move(line));
    }
    for (auto _ : state) benchmark::DoNotOptimize(recogniser.Recognise(ink));
}
BENCHMARK(BM_RecogniseAfterStroke)->DenseRange(1, 4)->Arg(8)->Arg(12)->Arg(17)->Arg(20)->Arg(24)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
