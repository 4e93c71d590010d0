// Practice sheets: the layout and the PDF of ordinary text with the shipped
// table and pictures, as 导出字帖… and velkorin --sheet make them.
//   QT_QPA_PLATFORM=offscreen build/bench/sheet_bench
// The peak memory counter is the process's: run one size at a time for it,
//   build/bench/sheet_bench --benchmark_filter='BM_SheetFile/2000'

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

#include "Sheet.h"
#include "SampleText.h"
#include "SheetExport.h"
#include "stroke/CharacterFacts.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

namespace {

const std::filesystem::path kDataDir = std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path();

struct Data {
    stroke::StrokeTable table;
    stroke::StrokePictures pictures;
    stroke::FactsFile facts;
    Data() {
        table.Load(kDataDir / "BH.dat");
        pictures = stroke::StrokePictures::Load(kDataDir / "strokes.dat");
        facts = stroke::FactsFile::Load(kDataDir / "facts.dat");
    }
};

Data& Shipped() {
    static Data data;
    return data;
}

QString Text(std::size_t count) {
    const std::u16string text = bench::SampleText(count);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// count different common characters in a fixed random order.
QString DistinctText(std::size_t count) {
    std::u16string common = bench::CommonCharacters();
    std::shuffle(common.begin(), common.end(), std::mt19937(20160119));
    common.resize(std::min(count, common.size()));
    return QString::fromUtf16(common.data(), static_cast<qsizetype>(common.size()));
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

void BM_SheetLayout(benchmark::State& state) {
    const QString text = Text(static_cast<std::size_t>(state.range(0)));
    const auto rows = MakeSheetRows(Shipped().table, text, true);
    for (auto _ : state) benchmark::DoNotOptimize(LayOutSheet(text, rows, Shipped().pictures).pages.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(BM_SheetLayout)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole export of distinct characters with the default options, as the
// window's worker does it: rows, layout and the PDF written page by page to a
// file. Its size, page count and the process's peak memory as counters.
void SheetFile(benchmark::State& state, const SheetOptions& options) {
    const QString text = DistinctText(static_cast<std::size_t>(state.range(0)));
    const SheetSource source{text, &Shipped().table, &Shipped().pictures, &Shipped().facts};
    const QString path = QDir::temp().filePath(QStringLiteral("velkorin-sheet-bench.pdf"));
    std::size_t pages = 0;
    for (auto _ : state) {
        const SheetLayout layout = LayOutSheet(source, text, options);
        SaveSheetPdf(layout, Shipped().pictures, path);
        pages = layout.pages.size();
    }
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(path.toStdString())) / 1e6;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak_MB"] = PeakMegabytes();
    std::filesystem::remove(path.toStdString());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
void BM_SheetFile(benchmark::State& state) { SheetFile(state, {}); }
BENCHMARK(BM_SheetFile)->Arg(10)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with everything a teacher may add: the 四线三格 and its readings
// over every square, stroke names, the name line and fading copies; and the
// text as lines, in the 楷体.
SheetOptions Everything(SheetMode mode) {
    SheetOptions options;
    options.mode = mode;
    options.pinyin = options.strokeNames = options.nameLine = options.fade = true;
    return options;
}
void BM_SheetFileEverything(benchmark::State& state) { SheetFile(state, Everything(SheetMode::Characters)); }
BENCHMARK(BM_SheetFileEverything)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_SheetFileLines(benchmark::State& state) { SheetFile(state, Everything(SheetMode::Lines)); }
BENCHMARK(BM_SheetFileLines)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same export through 导出字帖… as the window runs it: the longest gap
// between two ticks of a 5 ms timer on the window's thread meanwhile.
void BM_SheetExportGaps(benchmark::State& state) {
    const QString text = DistinctText(static_cast<std::size_t>(state.range(0)));
    const QString path = QDir::temp().filePath(QStringLiteral("velkorin-sheet-bench.pdf"));
    QWidget window;
    SheetExportHooks hooks;
    hooks.source = [&] { return SheetSource{text, &Shipped().table, &Shipped().pictures, nullptr}; };
    hooks.askOptions = [&](QWidget*, const SheetSource&, auto answer) {
        answer(SheetRequest{SheetRequest::Action::Pdf, text, {}});
    };
    hooks.askFileName = [&](QWidget*, const QString&, auto answer) { answer(path); };
    SheetExportButton* button = MakeSheetExportButton(&window, hooks);
    window.show();
    // The window has drawn its Chinese texts (and so loaded its fonts) before anyone exports.
    QApplication::processEvents();
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, static_cast<double>(now - last) / 1e6);
            last = now;
        });
        clock.start();
        tick.start();
        QEventLoop loop;  // the program's own loop, as it runs under a user
        QObject::connect(button, &SheetExportButton::ExportFinished, &loop, &QEventLoop::quit);
        button->click();
        if (button->Exporting()) loop.exec();
    }
    std::filesystem::remove(path.toStdString());
    state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_SheetExportGaps)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
