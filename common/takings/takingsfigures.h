#pragma once

#include "core/money.h"
#include "platform/db/dbquery.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

// The sums behind a Z takings report: the back office's Dayclose reads them from TRANSACTIONS,
// TENDERS and OPENTILL within its filter, the till's Z read from its period's ZREAD tables.
// Each table is read in one pass: the sale lines with conditional sums, the tenders and drawer
// events grouped by type, the card tenders grouped by card name. Amounts exact (Money); a sum
// over no rows is 0.
struct TakingsFigures
{
    struct TenderSums
    {
        Money total;
        Money negative;  // amounts below 0 (paper money issued, account returns)
        Money positive;  // amounts above 0 (paper money redeemed, account sales)
    };

    // Sale lines. "No PLU" means NULL or ''.
    qint64 units = 0;
    Money netSales;
    Money salesOnly;        // sold lines (ReturnRule)
    Money returnsOnly;      // returned lines (ReturnRule), open departments too
    Money discounts;
    Money giftVouchersSold;  // DESCRIPTION "GIFT VOUCHER"
    Money stockSales;       // a PLU, quantity above 0
    Money stockReturns;     // a PLU, quantity below 0
    Money openDeptSales;    // no PLU, not a gift voucher, quantity above 0
    Money openDeptReturns;  // no PLU, not a gift voucher, quantity below 0
    Money giftVoucherSales; // no PLU, a gift voucher, any quantity

    QMap<QString, TenderSums> tenders;        // by TYPE
    QList<QPair<QString, Money>> cardNames;    // CREDITCARD by NAME, in name order
    QMap<QString, Money> drawerEvents;         // OPENTILL by TYPE

    Money tender(const QString &type) const { return tenders.value(type).total; }
};

// The three tables the sums are taken from.
struct TakingsTables
{
    QString lines;
    QString tenders;
    QString drawerEvents;

    static TakingsTables backOffice();  // TRANSACTIONS, TENDERS, OPENTILL
    static TakingsTables zRead();       // TRANSACTIONSZREAD, TENDERSZREAD, OPENTILLZREAD
};

// Runs one query (the caller's way: logged, raising its error).
using TakingsQueryRunner = std::function<void(const QString &sql, const DbParams &params, DbQuery &query)>;

// The figures of the rows of the tables that meet the condition (empty: every row), whose
// values are bound from params. The condition names columns every table has (DATE, BRANCH_ID,
// POS_ID).
TakingsFigures ReadTakingsFigures(const TakingsQueryRunner &runQuery, DbQuery &query, const TakingsTables &tables,
                                  const QString &condition = QString(), const DbParams &params = {});
