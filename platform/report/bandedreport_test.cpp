/*
 * Lays out small reports and checks the placed items, in millimetres from the paper's corner,
 * against positions worked out by hand from margins, band heights and columns. Some tests go on to
 * write the document to a PDF and read its text back, or render a page and look at single pixels,
 * so that drawing is covered as well as placing. The list tests share one report class and a
 * generator of numbered rows; the others build their bands in place and feed them through lambdas
 * over local variables, which have to outlive the layout call.
 */
#include "platform/report/bandedreport.h"

#include "platform/report/reportfonts.h"

#include "platform/report/testing/pdftext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>

#include <utility>

namespace {

// Creates the output folder on demand, so a test can write there on a fresh build.
QString outputFile(const QString &name)
{
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    return QStringLiteral(REPORT_TEST_OUTPUT "/") + name;
}

QList<QStringList> numberedRows(int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringList{QStringLiteral("Line %1").arg(i), QString::number(i * 10)};
    return rows;
}

// Keeps the page's own order, so an index into the result tells which detail line an item belongs
// to.
QList<ReportItem> itemsOf(const ReportPage &page, BandKind band)
{
    QList<ReportItem> items;
    for (const ReportItem &item : page.items) {
        if (item.band == band)
            items << item;
    }
    return items;
}

// A list report: header with title, detail of two labels, footer with page number.
class ListReport : public BandedReport
{
public:
    // On portrait A4 the heights set here leave 297 - 20 - 15 - 8 = 254 mm for detail lines of 6
    // mm, so 42 lines fit on a page. The tests below count on these numbers.
    explicit ListReport(int columns = 1)
    {
        pageSetup().columns = columns;
        ReportBand &header = band(BandKind::PageHeader);
        header.setHeight(15);
        header.addLabel(QRectF(0, 0, 100, 8), QStringLiteral("STOCK LIST"))->setFont(QStringLiteral("Arial"), 14, true);
        ReportBand &detail = band(BandKind::Detail);
        detail.setHeight(6);
        name = detail.addLabel(QRectF(0, 0, 60, 6));
        amount = detail.addLabel(QRectF(60, 0, 25, 6), QString(), Qt::AlignRight | Qt::AlignTop);
        ReportBand &footer = band(BandKind::PageFooter);
        footer.setHeight(8);
        // The "%2" can be filled in only once the whole report has been laid out.
        footer.addPageNumber(QRectF(0, 0, 60, 6), QStringLiteral("Page %1 of %2"));
    }
    ReportElement *name;
    ReportElement *amount;
};

TEST(BandedReport, HeaderAndFooterOnEveryPageWithPageNumbers)
{
    ListReport report;
    report.feedTable(numberedRows(100), {{0, report.name}, {1, report.amount}});
    const ReportDocument document = report.layout();

    // At 42 lines a page, 100 rows take 42 + 42 + 16, which is three pages.
    ASSERT_GE(document.pageCount(), 3);
    int detailLines = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QStringList texts = document.page(page).texts();
        EXPECT_EQ(texts.first(), QStringLiteral("STOCK LIST")) << page;
        // Here "%1" and "%2" are filled by arg() to build the expected text; the report replaces
        // its own marks separately.
        EXPECT_EQ(texts.last(), QStringLiteral("Page %1 of %2").arg(page + 1).arg(document.pageCount()));
        // Each line places two items, the name and the amount, hence the half.
        detailLines += itemsOf(document.page(page), BandKind::Detail).size() / 2;
        // Nothing is drawn into the footer's room.
        for (const ReportItem &item : itemsOf(document.page(page), BandKind::Detail))
            EXPECT_LE(item.rect.bottom(), document.paperSizeMm().height() - 10 - 8 + 0.001);
    }
    EXPECT_EQ(detailLines, 100);

    const QString pdf = outputFile(QStringLiteral("header-footer.pdf"));
    ASSERT_TRUE(document.writePdf(pdf));
    // Reading the text back from the written file shows that the page numbers reach the drawing,
    // not just the document in memory.
    const QList<QStringList> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), document.pageCount());
    for (int page = 0; page < pages.size(); ++page) {
        EXPECT_EQ(pages[page].first(), QStringLiteral("STOCK LIST"));
        EXPECT_EQ(pages[page].last(), QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size()));
    }
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Line 100")));
}

