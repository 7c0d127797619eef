#pragma once

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTime>

#include <iostream>
#include <map>
#include <memory>

// The data set of the sales report benchmarks: a year of 1,000,100 sale lines at three
// branches with four tills each, 30 staff, 2,000 products in 20 categories (one VAT rate, 0 or
// 20, per category) and 10 departments, transactions of three lines (every 50th line an open
// department, every 20th a return, every 10th discounted), and every transaction's tenders: its
// change row first, then one payment (cash, card, cheque or gift voucher); a year of drawer
// events, a pay-out, a pay-in and two no-sales a day at each till. Made once per database and
// process.
namespace SalesYear {

constexpr int Days = 365;
constexpr int LinesPerDay = 2740;
constexpr int TransactionsPerDay = (LinesPerDay + 2) / 3;
constexpr int Products = 2000;
const QDate FirstDay(2025, 1, 1);

inline void fill(DbSession &session)
{
    DbQuery staff(session, QStringLiteral("INSERT INTO STAFF (ID, SURNAME, FIRST_NAME) VALUES (:ID, :SURNAME, 'STAFF')"));
    for (int id = 1; id <= 30; ++id) {
        staff.bindValue(QStringLiteral("ID"), id);
        staff.bindValue(QStringLiteral("SURNAME"), QStringLiteral("CASHIER %1").arg(id));
        staff.exec();
    }
    for (int id = 1; id <= 3; ++id) {
        DbQuery branch(session, QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (:ID, :NAME)"));
        branch.bindValue(QStringLiteral("ID"), id);
        branch.bindValue(QStringLiteral("NAME"), QStringLiteral("BRANCH %1").arg(4 - id));
        branch.exec();
    }
    DbQuery parameter(session, QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME, RATE) "
                                              "VALUES (:ID, :TYPE, :NAME, :PARENT, :RATE)"));
    auto addParameter = [&](int id, const QString &type, const QString &name, const QVariant &parent, const QVariant &rate) {
        parameter.bindValue(QStringLiteral("ID"), id);
        parameter.bindValue(QStringLiteral("TYPE"), type);
        parameter.bindValue(QStringLiteral("NAME"), name);
        parameter.bindValue(QStringLiteral("PARENT"), parent);
        parameter.bindValue(QStringLiteral("RATE"), rate);
        parameter.exec();
    };
    for (int id = 0; id < 10; ++id)
        addParameter(100 + id, QStringLiteral("DEPARTMENT"), QStringLiteral("DEPARTMENT %1").arg(id),
                     QStringLiteral("GROUP %1").arg(id % 3), QVariant());
    for (int id = 0; id < 20; ++id)
        addParameter(200 + id, QStringLiteral("CATEGORY"), QStringLiteral("CATEGORY %1").arg(id, 2, 10, QLatin1Char('0')),
                     QVariant(), QVariant());
    addParameter(300, QStringLiteral("VAT"), QStringLiteral("STANDARD"), QVariant(), 20.0);
    addParameter(301, QStringLiteral("VAT"), QStringLiteral("ZERO"), QVariant(), 0.0);

