// The learner's facts: reading and checking the facts file, and unpacking
// the facts of every character in it.
//   build/bench/facts_bench

#include <benchmark/benchmark.h>

#include <filesystem>

#include "stroke/CharacterFacts.h"

namespace {

const std::filesystem::path kFacts = std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path() / "facts.dat";

void BM_FactsFileLoad(benchmark::State& state) {
    for (auto _ : state) {
        const auto facts = stroke::FactsFile::Load(kFacts);
        benchmark::DoNotOptimize(facts.Count());
    }
}
BENCHMARK(BM_FactsFileLoad)->Unit(benchmark::kMillisecond);

// Every character's facts, unpacked once each (the file read beforehand).
void BM_FactsUnpackAll(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto facts = stroke::FactsFile::Load(kFacts);
        state.ResumeTiming();
        found = 0;
        for (char32_t c = 0x3000; c < 0x32000; ++c) found += facts.Find(c) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * found));
}
BENCHMARK(BM_FactsUnpackAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