TEST(BandedReport, DetailLinesFillTheFirstColumnThenTheNext)
{
    ListReport report(2);
    report.pageSetup().orientation = QPageLayout::Landscape;
    report.feedTable(numberedRows(60), {{0, report.name}, {1, report.amount}});
    const ReportDocument document = report.layout();

    // Landscape A4: 210 mm high; body = 210 - 20 margins - 15 header - 8 footer = 167 mm.
    const int perColumn = int(167 / 6);
    // 27 whole lines fit in 167 mm, so two columns hold 54 and the last 6 of the 60 rows go to a
    // second page.
    ASSERT_EQ(document.pageCount(), 2);
    const QList<ReportItem> first = itemsOf(document.page(0), BandKind::Detail);
    ASSERT_EQ(first.size(), 2 * 2 * perColumn);
    const double columnWidth = (297.0 - 20) / 2;
    for (int line = 0; line < 2 * perColumn; ++line) {
        const ReportItem &name = first[2 * line];
        EXPECT_EQ(name.text, QStringLiteral("Line %1").arg(line + 1));
        const int column = line / perColumn;
        EXPECT_EQ(name.column, column);
        EXPECT_DOUBLE_EQ(name.rect.left(), 10 + column * columnWidth);
        EXPECT_NEAR(name.rect.top(), 25 + (line % perColumn) * 6, 0.001);
    }
    const QList<ReportItem> second = itemsOf(document.page(1), BandKind::Detail);
    EXPECT_EQ(second.first().text, QStringLiteral("Line %1").arg(2 * perColumn + 1));
    EXPECT_EQ(second.first().column, 0);
}

// Five rows in three groups check when each band's before-print step runs: the header once the new
// group's first line is there, the detail once per line, the footer before the next group's sum
// starts.
TEST(BandedReport, GroupBandsOnAChangeOfKeyAndTheSummaryAtTheEnd)
{
    const QList<QStringList> rows = {{"Shirts", "Oxford", "10"}, {"Shirts", "Linen", "5"},
                                     {"Socks", "Wool", "2"},     {"Ties", "Silk", "7"},
                                     {"Ties", "Knit", "1"}};
    BandedReport report;
    for (BandKind kind : {BandKind::GroupHeader, BandKind::Detail, BandKind::GroupFooter, BandKind::Summary})
        report.band(kind).setHeight(6);
    ReportBand &groupHeader = report.band(BandKind::GroupHeader);
    ReportElement *groupName = groupHeader.addLabel(QRectF(0, 0, 80, 6));
    ReportBand &detail = report.band(BandKind::Detail);
    ReportElement *item = detail.addLabel(QRectF(0, 0, 80, 6));
    ReportBand &groupFooter = report.band(BandKind::GroupFooter);
    ReportElement *groupTotal = groupFooter.addLabel(QRectF(0, 0, 80, 6));
    ReportElement *grandTotal = report.band(BandKind::Summary).addLabel(QRectF(0, 0, 80, 6));

    int row = -1;
    int group = 0;
    int total = 0;
    // Resets the row and the grand total, so a further layout would start afresh; the group sum is
    // reset by each group header instead.
    report.setBeforePrint([&] { row = -1; total = 0; });
    report.setNeedData([&] {
        if (++row >= rows.size())
            return false;
        item->setText(rows[row][1]);
        return true;
    });
    report.setGroupKey([&] { return rows[row][0]; });
    groupHeader.setBeforePrint([&] { group = 0; groupName->setText(rows[row][0] + ":"); });
    detail.setBeforePrint([&] { group += rows[row][2].toInt(); total += rows[row][2].toInt(); });
    // A change of key shows only once the next line has been fetched, so by now the row is already
    // past the group, and after the last group it is past the table. The step must use the
    // gathered sum and not read rows[row].
    groupFooter.setBeforePrint([&] { groupTotal->setText(QStringLiteral("TOTALS: %1").arg(group)); });
    report.band(BandKind::Summary).setBeforePrint([&] { grandTotal->setText(QStringLiteral("OVERALL TOTALS: %1").arg(total)); });

    const ReportDocument document = report.layout();
    ASSERT_EQ(document.pageCount(), 1);
    // The sums are 10 + 5 = 15, 2 and 7 + 1 = 8, together 25. The last group gets its footer
    // although no other key follows it.
    EXPECT_EQ(document.page(0).texts(),
              (QStringList{"Shirts:", "Oxford", "Linen", "TOTALS: 15", "Socks:", "Wool", "TOTALS: 2", "Ties:", "Silk",
                           "Knit", "TOTALS: 8", "OVERALL TOTALS: 25"}));
    // Bands follow one another down the page.
    double y = 0;
    // Each band holds one label as high as itself, so every item must start no higher than where
    // the one before it ended.
    for (const ReportItem &placed : document.page(0).items) {
        EXPECT_GT(placed.rect.top(), y - 0.001);
        y = placed.rect.bottom();
    }
}

