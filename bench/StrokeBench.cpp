// Benchmarks of the stroke core on the shipped table.
//   build/bench/stroke_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SampleText.h"
#include "stroke/StrokeRows.h"
#include "stroke/QueryRows.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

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

// The same rows as a window makes them: each kept with its place in the query.
void BM_KeepQueryRows(benchmark::State& state) {
    const auto& table = ShippedTable();
    const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0, count = 0;
    for (auto _ : state) {
        stroke::QueryRows rows(text);
        rows.MakeRows(table, text.size());
        benchmark::DoNotOptimize(rows.Count());
        bytes = rows.MemoryBytes();
        count = rows.Count();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes_per_row"] = static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(count, 1));
}
BENCHMARK(BM_KeepQueryRows)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Rows as velkorin-rows writes them: UTF-8, a line feed after each, gathered
// in a buffer that is handed on (here: emptied) at 64 KiB. Arg: characters.
constexpr std::size_t kOutputPiece = std::size_t{64} << 10;

// Each row made and converted to UTF-8 as it comes (the way before kept rows).
void BM_Utf8RowsConverted(benchmark::State& state) {
    const auto& table = ShippedTable();
    const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
    std::string out;
    std::size_t bytes = 0;
    for (auto _ : state) {
        stroke::MakeStrokeRows(table, text, [&](std::u16string_view row) {
            out += stroke::ToUtf8(row);
            out += '\n';
            if (out.size() >= kOutputPiece) {
                bytes += out.size();
                out.clear();
            }
        });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8RowsConverted)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The kept rows (Utf8Rows), in the slices velkorin-rows hands them.
void BM_Utf8Rows(benchmark::State& state) {
    const auto& table = ShippedTable();
    const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
    stroke::Utf8Rows rows(table);
    std::string out;
    std::size_t bytes = 0;
    constexpr std::size_t kSlice = 1024;
    for (auto _ : state) {
        for (std::size_t at = 0; at < text.size(); at += kSlice) {
            rows.Append(std::u16string_view(text).substr(at, kSlice), out);
            if (out.size() >= kOutputPiece) {
                bytes += out.size();
                out.clear();
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["kept_bytes"] = static_cast<double>(rows.MemoryBytes());
}
BENCHMARK(BM_Utf8Rows)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What a row cannot beat: each character's UTF-8 row looked up in a table
// made beforehand for exactly the characters of the text (one code unit
// each) and appended, with nothing checked.
void BM_Utf8RowsTableLookUp(benchmark::State& state) {
    const auto& table = ShippedTable();
    const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
    std::vector<std::string> byUnit(0x10000);
    for (const char16_t c : text) {
        if (!byUnit[c].empty()) continue;
        stroke::MakeStrokeRows(table, std::u16string_view(&c, 1),
                               [&](std::u16string_view row) { byUnit[c] = stroke::ToUtf8(row) + "\n"; });
    }
    std::string out;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const char16_t c : text) {
            out += byUnit[c];
            if (out.size() >= kOutputPiece) {
                bytes += out.size();
                out.clear();
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8RowsTableLookUp)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TableMemory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ShippedTable().MemoryBytes());
    state.counters["table_bytes"] = static_cast<double>(ShippedTable().MemoryBytes());
}
BENCHMARK(BM_TableMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
