/*
 * Fills a till database with one fixed trading day, so that report tests can compare exact
 * figures. addStaffAndDepartments writes the rows that the sale lines refer to by ID; addDay then
 * writes lines, tenders and drawer events through the three add methods. Those take the table
 * name, so a test can also put single rows into another table with the same columns. Nothing is
 * cleared first, so the day's figures hold only for tables that start empty.
 */
#include "till/endofday/testing/zreadday.h"

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

#include <QDate>
#include <QTime>

namespace {

// One fixed date for each row keeps the day independent of the clock.
const QDate Day(2026, 3, 14);

// Each statement gets a fresh query, so no insert depends on the one before. Parameter keys are
// written without the colon: "ID" fills :ID.
void run(DbSession &session, const QString &sql, const DbParams &params)
{
    DbQuery query(session);
    query.run(sql, params);
}

QVariant money(const QString &text)
{
    return QVariant::fromValue(Money::fromText(text));
}

} // namespace

// The IDs are the link to addDay, whose lines carry cashier 2 or 3 and department 7 or 8. A report
// that inner joins on them loses the lines if these rows are absent.
void ZReadDay::addStaffAndDepartments(DbSession &till)
{
    const QString staff = QStringLiteral("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME, SECURITY_LEVEL)"
                                         " VALUES (:ID, :USERNAME, :FIRST_NAME, :SURNAME, :LEVEL)");
    run(till, staff, {{"ID", 2}, {"USERNAME", "ANNA"}, {"FIRST_NAME", "ANNA"}, {"SURNAME", "SMITH"}, {"LEVEL", "MANAGER"}});
    run(till, staff, {{"ID", 3}, {"USERNAME", "TOM"}, {"FIRST_NAME", "TOM"}, {"SURNAME", "JONES"}, {"LEVEL", "CASHIER"}});
    const QString department = QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME)"
                                              " VALUES (:ID, 'DEPARTMENT', :NAME, :PARENT)");
    run(till, department, {{"ID", 7}, {"NAME", "SHIRTS"}, {"PARENT", "MENSWEAR"}});
    run(till, department, {{"ID", 8}, {"NAME", "DRESSES"}, {"PARENT", "LADIESWEAR"}});
}

void ZReadDay::addDay(DbSession &till)
{
    const QString lines = QStringLiteral("TRANSACTIONSZREAD");
    const QString tenders = QStringLiteral("TENDERSZREAD");
    const QString sale1 = QStringLiteral("010302000001");
    const QString sale2 = QStringLiteral("010302000002");
    const QString refund = QStringLiteral("010302000003");
    addLine(till, lines, sale1, 1, "1000012301", "LINEN SHIRT", 2, "50.00", "0.00", 20.0, 7, 2);
    addLine(till, lines, sale1, 2, "1000045602", "SUMMER DRESS IN PRINTED COTTON WITH A BELT", 1, "40.00", "5.00", 20.0,
            8, 2);
    addLine(till, lines, sale2, 1, QString(), "OPEN DEPARTMENT", 1, "10.00", "0.00", 20.0, 7, 3);
    // With neither PLU nor department, this line stays out of product and department sections but
    // still counts for its cashier and in the totals.
    addLine(till, lines, sale2, 2, QString(), "GIFT VOUCHER", 1, "15.00", "0.00", 0.0, QVariant(), 3);
    addLine(till, lines, refund, 1, "1000012301", "LINEN SHIRT", -1, "-25.00", "0.00", 20.0, 7, 2, "FAULTY");

    // The tenders of a transaction add up to its lines: -10.00 + 50.00 + 50.00 is the 90.00 of
    // sale 1. Line totals are thus already net of discount, the dress counting as 40.00 and not
    // 35.00. Change both sides together.
    addTender(till, tenders, "CASH", "-10.00", sale1);
    addTender(till, tenders, "CASH", "50.00", sale1);
    addTender(till, tenders, "CREDITCARD", "50.00", sale1, "VISA");
    addTender(till, tenders, "CASH", "0.00", sale2);
    addTender(till, tenders, "CHEQUE", "10.00", sale2);
    addTender(till, tenders, "GIFTVOUCHER", "5.00", sale2);
    addTender(till, tenders, "CREDITCARD", "10.00", sale2, "AMEX");
    addTender(till, tenders, "CASH", "0.00", refund);
    addTender(till, tenders, "CREDITNOTE", "-25.00", refund);

    addDrawerEvent(till, "OPENTILLZREAD", "PAYOUT", "-3.00", "WINDOW CLEANER");
    addDrawerEvent(till, "OPENTILLZREAD", "PAYIN", "2.00", "CHANGE FLOAT");
    addDrawerEvent(till, "OPENTILLZREAD", "NOSALE", "0.00", "CHECK NOTES");
}

