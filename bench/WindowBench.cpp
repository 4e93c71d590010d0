// The window's query end to end: from the click on 查询 to the last row
// painted, with the longest time the window went without handling its events.
// Offscreen by default; under a real X server with QT_QPA_PLATFORM=xcb.
//   build-rel/bench/window_bench
//   DISPLAY=:1 QT_QPA_PLATFORM=xcb build-rel/bench/window_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QEventLoop>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>

#include "ResultView.h"
#include "SampleText.h"
#include "Unit1.h"

namespace {

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_WindowLoadedMemory(benchmark::State& state) {
    std::filesystem::current_path(std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path());
    for (auto _ : state) {
        TForm1 window(std::make_shared<stroke::DataSet>());
        window.show();
        window.Timer1Timer();
        QApplication::processEvents();
        state.counters["peak_rss_MB"] = PeakResidentMB();
        state.counters["table_bytes"] = static_cast<double>(window.Table().MemoryBytes());
    }
}
BENCHMARK(BM_WindowLoadedMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arg: characters queried. Each iteration clicks 查询 once and runs the event
// loop until the query has put in its last slice of rows and that is painted.
void BM_WindowQuery(benchmark::State& state) {
    std::filesystem::current_path(std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path());
    TForm1 window(std::make_shared<stroke::DataSet>());
    window.SetErrorReporter([](const QString&) {});
    window.show();
    window.Timer1Timer();
    // The window a user queries in has long been shown and painted once (on an
    // X server, the window manager's map and expose come some time after show()).
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const std::u16string sample = bench::SampleText(static_cast<std::size_t>(state.range(0)));
    const QString text = QString::fromUtf16(sample.data(), static_cast<qsizetype>(sample.size()));

    // A 5 ms timer: the longest time between two of its ticks is the longest
    // time the window went without handling its events.
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });

    for (auto _ : state) {
        state.PauseTiming();  // the paste is not part of the query
        window.ComboBox1->setEditText(text);
        QApplication::processEvents();  // the pasted text is shown before the click
        state.ResumeTiming();
        clock.start();
        last = 0;
        heartbeat.start();
        window.Button_SearchClick();
        QEventLoop loop;  // the program's own loop, as it runs under a user
        QObject::connect(&window, &TForm1::QueryFinished, &loop, &QEventLoop::quit);
        if (window.Querying()) loop.exec();
        window.Memo_Info->viewport()->repaint();  // the last slice painted
        heartbeat.stop();
        longestGap = std::max(longestGap, clock.nsecsElapsed() - last);
    }
    if (window.Memo_Info->LineCount() != text.size()) state.SkipWithError("not one row per character");
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap) / 1e6;
    // Lines the result box laid out in all: those in sight, not the rows.
    state.counters["lines_laid_out"] = static_cast<double>(window.Memo_Info->LaidOutLines());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
// Peak memory is the process's: run the 100,000 alone for its figure
// (--benchmark_filter='BM_WindowQuery/100000').
BENCHMARK(BM_WindowQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowQuery)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Arg: bytes of one pasted line of Chinese without a break, as UTF-8 (three
// bytes a character): 1 MB and 10 MB. One iteration: Ctrl+V in the input box
// until the box is painted, then 查询 and its first slice of rows, which reads
// the box's text: the input side of a query, without the result box filling.
// The peak is the process's: run each size alone (--benchmark_filter=BM_WindowPaste/1048576/).
void BM_WindowPaste(benchmark::State& state) {
    std::filesystem::current_path(std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path());
    TForm1 window(std::make_shared<stroke::DataSet>());
    window.SetErrorReporter([](const QString&) {});
    window.show();
    window.Timer1Timer();
    QApplication::processEvents();
    window.ComboBox1->setFocus();
    window.ComboBox1->setEditText(QString());
    const std::u16string sample = bench::SampleText(static_cast<std::size_t>(state.range(0) / 3));
    QGuiApplication::clipboard()->setText(QString::fromUtf16(sample.data(), static_cast<qsizetype>(sample.size())));
    const double loaded = PeakResidentMB();
    double pasted = 0;
    for (auto _ : state) {
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(window.ComboBox1, &paste);
        window.ComboBox1->lineEdit()->repaint();
        QApplication::processEvents();
        pasted = PeakResidentMB();
        state.PauseTiming();
        window.Button_SearchClick();
        QApplication::processEvents();  // the first slice
        state.ResumeTiming();
    }
    if (window.ComboBox1->currentText().size() != static_cast<qsizetype>(sample.size())) {
        state.SkipWithError("the box does not hold the line pasted");
    }
    state.counters["loaded_MB"] = loaded;
    state.counters["pasted_MB"] = pasted;
    state.counters["peak_rss_MB"] = PeakResidentMB();
    window.close();  // ends the query
}
BENCHMARK(BM_WindowPaste)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Arg: bytes of the line pasted, as above. Each iteration types one letter in
// the middle of the line and paints the box: what typing costs in a pasted page.
void BM_WindowTypeInPastedLine(benchmark::State& state) {
    std::filesystem::current_path(std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path());
    TForm1 window(std::make_shared<stroke::DataSet>());
    window.show();
    window.ComboBox1->setFocus();
    const std::u16string sample = bench::SampleText(static_cast<std::size_t>(state.range(0) / 3));
    window.ComboBox1->setEditText(QString::fromUtf16(sample.data(), static_cast<qsizetype>(sample.size())));
    window.ComboBox1->lineEdit()->setCursorPosition(static_cast<int>(sample.size() / 2));
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window.ComboBox1, &press);
        window.ComboBox1->lineEdit()->repaint();
    }
    if (window.ComboBox1->currentText().size() != static_cast<qsizetype>(sample.size()) + state.iterations()) {
        state.SkipWithError("the letters typed are not in the box");
    }
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_WindowTypeInPastedLine)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
