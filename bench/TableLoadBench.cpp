// Loading the stroke tables: the shipped BH.dat with its BH-ext.dat, and
// BH.dat with a generated BH-ext.dat of N lines, one new character a line
// (`12 <character>`, from U+20000, then on from U+10000). Loading takes time
// in proportion to the lines: the time per line (items_per_second) of the
// 1,000,000-line table is no worse than the shipped tables'.
//   build/bench/table_load_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "stroke/DataFiles.h"
#include "stroke/StrokeTable.h"
#include "stroke/Utf.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own with a copy of the shipped BH.dat and a BH-ext.dat of
// `lines` lines (none for 0: the shipped one is copied).
fs::path MakeFolder(std::size_t lines) {
    const fs::path folder = fs::temp_directory_path() /
                            ("velkorin-table-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines));
    fs::create_directories(folder);
    const fs::path shipped(VELKORIN_SHIPPED_TABLE);
    fs::copy_file(shipped, folder / "BH.dat", fs::copy_options::overwrite_existing);
    if (lines == 0) {
        fs::copy_file(shipped.parent_path() / "BH-ext.dat", folder / "BH-ext.dat", fs::copy_options::overwrite_existing);
        return folder;
    }
    std::string text = "\xEF\xBB\xBF";
    text.reserve(lines * 9);
    char32_t c = 0x20000;
    for (std::size_t i = 0; i < lines; ++i) {
        std::u16string line = u"12 ";
        const char32_t v = c - 0x10000;
        line.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        line.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        text += stroke::ToUtf8(line) + "\r\n";
        c = c == 0x10FFFF ? 0x10000 : c + 1;
    }
    std::ofstream(folder / "BH-ext.dat", std::ios::binary) << text;
    return folder;
}

void BM_LoadTables(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const fs::path folder = MakeFolder(lines);
    std::size_t count = 0;
    for (auto _ : state) {
        stroke::StrokeTable table;
        stroke::LoadStrokeTables(table, folder / "BH.dat", folder / "nowhere");
        count = table.Count();
        benchmark::DoNotOptimize(count);
    }
    state.SetLabel(lines == 0 ? "shipped BH.dat + BH-ext.dat" : "shipped BH.dat + generated BH-ext.dat");
    state.counters["lines"] = static_cast<double>(count);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadTables)
    ->Arg(0)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
