// The window's query end to end with the offscreen platform: from the click on
// 查询 to the final "...", with the longest gap between two handled events.
//   QT_QPA_PLATFORM=offscreen build/bench/window_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>

#include "SampleText.h"
#include "Unit1.h"

namespace {

void BM_WindowLoadedMemory(benchmark::State& state) {
    std::filesystem::current_path(std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path());
    for (auto _ : state) {
        TForm1 window;
        window.show();
        window.Timer1Timer();
        QApplication::processEvents();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["table_bytes"] = static_cast<double>(window.Table().MemoryBytes());
    }
}
BENCHMARK(BM_WindowLoadedMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowQuery(benchmark::State& state) {
    std::filesystem::current_path(std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path());
    TForm1 window;
    window.SetErrorReporter([](const QString&) {});
    window.show();
    window.Timer1Timer();
    // The window a user queries in has long been shown and painted once.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    const std::u16string sample = bench::SampleText(static_cast<std::size_t>(state.range(0)));
    const QString text = QString::fromUtf16(sample.data(), static_cast<qsizetype>(sample.size()));

    // A 10 ms timer: the longest time between two of its ticks is the longest
    // time the window went without handling its events.
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });

    for (auto _ : state) {
        window.ComboBox1->setEditText(text);
        QApplication::processEvents();  // the pasted text is shown before the click
        clock.start();
        last = 0;
        heartbeat.start();
        window.Button_SearchClick();
        heartbeat.stop();
        longestGap = std::max(longestGap, clock.nsecsElapsed() - last);
    }
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap) / 1e6;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WindowQuery)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
