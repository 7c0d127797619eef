// 1,000 labels on A4 sheets of 24 (the sample sheet: six fields, the price, an EAN-13 with its
// digits and a shared background picture) laid out and written to a PDF file; and, beside it,
// the layout alone.
#include "office/products/labels/labeltemplate.h"
#include "office/products/labels/testing/labelfixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

} // namespace

BENCHMARK(LabelsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(LabelsLayoutOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
