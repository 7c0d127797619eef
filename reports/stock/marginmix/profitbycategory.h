#pragma once

#include "core/money.h"
#include "reports/shell/elevencolumnform.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QStringList>

class DbQuery;

namespace Marginmix {

// The sums of a category or of the whole run, each figure as its cells show it (rounded to
// cents once per line).
struct ProfitTotals
{
    Money vatPaid;
    Money sold;
    Money cost;
    Money discount;
    Money profit;

    // ((sales - VAT) - cost) / (sales - VAT) x 100; 0 when nothing was sold without VAT.
    double margin() const;
    ProfitTotals &operator+=(const ProfitTotals &other);
};

// Builds Marginmix's grid: for each ticked category with sales in the range (in list order) a
// header row, one row per VAT rate and day, a "TOTALS:" row and two empty rows; at the end the
// "OVERALL TOTALS:" row. Every branch and till counts; lines without a product never do.
class ProfitByCategory
{
public:
    enum Column { VatRate, Date, VatPaid, Sales, Cost, Discount, Profit, Margin, Category, ColumnCount = 11 };
    // The categories one query reads.
    static constexpr int CategoriesPerQuery = 200;

    ProfitByCategory(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // The check list's entries: one per category ID that a product carries, named by the
    // smallest of its products' names, in name order, then by ID.
    QStringList LoadCategoryList();

    void InitReportGrid();
    // The ticked entries in list order; the overall sums.
    ProfitTotals Run(const QStringList &tickedEntries, const QDate &start, const QDate &end);

    // Bold on screen and on paper: the header and totals rows.
    static BoldRowCaptions BoldRows();

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Marginmix
