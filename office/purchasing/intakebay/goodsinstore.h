#pragma once

#include "core/linequantity.h"
#include "core/money.h"
#include "office/framework/loadedlines.h"
#include "platform/db/dbparams.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DbSession;

// One active order as the goods-in list shows it: the order's figures summed over its lines.
struct ActiveOrder
{
    QString number;
    QString reference;
    QString supplierName;
    QString orderedBy;  // SURNAME:FIRST_NAME
    QDate orderDate;
    QDate deliveryDate;  // the latest of its lines
    qint64 ordered = 0;
    qint64 delivered = 0;

    // Delivered minus ordered: negative while goods are due.
    qint64 outstanding() const { return delivered - ordered; }
};

// Which active orders to list and in which order: an extra condition on ORDERS' lines (empty
// for none) with its bound values, and the ordering of the grouped rows.
struct OrderFilter
{
    QString condition;  // opened with " AND "
    DbParams values;
    QString orderBy;

    static OrderFilter supplier(const QString &supplierId);  // empty: every active order
    static OrderFilter deliveryDates(const QDate &from, const QDate &to);
    static OrderFilter orderDates(const QDate &from, const QDate &to);
    static OrderFilter orderedBy(const QString &staffId);    // empty: every active order
    static OrderFilter numberContains(const QString &text);  // empty: every active order
    static OrderFilter referenceContains(const QString &text);
    // The one order, as the list is reloaded after its booking.
    static OrderFilter numberIs(const QString &number);
};

// One line of an order as the booking dialog shows it.
struct GoodsInLine
{
    QString plu, sku, brand, external, serialNo, description;
    qint64 ordered = 0;
    qint64 delivered = 0;
    Money cost;  // the order line's cost: the whole line's, not one item's

    qint64 outstanding() const { return delivered - ordered; }
};

// An order's lines whose product exists, by brand, description and PLU, with the comment,
// delivery date and status of its first line.
struct GoodsInOrder
{
    QString number;
    QString comment;
    QDate deliveryDate;
    QString status;
    QList<GoodsInLine> lines;
    // Each PLU's ordered and booked-in quantities (QTY, DELIVERY) as read: a booking made from
    // them is refused when another desk changed them meanwhile.
    LoadedLines loadedLines() const;
};

// A quantity to book against one PLU of the order.
struct BookIn
{
    QString plu;
    qint64 quantity = 0;
};

struct BookingResult
{
    enum class Outcome {
        Booked,          // committed; logLines tell what was written
        NothingToBook,   // no quantity above 0
        BranchMissing,   // branch 1 has no BRANCHES row: nothing written
        LineMissing,     // the order no longer holds the PLU: nothing written
        ChangedMeanwhile,  // another desk changed a line being booked since it was read: nothing written
        Failed,          // a statement failed: nothing written
    };
    Outcome outcome = Outcome::NothingToBook;
    QString plu;    // LineMissing and Failed (empty when the commit failed)
    QString error;  // Failed
    QStringList logLines;
    QList<LineClash> clashes{};  // ChangedMeanwhile
    // ChangedMeanwhile: what the user is told.
    QString clashText() const;
};

// Goods in on one database session: the active orders and their search lists, one order's
// lines, and the booking, which is one transaction under the order's lock.
class GoodsInStore
{
public:
    // The branch that receives every delivery.
    static constexpr qint64 ReceivingBranch = 1;
    // The largest quantity one "Book In:" cell may book: the one limit of typed quantities.
    static constexpr qint64 MaxBookIn = LineQuantity::Max;

    explicit GoodsInStore(DbSession &session);

    // The pick lists, each from every order whatever its status: suppliers "NAME=ID" and staff
    // "SURNAME:FIRST_NAME=ID" that have an order, every order number and reference.
    QStringList supplierItems();
    QStringList staffItems();
    QStringList orderNumbers();
    QStringList orderReferences();

    // The active orders whose supplier and staff rows exist, with a line matching the filter.
    QList<ActiveOrder> findOrders(const OrderFilter &filter);

    GoodsInOrder readOrder(const QString &number);

    // The quantity of a "Book In:" text: empty is 0; otherwise only digits, at most MaxBookIn.
    static std::optional<qint64> parseBookIn(const QString &text);
    // "The quantity \"6X\" of PLU 0000000100 is refused: ..."
    static QString bookInRefusal(const QString &text, const QString &plu);

    // Books the quantities (0 skipped) in one transaction that first takes the order's lock:
    // per line DELIVERY raised and DELIVERY_DATE set on the order's rows of the PLU, branch 1's
    // STOCK_QUANTITY (and with tickets BARCODES_QUANTITY) raised by one upsert, and the
    // product's DATE_LASTDEL. Lines are written in PLU order, so bookings sharing products
    // take their row locks in one order. Anything but Booked leaves the database as it was.
    // With the order's lines as the window read them (GoodsInOrder::loadedLines), a line being
    // booked whose quantities another desk changed since (a booking, an edit in Buyline) is
    // not booked: ChangedMeanwhile, nothing written, until the window accepts them
    // (DocumentLines::accept).
    BookingResult book(const QString &number, const QList<BookIn> &lines, bool tickets, const QDate &today,
                       const LoadedLines &loaded = LoadedLines());

    // The supplier's PARAMETERS ID by name (the lowest when names repeat); 0 when none.
    qint64 supplierIdByName(const QString &name);

private:
    QStringList column(const QString &sql, const QString &name);

    DbSession &m_session;
};
