/*
 * Generates takings till by till and inserts them as sale lines, tenders and drawer events. For
 * each till it walks from the oldest day to today, makes the day's sales, sorts and numbers them,
 * writes each sale's lines and payments, and then adds the day's drawer events. Amounts stay in
 * whole pence until they are bound. The random choices come from one generator in a fixed order,
 * so one extra draw changes what follows it. A closing update takes cost and VAT rate from the
 * products, which must be loaded beforehand, as must the branch stock.
 */
#include "tools/demoshop/demosales.h"

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

#include <QHash>
#include <QTime>

#include <cstdlib>
#include <random>

namespace {

// Six months of takings, every day up to the day the shop is made.
constexpr int DaysOfSales = 183;

// The selling branches and their tills. Branch 1's till 1 is the demo till, whose own sales must
// never meet these transaction numbers, so branch 1 starts at till 2.
struct TillPlace
{
    int branch;
    int till;
};
// The tills draw from the same dice one after another, so a till added in the middle changes the
// takings of those after it. A pair must not appear twice, because it forms the start of the
// transaction numbers.
constexpr TillPlace Tills[] = {{1, 2}, {1, 3}, {3, 1}, {3, 2}};

struct Product
{
    QString plu;
    QString description;
    QVariant departmentId;
    QString department;
    qint64 pence;
};

// A returned line carries the minus sign in both quantity and price, so their plain product would
// be positive; units() drops the sign of the quantity to prevent that. One item returned at 2999
// pence is held as -1 and -2999, and its total is -2999 * 1 = -2999.
struct Line
{
    QString plu;  // empty: open department or gift voucher
    QVariant departmentId;
    QString department;
    QString description;
    int quantity = 1;     // negative for a returned line
    qint64 each = 0;      // pence, as sold; negated on a returned line, as the till stores it
    qint64 discount = 0;  // pence off each
    QString returnReason;

