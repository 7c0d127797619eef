#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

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

// The sums of the takings within a filter, each table read in one pass: the sale lines with
// conditional sums, the tenders and drawer events grouped by type, the card tenders grouped by
// card name. Amounts exact (Money); a sum over no rows is 0.
struct ZTakingsFigures
{
    struct TenderSums
    {
        Money total;
        Money issued;    // amounts below 0
        Money redeemed;  // amounts above 0
    };

    // Sale lines.
    qint64 units = 0;
    Money netSales;
    Money salesOnly;        // no return reason
    Money returnsOnly;      // a return reason and a PLU
    Money discounts;
    Money giftVouchersSold;  // DESCRIPTION "GIFT VOUCHER"
    Money stockSales;       // A: PLU, quantity above 0
    Money stockReturns;     // B: PLU, quantity below 0
    Money openDeptSales;    // C: no PLU, not a gift voucher, quantity above 0
    Money openDeptReturns;  // D: no PLU, not a gift voucher, quantity below 0
    Money giftVoucherSales; // E: no PLU, a gift voucher

    QMap<QString, TenderSums> tenders;        // by TYPE
    QList<QPair<QString, Money>> cardNames;    // CREDITCARD by NAME, in name order
    QMap<QString, Money> drawerEvents;         // OPENTILL by TYPE

    Money tender(const QString &type) const { return tenders.value(type).total; }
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
    void AddFinancialReport(const ZTakingsFigures &figures);

    ZTakingsFigures ReadFigures(const ZTakingsFilter &filter);

private:
    void add(const QString &caption, const QString &amount = QString());
    void addAmount(const QString &caption, const Money &amount) { add(caption, amount.toText()); }
    void blank() { m_grid.appendEmptyRow(); }

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};
