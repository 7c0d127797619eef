#include "platform/report/reportstream.h"

#include "platform/messages/messages.h"
#include "platform/report/bandedreport.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pdftext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Numbered lines in groups of 37 in two columns, a long wrapped line every 50th (split between
// columns and pages), a group header and footer, blank lines at the end. With marks its data
// steps can say where they stand (the line) and go back there.
class NumberedLines : public BandedReport
{
public:
    NumberedLines(int lines, bool withMarks, const QString &pageForm = QStringLiteral("Page %1"), int blankAtEnd = 3)
        : m_lines(lines), m_blankAtEnd(blankAtEnd)
    {
        pageSetup().columns = 2;
        pageSetup().columnSpacingMm = 4;
        ReportBand &header = band(BandKind::PageHeader);
        header.setHeight(10);
        header.addLabel(QRectF(0, 0, 100, 8), QStringLiteral("NUMBERED LINES"));
        band(BandKind::PageFooter).addPageNumber(QRectF(0, 0, 60, 5), pageForm);
        band(BandKind::GroupHeader).setHeight(6);
        m_group = band(BandKind::GroupHeader).addLabel(QRectF(0, 0, 80, 6));
        ReportBand &detail = band(BandKind::Detail);
        detail.setHeight(5);
        m_text = detail.addLabel(QRectF(0, 0, 85, 5));
        m_text->setStretches(true);
        m_text->setWordWrap(true);
        band(BandKind::GroupFooter).setHeight(5);
        m_groupEnd = band(BandKind::GroupFooter).addLabel(QRectF(0, 0, 80, 5));
        band(BandKind::GroupHeader).setBeforePrint([this] { m_group->setText(QStringLiteral("Group %1").arg(groupOf(m_line))); });
        band(BandKind::GroupFooter).setBeforePrint([this] { m_groupEnd->setText(QStringLiteral("end of group")); });
        setBeforePrint([this] {
            m_line = -1;
            ++starts;
        });
        setNeedData([this] {
            ++m_line;
            ++linesAsked;
            if (m_line >= m_lines + m_blankAtEnd)
                return false;
            if (m_line >= m_lines)
                m_text->setText(QString());
            else if (m_line % 50 == 49)
                m_text->setText(QStringLiteral("Line %1: %2").arg(m_line).arg(QStringLiteral("a long wrapped text ").repeated(60)));
            else
                m_text->setText(QStringLiteral("Line %1").arg(m_line));
            return true;
        });
        setGroupKey([this] { return QString::number(groupOf(m_line)); });
        if (withMarks)
            setDataMarks([this] { return QVariant(m_line); }, [this](const QVariant &mark) { m_line = mark.toInt(); });
    }

    int starts = 0;
    qint64 linesAsked = 0;

private:
    int groupOf(int line) const { return std::min(line, m_lines) / 37; }

    int m_lines;
    int m_blankAtEnd;
    int m_line = -1;
    ReportElement *m_group;
    ReportElement *m_text;
    ReportElement *m_groupEnd;
};

// Pages alive beside the kept ones: the page being laid out, the one being handed over.
constexpr int HandlingPages = 2;

QImage picture(const ReportPage &page, const QPageLayout &layout)
{
    return ReportPainter::renderPage(page, ReportPainter::paperSizeMm(layout), 24);
}

// Every page of the stream, asked for in the order given, against the whole pass.
void expectSamePages(NumberedLines &report, const QList<int> &order, int keptPages = 4)
{
    const ReportDocument whole = report.layout();
    ASSERT_GT(whole.pageCount(), 5);
    ReportPageStream stream(report, keptPages);
    for (int index : order) {
        const ReportPage *page = stream.pageAt(index);
        ASSERT_NE(page, nullptr) << index;
        EXPECT_EQ(page->texts(), whole.page(index).texts()) << index;
        EXPECT_EQ(picture(*page, stream.pageLayout()), whole.renderPage(index, 24)) << index;
    }
    EXPECT_EQ(stream.pageAt(whole.pageCount()), nullptr);
    EXPECT_EQ(stream.knownPageCount(), whole.pageCount());
}

QList<int> forwardThenBack(int count)
{
    QList<int> order;
    for (int i = 0; i < count; ++i)
        order << i;
    for (int i = count - 1; i >= 0; --i)
        order << i;
    order << count / 2 << 1 << count - 1 << 0;
    return order;
}

TEST(ReportPageStream, PagesForwardAndBackAreTheWholePassPagesWithAndWithoutMarks)
{
    for (bool marks : {false, true}) {
        NumberedLines report(600, marks);
        const int count = report.layout().pageCount();
        expectSamePages(report, forwardThenBack(count));
    }
}

