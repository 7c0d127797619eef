#include "reports/sales/dayclose/ztakings.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <gtest/gtest.h>

#include <QMap>
#include <map>
#include <optional>

namespace {

const QDate Monday(2026, 12, 14);
const QDate Tuesday(2026, 12, 15);

struct Line
{
    int branch;
    int till;
    QDate date;
    int cashier;
    std::optional<int> dept;
    QString plu;  // "<empty>" stores '' rather than NULL
    QString description;
    int quantity;
    const char *total;
    const char *discount;
    QString returnReason;  // "<empty>" stores ''
};

struct Tender
{
    int branch;
    int till;
    QDate date;
    QString type;
    const char *amount;
    QString name;
};

struct DrawerEvent
{
    int branch;
    int till;
    QDate date;
    QString type;
    const char *amount;
};

const QString EmptyText = QStringLiteral("<empty>");

// Branch 1, till 1, Monday and Tuesday are reported; every other row must not count.
const QList<Line> lines = {
    {1, 1, Monday, 1, 10, "1000000101", "Oxford shirt", 2, "50.00", "0", ""},
    {1, 1, Monday, 2, 11, "1000000202", "Summer dress", 1, "36.00", "4.00", ""},
    {1, 1, Tuesday, 1, 10, "1000000101", "Oxford shirt", -1, "-25.00", "0", "Faulty"},
    {1, 1, Tuesday, 2, 12, "", "Belt", 1, "12.50", "0", ""},
    {1, 1, Tuesday, 2, 12, EmptyText, "Belt", -1, "-8.00", "0", "Changed mind"},
    {1, 1, Tuesday, 1, std::nullopt, "", "GIFT VOUCHER", 1, "20.00", "0", ""},
    {1, 1, Tuesday, 7, 10, "1000000303", "Tie", 1, "9.99", "1.01", ""},        // cashier not in STAFF
    {1, 1, Monday, 1, 99, "1000000404", "Socks", 3, "6.00", "0", ""},          // department unknown
    {1, 1, Monday, 2, 13, "1000000404", "Socks", 1, "2.00", "0", EmptyText},   // a category, no department
    {1, 1, Tuesday, 2, 11, "1000000505", "Linen dress", 1, "15.25", "0.75", EmptyText},
    {2, 1, Monday, 1, 10, "1000000101", "Oxford shirt", 5, "125.00", "0", ""},  // another branch
    {1, 2, Monday, 1, 10, "1000000101", "Oxford shirt", 7, "175.00", "0", ""},  // another till
    {1, 1, QDate(2026, 12, 13), 1, 10, "1000000101", "Oxford shirt", 9, "225.00", "0", ""},  // before
    {1, 1, QDate(2026, 12, 16), 2, 11, "1000000202", "Summer dress", 4, "144.00", "0", ""},  // after
};

const QList<Tender> tenders = {
    {1, 1, Monday, "CASH", "100.00", ""},
    {1, 1, Monday, "CASH", "-3.50", ""},
    {1, 1, Monday, "CHEQUE", "30.00", ""},
    {1, 1, Monday, "CREDITCARD", "40.00", "VISA"},
    {1, 1, Tuesday, "CREDITCARD", "25.00", "AMEX"},
    {1, 1, Tuesday, "CREDITCARD", "10.00", "VISA"},
    {1, 1, Tuesday, "CREDITNOTE", "-5.00", ""},
    {1, 1, Tuesday, "CREDITNOTE", "5.00", ""},
    {1, 1, Tuesday, "GIFTVOUCHER", "-20.00", ""},
    {1, 1, Tuesday, "GIFTVOUCHER", "15.00", ""},
    {1, 1, Tuesday, "ACCOUNT", "12.00", ""},
    {1, 1, Tuesday, "ACCOUNT CASH", "7.00", ""},
    {1, 1, Tuesday, "ACCOUNT CHEQUE", "3.00", ""},
    {1, 1, Tuesday, "ACCOUNT CREDIT CARD", "2.00", ""},
    {1, 1, Tuesday, "LAYOVER CASH", "4.00", ""},
    {1, 1, Tuesday, "LAYOVER CHEQUE", "1.50", ""},
    {1, 1, Tuesday, "LAYOVER CREDIT CARD", "2.50", ""},
    {2, 1, Monday, "CASH", "500.00", ""},
    {1, 2, Monday, "CREDITCARD", "70.00", "MASTERCARD"},
    {1, 1, QDate(2026, 12, 16), "CHEQUE", "80.00", ""},
};

const QList<DrawerEvent> drawerEvents = {
    {1, 1, Monday, "NOSALE", "0"},       {1, 1, Monday, "PAYOUT", "-10.00"}, {1, 1, Tuesday, "PAYOUT", "-2.25"},
    {1, 1, Tuesday, "PAYIN", "5.00"},    {2, 1, Monday, "PAYOUT", "-40.00"}, {1, 3, Monday, "PAYIN", "60.00"},
    {1, 1, QDate(2026, 12, 13), "PAYIN", "9.00"},
};

bool reported(int branch, int till, const QDate &date)
{
    return branch == 1 && till == 1 && date >= Monday && date <= Tuesday;
}

Money money(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

bool empty(const QString &text)
{
    return text.isEmpty() || text == EmptyText;
}

// The test's own sums over the fixture lists.
template <class Row, class Pick>
Money sum(const QList<Row> &rows, Pick pick)
{
    Money total;
    for (const Row &row : rows) {
        if (reported(row.branch, row.till, row.date))
            total += pick(row);
    }
    return total;
}

class ZTakings : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        staff(1, "Smith", "Anna");
        staff(2, "Jones", "Tom");
        parameter(10, "DEPARTMENT", "Shirts", "Menswear");
        parameter(11, "DEPARTMENT", "Dresses", "Ladieswear");
        parameter(12, "DEPARTMENT", "Accessories", "Menswear");
        parameter(13, "CATEGORY", "Hosiery", "");
        int item = 0;
        for (const Line &line : lines)
            insertLine(line, ++item);
        for (const Tender &tender : tenders)
            insertTender(tender);
        for (const DrawerEvent &event : drawerEvents)
            insertDrawerEvent(event);
    }

