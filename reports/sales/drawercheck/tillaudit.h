#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QMap>

#include <functional>
#include <optional>

class DbQuery;

// The selection of one till audit: a date range (both ends included), optionally one branch and
// one till, oldest or newest first.
struct TillAuditFilter
{
    QDate start;
    QDate end;
    std::optional<int> branchId;
    std::optional<int> till;
    bool descending = false;
};

// The bottom totals of a run: the sale lines found and their exact sums.
struct TillAuditTotals
{
    int lines = 0;
    qint64 items = 0;
    Money discount;
    Money sold;
};

// Builds Drawercheck's grid: every sale line of the selection in till and time order, after each
// transaction's run of lines a row with its tenders by kind, then an empty row and the overall
// totals. Tenders are read per transaction on a second query while the line query stays open.
class TillAudit
{
public:
    // Grid columns.
    enum Column { Till = 0, Date, Time, Staff, Trans, Plu, Qty = 9, Retail, Sold, Discount, TotalPrice,
                  Cash, Cheque, Card, CreditNote, GiftVoucher, Account, Layover, Change, Total, Branch };
    static constexpr int Columns = 24;

    TillAudit(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &lineQuery, DbQuery &tenderQuery);

    static QString LinesSql(const TillAuditFilter &filter);
    static DbParams LinesParams(const TillAuditFilter &filter);

    // 24 columns, every one emptied, one header row.
    void SetupAuditGrid();
    // Runs the selection; false when it has no line (the grid is then left as set up).
    bool Run(const TillAuditFilter &filter);
    const TillAuditTotals &Totals() const { return m_totals; }

    // Told the number of each transaction as its lines are written (the busy window's text).
    std::function<void(const QString &transaction)> Progress;

private:
    void addTenderRow(const QString &transaction, int row);
    void addOverallTotals(int row);
    void setMoney(int column, int row, const Money &amount);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_lines;
    DbQuery &m_tenders;
    TillAuditTotals m_totals;
    // The overall totals, column by column, of the values as the grid shows them.
    qint64 m_quantityShown = 0;
    QMap<int, Money> m_columnSums;
};
