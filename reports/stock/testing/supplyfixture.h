#pragma once

// The stock shop of stockfixture.h with what the supply reports (sell-through, orders by
// supplier, re-order advice, aged items) read besides: suppliers in PARAMETERS, dated purchase
// orders, creation and delivery dates, serial numbers and VAT rates of the products, minimum and
// maximum stock at branch 1. As there, the figures a report must show are worked out here from
// these rows, never through a report's code or SQL.

#include "reports/shell/reportclock.h"
#include "reports/stock/testing/stockfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <map>
#include <memory>

namespace SupplyFixture {

using namespace StockFixture;

// The moment the tests run at.
const QDateTime Now(QDate(2026, 12, 17), QTime(10, 30));
inline QDate daysAgo(int days)
{
    return Now.date().addDays(-days);
}

// QUIET MILLS has neither products nor orders; ZENITH TRADE has orders but no products.
struct Supplier
{
    int id;
    const char *name;
};
const Supplier Suppliers[] = {{13, "ZENITH TRADE"}, {10, "NORDKNIT"}, {12, "QUIET MILLS"}, {11, "OSTRAND=DENIM"}};

// The suppliers as the check list shows them: by name.
inline QList<Supplier> suppliersByName()
{
    QList<Supplier> list(std::begin(Suppliers), std::end(Suppliers));
    std::sort(list.begin(), list.end(), [](const Supplier &a, const Supplier &b) { return qstrcmp(a.name, b.name) < 0; });
    return list;
}

// A product the stock shop lacks: a quote in its description, no stock rows, one order line.
const Product QuoteProduct = {"0000000107", "O'NEILL CAP", "OD-3", {11, "OSTRAND=DENIM"}, {21, "ACCESSORIES"},
                              {31, "SCARVES"}, {41, "OSTRAND"}, {51, "BLUE"}, {61, "SS26"}, "4.00", "12.50"};

// What the supply reports read of a product besides the stock shop's columns.
struct ProductExtra
{
    const char *plu;
    int createdDaysAgo;
    std::optional<int> lastDeliveryDaysAgo;
    const char *serial;
    Key vat;
};
// Created 31 and 29 days before the tests' moment (ages 1 and 0), 102 and 103 on one day.
const ProductExtra ProductExtras[] = {
    {"0000000101", 31, 10, "SN-101", {70, "20%"}},
    {"0000000102", 29, None, "SN-102", {70, "20%"}},
    {"0000000103", 29, 5, "", {71, "17.5%"}},
    {"0000000104", 60, 40, "SN-104", {72, "0%"}},
    {"0000000105", 31, None, "", {None, ""}},
    {"0000000106", 20, None, "SN-106", {70, "20%"}},
    {"0000000107", 90, None, "", {72, "0%"}},
};

inline const ProductExtra &extra(const char *plu)
{
    for (const ProductExtra &e : ProductExtras) {
        if (qstrcmp(e.plu, plu) == 0)
            return e;
    }
    return ProductExtras[0];
}

// The shop's products and the one added here.
inline QList<Product> allProducts()
{
    QList<Product> list(std::begin(Products), std::end(Products));
    list.append(QuoteProduct);
    return list;
}

inline const Product *anyProduct(const char *plu)
{
    if (qstrcmp(plu, QuoteProduct.plu) == 0)
        return &QuoteProduct;
    return product(plu);
}

// Minimum and maximum stock of the branch-1 rows (an empty level reads 0).
struct Levels
{
    const char *plu;
    std::optional<int> minimum;
    std::optional<int> maximum;
};
const Levels BranchOneLevels[] = {
    {"0000000101", 12, 20},   // stock 10: orders 2 or 10
    {"0000000102", 5, 8},     // stock 0
    {"0000000103", 2, 3},     // stock 4, above both: 0
};

// A branch-1 row the stock shop lacks: negative stock under its levels (target 5, stock -2:
// order 7).
const Stock ExtraStock = {"0000000106", 1, -2, nullptr};
const Levels ExtraStockLevels = {"0000000106", 5, 9};

inline QList<Stock> allStock()
{
    QList<Stock> list(std::begin(StockRows), std::end(StockRows));
    list.append(ExtraStock);
    return list;
}

inline Levels levelsOf(const char *plu)
{
    for (const Levels &levels : BranchOneLevels) {
        if (qstrcmp(levels.plu, plu) == 0)
            return levels;
    }
    if (qstrcmp(ExtraStockLevels.plu, plu) == 0)
        return ExtraStockLevels;
    return {plu, None, None};
}

// Dated order lines of the suppliers, beside the stock shop's undated ones (order "1").
struct SupplyOrder
{
    const char *no;
    const char *ref;
    QDate date;
    int supplier;
    const char *plu;
    int quantity;
    const char *cost;    // the line's totals, some with fractions of a cent
    const char *retail;
    int delivered;
    QDate deliveryDate;  // null: not booked in yet
    const char *status;
};
const QDate OrderRangeStart(2026, 12, 1);
const QDate OrderRangeEnd = Now.date();
const SupplyOrder SupplyOrders[] = {
    {"PO-1", "WINTER", QDate(2026, 12, 3), 10, "0000000101", 10, "100.0025", "300.0025", 8, QDate(2026, 12, 10), "ACTIVE"},
    {"PO-1", "WINTER", QDate(2026, 12, 3), 10, "0000000102", 6, "33.0025", "99.0025", 7, QDate(2026, 12, 11), "ACTIVE"},
    {"PO-2", "TOPUP", QDate(2026, 12, 5), 10, "0000000106", 20, "40.005", "130.005", 0, QDate(), "ACTIVE"},
    {"PO-3", "LATE", QDate(2026, 12, 4), 10, "0000000101", 5, "100.00", "300.00", 0, QDate(), "CANCELLED"},
    {"PO-4", "AUTUMN", QDate(2026, 11, 20), 10, "0000000102", 4, "22.00", "72.00", 4, QDate(2026, 12, 2), "ACTIVE"},
    {"PO-5", "DENIM DROP", QDate(2026, 12, 6), 11, "0000000103", 3, "90.00", "269.97", 3, QDate(2026, 12, 12), "ACTIVE"},
    {"PO-5", "DENIM DROP", QDate(2026, 12, 6), 11, "0000000104", 7, "21.00", "56.00", 3, QDate(2026, 12, 12), "ACTIVE"},
    {"PO-6", "SPOT", QDate(2026, 12, 15), 13, "0000000106", 2, "4.00", "13.00", 0, QDate(), "ACTIVE"},
    {"PO-7", "NEXT", QDate(2026, 12, 18), 11, "0000000107", 1, "4.00", "12.50", 0, QDate(), "ACTIVE"},
    {"PO-8", "CANCELLED DELIVERED", QDate(2026, 12, 8), 11, "0000000104", 2, "6.00", "16.00", 2, QDate(2026, 12, 9),
     "CANCELLED"},
};

// Every order line as the sell-through report counts them: PLU, ordered and booked in.
struct OrderLine
{
    const char *plu;
    int quantity;
    int delivered;
};
inline QList<OrderLine> allOrderLines()
{
    QList<OrderLine> lines;
    for (const Order &order : Orders)
        lines.append({order.plu, order.quantity, order.delivered});
    for (const SupplyOrder &order : SupplyOrders)
        lines.append({order.plu, order.quantity, order.delivered});
    return lines;
}

inline QString shortDate(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

// The stock shop with the supply reports' rows, at the tests' moment.
class SupplyReportTest : public StockReportTest
{
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        clock = std::make_unique<ReportClock::ScopedNow>(Now);
        for (const Supplier &supplier : Suppliers)
            execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (:ID, 'SUPPLIER', :NAME)",
                    {{":ID", supplier.id}, {":NAME", QString::fromLatin1(supplier.name)}});
        insertProduct(QuoteProduct);
        for (const ProductExtra &e : ProductExtras) {
            execute("UPDATE PRODUCTS SET DATE_CREATED = :CREATED, DATE_LASTDEL = :LASTDEL, SERIAL_NO = :SERIAL, "
                    "VAT_ID = :VAT, VAT_NAME = :VATNAME WHERE PLU = :PLU",
                    {{":CREATED", daysAgo(e.createdDaysAgo)},
                     {":LASTDEL", e.lastDeliveryDaysAgo ? QVariant(daysAgo(*e.lastDeliveryDaysAgo))
                                                        : QVariant(QMetaType(QMetaType::QDate))},
                     {":SERIAL", QString::fromLatin1(e.serial)},
                     {":VAT", e.vat.id ? QVariant(*e.vat.id) : QVariant(QMetaType(QMetaType::Int))},
                     {":VATNAME", QString::fromLatin1(e.vat.name)},
                     {":PLU", QString::fromLatin1(e.plu)}});
        }
        execute("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY) VALUES (:PLU, :BRANCH, :NAME, "
                ":QUANTITY)",
                {{":PLU", QString::fromLatin1(ExtraStock.plu)}, {":BRANCH", ExtraStock.branch},
                 {":NAME", QString::fromLatin1(Branches[0].name)}, {":QUANTITY", *ExtraStock.quantity}});
        for (const Levels &levels : BranchOneLevels)
            setLevels(levels);
        setLevels(ExtraStockLevels);
        for (const SupplyOrder &order : SupplyOrders) {
            execute("INSERT INTO ORDERS (NO, REF, DATE, SUPPLIER, PLU, QTY, COST, RETAIL, DELIVERY, DELIVERY_DATE, STATUS) "
                    "VALUES (:NO, :REF, :DATE, :SUPPLIER, :PLU, :QTY, :COST, :RETAIL, :DELIVERY, :DELIVERY_DATE, :STATUS)",
                    {{":NO", QString::fromLatin1(order.no)},
                     {":REF", QString::fromLatin1(order.ref)},
                     {":DATE", order.date},
                     {":SUPPLIER", order.supplier},
                     {":PLU", QString::fromLatin1(order.plu)},
                     {":QTY", order.quantity},
                     {":COST", QVariant::fromValue(money(order.cost))},
                     {":RETAIL", QVariant::fromValue(money(order.retail))},
                     {":DELIVERY", order.delivered},
                     {":DELIVERY_DATE", order.deliveryDate.isValid() ? QVariant(order.deliveryDate)
                                                                     : QVariant(QMetaType(QMetaType::QDate))},
                     {":STATUS", QString::fromLatin1(order.status)}});
        }
    }
    void TearDown() override
    {
        clock.reset();
        StockReportTest::TearDown();
    }