TEST(BandedReport, AStretchingBandContinuesOnTheNextPages)
{
    BandedReport report;
    ReportBand &header = report.band(BandKind::PageHeader);
    header.setHeight(10);
    header.addLabel(QRectF(0, 0, 100, 8), QStringLiteral("DATA POLL LOG"));
    // The footer sets no height of its own; the 5 mm of its one element are the room the check
    // below keeps free.
    report.band(BandKind::PageFooter).addPageNumber(QRectF(0, 0, 50, 5));
    ReportBand &detail = report.band(BandKind::Detail);
    detail.setHeight(6);
    ReportElement *log = detail.addLabel(QRectF(0, 1, 190, 5));
    log->setStretches(true);
    log->setWordWrap(true);
    QStringList lines;
    // The lines are numbered 1 to 250, so each is different and a lost, repeated or swapped line
    // would show in the comparison.
    for (int i = 1; i <= 250; ++i)
        lines << QStringLiteral("2026-12-17 06:%1 copied table file %2").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
    log->setText(lines.join(QLatin1Char('\n')));
    bool delivered = false;
    // exchange() hands back the old value, so the first call answers true and all later ones
    // false: exactly one detail band.
    report.setNeedData([&] { return !std::exchange(delivered, true); });

    const ReportDocument document = report.layout();
    ASSERT_GE(document.pageCount(), 3);
    QStringList printed;
    for (int page = 0; page < document.pageCount(); ++page) {
        EXPECT_EQ(document.page(page).texts().first(), QStringLiteral("DATA POLL LOG"));
        EXPECT_EQ(document.page(page).texts().last(), QStringLiteral("Page %1").arg(page + 1));
        // Each page carries its own piece of the label. Splitting the pieces at the line breaks
        // and joining them again must give the original lines, in order.
        for (const ReportItem &piece : itemsOf(document.page(page), BandKind::Detail)) {
            EXPECT_LE(piece.rect.bottom(), 297 - 10 - 5 + 0.001);
            printed << piece.text.split(QLatin1Char('\n'));
        }
    }
    EXPECT_EQ(printed.join(QLatin1Char('|')).toStdString(), lines.join(QLatin1Char('|')).toStdString());

    const QString pdf = outputFile(QStringLiteral("stretching-band.pdf"));
    ASSERT_TRUE(document.writePdf(pdf));
    QStringList pdfLines;
    // The first text of a page is the header and the last the page number; mid() drops both and
    // leaves the log lines.
    for (const QStringList &page : pdfPages(pdf))
        pdfLines << page.mid(1, page.size() - 2);
    EXPECT_EQ(pdfLines.join(QLatin1Char('|')).toStdString(), lines.join(QLatin1Char('|')).toStdString());
}

TEST(BandedReport, WrappedStretchingLabelGrowsItsBand)
{
    BandedReport report;
    ReportBand &detail = report.band(BandKind::Detail);
    detail.setHeight(6);
    ReportElement *text = detail.addLabel(QRectF(0, 0, 30, 6));
    text->setWordWrap(true);
    text->setStretches(true);
    // The summary follows the detail directly, so its top shows whether the band itself grew or
    // just the label's text.
    ReportElement *after = report.band(BandKind::Summary).addLabel(QRectF(0, 0, 30, 6), QStringLiteral("END"));
    (void)after;
    text->setText(QStringLiteral("a long description that cannot fit on one line of thirty millimetres"));
    bool delivered = false;
    report.setNeedData([&] { return !std::exchange(delivered, true); });

    const ReportDocument document = report.layout();
    const ReportItem grown = itemsOf(document.page(0), BandKind::Detail).first();
    // The label starts out 6 mm high, so more than 10 mm means the text wrapped and stretched it.
    EXPECT_GT(grown.rect.height(), 10);
    EXPECT_NEAR(itemsOf(document.page(0), BandKind::Summary).first().rect.top(), grown.rect.bottom(), 0.001);
}

