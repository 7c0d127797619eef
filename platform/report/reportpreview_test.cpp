/*
 * Runs the preview and its print dialog without a user. ScriptedMessages passes each dialog that
 * opens to the next queued handler, so the handlers are queued in opening order before
 * report.preview() is called. The report has a known number of pages, which lets the labels, the
 * buttons and the text of the printed PDF be compared exactly.
 */
#include "platform/report/reportpreview.h"

#include "platform/messages/messages.h"
#include "platform/report/bandedreport.h"
#include "platform/report/testing/pdftext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Three pages of numbered lines.
class ThreePages : public BandedReport
{
public:
    ThreePages()
    {
        setTitle(QStringLiteral("Numbers"));
        band(BandKind::PageHeader).addLabel(QRectF(0, 0, 80, 6), QStringLiteral("NUMBERS"));
        band(BandKind::PageFooter).addPageNumber(QRectF(0, 0, 80, 6));
        ReportBand &detail = band(BandKind::Detail);
        // At 100 mm a line, two lines fit on a page, so the five rows make pages of two, two and
        // one.
        detail.setHeight(100);
        ReportElement *line = detail.addLabel(QRectF(0, 0, 80, 6));
        for (int i = 1; i <= 5; ++i)
            rows << QStringList{QString::number(i)};
        feedTable(rows, {{0, line}});
    }
    QList<QStringList> rows;
};

TEST(ReportPreview, PagesZoomAndPrintToAPdfFileThroughTheSeam)
{
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/preview-print.pdf");
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    // A file left by an earlier run must not pass for this run's output.
    QFile::remove(pdf);

    ThreePages report;
    ScriptedMessages script;
    QStringList seen;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &preview = dynamic_cast<ReportPreview &>(dialog);
        // The total shows at once because three pages lie well within the look-ahead at opening.
        seen << preview.windowTitle() << preview.pageLabel()->text();
        EXPECT_FALSE(preview.priorButton()->isEnabled());
        preview.nextButton()->click();
        seen << preview.pageLabel()->text();
        preview.lastButton()->click();
        seen << preview.pageLabel()->text();
        EXPECT_FALSE(preview.nextButton()->isEnabled());
        preview.zoomInButton()->click();
        EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);
        // Opens the print dialog while this handler is still running; the second handler answers
        // it.
        preview.printButton()->click();
        return int(QDialog::Accepted);
    });
    script.handleNextDialog([&](QDialog &dialog) {
        auto &print = dynamic_cast<QPrintDialog &>(dialog);
        // This is the printer that printDocument goes on to print with, so the settings made here
        // send the pages to the file.
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });

    report.preview();

    EXPECT_EQ(seen, (QStringList{"Numbers", "Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}));
    EXPECT_EQ(script.dialogsAsked(), (QStringList{"ReportPreview", "QPrintDialog"}));
    const QList<QStringList> pages = pdfPages(pdf);
    // Stops the test on a wrong count, as the pages are indexed next.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0], (QStringList{"NUMBERS", "1", "2", "Page 1"}));
    EXPECT_EQ(pages[2], (QStringList{"NUMBERS", "5", "Page 3"}));
}

TEST(ReportPreview, ACancelledPrintDialogPrintsNothing)
{
    ThreePages report;
    ScriptedMessages script;
    // Starts as true so that the final check fails if the handler never runs.
    bool printed = true;
    script.handleNextDialog([&](QDialog &dialog) {
        printed = dynamic_cast<ReportPreview &>(dialog).printDocument();
        return int(QDialog::Accepted);
    });
    script.handleNextDialog([](QDialog &) { return int(QDialog::Rejected); });
    report.preview();
    EXPECT_FALSE(printed);
}

} // namespace
