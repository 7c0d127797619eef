// 1,000 labels on A4 sheets of 24 (the sample sheet: six fields, the price, an EAN-13 with its
// digits and a shared background picture) laid out and written to a PDF file; and, beside it,
// the layout alone. Then long prints as the label print makes them, laid out page by page
// while they are written: their peak resident memory (reset before each case) and the most
// laid-out pages alive at once.
#include "office/products/labels/labeltemplate.h"
#include "office/products/labels/testing/labelfixtures.h"
#include "platform/report/reportstream.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

constexpr int LabelCount = 1000;

struct SampleSheet {
    SampleSheet()
    {
        const QDir samples(QStringLiteral(LABEL_SAMPLES));
        QFile::copy(samples.filePath(QStringLiteral("A4-3x8.png")), folder.filePath(QStringLiteral("A4-3x8.png")));
        layout.LoadFromFile(samples.filePath(QStringLiteral("A4-3x8.LBL")));
        settings.labelsFolder = folder.path();
        settings.showPrice = true;
        // Queue rows of five tickets each, as a delivery makes them.
        rows = numberedLabels(LabelCount / 5, 5, QStringLiteral("£24.99"));
    }
    QTemporaryDir folder;
    Labels::TFCustomLabel layout;
    Labels::LabelPrintSettings settings;
    QList<Labels::LabelRow> rows;
};

SampleSheet &sheet()
{
    static SampleSheet sample;
    return sample;
}

void LabelsToPdf(benchmark::State &state)
{
    SampleSheet &sample = sheet();
    const QString pdf = sample.folder.filePath(QStringLiteral("labels.pdf"));
    qint64 bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        ListLabelSource source(sample.rows);
        Labels::TFormTemplate form(sample.layout, sample.settings, source);
        const ReportDocument document = form.layout();
        if (!document.writePdf(pdf))
            state.SkipWithError("the PDF could not be written");
        pages = document.pageCount();
        bytes = QFile(pdf).size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kb"] = double(bytes) / 1024;
}

void LabelsLayoutOnly(benchmark::State &state)
{
    SampleSheet &sample = sheet();
    for (auto _ : state) {
        ListLabelSource source(sample.rows);
        Labels::TFormTemplate form(sample.layout, sample.settings, source);
        benchmark::DoNotOptimize(form.layout());
    }
}

// The process's peak resident set (VmHWM) in MB, and setting it back to the present size.
double peakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// state.range(0) labels, five of each product, streamed to a PDF file (range(1) = 1) or only laid
// out page by page (range(1) = 0).
void LabelsStreamed(benchmark::State &state)
{
    SampleSheet &sample = sheet();
    const QString pdf = sample.folder.filePath(QStringLiteral("streamed.pdf"));
    const bool toPdf = state.range(1) == 1;
    int pages = 0;
    qint64 bytes = 0;
    double peakMb = 0;
    qint64 peakPages = 0;
    for (auto _ : state) {
        resetPeakResident();
        ReportPage::resetPeak();
        CountedLabelSource source(state.range(0), 5);
        Labels::TFormTemplate form(sample.layout, sample.settings, source);
        ReportPageStream stream(form.QuickRepTicket(), 1);
        if (toPdf) {
            if (!ReportPainter::writePdf(pdf, stream))
                state.SkipWithError("the PDF could not be written");
            bytes = QFile(pdf).size();
            QFile::remove(pdf);
            pages = stream.knownPageCount();
        } else {
            pages = 0;
            while (stream.pageAt(pages))
                ++pages;
        }
        peakMb = peakResidentMb();
        peakPages = ReportPage::peakLiveCount();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_mb"] = double(bytes) / (1024 * 1024);
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["peak_pages"] = double(peakPages);
}

// The same labels laid out whole into one document, every page held (what a streamed print
// avoids): its peak resident memory beside the streamed run's.
void LabelsWholeLayout(benchmark::State &state)
{
    SampleSheet &sample = sheet();
    double peakMb = 0;
    int pages = 0;
    for (auto _ : state) {
        resetPeakResident();
        CountedLabelSource source(state.range(0), 5);
        Labels::TFormTemplate form(sample.layout, sample.settings, source);
        const ReportDocument document = form.layout();
        pages = document.pageCount();
        peakMb = peakResidentMb();
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = peakMb;
}

} // namespace

BENCHMARK(LabelsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(LabelsLayoutOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(LabelsStreamed)->Args({1000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(LabelsStreamed)->Args({100000, 0})->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(LabelsWholeLayout)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
