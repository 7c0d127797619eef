#pragma once

#include "common/search/conditionbuilder.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class DbQuery;

// What one analysis program gives the engine: its grouping, its grid layout and its texts.
struct SalesAnalysisProgram
{
    QString title;       // the main form's title
    QString printTitle;  // the print form's title
    // Layout A (total sales) has no group column; layout B puts the group label in column 1.
    bool groupColumn = false;
    QString groupHeader;  // "DEPARTMENT:", "CATEGORY:"
    int emptyRowsAfterSubtotal = 1;
    // The query's pieces. The lines of TRANSACTIONS T are summed per integer key only (the
    // joins the lines need, the group key, which the group filter compares too); the sums S
    // then get their names (the name columns and their joins on S.GROUP_ID) and their order
    // (the order keys before DATE).
    QString lineJoins;
    QString groupKey;
    QString nameColumns;
    QString nameJoins;
    QString orderKeys;
    // The row's group label (branch name, department label, category name).
    std::function<QString(const DbQuery &)> label;
    // Read by the server in one process (DbQuery::setInOneProcess): the department sums, whose
    // parallel workers on a busy server wait for cores and are slower than one process. The
    // total and category sums were as fast or faster with their workers.
    bool inOneProcess = false;

    static const SalesAnalysisProgram &TotalSales();
    static const SalesAnalysisProgram &DepartmentSales();
    static const SalesAnalysisProgram &CategorySales();
};

// The department label: six characters of the category's name, ":", six of the department's.
QString DepartmentLabel(const QString &parentName, const QString &name);

// VAT, NET, PROFIT and MARGIN of one result row or group, in double from exact sums.
struct AnalysisFigures
{
    double sales = 0;
    double discounts = 0;
    double nsp = 0;
    double cost = 0;
    double vat = 0;
    double net = 0;
    double profit = 0;
    double units = 0;

    // sales - sales / (1 + rate/100) for a rate above 0, else 0.
    static double VatOf(double rate, double sales);
    // (n - cost) / n * 100 with n = sales / (1 + rate/100); 0 when n is 0.
    static double MarginPercent(double rate, double sales, double cost);
};

struct SalesAnalysisFilter
{
    QDate start;
    QDate end;
    std::optional<int> branchId;
    std::optional<int> groupId;
    bool descending = false;
    // Product criteria (Grossview), each opening with " and ".
    SearchFilter criteria;
};

// The grand totals the bottom panels show.
struct AnalysisTotals
{
    AnalysisFigures grand;
    double Margin() const;
};

// Runs one analysis into the grid: the grouped query, a data row per group, day and VAT rate,
// a "TOTALS:" row after every run of rows of one group label and rate, the repeated header row.
class SalesAnalysis
{
public:
    SalesAnalysis(const SalesAnalysisProgram &program, ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    static constexpr int Columns = 12;

    QString Sql(const SalesAnalysisFilter &filter) const;
    DbParams Params(const SalesAnalysisFilter &filter) const;

    // Empties the grid and writes the header row.
    void InitReportGrid();
    void WriteHeaderRow(int row);
    // False when the query found no row (the grid is then left as it was).
    bool Run(const SalesAnalysisFilter &filter);
    const AnalysisTotals &Totals() const { return m_totals; }

    // The column holding "TOTALS:" (0 in layout A, 1 in layout B).
    int LabelColumn() const { return m_program.groupColumn ? 1 : 0; }

private:
    void writeFigures(int row, const AnalysisFigures &figures, double margin, const QString &units);
    void writeSubtotal(int row, int count, const AnalysisFigures &group);
    void ensureRow(int row);

    const SalesAnalysisProgram &m_program;
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    AnalysisTotals m_totals;
};
