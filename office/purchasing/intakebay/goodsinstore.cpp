#include "office/purchasing/intakebay/goodsinstore.h"

#include "core/nameid.h"
#include "office/products/branchstockchange.h"
#include "office/framework/meanwhile.h"
#include "office/products/productstore.h"
#include "office/purchasing/orderlock.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

#include <algorithm>

namespace {

const QString latestFirst = QStringLiteral("MAX(ORDERS.DATE) DESC NULLS LAST, ORDERS.NO");
const QString bySupplier = QStringLiteral("MAX(PARAMETERS.NAME) NULLS FIRST, ");

OrderFilter between(const QString &column, const QDate &from, const QDate &to, const QString &orderBy)
{
    return OrderFilter{QStringLiteral(" AND ORDERS.%1 BETWEEN :FROM AND :TO").arg(column),
                       {{QStringLiteral(":FROM"), from}, {QStringLiteral(":TO"), to}},
                       orderBy};
}

OrderFilter contains(const QString &column, const QString &text, const QString &orderBy)
{
    if (text.isEmpty())
        return OrderFilter{QString(), {}, orderBy};
    return OrderFilter{QStringLiteral(" AND ORDERS.%1 LIKE :TEXT ESCAPE '\\'").arg(column),
                       {{QStringLiteral(":TEXT"), QLatin1Char('%') + DbQuery::escapeLike(text) + QLatin1Char('%')}},
                       orderBy};
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

OrderFilter OrderFilter::supplier(const QString &supplierId)
{
    const QString orderBy = bySupplier + latestFirst;
    if (supplierId.isEmpty())
        return OrderFilter{QString(), {}, orderBy};
    return OrderFilter{QStringLiteral(" AND ORDERS.SUPPLIER = :SUPPLIER"), {{QStringLiteral(":SUPPLIER"), supplierId.toLongLong()}},
                       orderBy};
}

OrderFilter OrderFilter::deliveryDates(const QDate &from, const QDate &to)
{
    return between(QStringLiteral("DELIVERY_DATE"), from, to,
                   bySupplier + QStringLiteral("MAX(ORDERS.DELIVERY_DATE) DESC NULLS LAST, ORDERS.NO"));
}

OrderFilter OrderFilter::orderDates(const QDate &from, const QDate &to)
{
    return between(QStringLiteral("DATE"), from, to, bySupplier + latestFirst);
}

OrderFilter OrderFilter::orderedBy(const QString &staffId)
{
    const QString orderBy = QStringLiteral("MAX(STAFF.SURNAME) NULLS FIRST, MAX(STAFF.FIRST_NAME) NULLS FIRST, ") + latestFirst;
    if (staffId.isEmpty())
        return OrderFilter{QString(), {}, orderBy};
    return OrderFilter{QStringLiteral(" AND ORDERS.STAFF = :STAFF"), {{QStringLiteral(":STAFF"), staffId.toLongLong()}}, orderBy};
}

OrderFilter OrderFilter::numberContains(const QString &text)
{
    return contains(QStringLiteral("NO"), text, QStringLiteral("ORDERS.NO, MAX(ORDERS.DATE) DESC NULLS LAST"));
}

OrderFilter OrderFilter::referenceContains(const QString &text)
{
    return contains(QStringLiteral("REF"), text, QStringLiteral("MAX(ORDERS.REF) NULLS FIRST, ") + latestFirst);
}

OrderFilter OrderFilter::numberIs(const QString &number)
{
    return OrderFilter{QStringLiteral(" AND ORDERS.NO = :NUMBER"), {{QStringLiteral(":NUMBER"), number}},
                       QStringLiteral("ORDERS.NO, MAX(ORDERS.DATE) DESC NULLS LAST")};
}

GoodsInStore::GoodsInStore(DbSession &session)
    : m_session(session)
{
}

QStringList GoodsInStore::column(const QString &sql, const QString &name)
{
    DbQuery query(m_session);
    query.run(sql);
    QStringList values;
    values.reserve(query.recordCount());
    for (; !query.eof(); query.next())
        values.append(query.text(name));
    return values;
}

QStringList GoodsInStore::supplierItems()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT PARAMETERS.NAME, PARAMETERS.ID AS SUPPLIER_ID FROM PARAMETERS "
                             "JOIN ORDERS ON PARAMETERS.ID = ORDERS.SUPPLIER WHERE PARAMETERS.TYPE = :TYPE "
                             "GROUP BY PARAMETERS.NAME, PARAMETERS.ID ORDER BY PARAMETERS.NAME NULLS FIRST, PARAMETERS.ID"),
              {{QStringLiteral(":TYPE"), QStringLiteral("SUPPLIER")}});
    QStringList items;
    for (; !query.eof(); query.next())
        items.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("SUPPLIER_ID"))));
    return items;
}

