#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>

#include <array>
#include <functional>
#include <optional>

class DbQuery;

struct TendersFilter
{
    QDate start;
    QDate end;
    std::optional<int> till;
    std::optional<int> branch;
    bool descending = false;
};

// The figures of a tenders run: over the listed sale lines, and the eight tender sums (cash,
// cheques, credit cards, credit notes, gift vouchers, layovers, accounts, change) over the
// listed transactions.
struct TendersTotals
{
    int transactions = 0;
    qint64 items = 0;
    Money discount;
    Money sold;
    std::array<Money, 8> tenders{};
};

// Builds Payview's grid: per transaction of the selection (one row per transaction number, with
// its first line's date, time, till and branch) a header and a transaction row, its sale lines
// under their header, and its tenders in a section of eight columns: the first TENDERS row as
// the change, every further row in its type's column, a row each, one section row at least,
// then an empty row. After the last transaction the tender sums; then the breakdown of every
// TENDERS row of the period by type and card name.
class TendersReport
{
public:
    static constexpr int Columns = 8;
    static constexpr int ChangeColumn = 7;

    // The transaction list on `list`, the tenders and the breakdown on `tenders`, the sale lines
    // on `lines`.
    TendersReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &list, DbQuery &tenders, DbQuery &lines);

    QString ListSql(const TendersFilter &filter) const;
    QString BreakdownSql(const TendersFilter &filter) const;
    DbParams Params(const TendersFilter &filter) const;

    void InitReportGrid();
    // False when the selection holds no transaction. The progress is told each transaction's
    // number as it is processed.
    bool Run(const TendersFilter &filter, const std::function<void(const QString &)> &progress = {});
    const TendersTotals &Totals() const { return m_totals; }

    // Rows drawn and printed in bold: those whose first cell is a section header.
    static bool IsHeaderRow(const QString &firstCell);

private:
    void addTransaction(ReportGridCursor &cursor);
    void addTenders(ReportGridCursor &cursor, const QString &number);
    void AddTenderHeaderRow(int row);
    void AddTenderBreakdown(ReportGridCursor &cursor, const TendersFilter &filter);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_list;
    DbQuery &m_tenders;
    DbQuery &m_lines;
    TendersTotals m_totals;
};
