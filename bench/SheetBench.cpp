// Practice sheets: the layout and the PDF of ordinary text with the shipped
// table and pictures, as 导出字帖… and velkorin --sheet make them.
//   QT_QPA_PLATFORM=offscreen build/bench/sheet_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>
#include <filesystem>

#include "PracticeSheet.h"
#include "SampleText.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

namespace {

const std::filesystem::path kDataDir = std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path();

struct Data {
    stroke::StrokeTable table;
    stroke::StrokePictures pictures;
    Data() {
        table.Load(kDataDir / "BH.dat");
        pictures = stroke::StrokePictures::Load(kDataDir / "strokes.dat");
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

void BM_SheetLayout(benchmark::State& state) {
    const QString text = Text(static_cast<std::size_t>(state.range(0)));
    const auto rows = MakeSheetRows(Shipped().table, text);
    for (auto _ : state) benchmark::DoNotOptimize(LayOutSheet(text, rows, Shipped().pictures).pages.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(BM_SheetLayout)->Arg(200)->Unit(benchmark::kMicrosecond);

// Rows, layout and the whole PDF in memory; its size and page count as counters.
void BM_SheetPdf(benchmark::State& state) {
    const QString text = Text(static_cast<std::size_t>(state.range(0)));
    Shipped();
    qsizetype bytes = 0;
    std::size_t pages = 0;
    for (auto _ : state) {
        const SheetLayout layout = LayOutSheet(text, MakeSheetRows(Shipped().table, text), Shipped().pictures);
        bytes = SheetPdf(layout, Shipped().pictures).size();
        pages = layout.pages.size();
    }
    state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SheetPdf)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