    void staff(int id, const char *surname, const char *firstName)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO STAFF (ID, SURNAME, FIRST_NAME) VALUES (:ID, :SURNAME, :FIRST)"));
        insert.bindValue(QStringLiteral("ID"), id);
        insert.bindValue(QStringLiteral("SURNAME"), QString::fromLatin1(surname));
        insert.bindValue(QStringLiteral("FIRST"), QString::fromLatin1(firstName));
        insert.exec();
    }

    void parameter(int id, const char *type, const char *name, const char *parent)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME) "
                                                 "VALUES (:ID, :TYPE, :NAME, :PARENT)"));
        insert.bindValue(QStringLiteral("ID"), id);
        insert.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(type));
        insert.bindValue(QStringLiteral("NAME"), QString::fromLatin1(name));
        insert.bindValue(QStringLiteral("PARENT"), QString::fromLatin1(parent));
        insert.exec();
    }

    void insertLine(const Line &line, int item)
    {
        DbQuery insert(session(), QStringLiteral(
            "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, DATE, TIME, CASHIER, DEPT_ID, PLU, "
            "DESCRIPTION, QUANTITY, TOTAL_PRICE, DISCOUNT, RETURN) VALUES (:NO, :ITEM, :BRANCH, :TILL, :DATE, :TIME, "
            ":CASHIER, :DEPT, :PLU, :DESCRIPTION, :QUANTITY, :TOTAL, :DISCOUNT, :RETURN)"));
        insert.bindValue(QStringLiteral("NO"), QStringLiteral("010100000001"));
        insert.bindValue(QStringLiteral("ITEM"), item);
        insert.bindValue(QStringLiteral("BRANCH"), line.branch);
        insert.bindValue(QStringLiteral("TILL"), line.till);
        insert.bindValue(QStringLiteral("DATE"), line.date);
        insert.bindValue(QStringLiteral("TIME"), QTime(10, item));
        insert.bindValue(QStringLiteral("CASHIER"), line.cashier);
        insert.bindValue(QStringLiteral("DEPT"), line.dept ? QVariant(*line.dept) : QVariant());
        insert.bindValue(QStringLiteral("PLU"), empty(line.plu) ? QString() : line.plu);
        insert.bindValue(QStringLiteral("DESCRIPTION"), line.description);
        insert.bindValue(QStringLiteral("QUANTITY"), line.quantity);
        insert.bindValue(QStringLiteral("TOTAL"), money(line.total));
        insert.bindValue(QStringLiteral("DISCOUNT"), money(line.discount));
        insert.bindValue(QStringLiteral("RETURN"), empty(line.returnReason) ? QString() : line.returnReason);
        insert.exec();
        // An empty text written by an older program: '' rather than NULL.
        if (line.plu == EmptyText || line.returnReason == EmptyText) {
            DbQuery update(session(), QStringLiteral("UPDATE TRANSACTIONS SET %1 WHERE ITEM_NO = :ITEM")
                                          .arg(line.plu == EmptyText ? QStringLiteral("PLU = ''") : QStringLiteral("RETURN = ''")));
            update.bindValue(QStringLiteral("ITEM"), item);
            update.exec();
        }
    }

    void insertTender(const Tender &tender)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO TENDERS (TYPE, AMOUNT, \"transaction\", NAME, DATE, BRANCH_ID, "
                                                 "POS_ID) VALUES (:TYPE, :AMOUNT, :NO, :NAME, :DATE, :BRANCH, :TILL)"));
        insert.bindValue(QStringLiteral("TYPE"), tender.type);
        insert.bindValue(QStringLiteral("AMOUNT"), money(tender.amount));
        insert.bindValue(QStringLiteral("NO"), QStringLiteral("010100000001"));
        insert.bindValue(QStringLiteral("NAME"), tender.name);
        insert.bindValue(QStringLiteral("DATE"), tender.date);
        insert.bindValue(QStringLiteral("BRANCH"), tender.branch);
        insert.bindValue(QStringLiteral("TILL"), tender.till);
        insert.exec();
    }

    void insertDrawerEvent(const DrawerEvent &event)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO OPENTILL (TYPE, AMOUNT, STAFF, DATE, BRANCH_ID, POS_ID) "
                                                 "VALUES (:TYPE, :AMOUNT, 1, :DATE, :BRANCH, :TILL)"));
        insert.bindValue(QStringLiteral("TYPE"), event.type);
        insert.bindValue(QStringLiteral("AMOUNT"), money(event.amount));
        insert.bindValue(QStringLiteral("DATE"), event.date);
        insert.bindValue(QStringLiteral("BRANCH"), event.branch);
        insert.bindValue(QStringLiteral("TILL"), event.till);
        insert.exec();
    }

    ReportQueryRunner runner()
    {
        return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
    }

    QList<QStringList> run(const ZTakingsFilter &filter)
    {
        ReportGrid grid;
        DbQuery query(session());
        ZTakingsReport report(grid, runner(), query);
        report.InitReportGrid();
        report.Run(filter);
        QList<QStringList> rows;
        for (int row = 0; row < grid.rowCount(); ++row)
            rows << grid.row(row);
        return rows;
    }

    const ZTakingsFilter filter{Monday, Tuesday, 1, 1};
};

