#pragma once

#include "core/money.h"
#include "reports/sales/listings/listingparts.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DbQuery;

// What one of the sale-line listings (Journalview, Tokenview, Refundview, Manualkeyview,
// Markdownview) is: its titles, the lines it takes, its order, its grid and its print slots.
struct SaleListingProgram
{
    QString title;       // on screen
    QString printTitle;  // on paper
    QString condition;   // besides the date range, the branch join and the selection ("" for none)
    bool branchFirst;    // orders by branch ID first, then by date (and time) in the chosen direction
    QList<ListingColumn> columns;
    int columnCount;     // the grid's columns; those beyond the listed ones stay empty
    int defaultWidth;
    bool tillNinetyNine;  // the till list ends with "99"
    BranchQuery branchQuery;
    QString exitImage;
    bool yieldPerRow;     // lets the busy window repaint while the grid fills
    QList<PrintSlot> printSlots;

    static const SaleListingProgram &Transactions();  // Journalview
    static const SaleListingProgram &GiftVouchers();  // Tokenview
    static const SaleListingProgram &Returns();       // Refundview
    static const SaleListingProgram &OpenDepartments();  // Manualkeyview
    static const SaleListingProgram &Discounts();     // Markdownview
};

// The selection of a listing run.
struct SaleListingFilter
{
    QDate start;
    QDate end;
    std::optional<int> branch;
    std::optional<int> till;
    bool descending = false;
};

// The figures under a listing: the lines listed, their quantity, discount and value.
struct SaleListingTotals
{
    int lines = 0;
    qint64 items = 0;
    Money discount;
    Money sold;
};

// Runs a listing's query and writes its grid: row 0 the headers, one row per sale line in query
// order, no totals rows and no empty last row.
class SaleListing
{
public:
    SaleListing(const SaleListingProgram &program, ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    QString Sql(const SaleListingFilter &filter) const;
    DbParams Params(const SaleListingFilter &filter) const;

    // Empties the grid, writes the headers and widths and sets rows + 1 rows.
    void InitReportGrid(int rows = 0);
    // False when no line matched (the grid is then left as it was).
    bool Run(const SaleListingFilter &filter);
    const SaleListingTotals &Totals() const { return m_totals; }

private:
    const SaleListingProgram &m_program;
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    SaleListingTotals m_totals;
};
