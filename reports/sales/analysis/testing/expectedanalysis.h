/*
 * Turns groups of rows into the text lines an analysis grid should show, and reads a real grid
 * into the same form, so that a test can compare two lists of strings. grid() derives each row's
 * money with figuresOf(), formats it with figureCells() and adds the unformatted figures up for
 * the group's totals line. gridRows() joins the actual cells with the same "|". Nothing is kept
 * between calls.
 */
#pragma once

#include "reports/shell/testing/salesfixture.h"
#include "testsupport/qstringprinter.h"

#include <QLocale>
#include <QStringList>

// The grid an analysis should give, built by a test from groups it names by hand and sums it
// takes from the sales fixture.
namespace ExpectedAnalysis {

// A tiny negative such as -0.001 would print as "-0.00"; it becomes "0.00".
inline QString amount(double value)
{
    const QString text = QString::number(value, 'f', 2);
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

inline QString number(double value)
{
    return QString::number(value, 'g', 15);
}

struct Row
{
    QString branch;
    QString group;  // layout B only
    QDate date;
    double rate;
    SalesFixture::Sums sums;
};

struct Figures
{
    double sales, discounts, nsp, net, vat, cost, profit, units;
};

// VAT is taken out of the gross price: at a rate of 20, sales of 120 hold 120 - 120 / 1.2 = 20 VAT
// and 100 net. The result is filled by position, so its order must follow the fields of Figures.
inline Figures figuresOf(const Row &row)
{
    const double sales = row.sums.sales.toDouble();
    const double vat = row.rate > 0 ? sales - sales / (1 + row.rate / 100) : 0;
    return {sales, row.sums.discount.toDouble(), row.sums.nsp.toDouble(), sales - vat, vat, row.sums.cost.toDouble(),
            sales - vat - row.sums.cost.toDouble(), double(row.sums.quantity)};
}

inline QStringList figureCells(const Figures &f, double margin, const QString &units)
{
    return {amount(f.sales), amount(f.discounts), amount(f.nsp), amount(f.net), amount(f.vat),
            amount(f.cost),  amount(f.profit),    amount(margin), units};
}

// Every row of the grid from row 1, each as its cells joined with "|".
inline QStringList grid(const QList<QList<Row>> &groups, bool layoutB, const QString &groupHeader, int emptyRows)
{
    const QStringList header = layoutB
        ? QStringList{"BRANCH:", groupHeader, "DATE:", "SALES:", "DISCOUNTS:", "NSP:", "NET:", "VAT:", "COST:", "PROFIT:", "MARGIN:", "UNITS:"}
        : QStringList{"BRANCH", "DATE", "SALES", "DISCOUNTS", "NSP", "NET", "VAT", "COST", "PROFIT", "MARGIN", "UNITS", ""};
    QStringList rows;
    for (int index = 0; index < groups.size(); ++index) {
        // The first group's header is grid row 0 and stays out of the result.
        if (index > 0) {
            for (int empty = 0; empty < emptyRows; ++empty)
                rows << QStringList(12, QString()).join(QLatin1Char('|'));
            rows << header.join(QLatin1Char('|'));
        }
        Figures sum{};
        for (const Row &row : groups[index]) {
            const Figures f = figuresOf(row);
            const double n = f.sales / (1 + row.rate / 100);
            // Net 100 and cost 70 give 30 percent; a net of 0 gives 0 instead of a division by
            // zero.
            const double margin = n == 0 ? 0 : (n - f.cost) / n * 100;
            QStringList cells{row.branch};
            if (layoutB)
                cells << row.group;
            cells << QLocale().toString(row.date, QLocale::ShortFormat);
            cells << figureCells(f, margin, QString::number(row.sums.quantity));
            // Without the group column a row has 11 cells; the empty one brings it to 12.
            if (!layoutB)
                cells << QString();
            rows << cells.join(QLatin1Char('|'));
            sum = {sum.sales + f.sales, sum.discounts + f.discounts, sum.nsp + f.nsp, sum.net + f.net,
                   sum.vat + f.vat,     sum.cost + f.cost,           sum.profit + f.profit, sum.units + f.units};
        }
        QStringList cells = layoutB ? QStringList{QString(), "TOTALS:"} : QStringList{"TOTALS:"};
        // The number of rows in the group stands in the date column.
        cells << number(groups[index].size());
        // The margin comes from the summed figures, not from the row margins: nets 100 and 300
        // with costs 50 and 270 give 20, where the average of 50 and 10 would be 30.
        cells << figureCells(sum, sum.net == 0 ? 0 : (sum.net - sum.cost) / sum.net * 100, number(sum.units));
        if (!layoutB)
            cells << QString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

inline QStringList gridRows(const ReportGrid &grid, int from = 1)
{
    QStringList rows;
    for (int row = from; row < grid.rowCount(); ++row)
        rows << grid.row(row).join(QLatin1Char('|'));
    return rows;
}

} // namespace ExpectedAnalysis
