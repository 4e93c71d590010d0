// The learners' history: the size of a year of daily practice, the time to
// open the store and to record one practice.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "stroke/History.h"
#include "stroke/Utf.h"

namespace {

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kStart = 1'767'254'400'000;  // 2026-01-01 08:00 UTC
constexpr int kPracticesADay = 30;                  // a keen learner: a lesson's characters and the 复习

std::filesystem::path YearFile() {
    return std::filesystem::temp_directory_path() / ("velkorin-history-bench-" + std::to_string(::getpid()) + ".db");
}

stroke::PracticeRecord Practice(std::mt19937& random, std::int64_t time, int pool) {
    stroke::PracticeRecord p;
    p.time = time;
    p.character = stroke::ToUtf8(std::u16string(1, static_cast<char16_t>(0x4E00 + random() % static_cast<unsigned>(pool))));
    p.level = random() % 2 ? stroke::PracticeLevel::Recall : stroke::PracticeLevel::Trace;
    p.strokes = 3 + static_cast<int>(random() % 12);
    const int misses = static_cast<int>(random() % 4);
    for (int i = 0; i < misses; ++i)
        p.misses.push_back({static_cast<int>(random() % static_cast<unsigned>(p.strokes)),
                            static_cast<stroke::StrokeFault>(1 + random() % 10)});
    p.hints = misses == 3 ? 1 : 0;
    p.clean = misses == 0;
    return p;
}

// Makes the year once per process (two learners, each a year of daily practice).
const std::filesystem::path& Year() {
    static const std::filesystem::path file = [] {
        const auto path = YearFile();
        std::filesystem::remove(path);
        auto store = stroke::HistoryStore::Open(path);
        std::mt19937 random(42);
        for (const char* name : {"小明", "小红"}) {
            const auto id = store->AddLearner(name).id;
            for (int day = 0; day < 365; ++day) {
                for (int i = 0; i < kPracticesADay; ++i)
                    store->Record(id, Practice(random, kStart + day * kDay + i * 60'000, std::min(2500, 40 + day * 7)));
            }
        }
        return path;
    }();
    return file;
}

void SimulatedYear(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Year());
    // The file as it is left after closing (the log folded into it).
    state.counters["MB_for_two_learners"] = static_cast<double>(std::filesystem::file_size(Year())) / 1e6;
    state.counters["practices_each"] = 365.0 * kPracticesADay;
}
BENCHMARK(SimulatedYear)->Iterations(1)->Unit(benchmark::kMillisecond);

void OpenStore(benchmark::State& state) {
    const auto& file = Year();
    for (auto _ : state) benchmark::DoNotOptimize(stroke::HistoryStore::Open(file));
}
BENCHMARK(OpenStore)->Unit(benchmark::kMillisecond);

void RecordPractice(benchmark::State& state) {
    auto store = stroke::HistoryStore::Open(Year());
    const auto id = store->FindLearner("小明")->id;
    std::mt19937 random(7);
    std::int64_t time = kStart + 400 * kDay;
    for (auto _ : state) store->Record(id, Practice(random, time += 60'000, 2500));
}
BENCHMARK(RecordPractice)->Unit(benchmark::kMicrosecond);

void DueToday(benchmark::State& state) {
    auto store = stroke::HistoryStore::Open(Year());
    const auto id = store->FindLearner("小明")->id;
    for (auto _ : state) benchmark::DoNotOptimize(store->Due(id, kStart + 365 * kDay));
}
BENCHMARK(DueToday)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(YearFile());
    std::filesystem::remove(YearFile().string() + "-wal");
    std::filesystem::remove(YearFile().string() + "-shm");
    return 0;
}
