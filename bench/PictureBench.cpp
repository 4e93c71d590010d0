// Stroke-order pictures: reading the picture file, and the first picture on
// the 笔顺图 tab after the user opens it (the file read included).
//   QT_QPA_PLATFORM=offscreen build/bench/picture_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <filesystem>

#include "StrokePictureView.h"
#include "Unit1.h"
#include "stroke/StrokePictures.h"

namespace {

const std::filesystem::path kDataDir = std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path();

void BM_PictureFileLoad(benchmark::State& state) {
    std::size_t memory = 0;
    for (auto _ : state) {
        const auto pictures = stroke::StrokePictures::Load(kDataDir / "strokes.dat");
        benchmark::DoNotOptimize(pictures.Count());
        memory = pictures.MemoryBytes();
    }
    state.counters["loaded_MB"] = static_cast<double>(memory) / 1e6;
}
BENCHMARK(BM_PictureFileLoad)->Unit(benchmark::kMillisecond);

// Unpacks every picture of the file: the memory of all of them, and the
// time to unpack one.
void BM_PictureUnpackAll(benchmark::State& state) {
    const auto loaded = stroke::StrokePictures::Load(kDataDir / "strokes.dat");
    std::size_t memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pictures = loaded;  // nothing unpacked yet
        state.ResumeTiming();
        for (char32_t c = 0x3400; c < 0xA000; ++c) benchmark::DoNotOptimize(pictures.Find(c));
        memory = pictures.MemoryBytes();
    }
    state.counters["all_unpacked_MB"] = static_cast<double>(memory) / 1e6;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * loaded.Count()));
}
BENCHMARK(BM_PictureUnpackAll)->Unit(benchmark::kMillisecond);

// A fresh window with "中国" queried; the clock runs from the click on the
// tab to the painted picture of 中.
void BM_FirstPictureAfterClick(benchmark::State& state) {
    std::filesystem::current_path(kDataDir);
    for (auto _ : state) {
        state.PauseTiming();
        TForm1 window(std::make_shared<stroke::DataSet>());
        window.show();
        window.Timer1Timer();
        window.Button_SearchClick();
        while (window.Querying()) QApplication::processEvents();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        state.ResumeTiming();

        window.PageControl1->setCurrentWidget(window.TabSheet3);
        QApplication::processEvents();
        window.TabSheet3->repaint();
        if (!window.TabSheet3->Picture()) state.SkipWithError("no picture of 中");
    }
}
BENCHMARK(BM_FirstPictureAfterClick)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
