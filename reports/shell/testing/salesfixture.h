#pragma once

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "reports/shell/testing/reportdatabasetest.h"

#include <QDate>
#include <QList>
#include <QTime>

#include <functional>
#include <optional>

// The sales every sales report is tested on, small enough to work each figure out by hand:
// - branches 1 "Westgate" and 2 "Abbey Road" (name order differs from ID order), 3 "Camden"
//   without sales; tills 0, 1 and 99;
// - Monday 14 to Wednesday 16 December 2026 is the range the tests report, with one line on
//   the Sunday before and one on the Thursday after;
// - sales, a return, an exchange (a day and rate whose lines sum to 0), a day whose returns
//   outweigh its sales (Wednesday at Westgate), open-department lines, a gift voucher sold,
//   discounts; VAT rates 0, 5, 20 and one line stored at 19.999;
// - departments "Shirts long" and "Shirts short" of "Menswear", whose six-character labels
//   agree; products of one category carrying two copies of its name;
// - tenders of every type, an unknown type, two cash tenders in one sale, a sale without
//   tenders, two transactions of one till in one second.
// No derived figure falls on a half cent.
namespace SalesFixture {

const QDate Sunday(2026, 12, 13);
const QDate Monday(2026, 12, 14);
const QDate Tuesday(2026, 12, 15);
const QDate Wednesday(2026, 12, 16);
const QDate Thursday(2026, 12, 17);

struct Line
{
    const char *number;
    int item;
    int branch;
    int till;
    QDate date;
    QTime time;
    int cashier;
    std::optional<int> department;
    const char *plu;  // "" stores NULL (open departments, gift vouchers)
    const char *description;
    int quantity;
    const char *retail;
    const char *each;
    const char *discount;
    const char *total;
    const char *cost;
    double vatRate;
    const char *returnReason;