// The rows the report must give for the figures the test takes from its own fixture.
QList<QStringList> expectedRows(const QList<QStringList> &cashiers, const QList<QStringList> &departments,
                                const QMap<QString, Money> &v, qint64 units, const QList<QStringList> &cards)
{
    auto t = [](const Money &m) { return m.toText(); };
    QList<QStringList> rows = {{"", ""}, {"CASHIER NET SALES:", ""}};
    Money cashierTotal;
    for (const QStringList &row : cashiers) {
        rows << row;
        cashierTotal += Money::fromText(row[1]);
    }
    rows << QStringList{"TOTALS:", t(cashierTotal)} << QStringList{"", ""} << QStringList{"DEPARTMENT NET SALES:", ""};
    Money departmentTotal;
    for (const QStringList &row : departments) {
        rows << row;
        departmentTotal += Money::fromText(row[1]);
    }
    rows << QStringList{"TOTALS:", t(departmentTotal)} << QStringList{"", ""} << QStringList{"", ""};
    for (const char *caption : {"TOTAL NET SALES:", "TOTAL SALES ONLY:", "TOTAL RETURNS ONLY:", "TOTAL DISCOUNTS:",
                                "TOTAL GIFT VOUCHERS:"})
        rows << QStringList{caption, t(v[caption])};
    const Money a = v["A"], b = v["B"], c = v["C"], d = v["D"], e = v["E"];
    Money takings = e + b + a + c + d;
    const Money f = v["F"], g = v["G"], h = v["H"], i = v["I"];
    const Money r = -(i + h);
    const Money ad = -v["ACCOUNT"];
    const Money n = ad + r;
    const Money p = v["PAYOUT"], q = v["PAYIN"];
    const Money k1 = v["ACCOUNT CASH"], k2 = v["ACCOUNT CHEQUE"], k3 = v["ACCOUNT CREDIT CARD"];
    const Money l1 = v["LAYOVER CASH"], l2 = v["LAYOVER CHEQUE"], l3 = v["LAYOVER CREDIT CARD"];
    const Money ct = v["CASH"] + l1 + k1 + q + p;
    const Money ch = v["CHEQUE"] + l2 + k2;
    const Money cc = v["CREDITCARD"] + l3 + k3;
    rows << QStringList{"", ""} << QStringList{"FINANCIAL REPORT:", ""} << QStringList{"", ""}
         << QStringList{"THEORY REPORT:", ""} << QStringList{"", ""}
         << QStringList{"TOTAL UNITS SOLD (INC O/DEPTS & G/VOUCHERS):", QString::number(units)}
         << QStringList{"STOCK SALES:", t(a)} << QStringList{"STOCK RETURNS:", t(b)}
         << QStringList{"OPEN DEPARTMENTS SALES:", t(c)} << QStringList{"OPEN DEPARTMENTS RETURNS:", t(d)}
         << QStringList{"GIFT VOUCHERS SALES:", t(e)} << QStringList{"TOTAL ACTUAL RETAIL TAKINGS:", t(takings)}
         << QStringList{"", ""} << QStringList{"CREDIT NOTES ISSUED:", t(f)} << QStringList{"GIFT VOUCHERS ISSUED:", t(g)}
         << QStringList{"TOTAL PAPERMONEY ISSUED:", t(g + f)} << QStringList{"", ""}
         << QStringList{"CREDIT NOTES REDEEMED:", t(h)} << QStringList{"GIFT VOUCHERS REDEEMED:", t(i)}
         << QStringList{"TOTAL PAPERMONEY REDEEMED:", t(r)} << QStringList{"", ""}
         << QStringList{"ACCOUNTS DUE:", t(ad)} << QStringList{"TOTAL ACCOUNTS DUE:", t(ad)} << QStringList{"", ""}
         << QStringList{"TOTAL NON BANKED:", t(n)} << QStringList{"TOTAL TAKINGS - NON BANKED:", t(takings + n)}
         << QStringList{"", ""} << QStringList{"PAID OUTS:", t(p)}
         << QStringList{"TOTAL TAKINGS - PAID OUTS: ", t(takings + n + p)} << QStringList{"", ""}
         << QStringList{"PAID INS:", t(q)} << QStringList{"TOTAL TAKINGS + PAID INS: ", t(takings + n + p + q)}
         << QStringList{"", ""} << QStringList{"ACCOUNTS CASH PAID:", t(k1)} << QStringList{"ACCOUNTS CHEQUES PAID:", t(k2)}
         << QStringList{"ACCOUNTS CREDIT CARDS PAID:", t(k3)} << QStringList{"TOTAL ACCOUNTS PAID:", t(k1 + k2 + k3)}
         << QStringList{"", ""} << QStringList{"LAYOVERS CASH PAID:", t(l1)} << QStringList{"LAYOVERS CHEQUES PAID:", t(l2)}
         << QStringList{"LAYOVERS CREDIT CARDS PAID:", t(l3)} << QStringList{"TOTAL LAYOVERS PAID:", t(l1 + l2 + l3)}
         << QStringList{"", ""} << QStringList{"TOTAL ACCOUNTS & LAYOVERS PAID:", t(k1 + k2 + k3 + l1 + l2 + l3)}
         << QStringList{"", ""}
         << QStringList{"TOTAL TAKINGS + ACCOUNTS & LAYOVERS PAID:", t(k1 + k2 + k3 + l1 + l2 + l3 + takings + n + p + q)}
         << QStringList{"", ""} << QStringList{"BANKING REPORT:", ""} << QStringList{"", ""}
         << QStringList{"CASH THEORY: (EXC FLOAT)", t(ct)} << QStringList{"CHEQUE THEORY:", t(ch)}
         << QStringList{"C/CARDS THEORY:", t(cc)};
    rows << cards;
    rows << QStringList{"TOTAL TO BANK:", t(cc + ch + ct)} << QStringList{"", ""} << QStringList{"", ""};
    return rows;
}