TEST(BandedReport, AnEmptyReportPrintsOnePageWithItsFixedBands)
{
    ListReport report;
    report.band(BandKind::Title).addLabel(QRectF(0, 0, 100, 6), QStringLiteral("Z Takings Report"));
    report.band(BandKind::Summary).addLabel(QRectF(0, 0, 100, 6), QStringLiteral("END OF REPORT"));
    // With no rows the first request for a line already answers false. The detail labels print
    // nothing, but header, title, summary and footer still make up one page.
    report.feedTable({}, {{0, report.name}, {1, report.amount}});
    const ReportDocument document = report.layout();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.page(0).texts(),
              (QStringList{"STOCK LIST", "Z Takings Report", "END OF REPORT", "Page 1 of 1"}));

    const QString pdf = outputFile(QStringLiteral("empty.pdf"));
    ASSERT_TRUE(document.writePdf(pdf));
    EXPECT_EQ(pdfPages(pdf), (QList<QStringList>{{"STOCK LIST", "Z Takings Report", "END OF REPORT", "Page 1 of 1"}}));
}

TEST(BandedReport, ImagesLinesAndThePrintTime)
{
    BandedReport report;
    // A fixed time makes the printed text predictable; without it the report would show the
    // current time.
    report.setPrintTime(QDateTime(QDate(2026, 12, 17), QTime(8, 5, 9)));
    ReportBand &header = report.band(BandKind::PageHeader);
    QImage logo(150, 65, QImage::Format_RGB32);
    logo.fill(Qt::red);
    header.addImage(QRectF(0, 0, 40, 17), logo);
    header.addImage(QRectF(50, 0, 40, 17));  // no picture: draws nothing
    header.addLine(QRectF(0, 18, 190, 0));
    header.addPrintDateTime(QRectF(100, 0, 60, 6));
    header.setHeight(20);

    const ReportDocument document = report.layout();
    const QList<ReportItem> &items = document.page(0).items;
    // Four elements were added, but the image without a picture leaves no item, so the line comes
    // second and the time third.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].kind, ReportItem::Kind::Image);
    EXPECT_EQ(items[1].kind, ReportItem::Kind::Line);
    EXPECT_EQ(items[2].text, QStringLiteral("2026-12-17 08:05:09"));

    // The picture is drawn where it stands: 40 x 17 mm from the 10 mm margin.
    const QImage page = document.renderPage(0, 72);
    // At 72 dots an inch, 30 mm from the left and 18 mm from the top is pixel (85, 51), the middle
    // of the red picture. The next point, 80 mm across, is the middle of the empty picture's box
    // and stays white.
    EXPECT_EQ(page.pixelColor(int((10 + 20) / 25.4 * 72), int((10 + 8) / 25.4 * 72)), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(int((10 + 70) / 25.4 * 72), int((10 + 8) / 25.4 * 72)), QColor(Qt::white));
}

TEST(BandedReport, BlankLinesAtTheEndMakeNoPageOfTheirOwn)
{
    ListReport report;
    const int perPage = int((297 - 20 - 15 - 8) / 6);  // body height / detail height
    // 42 rows fill the first page exactly, so the two blank rows added next would be alone on a
    // second one.
    QList<QStringList> rows = numberedRows(perPage);
    rows << QStringList{QString(), QString()} << QStringList{QString(), QString()};  // a grid's empty last rows
    report.feedTable(rows, {{0, report.name}, {1, report.amount}});
    const ReportDocument document = report.layout();
    ASSERT_EQ(document.pageCount(), 1);
    // The count, too, must leave out the dropped page: "1 of 1", not "1 of 2".
    EXPECT_EQ(document.page(0).texts().last(), QStringLiteral("Page 1 of 1"));

    // A line with text after them still gets its page, blank lines included.
    rows << QStringList{QStringLiteral("END"), QString()};
    // The report keeps its own list of rows, so a row added here reaches it only through a new
    // feed. "END" is row 45, the third line of page two.
    report.feedTable(rows, {{0, report.name}, {1, report.amount}});
    const ReportDocument longer = report.layout();
    ASSERT_EQ(longer.pageCount(), 2);
    EXPECT_TRUE(longer.page(1).texts().contains(QStringLiteral("END")));
    EXPECT_EQ(longer.page(1).texts().last(), QStringLiteral("Page 2 of 2"));
}