// The unit price is total / quantity: -25.00 over -1 gives 25.00, and a zero quantity gives a zero
// price instead of a division. An empty PLU or return reason is stored as NULL. The time is 10:00
// plus itemNo minutes, so equal item numbers of different transactions share a time.
void ZReadDay::addLine(DbSession &till, const QString &table, const QString &transactionNo, int itemNo,
                       const QString &plu, const QString &description, int quantity, const QString &total,
                       const QString &discount, double vatRate, const QVariant &deptId, int cashier,
                       const QString &returnReason)
{
    run(till,
        QStringLiteral("INSERT INTO ") + table
            + QStringLiteral(" (TRANSACTION_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, EACH_SOLD_PRICE, VAT_RATE,"
                             " DISCOUNT, PLU, DESCRIPTION, RETURN, DATE, TIME, CASHIER, ITEM_NO, DEPT_ID)"
                             " VALUES (:NO, 3, 2, :QUANTITY, :TOTAL, :EACH, :VAT, :DISCOUNT, :PLU, :DESCRIPTION,"
                             " :RETURN, :DATE, :TIME, :CASHIER, :ITEM, :DEPT)"),
        {{"NO", transactionNo},
         {"QUANTITY", quantity},
         {"TOTAL", money(total)},
         {"EACH", QVariant::fromValue(quantity == 0 ? Money() : Money::fromText(total) / quantity)},
         {"VAT", vatRate},
         {"DISCOUNT", money(discount)},
         {"PLU", plu.isEmpty() ? QVariant() : QVariant(plu)},
         {"DESCRIPTION", description},
         {"RETURN", returnReason.isEmpty() ? QVariant() : QVariant(returnReason)},
         {"DATE", Day},
         {"TIME", QTime(10, 0).addSecs(itemNo * 60)},
         {"CASHIER", cashier},
         {"ITEM", itemNo},
         {"DEPT", deptId}});
}

// Staff ID 2 is fixed, so the tenders of sale 2 carry it although the lines of that sale have
// cashier 3. An empty name is stored as NULL.
void ZReadDay::addTender(DbSession &till, const QString &table, const QString &type, const QString &amount,
                         const QString &transactionNo, const QString &name)
{
    run(till,
        QStringLiteral("INSERT INTO ") + table
            + QStringLiteral(" (TYPE, AMOUNT, \"transaction\", NAME, DATE, TIME, STAFF, BRANCH_ID, POS_ID)"
                             " VALUES (:TYPE, :AMOUNT, :NO, :NAME, :DATE, :TIME, 2, 3, 2)"),
        {{"TYPE", type},
         {"AMOUNT", money(amount)},
         {"NO", transactionNo},
         {"NAME", name.isEmpty() ? QVariant() : QVariant(name)},
         {"DATE", Day},
         {"TIME", QTime(10, 30)}});
}

// REASON_ID is 1 whatever the reason, so tests must tell reasons apart by their text.
void ZReadDay::addDrawerEvent(DbSession &till, const QString &table, const QString &type, const QString &amount,
                              const QString &reason)
{
    run(till,
        QStringLiteral("INSERT INTO ") + table
            + QStringLiteral(" (TYPE, AMOUNT, REASON_ID, REASON, STAFF, DATE, TIME, BRANCH_ID, POS_ID)"
                             " VALUES (:TYPE, :AMOUNT, 1, :REASON, 2, :DATE, :TIME, 3, 2)"),
        {{"TYPE", type}, {"AMOUNT", money(amount)}, {"REASON", reason}, {"DATE", Day}, {"TIME", QTime(11, 0)}});
}