QString table(const QList<QStringList> &rows)
{
    QStringList texts;
    for (const QStringList &row : rows)
        texts << row.join(QLatin1Char('|'));
    return texts.join(QLatin1Char('\n'));
}

TEST_P(ZTakings, EveryRowEqualsTheSumsOfTheFixture)
{
    QMap<QString, Money> v;
    qint64 units = 0;
    for (const Line &line : lines) {
        if (!reported(line.branch, line.till, line.date))
            continue;
        const Money total = money(line.total);
        const bool plu = !empty(line.plu);
        const bool giftVoucher = line.description == QStringLiteral("GIFT VOUCHER");
        units += line.quantity;
        v["TOTAL NET SALES:"] += total;
        // Returns are the lines with a reason, open departments too: sales and returns make the net.
        if (empty(line.returnReason))
            v["TOTAL SALES ONLY:"] += total;
        else
            v["TOTAL RETURNS ONLY:"] += total;
        v["TOTAL DISCOUNTS:"] += money(line.discount);
        if (giftVoucher)
            v["TOTAL GIFT VOUCHERS:"] += total;
        if (plu)
            v[line.quantity > 0 ? "A" : "B"] += total;
        else if (giftVoucher)
            v["E"] += total;
        else
            v[line.quantity > 0 ? "C" : "D"] += total;
    }
    QMap<QString, Money> cards;
    for (const Tender &tender : tenders) {
        if (!reported(tender.branch, tender.till, tender.date))
            continue;
        const Money amount = money(tender.amount);
        v[tender.type] += amount;
        if (tender.type == QStringLiteral("CREDITNOTE"))
            v[amount < Money() ? "F" : "H"] += amount;
        if (tender.type == QStringLiteral("GIFTVOUCHER"))
            v[amount < Money() ? "G" : "I"] += amount;
        if (tender.type == QStringLiteral("CREDITCARD"))
            cards[tender.name] += amount;
    }
    for (const DrawerEvent &event : drawerEvents) {
        if (reported(event.branch, event.till, event.date))
            v[event.type] += money(event.amount);
    }
    // Cashiers by staff ID (cashier 7 has no STAFF row); departments by category and name
    // (lines of no known department are left out).
    const std::map<int, QString> staffNames = {{1, "Smith, Anna"}, {2, "Jones, Tom"}};
    const std::map<int, QString> departmentNames = {{10, "Menswear - Shirts"}, {11, "Ladieswear - Dresses"},
                                                    {12, "Menswear - Accessories"}};
    std::map<int, std::pair<qint64, Money>> byCashier;
    std::map<QString, std::pair<qint64, Money>> byDepartment;
    for (const Line &line : lines) {
        if (!reported(line.branch, line.till, line.date))
            continue;
        if (staffNames.count(line.cashier)) {
            byCashier[line.cashier].first += line.quantity;
            byCashier[line.cashier].second += money(line.total);
        }
        if (line.dept && departmentNames.count(*line.dept)) {
            byDepartment[departmentNames.at(*line.dept)].first += line.quantity;
            byDepartment[departmentNames.at(*line.dept)].second += money(line.total);
        }
    }
    QList<QStringList> cashiers;
    for (const auto &[id, sums] : byCashier)
        cashiers << QStringList{staffNames.at(id) + "  " + QString::number(sums.first), sums.second.toText()};
    QList<QStringList> departments;
    for (const auto &[name, sums] : byDepartment)
        departments << QStringList{name + "  " + QString::number(sums.first), sums.second.toText()};
    ASSERT_EQ(cashiers.size(), 2);
    ASSERT_EQ(departments.size(), 3);
    const QList<QStringList> cardRows = {{"... AMEX THEORY:", cards["AMEX"].toText()},
                                         {"... VISA THEORY:", cards["VISA"].toText()}};

    const QList<QStringList> rows = run(filter);
    EXPECT_EQ(table(rows).toStdString(), table(expectedRows(cashiers, departments, v, units, cardRows)).toStdString());
    // Spot checks of the sign conventions.
    EXPECT_EQ(v["F"], money("-5.00"));
    EXPECT_EQ(v["PAYOUT"], money("-12.25"));
}