QStringList GoodsInStore::staffItems()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT STAFF.SURNAME, STAFF.FIRST_NAME, STAFF.ID FROM STAFF JOIN ORDERS ON STAFF.ID = ORDERS.STAFF "
                             "GROUP BY STAFF.SURNAME, STAFF.FIRST_NAME, STAFF.ID "
                             "ORDER BY STAFF.SURNAME NULLS FIRST, STAFF.FIRST_NAME NULLS FIRST, STAFF.ID"));
    QStringList items;
    for (; !query.eof(); query.next())
        items.append(NameIdItem::format(query.text(QStringLiteral("SURNAME")) + QLatin1Char(':') + query.text(QStringLiteral("FIRST_NAME")),
                                        query.text(QStringLiteral("ID"))));
    return items;
}

QStringList GoodsInStore::orderNumbers()
{
    return column(QStringLiteral("SELECT DISTINCT NO FROM ORDERS WHERE NO IS NOT NULL ORDER BY NO"), QStringLiteral("NO"));
}

QStringList GoodsInStore::orderReferences()
{
    return column(QStringLiteral("SELECT DISTINCT REF FROM ORDERS WHERE REF IS NOT NULL ORDER BY REF"), QStringLiteral("REF"));
}

QList<ActiveOrder> GoodsInStore::findOrders(const OrderFilter &filter)
{
    DbParams values = filter.values;
    values.append({QStringLiteral(":TYPE"), QStringLiteral("SUPPLIER")});
    values.append({QStringLiteral(":ACTIVE"), QStringLiteral("ACTIVE")});
    DbQuery query(m_session);
    query.run(QStringLiteral(
                  "SELECT ORDERS.NO, MAX(ORDERS.REF) AS REF, MAX(PARAMETERS.NAME) AS SUPPLIER_NAME, "
                  "MAX(STAFF.SURNAME) AS SURNAME, MAX(STAFF.FIRST_NAME) AS FIRST_NAME, MAX(ORDERS.DATE) AS ORDER_DATE, "
                  "MAX(ORDERS.DELIVERY_DATE) AS DELIVERY_DATE, SUM(ORDERS.QTY) AS TOTAL_ORDERED, "
                  "SUM(COALESCE(ORDERS.DELIVERY, 0)) AS TOTAL_DELIVERED "
                  "FROM ORDERS JOIN PARAMETERS ON PARAMETERS.ID = ORDERS.SUPPLIER AND PARAMETERS.TYPE = :TYPE "
                  "JOIN STAFF ON STAFF.ID = ORDERS.STAFF WHERE ORDERS.STATUS = :ACTIVE")
                  + filter.condition + QStringLiteral(" GROUP BY ORDERS.NO ORDER BY ") + filter.orderBy,
              values);
    QList<ActiveOrder> orders;
    orders.reserve(query.recordCount());
    for (; !query.eof(); query.next()) {
        ActiveOrder order;
        order.number = query.text(QStringLiteral("NO"));
        order.reference = query.text(QStringLiteral("REF"));
        order.supplierName = query.text(QStringLiteral("SUPPLIER_NAME"));
        order.orderedBy = query.text(QStringLiteral("SURNAME")) + QLatin1Char(':') + query.text(QStringLiteral("FIRST_NAME"));
        order.orderDate = query.date(QStringLiteral("ORDER_DATE"));
        order.deliveryDate = query.date(QStringLiteral("DELIVERY_DATE"));
        order.ordered = query.integer(QStringLiteral("TOTAL_ORDERED"));
        order.delivered = query.integer(QStringLiteral("TOTAL_DELIVERED"));
        orders.append(order);
    }
    return orders;
}