    // Category N % 20 and department N % 10 of product N; categories 0, 4, 8 ... carry no VAT.
    DbQuery products(session, QStringLiteral(
        "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_NAME, CATEGORY_ID, CATEGORY_NAME, DEPARTMENT_ID, "
        "DEPARTMENT_NAME, BRANDLABEL_NAME, RETAIL_PRICE) "
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < :LAST) "
        "SELECT CAST(1000000 + I AS VARCHAR(10)), CAST(1000000 + I AS VARCHAR(10)), 'PRODUCT ' || CAST(I AS VARCHAR(10)), "
        "'SKU' || CAST(I AS VARCHAR(10)), 'SUPPLIER ' || CAST(I % 7 AS VARCHAR(2)), 200 + I % 20, "
        "'CATEGORY ' || CASE WHEN I % 20 < 10 THEN '0' ELSE '' END || CAST(I % 20 AS VARCHAR(2)), 100 + I % 10, "
        "'DEPARTMENT ' || CAST(I % 10 AS VARCHAR(2)), 'BRAND', CAST(I % 50 AS NUMERIC(19,4)) + 4.99 FROM N"));
    products.bindValue(QStringLiteral("LAST"), Products - 1);
    products.exec();

    // Times of the day a transaction number points at.
    session.execute(QStringLiteral("CREATE TABLE BENCH_TIMES (BN INTEGER PRIMARY KEY, BT TIME)"));
    DbQuery time(session, QStringLiteral("INSERT INTO BENCH_TIMES (BN, BT) VALUES (:N, :T)"));
    for (int n = 0; n < TransactionsPerDay; ++n) {
        time.bindValue(QStringLiteral("N"), n);
        time.bindValue(QStringLiteral("T"), QTime(8, 0).addSecs(n * 40));
        time.exec();
    }

    // Line I of a day: transaction T = (I - 1) / 3 at branch 1 + T % 3, till 1 + (T / 3) % 4.
    DbQuery lines(session, QStringLiteral(
        "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, DATE, TIME, CASHIER, DEPT_ID, PLU, DESCRIPTION, "
        "QUANTITY, RETAIL_PRICE, EACH_SOLD_PRICE, DISCOUNT, TOTAL_PRICE, COST_PRICE, VAT_RATE) "
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :COUNT), "
        "L(I, T, P, Q, R, D) AS (SELECT I, (I - 1) / 3, I % 2000, CASE WHEN I % 20 = 0 THEN -1 ELSE 1 + I % 2 END, "
        "CAST(I % 50 AS NUMERIC(19,4)) + 4.99, CASE WHEN I % 10 = 0 THEN 1.00 ELSE 0 END FROM N) "
        "SELECT CAST(:PREFIX AS VARCHAR(10)) || CAST(T AS VARCHAR(10)), 1 + (I - 1) % 3, 1 + T % 3, 1 + (T / 3) % 4, :DATE, "
        "BENCH_TIMES.BT, 1 + T % 30, 100 + P % 10, CASE WHEN I % 50 = 0 THEN NULL ELSE CAST(1000000 + P AS VARCHAR(10)) END, "
        "'ITEM', Q, R, R - D, D * Q, (R - D) * Q, R * Q * 0.4, "
        "CASE WHEN P % 20 % 4 = 0 THEN 0 ELSE 20 END FROM L INNER JOIN BENCH_TIMES ON BENCH_TIMES.BN = L.T"));
    DbQuery tenders(session, QStringLiteral(
        "INSERT INTO TENDERS (TYPE, AMOUNT, \"transaction\", DATE, TIME, BRANCH_ID, POS_ID) "
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < :LAST) "
        "SELECT CASE WHEN I % 2 = 0 OR (I / 2) % 4 = 0 THEN 'CASH' WHEN (I / 2) % 4 = 1 THEN 'CREDITCARD' "
        "WHEN (I / 2) % 4 = 2 THEN 'CHEQUE' ELSE 'GIFTVOUCHER' END, "
        "CASE WHEN I % 2 = 0 THEN -0.01 * ((I / 2) % 7) ELSE CAST((I / 2) % 90 AS NUMERIC(19,4)) + 10.50 END, "
        "CAST(:PREFIX AS VARCHAR(10)) || CAST(I / 2 AS VARCHAR(10)), :DATE, BENCH_TIMES.BT, 1 + (I / 2) % 3, "
        "1 + (I / 6) % 4 FROM N INNER JOIN BENCH_TIMES ON BENCH_TIMES.BN = I / 2"));
    // Event I of a day at till 1 + I / 4 % 4 of branch 1 + I / 16, by staff 1 + I % 30.
    DbQuery events(session, QStringLiteral(
        "INSERT INTO OPENTILL (TYPE, AMOUNT, REASON, STAFF, DATE, TIME, BRANCH_ID, POS_ID) "
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < 47) "
        "SELECT CASE I % 4 WHEN 0 THEN 'PAYOUT' WHEN 1 THEN 'PAYIN' ELSE 'NOSALE' END, "
        "CASE I % 4 WHEN 0 THEN -2.50 - I % 5 WHEN 1 THEN 20.00 ELSE 0 END, 'REASON', 1 + I % 30, :DATE, "
        "BENCH_TIMES.BT, 1 + I / 16, 1 + I / 4 % 4 FROM N INNER JOIN BENCH_TIMES ON BENCH_TIMES.BN = I * 10"));
    for (int day = 0; day < Days; ++day) {
        const QDate date = FirstDay.addDays(day);
        events.bindValue(QStringLiteral("DATE"), date);
        events.exec();
        const QString prefix = QStringLiteral("%1-").arg(day);
        lines.bindValue(QStringLiteral("COUNT"), LinesPerDay);
        lines.bindValue(QStringLiteral("PREFIX"), prefix);
        lines.bindValue(QStringLiteral("DATE"), date);
        lines.exec();
        tenders.bindValue(QStringLiteral("LAST"), 2 * TransactionsPerDay - 1);
        tenders.bindValue(QStringLiteral("PREFIX"), prefix);
        tenders.bindValue(QStringLiteral("DATE"), date);
        tenders.exec();
    }
    session.execute(QStringLiteral("DROP TABLE BENCH_TIMES"));
}

struct Year
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

inline std::map<DbBackend, Year> &years()
{
    static std::map<DbBackend, Year> made;
    return made;
}

// Closes the sessions and drops the databases; called before the application object goes.
inline void release()
{
    years().clear();
}

// The year on the backend, made at the first call.
inline DbSession &session(DbBackend backend)
{
    Year &year = years()[backend];
    if (!year.database) {
        QElapsedTimer timer;
        timer.start();
        year.database = std::make_unique<TestDatabase>(backend);
        year.session = std::make_unique<DbSession>();
        year.session->connect(year.database->settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(*year.session);
        DbTransaction transaction(*year.session);
        fill(*year.session);
        transaction.commit();
        // As the server's autovacuum does within a minute of the lines arriving: statistics, and
        // the visibility map that lets a query read settled lines off an index alone. (VACUUM
        // runs outside a transaction.)
        if (year.session->isPostgres())
            year.session->execute(QStringLiteral("VACUUM ANALYZE"));
        std::cerr << TestDatabase::backendName(backend).toStdString() << ": " << Days * LinesPerDay << " lines made in "
                  << timer.elapsed() / 1000.0 << " s\n";
    }
    return *year.session;
}

} // namespace SalesYear
