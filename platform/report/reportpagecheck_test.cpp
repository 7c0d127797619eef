/*
 * Lays out small reports with labels at known places and checks the faults and ink rectangles
 * found on their pages. The pages come from the report engine rather than being put together by
 * hand, so alignment, eliding and wrapping take part in what is measured. TwoLabels supplies the
 * pair of texts for the first two tests; the later ones set up a BandedReport directly.
 */
#include "platform/report/reportpagecheck.h"

#include "platform/report/bandedreport.h"
#include "platform/report/reportfonts.h"

#include <gtest/gtest.h>

namespace {

// One detail line of two labels, the second placed and aligned as a case asks.
struct TwoLabels : BandedReport
{
    TwoLabels(const QString &first, const QString &second, const QRectF &secondRect, Qt::Alignment secondAlignment)
    {
        ReportBand &detail = band(BandKind::Detail);
        detail.setHeight(5);
        firstLabel = detail.addLabel(QRectF(0, 0, 30, 5), first);
        secondLabel = detail.addLabel(secondRect, second, secondAlignment | Qt::AlignTop);
        // Answers true once, which gives one detail line. The counter is not reset, so an instance
        // is good for one layout, and the captured this means it must stay where it is meanwhile.
        setNeedData([this] { return m_lines++ < 1; });
    }
    ReportElement *firstLabel;
    ReportElement *secondLabel;
    int m_lines = 0;
};

struct PageCase
{
    const char *name;
    QString first;
    QString second;
    QRectF secondRect;
    Qt::Alignment alignment;
    int faults;
};

} // namespace

TEST(ReportPageCheck, FindsTextsOverEachOtherAndOutsideThePrintableArea)
{
    const QString longName = QStringLiteral("KARWICK OUTERWEAR AND SONS LIMITED OF MARRAWAY");
    // The first label's box ends at 30 mm, where several second boxes begin, so a fault there
    // comes from text leaving its box. In the centred case the first text is empty and cannot
    // overlap, which leaves the margin as the one fault. The last two cases both end in an
    // ellipsis, but only the figure counts as cut.
    const QList<PageCase> cases = {
        {"side by side", "PLU", "Description", {30, 0, 40, 5}, Qt::AlignLeft, 0},
        {"a long text runs into the next box", longName, "0.00", {30, 0, 20, 5}, Qt::AlignLeft, 1},
        {"a right-aligned text runs back over the one before", "PLU 0000000100", "KARWICK OUTERWEAR", {30, 0, 20, 5},
         Qt::AlignRight, 1},
        {"a centred text spills past the left margin", "", "OVERALL TOTALS", {0, 0, 4, 5}, Qt::AlignHCenter, 1},
        {"a box past the right margin", "PLU", "Our Address", {180, 0, 30, 5}, Qt::AlignLeft, 1},
        {"a text under another", "PLU", "SKU", {5, 1, 20, 5}, Qt::AlignLeft, 1},
        {"the lines of a row touch the next row's only", "PLU", "SKU", {0, 4.2, 20, 5}, Qt::AlignLeft, 0},
        {"a figure cut at its box", "PLU", QStringLiteral("12,345,6") + QChar(0x2026), {30, 0, 20, 5}, Qt::AlignRight, 1},
        {"a name cut at its box", "PLU", QStringLiteral("KARWICK OUT") + QChar(0x2026), {30, 0, 30, 5}, Qt::AlignLeft, 0},
    };
    for (const PageCase &pageCase : cases) {
        TwoLabels report(pageCase.first, pageCase.second, pageCase.secondRect, pageCase.alignment);
        const ReportDocument document = report.layout();
        const QStringList faults = ReportPageCheck::faults(document);
        // The faults found are printed with the case's name, since a bare count would not tell
        // which text went wrong.
        EXPECT_EQ(faults.size(), pageCase.faults) << pageCase.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
        for (const QString &fault : faults)
            EXPECT_TRUE(fault.startsWith(QStringLiteral("Page 1: "))) << fault.toStdString();
    }
}

TEST(ReportPageCheck, AnElidedLabelEndsInsideItsBox)
{
    const QString longName = QStringLiteral("KARWICK OUTERWEAR AND SONS LIMITED OF MARRAWAY");
    TwoLabels report(longName, QStringLiteral("0.00"), QRectF(30, 0, 20, 5), Qt::AlignLeft);
    // The same texts and boxes give one fault in the table above, where eliding is not switched
    // on.
    report.firstLabel->setElides(true);
    report.secondLabel->setElides(true);
    const ReportDocument document = report.layout();
    EXPECT_TRUE(ReportPageCheck::faults(document).isEmpty()) << ReportPageCheck::faults(document).join('\n').toStdString();
    const ReportItem &cut = document.page(0).items.first();
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026))) << cut.text.toStdString();
    // Without its last character, the ellipsis, the text must be an unchanged beginning of the
    // name.
    EXPECT_TRUE(longName.startsWith(cut.text.chopped(1)));
    // The thousandth of a millimetre allows for rounding on the way to dots and back.
    EXPECT_LE(ReportPageCheck::drawnRect(cut).right(), cut.rect.right() + 0.001);
    // A text that fits stays whole.
    EXPECT_EQ(document.page(0).items.last().text, QStringLiteral("0.00"));
}

TEST(ReportPageCheck, AWrappedTextIsMeasuredLineByLine)
{
    BandedReport report;
    ReportBand &detail = report.band(BandKind::Detail);
    detail.setHeight(12);
    ReportElement *wrapped = detail.addLabel(QRectF(0, 0, 30, 12), QStringLiteral("HALF A WRAPPED DESCRIPTION ON TWO LINES"));
    wrapped->setWordWrap(true);
    // Starts 5 mm down, inside the 12 mm box of the wrapped text, so it meets that text's later
    // lines and gives the one fault expected below.
    ReportElement *below = detail.addLabel(QRectF(0, 5, 30, 5), QStringLiteral("5012345678900"));
    int lines = 0;
    // The counter is captured by reference so that it can be set back for a second layout.
    report.setNeedData([&] { return lines++ < 1; });
    const ReportDocument document = report.layout();
    const QRectF drawn = ReportPageCheck::drawnRect(document.page(0).items.first());
    // The font height is in dots and is divided into millimetres; more than one and a half times
    // that means that more than one line was measured.
    EXPECT_GT(drawn.height(), ReportFonts::cachedDotFont(wrapped->font()).metrics.height() / ReportFonts::DotsPerMm * 1.5);
    EXPECT_LE(drawn.width(), 30.001);
    EXPECT_EQ(ReportPageCheck::faults(document).size(), 1);

    // A gap of 0.2 mm below the measured ink is enough for the two texts to stay apart.
    below->setRect(QRectF(0, drawn.height() + 0.2, 30, 5));
    // Without this the second layout would get no detail line, and finding no faults would prove
    // nothing.
    lines = 0;
    EXPECT_TRUE(ReportPageCheck::faults(report.layout()).isEmpty());
}

TEST(ReportPageCheck, ThePrintableAreaIsThePaperWithinTheMargins)
{
    BandedReport report;
    report.pageSetup().marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    report.pageSetup().framed = true;
    const QRectF printable = report.pageLayout().paintRect(QPageLayout::Millimeter);
    EXPECT_NEAR(printable.left(), 12.7, 0.001);
    // 210 mm is the width of A4, which leaves 184.6 mm between the margins.
    EXPECT_NEAR(printable.width(), 210 - 2 * 12.7, 0.001);
    // The frame along the margins lies inside.
    EXPECT_TRUE(ReportPageCheck::faults(report.layout()).isEmpty());
}