    Money money(const char *text) const { return Money::fromText(QString::fromLatin1(text)); }
    Money totalPrice() const { return money(total); }
    Money costPrice() const { return money(cost); }
    Money discountAmount() const { return money(discount); }
    Money retailPrice() const { return money(retail); }
    Money eachSold() const { return money(each); }
    bool isProduct() const { return *plu != 0; }
};

// Inserted in list order, so within a transaction the first one (the change row) has the
// lowest ID.
struct Tender
{
    const char *number;
    const char *type;
    const char *amount;
    const char *name;
};

struct Product
{
    const char *plu;
    const char *description;
    const char *sku;
    const char *supplier;
    int categoryId;
    const char *category;
    const char *department;
    const char *brand;
    const char *barcode;
    const char *serial;
};

inline const QList<Product> &products()
{
    static const QList<Product> list = {
        // Names stand in capitals, as typed in the system, but one supplier's.
        {"1000000101", "OXFORD SHIRT", "SDX1", "Harlow Mills", 30, "SHIRTS", "SHIRTS LONG", "KESTREL", "5012345000011", "SN-100"},
        {"1000000202", "SUMMER DRESS", "SD_2", "BEXLEY CLOTH", 31, "DRESSES", "DRESSES", "ASTER", "5012345000028", "SN-200"},
        {"1000000303", "TIE 100%", "SDX3", "HARLOW MILLS", 30, "SHIRTS (OLD)", "SHIRTS LONG", "KESTREL", "5012345000035", "SN-300"},
        {"1000000404", "TIE 100 PACK SOCKS", "SO-4", "BEXLEY CLOTH", 32, "HOSIERY", "HOSIERY", "ASTER", "5099999000042", "XN-400"},
    };
    return list;
}

inline const QList<Line> &lines()
{
    static const QList<Line> list = {
        // Westgate, till 1: two transactions in one second.
        {"010100000001", 1, 1, 1, Monday, QTime(10, 0), 1, 10, "1000000101", "OXFORD SHIRT", 2, "30.00", "30.00", "0", "60.00", "24.00", 20, ""},
        {"010100000001", 2, 1, 1, Monday, QTime(10, 0), 1, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "45.00", "5.00", "45.00", "20.00", 20, ""},
        {"010100000002", 1, 1, 1, Monday, QTime(10, 0), 2, 11, "", "OPEN DEPARTMENT", 1, "12.00", "12.00", "0", "12.00", "5.00", 20, ""},
        {"010100000002", 2, 1, 1, Monday, QTime(10, 0), 2, std::nullopt, "", "GIFT VOUCHER", 1, "25.00", "25.00", "0", "25.00", "0", 0, ""},
        // An exchange: its lines sum to 0.
        {"010100000003", 1, 1, 1, Tuesday, QTime(11, 30), 2, 10, "1000000101", "OXFORD SHIRT", -1, "30.00", "30.00", "0", "-30.00", "-12.00", 20, "FAULTY"},
        {"010100000003", 2, 1, 1, Tuesday, QTime(11, 30), 2, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000004", 1, 1, 1, Tuesday, QTime(12, 0), 1, 13, "1000000404", "TIE 100 PACK SOCKS", 3, "4.00", "4.00", "0", "12.00", "6.00", 0, ""},
        {"010100000004", 2, 1, 1, Tuesday, QTime(12, 0), 1, 10, "1000000303", "TIE 100%", 1, "22.00", "21.00", "1.00", "21.00", "8.00", 5, ""},
        // Returns outweigh sales; a rate stored with more decimals; no tenders.
        {"010100000005", 1, 1, 1, Wednesday, QTime(9, 15), 2, 12, "1000000202", "SUMMER DRESS", -2, "50.00", "45.00", "0", "-90.00", "-40.00", 20, "WRONG SIZE"},
        {"010100000005", 2, 1, 1, Wednesday, QTime(9, 15), 2, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 19.999, ""},
        // Westgate, till 99.
        {"019900000001", 1, 1, 99, Monday, QTime(14, 0), 1, 11, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        // Abbey Road, till 0.
        {"020000000001", 1, 2, 0, Monday, QTime(15, 0), 1, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "50.00", "0", "50.00", "20.00", 20, ""},
        {"020000000002", 1, 2, 0, Tuesday, QTime(16, 0), 2, 13, "1000000404", "TIE 100 PACK SOCKS", 2, "4.00", "4.00", "0", "8.00", "4.00", 0, ""},
        {"020000000002", 2, 2, 0, Tuesday, QTime(16, 0), 2, 13, "", "OPEN DEPARTMENT", 1, "4.20", "4.20", "0", "4.20", "0", 5, ""},
        // Outside the range.
        {"010100000009", 1, 1, 1, Sunday, QTime(10, 0), 1, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000010", 1, 1, 1, Thursday, QTime(10, 0), 1, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "45.00", "5.00", "45.00", "20.00", 20, ""},
    };
    return list;
}

inline const QList<Tender> &tenders()
{
    static const QList<Tender> list = {
        {"010100000001", "CASH", "-5.00", ""},
        {"010100000001", "CASH", "50.00", ""},
        {"010100000001", "CASH", "60.00", ""},
        {"010100000002", "CASH", "0", ""},
        {"010100000002", "CREDITCARD", "20.00", "VISA"},
        {"010100000002", "CHEQUE", "17.00", ""},
        {"010100000003", "CASH", "0", ""},
        {"010100000004", "CASH", "0", ""},
        {"010100000004", "GIFTVOUCHER", "25.00", ""},
        {"010100000004", "ACCOUNT", "5.00", ""},
        {"010100000004", "LAYOVER", "2.00", ""},
        {"010100000004", "VOUCHERX", "1.00", ""},
        {"019900000001", "CASH", "-1.00", ""},
        {"019900000001", "LAYOVER CASH", "6.00", ""},
        {"019900000001", "ACCOUNT CHEQUE", "5.00", ""},
        {"019900000001", "ACCOUNT CASH", "5.00", ""},
        {"019900000001", "LAYOVER CHEQUE", "5.00", ""},
        {"019900000001", "ACCOUNT CREDIT CARD", "5.00", ""},
        {"019900000001", "LAYOVER CREDIT CARD", "5.00", ""},
        {"019900000001", "CREDITNOTE", "0", ""},
        {"020000000001", "CASH", "0", ""},
        {"020000000001", "CREDITCARD", "50.00", "AMEX"},
        {"020000000002", "CASH", "-0.80", ""},
        {"020000000002", "CASH", "13.00", ""},
        {"010100000009", "CASH", "0", ""},
        {"010100000009", "CASH", "30.00", ""},
        {"010100000010", "CASH", "0", ""},
        {"010100000010", "CASH", "45.00", ""},
    };
    return list;
}

// The sums of the lines a test picks, worked out from the list above.
struct Sums
{
    int rows = 0;
    qint64 quantity = 0;
    Money sales;
    Money cost;
    Money discount;
    Money nsp;  // quantity times retail price
};

inline Sums sumOf(const std::function<bool(const Line &)> &pick)
{
    Sums sums;
    for (const Line &line : lines()) {
        if (!pick(line))
            continue;
        ++sums.rows;
        sums.quantity += line.quantity;
        sums.sales += line.totalPrice();
        sums.cost += line.costPrice();
        sums.discount += line.discountAmount();
        sums.nsp += line.retailPrice() * line.quantity;
    }
    return sums;
}

inline const Product *productOf(const Line &line)
{
    for (const Product &product : products()) {
        if (QString::fromLatin1(product.plu) == QString::fromLatin1(line.plu))
            return &product;
    }
    return nullptr;
}

inline bool inRange(const Line &line)
{
    return line.date >= Monday && line.date <= Wednesday;
}

inline std::optional<int> categoryOf(const Line &line)
{
    const Product *product = productOf(line);
    return product ? std::optional<int>(product->categoryId) : std::nullopt;
}

} // namespace SalesFixture

// A report test on the sales above.
class SalesReportTest : public ReportDatabaseTest
{
protected:
    void SetUp() override
    {
        ReportDatabaseTest::SetUp();
        addStaff(2, "TOM", "Jones", "Tom");
        addBranch(1, QStringLiteral("Westgate"));
        addBranch(2, QStringLiteral("Abbey Road"));
        addBranch(3, QStringLiteral("Camden"));
        addParameter(10, "DEPARTMENT", "Shirts long", "Menswear");
        addParameter(11, "DEPARTMENT", "Shirts short", "Menswear");
        addParameter(12, "DEPARTMENT", "Dresses", "Ladieswear");
        addParameter(13, "DEPARTMENT", "Hosiery", "Accessories");
        addParameter(30, "CATEGORY", "SHIRTS", "");
        addParameter(31, "CATEGORY", "DRESSES", "");
        addParameter(32, "CATEGORY", "HOSIERY", "");
        addParameter(40, "VAT", "Standard", "", 20);
        addParameter(41, "VAT", "Reduced", "", 5);
        addParameter(42, "VAT", "Zero", "", 0);
        addParameter(43, "VAT", "Standard", "", 17.5);  // a second row of one name: the first one counts
        addParameter(44, "VAT", "Standard old", "", 20);  // another name, the same rate
        for (const SalesFixture::Product &product : SalesFixture::products())
            addProduct(product);
        for (const SalesFixture::Line &line : SalesFixture::lines())
            addLine(line);
        for (const SalesFixture::Tender &tender : SalesFixture::tenders())
            addTender(tender);
    }

    void addParameter(int id, const char *type, const char *name, const char *parent, std::optional<double> rate = {})
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME, RATE) "
                                                 "VALUES (:ID, :TYPE, :NAME, :PARENT, :RATE)"));
        insert.bindValue(QStringLiteral("ID"), id);
        insert.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(type));
        insert.bindValue(QStringLiteral("NAME"), QString::fromLatin1(name));
        insert.bindValue(QStringLiteral("PARENT"), *parent ? QVariant(QString::fromLatin1(parent)) : QVariant());
        insert.bindValue(QStringLiteral("RATE"), rate ? QVariant(*rate) : QVariant());
        insert.exec();
    }

    void addProduct(const SalesFixture::Product &product)
    {
        DbQuery insert(session(), QStringLiteral(
            "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_NAME, CATEGORY_ID, CATEGORY_NAME, "
            "DEPARTMENT_NAME, BRANDLABEL_NAME, EXTERNAL_BARCODE, SERIAL_NO) VALUES (:PLU, :ROOT, :DESCRIPTION, :SKU, "
            ":SUPPLIER, :CATEGORY_ID, :CATEGORY, :DEPARTMENT, :BRAND, :BARCODE, :SERIAL)"));
        const QString plu = QString::fromLatin1(product.plu);
        insert.bindValue(QStringLiteral("PLU"), plu);
        insert.bindValue(QStringLiteral("ROOT"), plu.left(8));
        insert.bindValue(QStringLiteral("DESCRIPTION"), QString::fromLatin1(product.description));
        insert.bindValue(QStringLiteral("SKU"), QString::fromLatin1(product.sku));
        insert.bindValue(QStringLiteral("SUPPLIER"), QString::fromLatin1(product.supplier));
        insert.bindValue(QStringLiteral("CATEGORY_ID"), product.categoryId);
        insert.bindValue(QStringLiteral("CATEGORY"), QString::fromLatin1(product.category));
        insert.bindValue(QStringLiteral("DEPARTMENT"), QString::fromLatin1(product.department));
        insert.bindValue(QStringLiteral("BRAND"), QString::fromLatin1(product.brand));
        insert.bindValue(QStringLiteral("BARCODE"), QString::fromLatin1(product.barcode));
        insert.bindValue(QStringLiteral("SERIAL"), QString::fromLatin1(product.serial));
        insert.exec();
    }

    void addLine(const SalesFixture::Line &line)
    {
        DbQuery insert(session(), QStringLiteral(
            "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, DATE, TIME, CASHIER, DEPT_ID, PLU, "
            "DESCRIPTION, QUANTITY, RETAIL_PRICE, EACH_SOLD_PRICE, DISCOUNT, TOTAL_PRICE, COST_PRICE, VAT_RATE, RETURN) "
            "VALUES (:NO, :ITEM, :BRANCH, :TILL, :DATE, :TIME, :CASHIER, :DEPT, :PLU, :DESCRIPTION, :QUANTITY, :RETAIL, "
            ":EACH, :DISCOUNT, :TOTAL, :COST, :VAT, :RETURN)"));
        insert.bindValue(QStringLiteral("NO"), QString::fromLatin1(line.number));
        insert.bindValue(QStringLiteral("ITEM"), line.item);
        insert.bindValue(QStringLiteral("BRANCH"), line.branch);
        insert.bindValue(QStringLiteral("TILL"), line.till);
        insert.bindValue(QStringLiteral("DATE"), line.date);
        insert.bindValue(QStringLiteral("TIME"), line.time);
        insert.bindValue(QStringLiteral("CASHIER"), line.cashier);
        insert.bindValue(QStringLiteral("DEPT"), line.department ? QVariant(*line.department) : QVariant());
        insert.bindValue(QStringLiteral("PLU"), *line.plu ? QVariant(QString::fromLatin1(line.plu)) : QVariant());
        insert.bindValue(QStringLiteral("DESCRIPTION"), QString::fromLatin1(line.description));
        insert.bindValue(QStringLiteral("QUANTITY"), line.quantity);
        insert.bindValue(QStringLiteral("RETAIL"), line.retailPrice());
        insert.bindValue(QStringLiteral("EACH"), line.eachSold());
        insert.bindValue(QStringLiteral("DISCOUNT"), line.discountAmount());
        insert.bindValue(QStringLiteral("TOTAL"), line.totalPrice());
        insert.bindValue(QStringLiteral("COST"), line.costPrice());
        insert.bindValue(QStringLiteral("VAT"), line.vatRate);
        insert.bindValue(QStringLiteral("RETURN"),
                         *line.returnReason ? QVariant(QString::fromLatin1(line.returnReason)) : QVariant());
        insert.exec();
    }

    void addTender(const SalesFixture::Tender &tender)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO TENDERS (TYPE, AMOUNT, \"transaction\", NAME) "
                                                 "VALUES (:TYPE, :AMOUNT, :NO, :NAME)"));
        insert.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(tender.type));
        insert.bindValue(QStringLiteral("AMOUNT"), Money::fromText(QString::fromLatin1(tender.amount)));
        insert.bindValue(QStringLiteral("NO"), QString::fromLatin1(tender.number));
        insert.bindValue(QStringLiteral("NAME"), *tender.name ? QVariant(QString::fromLatin1(tender.name)) : QVariant());
        insert.exec();
    }

    // Runs a report's statements on the test's session; the one numbered failAtCall (from 1)
    // fails as a lost server would.
    ReportQueryRunner countingRunner()
    {
        return [this](const QString &sql, const DbParams &params, DbQuery &query) {
            if (++calls == failAtCall)
                throw ReportQueryError(QStringLiteral("the server went away"));
            query.run(sql, params);
        };
    }
    int calls = 0;
    int failAtCall = 0;

    // Makes the next statement of the report on the table fail: the table is gone.
    void dropTable(const QString &table) { session().execute(QStringLiteral("DROP TABLE ") + table); }
};