TEST_P(ZTakings, EachFigureEqualsItsOwnSumQuery)
{
    ReportGrid grid;
    DbQuery query(session());
    const TakingsFigures figures = ZTakingsReport(grid, runner(), query).ReadFigures(filter);

    auto sumOf = [&](const QString &table, const QString &column, const QString &condition,
                     const DbParams &extra = {}) {
        DbQuery single(session(), QStringLiteral("SELECT SUM(%1) AS TOTAL FROM %2 WHERE ").arg(column, table)
                                      + ZTakingsFilter::condition() + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition));
        for (const auto &[name, value] : filter.params() + extra)
            single.bindValue(name, value);
        single.exec();
        return single.money(QStringLiteral("TOTAL"));
    };
    const DbParams gv = {{QStringLiteral("GV"), QStringLiteral("GIFT VOUCHER")}};
    auto type = [](const char *name) { return DbParams{{QStringLiteral("TYPE"), QString::fromLatin1(name)}}; };
    const QString noPlu = QStringLiteral("(PLU IS NULL OR PLU = '')");

    EXPECT_EQ(figures.netSales, sumOf("TRANSACTIONS", "TOTAL_PRICE", ""));
    EXPECT_EQ(figures.salesOnly, sumOf("TRANSACTIONS", "TOTAL_PRICE", "(RETURN IS NULL OR RETURN = '')"));
    EXPECT_EQ(figures.returnsOnly, sumOf("TRANSACTIONS", "TOTAL_PRICE", "RETURN <> ''"));
    EXPECT_EQ(figures.discounts, sumOf("TRANSACTIONS", "DISCOUNT", ""));
    EXPECT_EQ(figures.giftVouchersSold, sumOf("TRANSACTIONS", "TOTAL_PRICE", "DESCRIPTION = :GV", gv));
    EXPECT_EQ(figures.stockSales, sumOf("TRANSACTIONS", "TOTAL_PRICE", "PLU <> '' AND QUANTITY > 0"));
    EXPECT_EQ(figures.stockReturns, sumOf("TRANSACTIONS", "TOTAL_PRICE", "PLU <> '' AND QUANTITY < 0"));
    EXPECT_EQ(figures.openDeptSales, sumOf("TRANSACTIONS", "TOTAL_PRICE",
                                           noPlu + " AND (DESCRIPTION IS NULL OR DESCRIPTION <> :GV) AND QUANTITY > 0", gv));
    EXPECT_EQ(figures.openDeptReturns, sumOf("TRANSACTIONS", "TOTAL_PRICE",
                                             noPlu + " AND (DESCRIPTION IS NULL OR DESCRIPTION <> :GV) AND QUANTITY < 0", gv));
    EXPECT_EQ(figures.giftVoucherSales, sumOf("TRANSACTIONS", "TOTAL_PRICE", noPlu + " AND DESCRIPTION = :GV", gv));
    EXPECT_EQ(Money::fromUnits(figures.units * 10000), sumOf("TRANSACTIONS", "QUANTITY", ""));
    EXPECT_EQ(figures.tenders.value("CREDITNOTE").negative, sumOf("TENDERS", "AMOUNT", "TYPE = :TYPE AND AMOUNT < 0", type("CREDITNOTE")));
    EXPECT_EQ(figures.tenders.value("GIFTVOUCHER").negative, sumOf("TENDERS", "AMOUNT", "TYPE = :TYPE AND AMOUNT < 0", type("GIFTVOUCHER")));
    EXPECT_EQ(figures.tenders.value("CREDITNOTE").positive, sumOf("TENDERS", "AMOUNT", "TYPE = :TYPE AND AMOUNT > 0", type("CREDITNOTE")));
    EXPECT_EQ(figures.tenders.value("GIFTVOUCHER").positive, sumOf("TENDERS", "AMOUNT", "TYPE = :TYPE AND AMOUNT > 0", type("GIFTVOUCHER")));
    for (const char *tenderType : {"CASH", "CHEQUE", "CREDITCARD", "ACCOUNT", "ACCOUNT CASH", "ACCOUNT CHEQUE",
                                   "ACCOUNT CREDIT CARD", "LAYOVER CASH", "LAYOVER CHEQUE", "LAYOVER CREDIT CARD"}) {
        SCOPED_TRACE(tenderType);
        EXPECT_EQ(figures.tender(QString::fromLatin1(tenderType)), sumOf("TENDERS", "AMOUNT", "TYPE = :TYPE", type(tenderType)));
    }
    EXPECT_EQ(figures.drawerEvents.value("PAYOUT"), sumOf("OPENTILL", "AMOUNT", "TYPE = :TYPE", type("PAYOUT")));
    EXPECT_EQ(figures.drawerEvents.value("PAYIN"), sumOf("OPENTILL", "AMOUNT", "TYPE = :TYPE", type("PAYIN")));
    ASSERT_EQ(figures.cardNames.size(), 2);
    for (const auto &[name, amount] : figures.cardNames) {
        EXPECT_EQ(amount, sumOf("TENDERS", "AMOUNT", "TYPE = :TYPE AND NAME = :NAME",
                                type("CREDITCARD") + DbParams{{QStringLiteral("NAME"), name}}));
    }
}