GoodsInOrder GoodsInStore::readOrder(const QString &number)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ORDERS.PLU, ORDERS.QTY, ORDERS.DELIVERY, ORDERS.COST, ORDERS.REASON, ORDERS.DELIVERY_DATE, "
                             "ORDERS.STATUS, PRODUCTS.SKU, PRODUCTS.BRANDLABEL_NAME, PRODUCTS.EXTERNAL_BARCODE, "
                             "PRODUCTS.SERIAL_NO, PRODUCTS.DESCRIPTION FROM ORDERS JOIN PRODUCTS ON PRODUCTS.PLU = ORDERS.PLU "
                             "WHERE ORDERS.NO = :NO ORDER BY PRODUCTS.BRANDLABEL_NAME NULLS FIRST, "
                             "PRODUCTS.DESCRIPTION NULLS FIRST, ORDERS.PLU, ORDERS.ID"),
              {{QStringLiteral(":NO"), number}});
    GoodsInOrder order;
    order.number = number;
    if (query.eof())
        return order;
    order.comment = query.text(QStringLiteral("REASON"));
    order.deliveryDate = query.date(QStringLiteral("DELIVERY_DATE"));
    order.status = query.text(QStringLiteral("STATUS"));
    order.lines.reserve(query.recordCount());
    for (; !query.eof(); query.next()) {
        GoodsInLine line;
        line.plu = query.text(QStringLiteral("PLU"));
        line.sku = query.text(QStringLiteral("SKU"));
        line.brand = query.text(QStringLiteral("BRANDLABEL_NAME"));
        line.external = query.text(QStringLiteral("EXTERNAL_BARCODE"));
        line.serialNo = query.text(QStringLiteral("SERIAL_NO"));
        line.description = query.text(QStringLiteral("DESCRIPTION"));
        line.ordered = query.integer(QStringLiteral("QTY"));
        line.delivered = query.integer(QStringLiteral("DELIVERY"));
        line.cost = query.money(QStringLiteral("COST"));
        order.lines.append(line);
    }
    return order;
}

std::optional<qint64> GoodsInStore::parseBookIn(const QString &text)
{
    return LineQuantity::parse(text);
}

QString GoodsInStore::bookInRefusal(const QString &text, const QString &plu)
{
    return LineQuantity::refusal(text, QStringLiteral("PLU ") + plu);
}

LoadedLines GoodsInOrder::loadedLines() const
{
    QMap<QString, QPair<qint64, qint64>> sums;
    for (const GoodsInLine &line : lines) {
        sums[line.plu].first += line.ordered;
        sums[line.plu].second += line.delivered;
    }
    LoadedLines loaded;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        loaded.insert(it.key(), {{QStringLiteral("QTY"), it->first}, {QStringLiteral("DELIVERY"), it->second}});
    return loaded;
}

QString BookingResult::clashText() const
{
    return Meanwhile::describe(clashes, [](const QString &plu) { return QStringLiteral("PLU ") + plu; },
                               {{QStringLiteral("QTY"), QStringLiteral("ordered")}, {QStringLiteral("DELIVERY"), QStringLiteral("booked in")}});
}

