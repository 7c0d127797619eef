#pragma once

// The profit and best-seller reports' shop: the stock reports' small shop with more sale lines
// (tills 0 and 99, times, sold prices, VAT 0, 17.5 and 20, discounts, tied quantities, an open
// department line), two categories of one name, a category renamed on one of its products, a
// serial number and more tied stock. The figures a report must show are worked out from these
// rows by the tests, never through a report's code or SQL.

#include "reports/stock/testing/stockfixture.h"

#include <QFile>
#include <QTime>

namespace ProfitFixture {

using namespace StockFixture;

// LINEN SHIRT's category has the name of DENIM JACKET's under another ID; LEATHER BELT carries
// ARAN JUMPER's category ID under a newer name.
const Product ExtraProducts[] = {
    {"0000000107", "LINEN SHIRT", "OD-3", {11, "OSTRAND=DENIM"}, {24, "MENSWEAR"}, {34, "SHIRTS"}, {41, "OSTRAND"},
     {51, "BLUE"}, {61, "SS26"}, "12.00", "30.00"},
    {"0000000108", "LEATHER BELT", "NK-4", {10, "NORDKNIT"}, {20, "WOMENSWEARS"}, {31, "SCARVES"}, {42, "HEARTH"},
     {50, "RED"}, {60, "AW26"}, "4.00", "11.75"},
};

const Stock ExtraStockRows[] = {
    {"0000000107", 2, 7, "0"},   // ties CABLE SCARF at UPTOWN
    {"0000000108", 1, 4, "0"},   // ties DENIM JACKET at HARBOUR
};

// A sale line as the profit reports read it.
struct TillSale
{
    const char *plu;  // nullptr: an open-department line
    int branch;
    int till;
    QDate date;
    QTime time;  // null: none stored
    int quantity;
    const char *each;  // the sold price of one
    const char *total;
    const char *cost;
    const char *discount;
    double rate;
};

const TillSale ExtraSales[] = {
    {"0000000107", 2, 0, QDate(2026, 12, 10), QTime(9, 15, 0), 3, "30.00", "90.00", "36.00", "0", 20},
    {"0000000107", 2, 99, QDate(2026, 12, 10), QTime(9, 20, 0), 1, "28.20", "28.20", "12.00", "1.80", 17.5},
    {"0000000108", 1, 99, QDate(2026, 12, 11), QTime(14, 5, 30), 2, "11.75", "23.50", "8.00", "2.50", 17.5},
    {"0000000103", 1, 0, QDate(2026, 12, 12), QTime(16, 45, 0), 1, "80.00", "80.00", "30.00", "0", 0},
    {"0000000104", 3, 99, QDate(2026, 12, 13), QTime(11, 0, 0), -1, "8.00", "-8.00", "-3.00", "0", 0},
    {nullptr, 2, 99, QDate(2026, 12, 9), QTime(10, 30, 0), 1, "7.05", "7.05", "0", "0", 17.5},
    {"0000000108", 1, 0, QDate(2026, 12, 5), QTime(12, 0, 0), 4, "11.75", "47.00", "16.00", "0", 20},  // before
};

// Every product: the stock reports' and these.
inline QList<Product> allProducts()
{
    QList<Product> products(std::begin(Products), std::end(Products));
    products.append(QList<Product>(std::begin(ExtraProducts), std::end(ExtraProducts)));
    return products;
}

inline const Product *productOf(const char *plu)
{
    if (!plu)
        return nullptr;
    if (const Product *p = product(plu))
        return p;
    for (const Product &p : ExtraProducts) {
        if (qstrcmp(p.plu, plu) == 0)
            return &p;
    }
    return nullptr;
}

// Every sale line: the stock reports' (till 1, no time, no sold price) and these.
inline QList<TillSale> allSales()
{
    QList<TillSale> sales;
    for (const Sale &s : Sales)
        sales.append({s.plu, s.branch, 1, s.date, QTime(), s.quantity, nullptr, s.total, s.cost, s.discount, s.rate});
    sales.append(QList<TillSale>(std::begin(ExtraSales), std::end(ExtraSales)));
    return sales;
}

inline QList<Stock> allStock()
{
    QList<Stock> rows(std::begin(StockRows), std::end(StockRows));
    rows.append(QList<Stock>(std::begin(ExtraStockRows), std::end(ExtraStockRows)));
    return rows;
}

inline QString branchName(int id)
{
    return QString::fromLatin1(Branches[id - 1].name);
}

// The stock reports' database with the rows above added.
class ProfitReportTest : public StockReportTest
{
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        for (const Product &p : ExtraProducts)
            insertProduct(p);
        DbQuery serial(session());
        serial.run(QStringLiteral("UPDATE PRODUCTS SET SERIAL_NO = :SERIAL WHERE PLU = :PLU"),
                   {{QStringLiteral(":SERIAL"), QStringLiteral("SN-107")}, {QStringLiteral(":PLU"), QStringLiteral("0000000107")}});
        for (const Stock &stock : ExtraStockRows) {
            DbQuery insert(session());
            insert.run(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY) "
                                      "VALUES (:PLU, :BRANCH, :NAME, :QUANTITY)"),
                       {{QStringLiteral(":PLU"), QString::fromLatin1(stock.plu)},
                        {QStringLiteral(":BRANCH"), stock.branch},
                        {QStringLiteral(":NAME"), branchName(stock.branch)},
                        {QStringLiteral(":QUANTITY"), *stock.quantity}});
        }
        int item = 0;
        for (const TillSale &sale : ExtraSales) {
            DbQuery insert(session());
            insert.run(QStringLiteral("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, DATE, TIME, "
                                      "PLU, SKU, DESCRIPTION, QUANTITY, EACH_SOLD_PRICE, TOTAL_PRICE, COST_PRICE, DISCOUNT, "
                                      "VAT_RATE) VALUES (:NO, :ITEM, :BRANCH, :TILL, :DATE, :TIME, :PLU, :SKU, :DESCRIPTION, "
                                      ":QUANTITY, :EACH, :TOTAL, :COST, :DISCOUNT, :RATE)"),
                       {{QStringLiteral(":NO"), QStringLiteral("020200000001")},
                        {QStringLiteral(":ITEM"), ++item},
                        {QStringLiteral(":BRANCH"), sale.branch},
                        {QStringLiteral(":TILL"), sale.till},
                        {QStringLiteral(":DATE"), sale.date},
                        {QStringLiteral(":TIME"), sale.time},
                        {QStringLiteral(":PLU"), sale.plu ? QString::fromLatin1(sale.plu) : QString()},
                        {QStringLiteral(":SKU"), saleSku(sale)},
                        {QStringLiteral(":DESCRIPTION"), saleDescription(sale)},
                        {QStringLiteral(":QUANTITY"), sale.quantity},
                        {QStringLiteral(":EACH"), QVariant::fromValue(money(sale.each))},
                        {QStringLiteral(":TOTAL"), QVariant::fromValue(money(sale.total))},
                        {QStringLiteral(":COST"), QVariant::fromValue(money(sale.cost))},
                        {QStringLiteral(":DISCOUNT"), QVariant::fromValue(money(sale.discount))},
                        {QStringLiteral(":RATE"), sale.rate}});
        }
    }

public:
    // Keeps the embedded database the test ran on in the build tree (to look into).
    void keepSqliteFixture(const QString &file)
    {
        if (isPostgres())
            return;
        QFile::remove(file);
        DbQuery copy(session());
        copy.run(QStringLiteral("VACUUM INTO :FILE"), {{QStringLiteral(":FILE"), file}});
    }

    // The SKU a line carries: the product's on these lines, none on the stock reports'.
    static QVariant saleSku(const TillSale &sale)
    {
        const Product *p = productOf(sale.plu);
        return sale.each && p ? QVariant(QString::fromLatin1(p->sku)) : QVariant(QMetaType(QMetaType::QString));
    }

    // The description a line carries: the stock reports' lines read "LINE", these the
    // product's (an open department its own).
    static QString saleDescription(const TillSale &sale)
    {
        if (!sale.each)
            return QStringLiteral("LINE");
        const Product *p = productOf(sale.plu);
        return p ? QString::fromLatin1(p->description) : QStringLiteral("OPEN DEPT");
    }
};

} // namespace ProfitFixture
