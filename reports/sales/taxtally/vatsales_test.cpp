/*
 * Tests the grid builder without its form, against the fixture's database. The whole grid is
 * compared as text, each row joined with "|", with rows that expectedGrid works out from the
 * fixture's lines in plain C++, so a mistake in the SQL cannot hide in the expectation. Queries go
 * through a counting runner, which lets a test check how many were made or have a chosen one fail.
 */
#include "reports/sales/taxtally/vatsales.h"

#include "reports/shell/testing/salesfixture.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QMap>
#include <cmath>

namespace {

using namespace SalesFixture;

// Rounding a tiny negative value such as -0.001 gives "-0.00", while the grid is expected to show
// "0.00".
QString amount(double value)
{
    const QString text = QString::number(value, 'f', 2);
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

struct Figures
{
    double vat = 0, gross = 0, cost = 0, discount = 0, net = 0;
};

// Seven filled cells and four empty ones make up the grid's eleven columns.
QString row(const QString &label, const QString &date, const Figures &f)
{
    return QStringList{label, date, amount(f.vat), amount(f.gross), amount(f.cost), amount(f.discount), amount(f.net),
                       "", "", "", ""}
        .join(QLatin1Char('|'));
}

// The grid for the rates in order, worked out from the fixture's lines.
QStringList expectedGrid(const QList<double> &rates, const QDate &start, const QDate &end, int percent, Figures *overall)
{
    QStringList rows;
    Figures all;
    for (double rate : rates) {
        // QMap iterates in key order, which gives the days in the same date order as the report's
        // query.
        QMap<QDate, Figures> days;
        for (const Line &line : lines()) {
            // Both end dates belong to the range. A rate 0.005 or more away is left out, so 19.999
            // counts under 20.
            if (line.date < start || line.date > end || std::abs(line.vatRate - rate) >= 0.005)
                continue;
            Figures &day = days[line.date];
            day.gross += line.totalPrice().toDouble();
            day.cost += line.costPrice().toDouble();
            day.discount += line.discountAmount().toDouble();
        }
        if (days.isEmpty())
            continue;
        rows << QStringList{"VAT RATE:", "DATE:", "VAT PAID:", "GROSS SALES:", "COST:", "DISCOUNT:", "NET SALES:", "", "", "", ""}
                    .join(QLatin1Char('|'));
        Figures sum;
        for (auto it = days.begin(); it != days.end(); ++it) {
            Figures day = it.value();
            // Scaling applies to days with positive gross only: at 50 % a day of 80 becomes 40, a
            // day of -12 stays -12. Dividing by 100.0 matters, as the integer 50 / 100 would be 0.
            if (day.gross > 0) {
                day.gross *= percent / 100.0;
                day.cost *= percent / 100.0;
                day.discount *= percent / 100.0;
            }
            day.net = rate > 0 ? day.gross / (1 + rate / 100) : day.gross;
            day.vat = day.gross - day.net;
            rows << row(QString::number(rate, 'f', 2), QLocale().toString(it.key(), QLocale::ShortFormat), day);
            sum = {sum.vat + day.vat, sum.gross + day.gross, sum.cost + day.cost, sum.discount + day.discount, sum.net + day.net};
        }
        // Eleven empty strings joined give ten separators, the text of a blank grid row; two of
        // them follow each totals row.
        rows << row("TOTALS:", "", sum) << QStringList(11).join(QLatin1Char('|')) << QStringList(11).join(QLatin1Char('|'));
        all = {all.vat + sum.vat, all.gross + sum.gross, all.cost + sum.cost, all.discount + sum.discount, all.net + sum.net};
    }
    rows << row("OVERALL TOTALS:", "", all);
    // A caller that compares only the grid passes null.
    if (overall)
        *overall = all;
    return rows;
}

class VatSalesTest : public SalesReportTest
{
protected:
    ReportQueryRunner runner() { return countingRunner(); }

    static QStringList rows(const ReportGrid &grid)
    {
        QStringList result;
        for (int row = 0; row < grid.rowCount(); ++row)
            result << grid.row(row).join(QLatin1Char('|'));
        return result;
    }

    void expectGrid(const ReportGrid &grid, const QStringList &expected)
    {
        const QStringList actual = rows(grid);
        // Runs to the longer of the two lists. value() gives an empty string past the end, which
        // no real row equals because of its separators, so a missing or surplus row fails with its
        // number.
        for (int row = 0; row < std::max(actual.size(), expected.size()); ++row)
            EXPECT_EQ(actual.value(row), expected.value(row)) << "row " << row;
    }
};

TEST_P(VatSalesTest, OneEntryPerNameInNameOrderWithItsRate)
{
    ReportGrid grid;
    DbQuery query(session());
    // 20.00 appears twice because IDs 40 and 44 stand under different names; entries are folded by
    // name, not by rate. The order is that of the names, which is why 0.00 comes last.
    EXPECT_EQ(VatSales(grid, runner(), query).LoadVatRateList(),
              (QStringList{"5.00=41", "20.00=40", "20.00=44", "0.00=42"}));
}

TEST_P(VatSalesTest, SectionsPerRateAtFullAndHalfSales)
{
    for (int percent : {100, 50}) {
        // Adds the percentage to any failure message, since both passes share the same checks.
        SCOPED_TRACE(percent);
        ReportGrid grid;
        DbQuery query(session());
        VatSales report(grid, runner(), query);
        // In list order; the line stored at 19.999 counts under 20.00; a day whose returns
        // outweigh its sales is not scaled.
        report.Run({"5.00=41", "20.00=40", "0.00=42"}, Monday, Wednesday, percent);
        Figures overall;
        expectGrid(grid, expectedGrid({5, 20, 0}, Monday, Wednesday, percent, &overall));
        // Compared with a small tolerance because the report multiplies and then divides by 100,
        // while the expectation multiplies by a fraction, and the last bits may differ.
        EXPECT_NEAR(report.Totals().gross, overall.gross, 1e-9);
        EXPECT_NEAR(report.Totals().vatPaid, overall.vat, 1e-9);
        EXPECT_NEAR(report.Totals().net, overall.net, 1e-9);
        EXPECT_NEAR(report.Totals().cost, overall.cost, 1e-9);
        EXPECT_NEAR(report.Totals().discount, overall.discount, 1e-9);
    }
}

TEST_P(VatSalesTest, ARateTickedTwiceIsReportedOnce)
{
    ReportGrid grid;
    DbQuery query(session());
    VatSales report(grid, runner(), query);
    report.Run({"20.00=40", "20.00=44"}, Monday, Wednesday, 100);
    expectGrid(grid, expectedGrid({20}, Monday, Wednesday, 100, nullptr));
    // A single query shows that the second entry was dropped before reaching the database, not
    // merely left out of the grid.
    EXPECT_EQ(calls, 1);
}

TEST_P(VatSalesTest, NoSalesGiveTheLoneOverallTotalsRow)
{
    ReportGrid grid;
    DbQuery query(session());
    VatSales report(grid, runner(), query);
    // The fixture has no 0.00 sales on Thursday, so neither a header nor a section total may
    // appear.
    report.Run({"0.00=42"}, Thursday, Thursday, 100);
    EXPECT_EQ(rows(grid), QStringList{"OVERALL TOTALS:||0.00|0.00|0.00|0.00|0.00||||"});
}

TEST_P(VatSalesTest, AQueryFailingAtTheSecondRatePassesItsErrorOn)
{
    ReportGrid grid;
    DbQuery query(session());
    VatSales report(grid, runner(), query);
    // The first rate succeeds and the second query throws, so the error has to leave Run from the
    // middle of its loop.
    failAtCall = 2;
    EXPECT_THROW(report.Run({"5.00=41", "20.00=40", "0.00=42"}, Monday, Wednesday, 100), ReportQueryError);
}

INSTANTIATE_DATABASE_TEST(VatSalesTest);

} // namespace