BookingResult GoodsInStore::book(const QString &number, const QList<BookIn> &lines, bool tickets, const QDate &today,
                                 const LoadedLines &loaded)
{
    QList<BookIn> toBook;
    for (const BookIn &line : lines) {
        if (line.quantity > 0)
            toBook.append(line);
    }
    BookingResult result;
    if (toBook.isEmpty())
        return result;
    std::stable_sort(toBook.begin(), toBook.end(), [](const BookIn &a, const BookIn &b) { return a.plu < b.plu; });

    QString current;
    try {
        DbTransaction transaction(m_session);
        OrderLock::take(m_session, number);
        DbQuery branch(m_session);
        branch.run(QStringLiteral("SELECT ID FROM BRANCHES WHERE ID = :ID"), {{QStringLiteral(":ID"), ReceivingBranch}});
        if (branch.eof()) {
            result.outcome = BookingResult::Outcome::BranchMissing;
            return result;
        }
        if (!loaded.isEmpty()) {
            // The lines as stored now, under the order's lock, against the ones the window read.
            DbQuery stored(m_session);
            stored.run(QStringLiteral("SELECT PLU, SUM(QTY) AS QTY, SUM(COALESCE(DELIVERY, 0)) AS DELIVERY FROM ORDERS "
                                      "WHERE NO = :NO GROUP BY PLU"),
                       {{QStringLiteral(":NO"), number}});
            LoadedLines now;
            for (; !stored.eof(); stored.next())
                now.insert(stored.text(QStringLiteral("PLU")), {{QStringLiteral("QTY"), stored.integer(QStringLiteral("QTY"))},
                                                                 {QStringLiteral("DELIVERY"), stored.integer(QStringLiteral("DELIVERY"))}});
            LineChanges booking;
            for (const BookIn &line : toBook) {
                if (loaded.contains(line.plu) && now.contains(line.plu))
                    booking.changed.append(line.plu);
            }
            result.clashes = DocumentLines::clashes(loaded, now, booking);
            if (!result.clashes.isEmpty()) {
                result.outcome = BookingResult::Outcome::ChangedMeanwhile;
                return result;
            }
        }
        ProductStore products(m_session);
        DbQuery delivery(m_session);
        DbQuery lastDelivery(m_session);
        for (const BookIn &line : toBook) {
            current = line.plu;
            delivery.run(QStringLiteral("UPDATE ORDERS SET DELIVERY = COALESCE(DELIVERY, 0) + :QTY, DELIVERY_DATE = :TODAY "
                                        "WHERE NO = :NO AND PLU = :PLU"),
                         {{QStringLiteral(":QTY"), line.quantity},
                          {QStringLiteral(":TODAY"), today},
                          {QStringLiteral(":NO"), number},
                          {QStringLiteral(":PLU"), line.plu}});
            if (delivery.rowsAffected() == 0) {
                result.outcome = BookingResult::Outcome::LineMissing;
                result.plu = line.plu;
                result.logLines.clear();
                return result;
            }
            result.logLines.append(QStringLiteral("UPDATE ORDERS SET DELIVERY = DELIVERY + %1, DELIVERY_DATE = %2 "
                                                  "WHERE NO = %3 AND PLU = %4")
                                       .arg(line.quantity)
                                       .arg(quoted(today.toString(Qt::ISODate)), quoted(number), quoted(line.plu)));

            BranchStockChange change;
            change.branchId = ReceivingBranch;
            change.add(QStringLiteral("STOCK_QUANTITY"), line.quantity);
            if (tickets)
                change.add(QStringLiteral("BARCODES_QUANTITY"), line.quantity);
            if (!products.writeBranch(line.plu, change)) {
                result.outcome = BookingResult::Outcome::BranchMissing;
                result.logLines.clear();
                return result;
            }
            lastDelivery.run(QStringLiteral("UPDATE PRODUCTS SET DATE_LASTDEL = :TODAY WHERE PLU = :PLU"),
                             {{QStringLiteral(":TODAY"), today}, {QStringLiteral(":PLU"), line.plu}});
        }
        current.clear();
        transaction.commit();
    } catch (const DbError &error) {
        result.outcome = BookingResult::Outcome::Failed;
        result.plu = current;
        result.error = error.message();
        result.logLines.clear();
        return result;
    }
    result.outcome = BookingResult::Outcome::Booked;
    return result;
}

qint64 GoodsInStore::supplierIdByName(const QString &name)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ID FROM PARAMETERS WHERE TYPE = :TYPE AND NAME = :NAME ORDER BY ID LIMIT 1"),
              {{QStringLiteral(":TYPE"), QStringLiteral("SUPPLIER")}, {QStringLiteral(":NAME"), name}});
    return query.eof() ? 0 : query.integer(QStringLiteral("ID"));
}