TEST(BandedReport, AFramedPageHasItsFrameAlongTheMargins)
{
    ListReport report;
    report.pageSetup().framed = true;
    // 80 rows make two pages, 42 + 38, so a frame drawn on the first page alone would be noticed.
    report.feedTable(numberedRows(80), {{0, report.name}, {1, report.amount}});
    const ReportDocument document = report.layout();
    ASSERT_GE(document.pageCount(), 2);
    for (const ReportPage &page : document.pages()) {
        int frames = 0;
        for (const ReportItem &item : page.items) {
            if (item.kind != ReportItem::Kind::Frame)
                continue;
            ++frames;
            EXPECT_EQ(item.rect, QRectF(10, 10, 190, 277));  // A4 portrait inside 10 mm margins
        }
        EXPECT_EQ(frames, 1);
    }
    // Along the left margin the frame is drawn: a dark pixel half way down the page.
    const QImage page = document.renderPage(0, 300);
    // The point is pixel (118, 1748), 10 mm in and 148 mm down. Asking for less than 200 rather
    // than for black leaves room for a thin line drawn softened.
    EXPECT_LT(page.pixelColor(int(10 / 25.4 * 300), int(148 / 25.4 * 300)).lightness(), 200);
}

TEST(BandedReport, AcrossThenDownFillsARowOfFixedColumnsFirst)
{
    BandedReport report;
    ReportPageSetup &setup = report.pageSetup();
    setup.marginsMm = QMarginsF(5, 12, 0, 0);
    setup.columns = 3;
    setup.columnWidthMm = 60;
    setup.columnSpacingMm = 4;
    setup.acrossThenDown = true;
    ReportBand &detail = report.band(BandKind::Detail);
    detail.setHeight(70);
    ReportElement *label = detail.addLabel(QRectF(1, 2, 50, 5));
    int line = 0;
    report.setNeedData([&] {
        // The fifteenth call still writes "15" into the label, but answers false, so that text is
        // never printed. Nothing resets the counter, so this report can be laid out just once.
        label->setText(QString::number(++line));
        return line <= 14;
    });
    const ReportDocument document = report.layout();
    // Four rows of 70 mm fit below 12 mm on A4: 12 labels a page.
    ASSERT_EQ(document.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        const QList<ReportItem> items = itemsOf(document.page(page), BandKind::Detail);
        ASSERT_EQ(items.size(), page == 0 ? 12 : 2);
        // Position 5 is the third label of the second row: 5 % 3 = 2 puts it at 6 + 2 * 64 = 134
        // mm, where 64 is the width of 60 plus the spacing of 4, and 5 / 3 = 1 puts it at 14 + 70
        // = 84 mm.
        for (int position = 0; position < items.size(); ++position) {
            EXPECT_EQ(items[position].text, QString::number(page * 12 + position + 1));
            EXPECT_EQ(items[position].column, position % 3);
            EXPECT_NEAR(items[position].rect.left(), 5 + 1 + (position % 3) * 64, 0.001);
            EXPECT_NEAR(items[position].rect.top(), 12 + 2 + (position / 3) * 70, 0.001);
        }
    }
}

TEST(BandedReport, ACustomPaperLiesAsGivenAndTurnsForLandscape)
{
    BandedReport report;
    report.pageSetup().paper = QPageSize::Custom;
    report.pageSetup().customPaperMm = QSizeF(60, 40);
    // No bands and no data are needed: even an empty report gives a document with its paper size.
    EXPECT_EQ(report.layout().paperSizeMm(), QSizeF(60, 40));
    report.pageSetup().orientation = QPageLayout::Landscape;
    // Landscape means turned from how the paper was given, not wider than high: 60 x 40 becomes 40
    // x 60.
    EXPECT_EQ(report.layout().paperSizeMm(), QSizeF(40, 60));
}