TEST(ReportPageStream, APageCountInTheFooterIsCountedFirstWithoutKeepingPages)
{
    NumberedLines report(600, true, QStringLiteral("Page %1 of %2"));
    const int count = report.layout().pageCount();
    ReportPage::resetPeak();
    const qint64 before = ReportPage::liveCount();
    ReportPageStream stream(report, 2);
    EXPECT_EQ(stream.knownPageCount(), count);
    EXPECT_LE(ReportPage::peakLiveCount() - before, 2 + HandlingPages);
    EXPECT_EQ(stream.pageAt(3)->texts().last(), QStringLiteral("Page 4 of %1").arg(count));
    expectSamePages(report, forwardThenBack(count), 2);
}

TEST(ReportPageStream, BlankLinesAtTheEndMakeNoPageOfTheirOwnAndAnEmptyReportHasOnePage)
{
    // The blank lines run onto pages of their own, which the stream drops as the whole pass does.
    NumberedLines report(400, true, QStringLiteral("Page %1"), 200);
    const ReportDocument whole = report.layout();
    ReportPageStream stream(report);
    EXPECT_EQ(stream.countPages(), whole.pageCount());
    EXPECT_NE(stream.pageAt(whole.pageCount() - 1), nullptr);
    EXPECT_EQ(stream.pageAt(whole.pageCount()), nullptr);

    NumberedLines empty(0, false, QStringLiteral("Page %1"), 0);
    ReportPageStream emptyStream(empty);
    ASSERT_NE(emptyStream.pageAt(0), nullptr);
    EXPECT_EQ(emptyStream.pageAt(0)->texts().first(), QStringLiteral("NUMBERED LINES"));
    EXPECT_EQ(emptyStream.knownPageCount(), 1);
}

TEST(ReportPageStream, ALongReportHoldsAFewPagesAndBoundedRestartPoints)
{
    NumberedLines report(30000, true);
    ReportPage::resetPeak();
    const qint64 before = ReportPage::liveCount();
    ReportPageStream stream(report, 3);
    int pages = 0;
    while (stream.pageAt(pages))
        ++pages;
    EXPECT_GT(pages, 300);
    EXPECT_LE(ReportPage::peakLiveCount() - before, 3 + HandlingPages);
    EXPECT_LE(stream.restartPointCount(), ReportPageStream::MaxRestartPoints);
    EXPECT_GT(stream.restartPointCount(), ReportPageStream::MaxRestartPoints / 4);

    // Going back lays out from the nearest restart position: a few pages' lines, not the report's.
    const qint64 asked = report.linesAsked;
    const int starts = report.starts;
    ASSERT_NE(stream.pageAt(pages - 200), nullptr);
    EXPECT_EQ(report.starts, starts);
    EXPECT_LT(report.linesAsked - asked, qint64(stream.restartSpacing() + 4) * 100);
    EXPECT_EQ(stream.pageAt(pages - 200)->texts(), report.layout().page(pages - 200).texts());
}

TEST(ReportPageStream, AStreamedPdfHasTheWholePassPagesAndAnotherRunTakesTheDataOverCleanly)
{
    NumberedLines report(900, true, QStringLiteral("Page %1 of %2"));
    const ReportDocument whole = report.layout();
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString streamed = QStringLiteral(REPORT_TEST_OUTPUT "/streamed.pdf");
    const QString wholePdf = QStringLiteral(REPORT_TEST_OUTPUT "/whole-pass.pdf");

    // A preview's run stands half way when a PDF is written from the same report.
    ReportPageStream preview(report);
    ASSERT_NE(preview.pageAt(4), nullptr);
    ASSERT_TRUE(report.writePdf(streamed));
    ASSERT_TRUE(whole.writePdf(wholePdf));
    EXPECT_EQ(preview.pageAt(5)->texts(), whole.page(5).texts());

    const QList<QStringList> streamedPages = pdfPages(streamed);
    EXPECT_EQ(streamedPages.size(), whole.pageCount());
    EXPECT_EQ(streamedPages, pdfPages(wholePdf));
}

TEST(ReportPageStream, ThePreviewOpensOnTheFirstPageAndCountsALongReportOnlyAtTheEnd)
{
    NumberedLines report(20000, true);
    ScriptedMessages script;
    QStringList seen;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &preview = dynamic_cast<ReportPreview &>(dialog);
        seen << preview.pageLabel()->text();
        preview.nextButton()->click();
        preview.nextButton()->click();
        seen << preview.pageLabel()->text();
        EXPECT_EQ(preview.shownPage()->texts(), report.layout().page(2).texts());
        preview.lastButton()->click();
        seen << preview.pageLabel()->text();
        EXPECT_FALSE(preview.nextButton()->isEnabled());
        preview.priorButton()->click();
        seen << preview.pageLabel()->text();
        preview.firstButton()->click();
        seen << preview.pageLabel()->text();
        return int(QDialog::Accepted);
    });
    report.preview();
    const int count = report.layout().pageCount();
    ASSERT_GT(count, ReportPreview::LookAheadPages);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Page 1"), QStringLiteral("Page 3"), QStringLiteral("Page %1 of %1").arg(count),
                                 QStringLiteral("Page %1 of %2").arg(count - 1).arg(count), QStringLiteral("Page 1 of %1").arg(count)}));
}

} // namespace
