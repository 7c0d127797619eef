#include "office/referencedata/listprintform.h"

#include "platform/report/testing/pdftext.h"
#include "platform/report/testing/pagecheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString outputFile(const QString &name)
{
    QDir().mkpath(QStringLiteral(REFERENCE_TEST_OUTPUT));
    return QStringLiteral(REFERENCE_TEST_OUTPUT "/") + name;
}

ListPrint rates(int count)
{
    ListPrint print;
    print.title = QStringLiteral("VAT Rates");
    print.columns = {{QStringLiteral("ID:"), 20, false}, {QStringLiteral("NAME:"), 120, false}, {QStringLiteral("RATE:"), 25, true}};
    for (int i = 1; i <= count; ++i)
        print.rows << QStringList{QString::number(i), QStringLiteral("RATE %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("17.50")};
    return print;
}

QStringList textsOf(const ReportPage &page, BandKind band)
{
    QStringList texts;
    for (const ReportItem &item : page.items) {
        if (item.band == band && item.kind == ReportItem::Kind::Text)
            texts << item.text;
    }
    return texts;
}

int countOf(const ReportPage &page, ReportItem::Kind kind)
{
    return int(std::count_if(page.items.begin(), page.items.end(), [kind](const ReportItem &item) { return item.kind == kind; }));
}

TEST(ListPrintForm, EveryPageIsFramedWithTheHeadingsAboveAndTheDateAndPageBelow)
{
    TListPrintForm form(rates(150));
    form.setPrintTime(QDateTime(QDate(2026, 12, 17), QTime(10, 4, 5)));
    const ReportDocument document = form.layout();
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.pageLayout().orientation(), QPageLayout::Portrait);
    QStringList detail;
    for (int index = 0; index < document.pageCount(); ++index) {
        const ReportPage &page = document.page(index);
        EXPECT_EQ(textsOf(page, BandKind::PageHeader), (QStringList{"VAT Rates", "ID:", "NAME:", "RATE:"}));
        EXPECT_EQ(textsOf(page, BandKind::PageFooter),
                  (QStringList{"2026-12-17 10:04:05", QStringLiteral("Page %1 of 3").arg(index + 1)}));
        EXPECT_EQ(countOf(page, ReportItem::Kind::Frame), 1);
        EXPECT_EQ(countOf(page, ReportItem::Kind::Line), 2);  // under the headings, above the footer
        detail << textsOf(page, BandKind::Detail);
    }
    // Every row once, in order, cell by cell.
    QStringList expected;
    for (const QStringList &row : rates(150).rows)
        expected << row;
    EXPECT_EQ(detail, expected);

    // The title in Arial 18 bold, the headings in 8 bold, the lines in 7; the rate at the right.
    const ReportPage &first = document.page(0);
    for (const ReportItem &item : first.items) {
        if (item.kind != ReportItem::Kind::Text)
            continue;
        if (item.text == QStringLiteral("VAT Rates")) {
            EXPECT_TRUE(item.font.bold() && item.font.pointSizeF() == 18);
        } else if (item.text == QStringLiteral("RATE:")) {
            EXPECT_TRUE(item.font.bold() && item.font.pointSizeF() == 8 && (item.alignment & Qt::AlignRight));
        } else if (item.band == BandKind::Detail) {
            EXPECT_FALSE(item.font.bold() || item.font.pointSizeF() != 7);
        }
    }
}

TEST(ListPrintForm, TheLandscapeListReadsInThePdfAndALongTextWraps)
{
    ListPrint print;
    print.title = QStringLiteral("Suppliers");
    print.landscape = true;
    print.columns = {{QStringLiteral("ID:"), 12, false}, {QStringLiteral("NAME:"), 40, false}, {QStringLiteral("ADDRESS:"), 40, false},
                     {QStringLiteral("MARKUP:"), 15, true}};
    print.rows = {{"7", "KARWICK", "THE OLD MILL YARD  BRACKENFORD WESTSHIRE NORTH", "2.4"}, {"9", "VELLOW", "2 LOOM STREET", "50"}};
    TListPrintForm form(print);
    const ReportDocument document = form.layout();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.pageLayout().orientation(), QPageLayout::Landscape);

    // The long address takes more than one line and pushes the next supplier down.
    double karwickBottom = 0;
    double vellowTop = 0;
    for (const ReportItem &item : document.page(0).items) {
        if (item.text.startsWith(QStringLiteral("THE OLD MILL")))
            karwickBottom = item.rect.bottom();
        if (item.text == QStringLiteral("VELLOW"))
            vellowTop = item.rect.top();
    }
    EXPECT_GT(karwickBottom - vellowTop, -0.01);
    EXPECT_GT(vellowTop, 0);

    const QString pdf = outputFile(QStringLiteral("suppliers-list.pdf"));
    ASSERT_TRUE(writeCheckedPdf(document, pdf));
    const QList<QStringList> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].first(), "Suppliers");
    EXPECT_TRUE(pages[0].at(1).contains(QRegularExpression("ID:\\s+NAME:\\s+ADDRESS:\\s+MARKUP:")));
    EXPECT_TRUE(pages[0].join('\n').contains(QRegularExpression("9\\s+VELLOW\\s+2 LOOM STREET\\s+50")));
    EXPECT_TRUE(pages[0].last().contains("Page 1 of 1"));
}

TEST(ListPrintForm, AnEmptyListPrintsItsHeaderAndFooter)
{
    TListPrintForm form(rates(0));
    const ReportDocument document = form.layout();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_TRUE(textsOf(document.page(0), BandKind::Detail).isEmpty());
    EXPECT_EQ(textsOf(document.page(0), BandKind::PageHeader).first(), "VAT Rates");
    EXPECT_EQ(textsOf(document.page(0), BandKind::PageFooter).last(), "Page 1 of 1");
}

} // namespace