TEST(BandedReport, BarcodeElementsDrawTheirEan13OrNothing)
{
    BandedReport report;
    ReportBand &detail = report.band(BandKind::Detail);
    detail.setHeight(30);
    ReportElement *code = detail.addBarcode(QRectF(5, 5, 40, 20));
    code->setAngle(90);
    code->setShowsDigits(true);
    // One text of twelve digits, one too short and one empty; just the first can be made into an
    // EAN-13.
    const QStringList texts{QStringLiteral("990001234501"), QStringLiteral("9900012345"), QString()};
    int line = -1;
    report.setNeedData([&] {
        if (++line >= texts.size())
            return false;
        code->setText(texts[line]);
        return true;
    });
    const ReportDocument document = report.layout();
    QList<ReportItem> codes;
    for (const ReportItem &item : document.page(0).items) {
        if (item.kind == ReportItem::Kind::Barcode)
            codes << item;
    }
    ASSERT_EQ(codes.size(), 1);
    // The thirteenth digit is worked out: the digits in odd places add up to 15, those in even
    // places to 19, and 15 + 3 * 19 = 72 needs 8 to reach the next ten.
    EXPECT_EQ(codes.first().text, QStringLiteral("9900012345018"));
    EXPECT_EQ(codes.first().angle, 90);
    // The box is moved by the 10 mm margins only; the quarter turn does not change its sides.
    EXPECT_EQ(codes.first().rect, QRectF(15, 15, 40, 20));
    // The bars are drawn inside the box only.
    const QImage page = document.renderPage(0, 150);
    const double dots = 150 / 25.4;
    // (35, 25) mm is the middle of the box, 15 + 20 across and 15 + 10 down.
    EXPECT_LT(page.pixelColor(int(35 * dots), int(25 * dots)).lightness(), 250);
}

TEST(BandedReport, AClippedLabelDrawsNothingOutsideItsBox)
{
    BandedReport report;
    ReportBand &detail = report.band(BandKind::Detail);
    detail.setHeight(40);
    ReportElement *text = detail.addLabel(QRectF(0, 0, 30, 4));
    text->setWordWrap(true);
    text->setClipped(true);
    text->setText(QStringLiteral("WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW"));
    // The counter lives inside the lambda, so one line is delivered and every later call answers
    // false.
    report.setNeedData([n = 0]() mutable { return n++ == 0; });
    const QImage page = report.layout().renderPage(0, 150);
    const double dots = 150 / 25.4;
    // Below the box (10 mm margin + 4 mm) the wrapped lines are cut off.
    bool inkBelow = false;
    // Starts at 15 mm, one below the label's lower edge, so that ink right at the edge does not
    // count.
    for (int y = int(15 * dots); y < int(40 * dots); ++y) {
        for (int x = int(10 * dots); x < int(40 * dots); ++x)
            inkBelow = inkBelow || page.pixelColor(x, y).lightness() < 200;
    }
    EXPECT_FALSE(inkBelow);
    bool inkInside = false;
    for (int y = int(10 * dots); y < int(14 * dots); ++y) {
        for (int x = int(10 * dots); x < int(40 * dots); ++x)
            inkInside = inkInside || page.pixelColor(x, y).lightness() < 200;
    }
    // Without this check a page with no text at all would pass the one above.
    EXPECT_TRUE(inkInside);
}

TEST(BandedReport, FormFontsMapToFreeFonts)
{
    EXPECT_EQ(ReportFonts::freeFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ReportFonts::freeFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(ReportFonts::freeFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(ReportFonts::freeFamily(QStringLiteral("Verdana")), QStringLiteral("DejaVu Sans"));
    // A family that is already free comes back unchanged.
    EXPECT_EQ(ReportFonts::freeFamily(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
    // The mapped fonts are installed: the drawn family is the one asked for.
    EXPECT_EQ(QFontInfo(ReportFonts::dotFont(QFont(QStringLiteral("Arial")))).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(ReportFonts::dotFont(QFont(QStringLiteral("Verdana")))).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(ReportFonts::dotFont(QFont(QStringLiteral("Arial Narrow")))).family(), QStringLiteral("Liberation Sans Narrow"));
}

} // namespace
