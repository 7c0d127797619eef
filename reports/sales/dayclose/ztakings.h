#pragma once

#include "common/takings/takingsfigures.h"
#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class DbQuery;

// The selection of one Z takings run: a date range (both ends included), a branch and a till.
// TRANSACTIONS, TENDERS and OPENTILL all carry DATE, BRANCH_ID and POS_ID, so one condition
// serves every section query.
struct ZTakingsFilter
{
    QDate start;
    QDate end;
    int branchId = 0;
    int tillNo = 0;

    // "DATE >= :START_DATE AND ..." on the columns of the given table alias ("" or "T.").
    static QString condition(const QString &alias = QString());
    DbParams params() const;
};

// A cashier or department line of the grid in its parts, for the print to give each its own
// room: the names (a cashier's "SURNAME, FIRST NAME"; a department's category and name) and
// the net quantity, kept whole.
struct ZTakingsNameLine
{
    QStringList names;
    qint64 count = 0;
};

// Builds Dayclose's result grid: two columns of captions and amounts, sections appended in
// order, the grid always ending with one empty row.
class ZTakingsReport
{
public:
    ZTakingsReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    void InitReportGrid();
    // The whole run: cashiers, an empty row, departments, two empty rows, the five totals, the
    // financial report.
    void Run(const ZTakingsFilter &filter);

    void AddCashierSection(const ZTakingsFilter &filter);
    void AddDepartmentSection(const ZTakingsFilter &filter);
    void AddTotalRow(const QString &caption, const Money &amount);
    void AddFinancialReport(const TakingsFigures &figures);

    // The cashier and department lines of the last run by grid row.
    const QHash<int, ZTakingsNameLine> &nameLines() const { return m_nameLines; }

    // The sums of the back office's tables within the filter.
    TakingsFigures ReadFigures(const ZTakingsFilter &filter);

private:
    void add(const QString &caption, const QString &amount = QString());
    void addAmount(const QString &caption, const Money &amount) { add(caption, amount.toText()); }
    void blank() { m_grid.appendEmptyRow(); }
    void addNameLine(const ZTakingsNameLine &line, const Money &amount);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    QHash<int, ZTakingsNameLine> m_nameLines;
};