TEST_P(ZTakings, APeriodWithoutSalesGivesTheCaptionsAndZeros)
{
    const QList<QStringList> rows = run({QDate(2025, 1, 6), QDate(2025, 1, 6), 1, 1});
    const QList<QStringList> expected = expectedRows({}, {}, {}, 0, {});
    EXPECT_EQ(table(rows).toStdString(), table(expected).toStdString());
    EXPECT_TRUE(table(rows).contains(QStringLiteral("TOTALS:|0.00")));
    EXPECT_TRUE(table(rows).contains(QStringLiteral("TOTAL TO BANK:|0.00")));
}

TEST_P(ZTakings, OneDayAndAnotherTillReportOnlyTheirLines)
{
    const QList<QStringList> monday = run({Monday, Monday, 1, 1});
    EXPECT_TRUE(table(monday).contains(QStringLiteral("TOTAL NET SALES:|94.00")));  // 50 + 36 + 6 + 2
    const QList<QStringList> tillTwo = run({Monday, Tuesday, 1, 2});
    EXPECT_TRUE(table(tillTwo).contains(QStringLiteral("Smith, Anna  7|175.00")));
    EXPECT_TRUE(table(tillTwo).contains(QStringLiteral("... MASTERCARD THEORY:|70.00")));
    EXPECT_FALSE(table(tillTwo).contains(QStringLiteral("VISA")));
}

INSTANTIATE_DATABASE_TEST(ZTakings);

} // namespace
