#include "tools/demoshop/demosales.h"

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

#include <QTime>

namespace {

constexpr int Branch = 1;
// Till 2: the demo till is till 1, whose own sales must never meet these transaction numbers.
constexpr int Till = 2;

struct SaleLine
{
    const char *plu;  // empty: open department or gift voucher
    const char *department;
    const char *description;
    int quantity;
    const char *each;
    const char *discount;
    const char *returnReason;
};

struct Payment
{
    const char *type;
    const char *amount;
    const char *cardName;
};

struct Sale
{
    int cashier;
    QTime time;
    QList<SaleLine> lines;
    QList<Payment> payments;  // the change row (negative cash) first, as the till stores it
};

Money money(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

QVariant textOrNull(const char *text)
{
    return *text ? QVariant(QString::fromLatin1(text)) : QVariant();
}

QList<Sale> salesOfDay(int day)
{
    QList<Sale> sales = {
        {1, QTime(9, 40), {{"0000000100", "KNITWEAR", "MERINO CREW JUMPER NAVY", 1, "49.00", "0", ""}},
         {{"CASH", "-1.00", ""}, {"CASH", "50.00", ""}}},
        {2, QTime(10, 15), {{"0000000300", "DENIM", "SLIM FIT JEANS INDIGO 32/32", 2, "45.00", "0", ""},
                            {"0000000600", "SCARVES", "LAMBSWOOL SCARF BERRY", 1, "22.50", "2.50", ""}},
         {{"CREDITCARD", "112.50", "VISA"}}},
        {1, QTime(11, 5), {{"0000000400", "JACKETS", "WAXED FIELD JACKET OLIVE", 1, "129.00", "0", ""}},
         {{"CREDITCARD", "129.00", "MASTERCARD"}}},
        {2, QTime(12, 30), {{"0000000200", "KNITWEAR", "CABLE KNIT CARDIGAN OATMEAL", -1, "59.00", "0", "WRONG SIZE"}},
         {{"CREDITNOTE", "-59.00", ""}}},
        {1, QTime(13, 20), {{"", "SCARVES", "OPEN DEPARTMENT", 1, "8.00", "0", ""},
                            {"0000000500", "KIDS TOPS", "KIDS STRIPED TOP AGE 6", 2, "12.00", "0", ""}},
         {{"CASH", "-0.00", ""}, {"CHEQUE", "32.00", ""}}},
        {2, QTime(15, 45), {{"", "", "GIFT VOUCHER", 1, "25.00", "0", ""}},
         {{"CASH", "-5.00", ""}, {"CASH", "30.00", ""}}},
    };
    if (day == 1) {
        // A credit note brought back and a voucher spent.
        sales.append({1, QTime(16, 10), {{"0000000100", "KNITWEAR", "MERINO CREW JUMPER NAVY", 2, "49.00", "0", ""}},
                      {{"CREDITNOTE", "59.00", ""}, {"GIFTVOUCHER", "25.00", ""}, {"CASH", "14.00", ""}}});
    }
    return sales;
}

} // namespace

void addDemoSales(DbSession &session, const QDate &today)
{
    DbQuery departmentOf(session, QStringLiteral("SELECT ID FROM PARAMETERS WHERE TYPE = :TYPE AND NAME = :NAME"));
    DbQuery line(session, QStringLiteral(
        "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, EACH_SOLD_PRICE, "
        "RETAIL_PRICE, DISCOUNT, PLU, DESCRIPTION, RETURN, DATE, TIME, CASHIER, DEPT_ID, DEPT_NAME) VALUES (:NO, :ITEM, "
        ":BRANCH, :TILL, :QUANTITY, :TOTAL, :EACH, :RETAIL, :DISCOUNT, :PLU, :DESCRIPTION, :RETURN, :DATE, :TIME, "
        ":CASHIER, :DEPT, :DEPT_NAME)"));
    DbQuery tender(session, QStringLiteral(
        "INSERT INTO TENDERS (TYPE, AMOUNT, \"transaction\", NAME, DATE, TIME, STAFF, TOTAL_AMOUNT, BRANCH_ID, POS_ID) "
        "VALUES (:TYPE, :AMOUNT, :NO, :NAME, :DATE, :TIME, :STAFF, :TOTAL, :BRANCH, :TILL)"));
    DbQuery drawer(session, QStringLiteral(
        "INSERT INTO OPENTILL (TYPE, AMOUNT, REASON, STAFF, DATE, TIME, BRANCH_ID, POS_ID) "
        "VALUES (:TYPE, :AMOUNT, :REASON, :STAFF, :DATE, :TIME, :BRANCH, :TILL)"));

    int transactionCount = 0;
    for (int day = 2; day >= 0; --day) {
        const QDate date = today.addDays(-day);
        for (const Sale &sale : salesOfDay(day)) {
            const QString number = QStringLiteral("%1%2%3").arg(Branch, 2, 10, QLatin1Char('0')).arg(Till, 2, 10, QLatin1Char('0'))
                                       .arg(++transactionCount, 8, 10, QLatin1Char('0'));
            Money saleTotal;
            int item = 0;
            for (const SaleLine &saleLine : sale.lines) {
                QVariant department;
                if (*saleLine.department) {
                    departmentOf.bindValue(QStringLiteral("TYPE"), QStringLiteral("DEPARTMENT"));
                    departmentOf.bindValue(QStringLiteral("NAME"), QString::fromLatin1(saleLine.department));
                    departmentOf.exec();
                    if (!departmentOf.eof())
                        department = departmentOf.integer(QStringLiteral("ID"));
                }
                const Money total = money(saleLine.each) * saleLine.quantity;
                saleTotal += total;
                line.bindValue(QStringLiteral("NO"), number);
                line.bindValue(QStringLiteral("ITEM"), ++item);
                line.bindValue(QStringLiteral("BRANCH"), Branch);
                line.bindValue(QStringLiteral("TILL"), Till);
                line.bindValue(QStringLiteral("QUANTITY"), saleLine.quantity);
                line.bindValue(QStringLiteral("TOTAL"), total);
                line.bindValue(QStringLiteral("EACH"), money(saleLine.each));
                line.bindValue(QStringLiteral("RETAIL"), money(saleLine.each) + money(saleLine.discount));
                line.bindValue(QStringLiteral("DISCOUNT"), money(saleLine.discount));
                line.bindValue(QStringLiteral("PLU"), textOrNull(saleLine.plu));
                line.bindValue(QStringLiteral("DESCRIPTION"), QString::fromLatin1(saleLine.description));
                line.bindValue(QStringLiteral("RETURN"), textOrNull(saleLine.returnReason));
                line.bindValue(QStringLiteral("DATE"), date);
                line.bindValue(QStringLiteral("TIME"), sale.time);
                line.bindValue(QStringLiteral("CASHIER"), sale.cashier);
                line.bindValue(QStringLiteral("DEPT"), department);
                line.bindValue(QStringLiteral("DEPT_NAME"), textOrNull(saleLine.department));
                line.exec();
            }
            // The till stores the change row first, 0.00 when it gave none.
            QList<Payment> payments = sale.payments;
            if (payments.isEmpty() || QString::fromLatin1(payments.first().type) != QStringLiteral("CASH")
                || money(payments.first().amount) > Money())
                payments.prepend({"CASH", "0", ""});
            for (const Payment &payment : payments) {
                tender.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(payment.type));
                tender.bindValue(QStringLiteral("AMOUNT"), money(payment.amount));
                tender.bindValue(QStringLiteral("NO"), number);
                tender.bindValue(QStringLiteral("NAME"), textOrNull(payment.cardName));
                tender.bindValue(QStringLiteral("DATE"), date);
                tender.bindValue(QStringLiteral("TIME"), sale.time);
                tender.bindValue(QStringLiteral("STAFF"), sale.cashier);
                tender.bindValue(QStringLiteral("TOTAL"), saleTotal);
                tender.bindValue(QStringLiteral("BRANCH"), Branch);
                tender.bindValue(QStringLiteral("TILL"), Till);
                tender.exec();
            }
        }
        struct Event
        {
            const char *type;
            const char *amount;
            const char *reason;
            QTime time;
        };
        const Event events[] = {{"NOSALE", "0", "CHANGE FOR CUSTOMER", QTime(9, 5)},
                                {"PAYOUT", "-4.60", "MILK AND TEA", QTime(11, 30)},
                                {"PAYIN", "20.00", "FLOAT TOP UP", QTime(14, 0)}};
        for (const Event &event : events) {
            drawer.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(event.type));
            drawer.bindValue(QStringLiteral("AMOUNT"), money(event.amount));
            drawer.bindValue(QStringLiteral("REASON"), QString::fromLatin1(event.reason));
            drawer.bindValue(QStringLiteral("STAFF"), 1);
            drawer.bindValue(QStringLiteral("DATE"), date);
            drawer.bindValue(QStringLiteral("TIME"), event.time);
            drawer.bindValue(QStringLiteral("BRANCH"), Branch);
            drawer.bindValue(QStringLiteral("TILL"), Till);
            drawer.exec();
        }
    }
    // Each line's cost (the quantity at the product's cost) and VAT rate, as the till records
    // them from its product file; an open-department line at the standard rate.
    session.execute(QStringLiteral(
        "UPDATE TRANSACTIONS SET "
        "COST_PRICE = COALESCE((SELECT PRODUCTS.CURRENT_COST_PRICE * TRANSACTIONS.QUANTITY FROM PRODUCTS "
        "WHERE PRODUCTS.PLU = TRANSACTIONS.PLU), 0), "
        "VAT_RATE = COALESCE((SELECT PRODUCTS.VAT_RATE FROM PRODUCTS WHERE PRODUCTS.PLU = TRANSACTIONS.PLU), 20) "
        "WHERE COST_PRICE IS NULL"));
}
