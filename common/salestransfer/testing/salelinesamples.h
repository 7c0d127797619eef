#pragma once

#include <QString>
#include <QVariant>

class DbSession;

// One sale line as the tests write it; every other column takes a plain sample value.
struct SampleLine
{
    QString transactionNo;
    int itemNo = 1;
    QString plu;  // empty: an open-department line
    int quantity = 1;
    int branchId = 1;
    int posId = 1;
};

// Test data for sale lines and branch stock, on a till's or the back office's database.
class SaleLineSamples
{
public:
    // Adds the line to TRANSACTIONS, TRANSACTIONSZREAD or TRANSACTIONSZRBUF; returns its ID.
    static qint64 addLine(DbSession &session, const QString &table, const SampleLine &line);
    static void addBranch(DbSession &session, int id, const QString &name);
    // quantity NULL (an invalid QVariant) makes a row whose stock is empty.
    static void addStock(DbSession &session, const QString &plu, int branchId, const QVariant &quantity);

    // STOCK_QUANTITY of the row (NULL as an invalid QVariant); rowFound tells whether there is one.
    static QVariant stock(DbSession &session, const QString &plu, int branchId, bool *rowFound = nullptr);
    static int stockRowCount(DbSession &session);
    // Back-office lines with this transaction and item number.
    static int lineCount(DbSession &session, const QString &transactionNo, int itemNo);
    static int rowCount(DbSession &session, const QString &table);
};
