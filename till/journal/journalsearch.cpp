/*
 * Finds past sales and gives their details. FilterFor turns an entry and two dates into a Filter,
 * and Find runs one grouped query for it, giving one Sale per transaction number. That number is
 * the key for the rest: Lines and Tenders read one sale's rows with it, and ReceiptFile looks for
 * its saved text. The database look-ups each make their own DbQuery on the session given to the
 * constructor and read it to the end into a list.
 */
#include "till/journal/journalsearch.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/files/paths.h"
#include "till/foundation/peripherals/receiptfile.h"

namespace {

// %1 takes the condition on the lines, while the values stay bound. The LEFT JOIN keeps a sale
// whose cashier has no STAFF row, with null names. The rows are grouped by number alone, so the
// other columns go through MIN or SUM.
const QString SalesSql = QStringLiteral(
    "SELECT T.TRANSACTION_NO, MIN(T.DATE) AS SALE_DATE, MIN(T.TIME) AS SALE_TIME, MIN(S.FIRST_NAME) AS FIRST_NAME, "
    "MIN(S.SURNAME) AS SURNAME, SUM(T.QUANTITY) AS TOTAL_QTY, SUM(T.TOTAL_PRICE) AS TOTAL_PRICE, "
    "SUM(T.DISCOUNT) AS TOTAL_DISCOUNT "
    "FROM TRANSACTIONS T LEFT JOIN STAFF S ON S.ID = T.CASHIER "
    "WHERE %1 "
    "GROUP BY T.TRANSACTION_NO "
    "ORDER BY MIN(T.DATE) DESC, MIN(T.TIME) DESC, T.TRANSACTION_NO DESC");

} // namespace

// Only a reference is kept, so the session must outlive this object.
JournalSearch::JournalSearch(DbSession &local)
    : m_local(local)
{
}

JournalSearch::Filter JournalSearch::FilterFor(const QString &entry, const QDate &start, const QDate &end,
                                               int numberLength)
{
    Filter filter;
    // left() gives a shorter entry back whole, so with a length of 12 an entry of 11 characters
    // stays at 11 and fails the test below.
    const QString number = entry.left(numberLength);
    if (number.size() == numberLength)
        filter.transactionNo = number;
    // The dates are kept beside a number too; Find then ignores them.
    filter.start = start;
    filter.end = end;
    return filter;
}

QList<JournalSearch::Sale> JournalSearch::Find(const Filter &filter)
{
    DbQuery query(m_local);
    if (!filter.transactionNo.isEmpty()) {
        query.run(SalesSql.arg(QStringLiteral("T.TRANSACTION_NO = :NUMBER")),
                  {{QStringLiteral("NUMBER"), filter.transactionNo}});
    } else {
        // BETWEEN includes both ends: equal dates search one day, and a start after the end finds
        // nothing.
        query.run(SalesSql.arg(QStringLiteral("T.DATE BETWEEN :START AND :END")),
                  {{QStringLiteral("START"), filter.start}, {QStringLiteral("END"), filter.end}});
    }
    QList<Sale> sales;
    for (; !query.eof(); query.next()) {
        Sale sale;
        sale.transactionNo = query.text(QStringLiteral("TRANSACTION_NO"));
        sale.date = query.date(QStringLiteral("SALE_DATE"));
        sale.time = query.time(QStringLiteral("SALE_TIME"));
        const QString surname = query.text(QStringLiteral("SURNAME"));
        const QString firstName = query.text(QStringLiteral("FIRST_NAME"));
        // Without this test a sale with no staff names would show a bare comma.
        if (!surname.isEmpty() || !firstName.isEmpty())
            sale.staff = surname + QStringLiteral(", ") + firstName;
        sale.items = query.integer(QStringLiteral("TOTAL_QTY"));
        sale.amount = query.money(QStringLiteral("TOTAL_PRICE"));
        sale.discount = query.money(QStringLiteral("TOTAL_DISCOUNT"));
        sales << sale;
    }
    return sales;
}

QList<JournalSearch::Line> JournalSearch::Lines(const QString &transactionNo)
{
    DbQuery query(m_local);
    query.run(QStringLiteral("SELECT PLU, DESCRIPTION, QUANTITY, TOTAL_PRICE, DISCOUNT FROM TRANSACTIONS "
                             "WHERE TRANSACTION_NO = :NUMBER ORDER BY ID"),
              {{QStringLiteral("NUMBER"), transactionNo}});
    QList<Line> lines;
    for (; !query.eof(); query.next()) {
        lines << Line{query.text(QStringLiteral("PLU")), query.text(QStringLiteral("DESCRIPTION")),
                      query.integer(QStringLiteral("QUANTITY")), query.money(QStringLiteral("TOTAL_PRICE")),
                      query.money(QStringLiteral("DISCOUNT"))};
    }
    return lines;
}

QList<JournalSearch::Tender> JournalSearch::Tenders(const QString &transactionNo)
{
    DbQuery query(m_local);
    // The column name is quoted because TRANSACTION is an SQL keyword.
    query.run(QStringLiteral("SELECT NAME, TYPE, AMOUNT FROM TENDERS WHERE \"transaction\" = :NUMBER ORDER BY ID"),
              {{QStringLiteral("NUMBER"), transactionNo}});
    QList<Tender> tenders;
    for (; !query.eof(); query.next()) {
        tenders << Tender{query.text(QStringLiteral("NAME")), query.text(QStringLiteral("TYPE")),
                          query.money(QStringLiteral("AMOUNT"))};
    }
    return tenders;
}

// A number that IsName refuses gives the same empty path as a receipt that is not there.
QString JournalSearch::ReceiptFile(const QString &dataPath, const QString &transactionNo)
{
    // The number is the till's own; none leads out of the folder.
    if (!ReceiptFile::IsName(transactionNo))
        return QString();
    return Paths::findCaseInsensitive(dataPath, QStringLiteral("receipts/transaction/") + transactionNo + QStringLiteral(".txt"));
}

QStringList JournalSearch::DuplicateLines(const QStringList &receipt, const QString &when)
{
    QStringList lines = {ReceiptFile::Dashes(), QString(), QStringLiteral("DUPLICATE RECEIPT - ") + when, QString()};
    lines << receipt;
    return lines;
}
