// Benchmarks of the stroke core on the shipped table.
//   build/bench/stroke_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SampleText.h"
#include "stroke/Lookup.h"
#include "stroke/RowRecords.h"
#include "stroke/StrokeTable.h"

namespace {

const stroke::StrokeTable& ShippedTable() {
    static const stroke::StrokeTable table = [] {
        stroke::StrokeTable t;
        t.Load(VELKORIN_SHIPPED_TABLE);
        return t;
    }();
    return table;
}

using bench::SampleText;

void BM_Load(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        stroke::StrokeTable table;
        table.Load(VELKORIN_SHIPPED_TABLE);
        benchmark::DoNotOptimize(table.Count());
        bytes = std::filesystem::file_size(VELKORIN_SHIPPED_TABLE);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// FindEntryLine over 1,000 common characters; Arg 0 scans every line, Arg 1 uses the index.
void BM_FindEntryLine(benchmark::State& state) {
    const auto& table = ShippedTable();
    const std::u16string keys = SampleText(1000);
    const bool indexed = state.range(0) == 1;
    state.SetLabel(indexed ? "index" : "scan");
    for (auto _ : state) {
        for (char16_t key : keys) {
            const std::u16string_view k(&key, 1);
            auto line = indexed ? table.LastLineContaining(k) : table.ScanLastLineContaining(k);
            benchmark::DoNotOptimize(line);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_FindEntryLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MakeStrokeRows(benchmark::State& state) {
    const auto& table = ShippedTable();
    const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
    std::size_t units = 0;
    for (auto _ : state) {
        stroke::MakeStrokeRows(table, text, [&](std::u16string_view row) { units += row.size(); });
    }
    benchmark::DoNotOptimize(units);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MakeStrokeRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows as a window makes them: each kept as a record beside its text.
void BM_KeepRowRecords(benchmark::State& state) {
    const auto& table = ShippedTable();
    const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
    std::size_t units = 0;
    for (auto _ : state) {
        stroke::RowRecords records;
        stroke::MakeStrokeRowRecords(table, text, [&](const stroke::StrokeRow& row) { units += records.Add(row).size(); });
        benchmark::DoNotOptimize(records.Count());
    }
    benchmark::DoNotOptimize(units);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KeepRowRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TableMemory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ShippedTable().MemoryBytes());
    state.counters["table_bytes"] = static_cast<double>(ShippedTable().MemoryBytes());
}
BENCHMARK(BM_TableMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
