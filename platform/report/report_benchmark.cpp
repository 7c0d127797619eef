// The engine against drawing the same texts straight onto a QPdfWriter: a 10,000-row,
// 14-column grid, A4 landscape, page header with the column titles and a page footer.
#include "platform/report/bandedreport.h"
#include "platform/report/reportfonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int Rows = 10000;
constexpr int Columns = 14;
constexpr double Left = 10;
constexpr double Top = 10;
// The 277 mm are the 297 mm width of A4 landscape less 10 mm on both sides, which makes a column
// about 19.79 mm wide.
constexpr double ColumnWidth = 277.0 / Columns;
constexpr double RowHeight = 4.0;
constexpr double HeaderHeight = 8.0;
constexpr double FooterHeight = 6.0;

const QList<QStringList> &grid()
{
    // Filled on the first call and then shared, so both benchmarks draw identical texts.
    static const QList<QStringList> rows = [] {
        QList<QStringList> result;
        for (int row = 0; row < Rows; ++row) {
            QStringList cells;
            // Row 1, column 1 gives (31 + 7) % 9973 / 100.0, printed as "0.38"; the remainder
            // keeps the numbers at or below 99.72.
            for (int column = 0; column < Columns; ++column)
                cells << (column == 0 ? QStringLiteral("ITEM %1").arg(row) : QString::number((row * 31 + column * 7) % 9973 / 100.0, 'f', 2));
            result << cells;
        }
        return result;
    }();
    return rows;
}

QFont formFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    return font;
}

void EngineToPdf(benchmark::State &state)
{
    QTemporaryDir folder;
    int pages = 0;
    for (auto _ : state) {
        BandedReport report;
        report.pageSetup().orientation = QPageLayout::Landscape;
        ReportBand &header = report.band(BandKind::PageHeader);
        header.setHeight(HeaderHeight);
        ReportBand &detail = report.band(BandKind::Detail);
        detail.setHeight(RowHeight);
        // Tells feedTable which detail label belongs to which column index. The pointers stay
        // valid while more labels are added because a band keeps its elements in a list.
        QHash<int, ReportElement *> labels;
        for (int column = 0; column < Columns; ++column) {
            header.addLabel(QRectF(column * ColumnWidth, 0, ColumnWidth, 5), QStringLiteral("COLUMN %1").arg(column))
                ->setFont(QStringLiteral("Arial"), 8, true);
            ReportElement *label = detail.addLabel(QRectF(column * ColumnWidth, 0, ColumnWidth, RowHeight));
            label->setFont(QStringLiteral("Arial"), 8);
            labels.insert(column, label);
        }
        report.band(BandKind::PageFooter).setHeight(FooterHeight);
        report.band(BandKind::PageFooter).addPageNumber(QRectF(0, 1, 60, 5))->setFont(QStringLiteral("Arial"), 8);
        report.feedTable(grid(), labels);
        const ReportDocument document = report.layout();
        // Overwritten on each iteration, so the counter shows the last document's page count;
        // comparing it with the raw writer's shows whether both broke pages alike.
        pages = document.pageCount();
        document.writePdf(folder.filePath(QStringLiteral("engine.pdf")));
    }
    state.counters["pages"] = pages;
}

void RawQPdfWriter(benchmark::State &state)
{
    QTemporaryDir folder;
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(folder.filePath(QStringLiteral("raw.pdf")));
        // The painter is not scaled here, so positions multiplied by DotsPerMm come out as true
        // millimetres only while this resolution matches that constant.
        writer.setResolution(1200);
        // Without margins the painter's origin is the paper corner, which is why Left and Top are
        // added by hand below.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        QFont plain = ReportFonts::dotFont(formFont());
        QFont bold = plain;
        bold.setBold(true);
        const double mm = ReportFonts::DotsPerMm;
        const double bodyBottom = 210 - Top - FooterHeight;
        // Leaves the plain font set, which the body rows and the page footer drawn after it rely
        // on.
        auto header = [&] {
            painter.setFont(bold);
            for (int column = 0; column < Columns; ++column)
                painter.drawText(QRectF((Left + column * ColumnWidth) * mm, Top * mm, ColumnWidth * mm, 5 * mm),
                                 Qt::AlignLeft | Qt::AlignTop, QStringLiteral("COLUMN %1").arg(column));
            painter.setFont(plain);
        };
        pages = 1;
        header();
        double y = Top + HeaderHeight;
        for (const QStringList &row : grid()) {
            // The body runs from 18 mm to bodyBottom at 194 mm, so 44 rows of 4 mm fit: the last
            // starts at 190 and ends exactly on 194, which is not yet a break. The footer must be
            // drawn before newPage(), as the finished page cannot be returned to.
            if (y + RowHeight > bodyBottom) {
                painter.drawText(QRectF(Left * mm, (bodyBottom + 1) * mm, 60 * mm, 5 * mm), Qt::AlignLeft | Qt::AlignTop,
                                 QStringLiteral("Page %1").arg(pages));
                writer.newPage();
                ++pages;
                header();
                y = Top + HeaderHeight;
            }
            for (int column = 0; column < Columns; ++column)
                painter.drawText(QRectF((Left + column * ColumnWidth) * mm, y * mm, ColumnWidth * mm, RowHeight * mm),
                                 Qt::AlignLeft | Qt::AlignTop, row.at(column));
            y += RowHeight;
        }
        // No further row triggers the footer of the last page, so it is drawn here. 10,000 rows
        // fill 227 pages and leave 12 rows for page 228.
        painter.drawText(QRectF(Left * mm, (bodyBottom + 1) * mm, 60 * mm, 5 * mm), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Page %1").arg(pages));
        painter.end();
    }
    state.counters["pages"] = pages;
}

} // namespace

// Wall time decides both the result and the five-second minimum, so time spent waiting on the file
// counts too.
BENCHMARK(EngineToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(RawQPdfWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks the platform plugin; "offscreen"
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
