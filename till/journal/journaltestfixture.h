/*
 * Prepares the test database with two cashiers and gives tests short helpers to store sales. A
 * sale has no row of its own: line calls with the same number make up one sale, and tender rows
 * belong to it through that number.
 */
#pragma once

#include "core/money.h"
#include "till/foundation/tilldatabasetest.h"

#include <QDate>
#include <QTime>

// The till's own sales for the journal's tests: lines in TRANSACTIONS, tenders in TENDERS and
// the cashiers in STAFF, on the test's database.
class JournalTest : public TillDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the inserts below need the test's database.
        TillDatabaseTest::SetUp();
        run("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME, SECURITY_LEVEL) VALUES (1, 'ANNA', 'Anna', 'Berg', 'M')");
        run("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME, SECURITY_LEVEL) VALUES (2, 'TOM', 'Tom', 'Hale', 'C')");
    }

    // Cashier 2 is Tom Hale from SetUp; an ID other than 1 or 2 makes a sale without a staff name.
    // The amounts are given as text and bound as Money.
    void line(const QString &number, int item, int quantity, const char *total, const QDate &date, const QTime &time,
              int cashier = 2, const char *discount = "0", const QString &plu = QStringLiteral("1000000001"))
    {
        run("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, QUANTITY, TOTAL_PRICE, DISCOUNT, PLU, DESCRIPTION, DATE, "
            "TIME, CASHIER) VALUES (:NO, :ITEM, :QTY, :TOTAL, :DISCOUNT, :PLU, :DESCRIPTION, :DATE, :TIME, :CASHIER)",
            {{"NO", number}, {"ITEM", item}, {"QTY", quantity},
             {"TOTAL", QVariant::fromValue(Money::fromText(QString::fromLatin1(total)))},
             {"DISCOUNT", QVariant::fromValue(Money::fromText(QString::fromLatin1(discount)))}, {"PLU", plu},
             {"DESCRIPTION", QStringLiteral("ITEM %1").arg(item)}, {"DATE", date}, {"TIME", time}, {"CASHIER", cashier}});
    }

    void tender(const QString &number, const QString &type, const char *amount, const QString &name = QString())
    {
        // No ID is given here, though Tenders sorts by it: tests count on rows coming back in the
        // order of the calls.
        run("INSERT INTO TENDERS (\"transaction\", TYPE, AMOUNT, NAME) VALUES (:NO, :TYPE, :AMOUNT, :NAME)",
            {{"NO", number}, {"TYPE", type}, {"AMOUNT", QVariant::fromValue(Money::fromText(QString::fromLatin1(amount)))},
             {"NAME", name}});
    }

    static QDate today() { return QDate::currentDate(); }
};