    void execute(const char *sql, const DbParams &params = {})
    {
        DbQuery statement(session());
        statement.run(QString::fromLatin1(sql), params);
    }

    void setLevels(const Levels &levels)
    {
        const auto level = [](std::optional<int> value) {
            return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
        };
        execute("UPDATE BRANCHSTOCK SET MIN_STOCK_QUANTITY = :MIN, MAX_STOCK_QUANTITY = :MAX WHERE PLU = :PLU AND "
                "BRANCH_ID = 1",
                {{":MIN", level(levels.minimum)}, {":MAX", level(levels.maximum)}, {":PLU", QString::fromLatin1(levels.plu)}});
    }

    // Scripts the supplier check list: ticks the suppliers whose name passes, then OK (or
    // Cancel); the lines shown are kept when asked for.
    static void pickSuppliers(ScriptedMessages &script, std::function<bool(const QString &name)> tick, bool ok = true,
                              QStringList *shown = nullptr)
    {
        script.handleNextDialog([=](QDialog &dialog) {
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
            const QList<Supplier> suppliers = suppliersByName();
            for (int row = 0; list && row < list->count(); ++row) {
                if (shown)
                    shown->append(list->item(row)->text());
                if (list->item(row)->checkState() == Qt::Checked)
                    ADD_FAILURE() << "a line was ticked before the pick";
                if (row < suppliers.size() && tick(QString::fromLatin1(suppliers[row].name)))
                    list->item(row)->setCheckState(Qt::Checked);
            }
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }

    // Copies the embedded database's files into the folder, to be looked at after the tests;
    // the number of files copied (0 on PostgreSQL).
    int keepEmbeddedFixture(const QString &folder)
    {
        if (!settings().isEmbedded())
            return 0;
        dataModule.reset();  // the report's own connection first
        session().disconnect();
        QDir().mkpath(folder);
        int copied = 0;
        const QDir source(settings().embeddedFolder);
        for (const QString &name : source.entryList(QDir::Files)) {
            QFile::remove(QDir(folder).filePath(name));
            copied += QFile::copy(source.filePath(name), QDir(folder).filePath(name)) ? 1 : 0;
        }
        return copied;
    }

    std::unique_ptr<ReportClock::ScopedNow> clock;
};

} // namespace SupplyFixture