    int units() const { return std::abs(quantity); }
    qint64 total() const { return each * units(); }
};

// The payments of one sale add up to its total, the change row included. A refund is a negative
// amount.
struct Payment
{
    QString type;
    qint64 pence;
    QString cardName;
};

struct Sale
{
    int cashier;
    QTime time;
    QList<Line> lines;
    QList<Payment> payments;  // the change row (zero or negative cash) first, as the till stores it
};

// A penny is 100 Money units, so 1250 pence become 125000 units. productsOf() divides by the same
// 100 on the way in.
Money money(qint64 pence)
{
    return Money::fromUnits(pence * 100);
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A fixed seed: the demo shop holds the same takings every time it is made (relative to its day).
class Dice
{
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}
    // n must be above zero, since a remainder by zero is undefined. The standard fixes the
    // sequence of mt19937 for a given seed but not the results of its distributions, so using one
    // of those here could make the takings differ between libraries.
    int below(int n) { return int(m_engine() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 m_engine;
};

// What the branch sells: its branch stock at the branch's own price where it has one.
QList<Product> productsOf(DbSession &session, int branch)
{
    // Sales pick products by their position in this list, so the ORDER BY is needed for the same
    // dice to pick the same products. A branch price that is null or zero falls back to the
    // product's own price.
    DbQuery query(session, QStringLiteral(
        "SELECT BRANCHSTOCK.PLU AS PLU, PRODUCTS.DESCRIPTION AS DESCRIPTION, PRODUCTS.DEPARTMENT_ID AS DEPT, "
        "PRODUCTS.DEPARTMENT_NAME AS DEPT_NAME, CASE WHEN BRANCHSTOCK.BSRETAIL_PRICE > 0 THEN BRANCHSTOCK.BSRETAIL_PRICE "
        "ELSE PRODUCTS.RETAIL_PRICE END AS PRICE FROM BRANCHSTOCK JOIN PRODUCTS ON PRODUCTS.PLU = BRANCHSTOCK.PLU "
        "WHERE BRANCHSTOCK.BRANCH_ID = :BRANCH ORDER BY BRANCHSTOCK.PLU"));
    query.bindValue(QStringLiteral("BRANCH"), branch);
    query.exec();
    QList<Product> products;
    for (; !query.eof(); query.next()) {
        // Rounding comes before the division, which alone would cut off the fraction: 129960 units
        // round to 130000 and give 1300 pence, not 1299.
        products.append({query.text(QStringLiteral("PLU")), query.text(QStringLiteral("DESCRIPTION")),
                         query.value(QStringLiteral("DEPT")), query.text(QStringLiteral("DEPT_NAME")),
                         query.money(QStringLiteral("PRICE")).roundedToCents().units() / 100});
    }
    return products;
}

// Shop hours 9:00 to 17:30 (Sunday 10:00 to 16:00), busiest over lunch.
QTime saleTime(Dice &dice, bool sunday)
{
    // An hour listed more often is drawn more often: 12 fills three of the 18 places, 9 only one.
    static constexpr int weekdayHours[] = {9, 10, 10, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 15, 15, 16, 16, 17};
    static constexpr int sundayHours[] = {10, 11, 11, 12, 12, 13, 13, 14, 14, 15};
    const int hour = sunday ? sundayHours[dice.below(std::size(sundayHours))]
                            : weekdayHours[dice.below(std::size(weekdayHours))];
    // Hour 17 gets minutes 0 to 29 only, so the latest weekday sale is at 17:29:59.
    const int minute = dice.below(hour == 17 ? 30 : 60);
    return QTime(hour, minute, dice.below(60));
}

// Sales per till by day of the week, Monday first: Saturday the busiest.
int salesOnDay(Dice &dice, int dayOfWeek)
{
    static constexpr int base[] = {9, 9, 10, 11, 13, 20, 7};
    // Qt counts Monday as 1 and Sunday as 7, hence the minus one. below(5) adds 0 to 4, so a
    // Saturday has 20 to 24 sales and a Sunday 7 to 11.
    return base[dayOfWeek - 1] + dice.below(5);
}

const QString Cash = QStringLiteral("CASH");
const QString Card = QStringLiteral("CREDITCARD");

QString cardName(Dice &dice)
{
    static const QString names[] = {QStringLiteral("VISA"), QStringLiteral("VISA"), QStringLiteral("MASTERCARD"),
                                    QStringLiteral("MAESTRO"), QStringLiteral("AMEX")};
    return names[dice.below(std::size(names))];
}

// How the customer pays a positive total: card, cash with change, cheque, or a credit note or
// gift voucher with the rest in cash.
QList<Payment> payFor(Dice &dice, qint64 total)
{
    // Of 100 values, 50 mean card, 35 cash, 5 cheque, 5 gift voucher and 5 credit note.
    const int how = dice.below(100);
    if (how < 50)
        return {{Cash, 0, QString()}, {Card, total, cardName(dice)}};
    if (how < 85) {
        // The note is the smallest of 500, 1000 and 2000 pence that covers the total, or else the
        // next multiple of 5000. A total of 1730 gives a note of 2000 and a change row of -270;
        // 6200 gives (6200 + 4999) / 5000 = 2, so 10000 and -3800. An exact amount leaves change
        // of 0.
        const qint64 note = total <= 500 ? 500 : total <= 1000 ? 1000 : total <= 2000 ? 2000 : ((total + 4999) / 5000) * 5000;
        return {{Cash, total - note, QString()}, {Cash, note, QString()}};
    }
    if (how < 90)
        return {{Cash, 0, QString()}, {QStringLiteral("CHEQUE"), total, QString()}};
    const QString token = how < 95 ? QStringLiteral("GIFTVOUCHER") : QStringLiteral("CREDITNOTE");
    // The token covers at most 2500 pence: a total of 3200 gives 2500 on the token and 700 in
    // cash, while 1800 is covered whole and gets no second cash row.
    const qint64 covered = std::min<qint64>(total, 2500);
    QList<Payment> payments{{Cash, 0, QString()}, {token, covered, QString()}};
    if (total > covered)
        payments.append({Cash, total - covered, QString()});
    return payments;
}

// The product list must not be empty, because items are drawn by its size. Lines are made before
// payments, which depend on their total. A return leaves early with its own payments, since
// payFor() is for positive totals.
Sale makeSale(Dice &dice, const QList<Product> &products, bool sunday)
{
    static const QString reasons[] = {QStringLiteral("WRONG SIZE"), QStringLiteral("FAULTY"), QStringLiteral("UNWANTED GIFT")};
    // Only ANNA (1) and TOM (2) may sell; SAM (3) may do nothing at the till.
    Sale sale{1 + dice.below(2), saleTime(dice, sunday), {}, {}};
    // Values 0 to 4 make a return, 5 to 7 a gift voucher sale, and 8 to 99 a sale of one to three
    // goods lines.
    const int kind = dice.below(100);
    if (kind < 5) {
        // A return, refunded in cash or on a credit note: the till negates a returned line's
        // prices and stores its quantity negative.
        const Product &product = products[dice.below(products.size())];
        sale.lines.append({product.plu, product.departmentId, product.department, product.description, -1,
                           -product.pence, 0, reasons[dice.below(std::size(reasons))]});
        if (dice.chance(50))
            sale.payments = {{Cash, 0, QString()}, {QStringLiteral("CREDITNOTE"), -product.pence, QString()}};
        else
            sale.payments = {{Cash, -product.pence, QString()}};
        return sale;
    }
    if (kind < 8) {
        const qint64 value = dice.chance(60) ? 2500 : 5000;
        sale.lines.append({QString(), QVariant(), QString(), QStringLiteral("GIFT VOUCHER"), 1, value, 0, QString()});
    } else {
        const int count = 1 + dice.below(3);
        for (int i = 0; i < count; ++i) {
            const Product &product = products[dice.below(products.size())];
            if (dice.chance(7)) {
                // An open-department line keyed at the till.
                sale.lines.append({QString(), product.departmentId, product.department, QStringLiteral("OPEN DEPARTMENT"),
                                   1, 500 + 50 * dice.below(20), 0, QString()});
                continue;
            }
            // A tenth of the price, cut down to a multiple of 50 pence: 3999 / 10 = 399, 399 / 50
            // = 7, 7 * 50 = 350. A price under 500 comes to 0 and is sold at full price even when
            // a discount is drawn.
            const qint64 discount = dice.chance(10) ? (product.pence / 10 / 50) * 50 : 0;
            sale.lines.append({product.plu, product.departmentId, product.department, product.description,
                               dice.chance(15) ? 2 : 1, product.pence - discount, discount, QString()});
        }
    }
    qint64 total = 0;
    for (const Line &line : sale.lines)
        total += line.total();
    sale.payments = payFor(dice, total);
    return sale;
}

struct DrawerEvent
{
    QString type;
    qint64 pence;
    QString reason;
    QTime time;
    int staff;
};

QList<DrawerEvent> drawerEventsOfDay(Dice &dice, bool sunday)
{
    static const QString noSaleReasons[] = {QStringLiteral("CHANGE FOR CUSTOMER"), QStringLiteral("CHECK FLOAT"),
                                            QStringLiteral("RECEIPT ROLL")};
    static const QString payOutReasons[] = {QStringLiteral("MILK AND TEA"), QStringLiteral("WINDOW CLEANER"),
                                            QStringLiteral("POSTAGE"), QStringLiteral("CLEANING MATERIALS")};
    QList<DrawerEvent> events;
    // Drawer events are manager functions: ANNA's.
    const int noSales = 1 + dice.below(3);
    for (int i = 0; i < noSales; ++i)
        events.append({QStringLiteral("NOSALE"), 0, noSaleReasons[dice.below(std::size(noSaleReasons))],
                       saleTime(dice, sunday), 1});
    // Between 250 and 250 + 50 * 29 = 1700 pence in steps of 50, negative because the money leaves
    // the drawer.
    if (dice.chance(40))
        events.append({QStringLiteral("PAYOUT"), -(250 + 50 * dice.below(30)),
                       payOutReasons[dice.below(std::size(payOutReasons))], saleTime(dice, sunday), 1});
    if (dice.chance(10))
        events.append({QStringLiteral("PAYIN"), 2000, QStringLiteral("FLOAT TOP UP"), saleTime(dice, sunday), 1});
    return events;
}

} // namespace

// Only adds rows and commits nothing itself; the caller holds the transaction. A second run on the
// same database would produce the same transaction numbers again.
void addDemoSales(DbSession &session, const QDate &today)
{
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

    QHash<int, QList<Product>> productsByBranch;
    for (const TillPlace &place : Tills) {
        if (!productsByBranch.contains(place.branch))
            productsByBranch.insert(place.branch, productsOf(session, place.branch));
    }

    Dice dice(20240601);
    for (const TillPlace &place : Tills) {
        const QList<Product> &products = productsByBranch.value(place.branch);
        // A branch without stock has nothing to draw from, so its tills get neither sales nor
        // drawer events.
        if (products.isEmpty())
            continue;
        int transactionCount = 0;
        for (int day = DaysOfSales - 1; day >= 0; --day) {
            const QDate date = today.addDays(-day);
            const bool sunday = date.dayOfWeek() == Qt::Sunday;
            QList<Sale> sales;
            const int count = salesOnDay(dice, date.dayOfWeek());
            for (int i = 0; i < count; ++i)
                sales.append(makeSale(dice, products, sunday));
            // Sales are made in random order of time; sorting them before they are numbered makes
            // the numbers rise through the day.
            std::sort(sales.begin(), sales.end(), [](const Sale &a, const Sale &b) { return a.time < b.time; });

            for (const Sale &sale : sales) {
                // Two digits of branch, two of till and eight of a running count: the first sale
                // at branch 1, till 2 is 010200000001. The count goes on from day to day, so
                // numbers do not repeat within a till, and the first four digits keep the tills
                // apart.
                const QString number = QStringLiteral("%1%2%3").arg(place.branch, 2, 10, QLatin1Char('0'))
                                           .arg(place.till, 2, 10, QLatin1Char('0'))
                                           .arg(++transactionCount, 8, 10, QLatin1Char('0'));
                qint64 saleTotal = 0;
                int item = 0;
                for (const Line &saleLine : sale.lines) {
                    const qint64 total = saleLine.total();
                    saleTotal += total;
                    line.bindValue(QStringLiteral("NO"), number);
                    line.bindValue(QStringLiteral("ITEM"), ++item);
                    line.bindValue(QStringLiteral("BRANCH"), place.branch);
                    line.bindValue(QStringLiteral("TILL"), place.till);
                    line.bindValue(QStringLiteral("QUANTITY"), saleLine.quantity);
                    line.bindValue(QStringLiteral("TOTAL"), money(total));
                    line.bindValue(QStringLiteral("EACH"), money(saleLine.each));
                    // The price before the discount: 3649 pence sold plus 350 off gives 3999. A
                    // returned line has no discount, so this is its negated price.
                    line.bindValue(QStringLiteral("RETAIL"), money(saleLine.each + saleLine.discount));
                    // DISCOUNT is what the whole line takes off, as the till stores it.
                    line.bindValue(QStringLiteral("DISCOUNT"), money(saleLine.discount * saleLine.units()));
                    line.bindValue(QStringLiteral("PLU"), textOrNull(saleLine.plu));
                    line.bindValue(QStringLiteral("DESCRIPTION"), saleLine.description);
                    line.bindValue(QStringLiteral("RETURN"), textOrNull(saleLine.returnReason));
                    line.bindValue(QStringLiteral("DATE"), date);
                    line.bindValue(QStringLiteral("TIME"), sale.time);
                    line.bindValue(QStringLiteral("CASHIER"), sale.cashier);
                    line.bindValue(QStringLiteral("DEPT"), saleLine.departmentId);
                    line.bindValue(QStringLiteral("DEPT_NAME"), textOrNull(saleLine.department));
                    line.exec();
                }
                for (const Payment &payment : sale.payments) {
                    tender.bindValue(QStringLiteral("TYPE"), payment.type);
                    tender.bindValue(QStringLiteral("AMOUNT"), money(payment.pence));
                    tender.bindValue(QStringLiteral("NO"), number);
                    tender.bindValue(QStringLiteral("NAME"), textOrNull(payment.cardName));
                    tender.bindValue(QStringLiteral("DATE"), date);
                    tender.bindValue(QStringLiteral("TIME"), sale.time);
                    tender.bindValue(QStringLiteral("STAFF"), sale.cashier);
                    // The total of the whole sale, repeated on each of its payment rows; AMOUNT
                    // holds the single payment.
                    tender.bindValue(QStringLiteral("TOTAL"), money(saleTotal));
                    tender.bindValue(QStringLiteral("BRANCH"), place.branch);
                    tender.bindValue(QStringLiteral("TILL"), place.till);
                    tender.exec();
                }
            }
            for (const DrawerEvent &event : drawerEventsOfDay(dice, sunday)) {
                drawer.bindValue(QStringLiteral("TYPE"), event.type);
                drawer.bindValue(QStringLiteral("AMOUNT"), money(event.pence));
                drawer.bindValue(QStringLiteral("REASON"), event.reason);
                drawer.bindValue(QStringLiteral("STAFF"), event.staff);
                drawer.bindValue(QStringLiteral("DATE"), date);
                drawer.bindValue(QStringLiteral("TIME"), event.time);
                drawer.bindValue(QStringLiteral("BRANCH"), place.branch);
                drawer.bindValue(QStringLiteral("TILL"), place.till);
                drawer.exec();
            }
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
