#include "office/purchasing/orderstore.h"

#include "core/nameid.h"
#include "office/framework/meanwhile.h"
#include "office/products/productstore.h"
#include "office/purchasing/orderlock.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString orderColumns = QStringLiteral(
    "SELECT ORDERS.NO, ORDERS.REF, ORDERS.DATE, ORDERS.REASON, ORDERS.STATUS, ORDERS.SUPPLIER, ORDERS.START_DATE, "
    "ORDERS.END_DATE, ORDERS.PLU, ORDERS.QTY, ORDERS.COST, ORDERS.RETAIL, ORDERS.DELIVERY, ORDERS.DELIVERY_DATE, "
    "PRODUCTS.DESCRIPTION, PRODUCTS.SKU, PRODUCTS.BRANDLABEL_NAME, PRODUCTS.SUPPLIER_NAME, "
    "STAFF.SURNAME, STAFF.FIRST_NAME, SUPPLIERS.NAME AS SUPPLIER_PARAMETER "
    "FROM ORDERS JOIN PRODUCTS ON PRODUCTS.PLU = ORDERS.PLU JOIN STAFF ON STAFF.ID = ORDERS.STAFF "
    "LEFT JOIN PARAMETERS SUPPLIERS ON SUPPLIERS.ID = ORDERS.SUPPLIER "
    "WHERE ORDERS.NO = :NO ORDER BY ");

// What is stored for one PLU of an order before it is rewritten.
struct StoredBooking
{
    qint64 delivered = 0;
    QDate deliveryDate;
    bool productExists = false;
};

} // namespace

QString SupplierAddress::addressLine() const
{
    const QString gap = QStringLiteral("   ");
    return QStringList{houseNoName, street, area, townCity, county, postcode}.join(gap) + gap + QStringLiteral("TEL: ")
        + telephone + gap + QStringLiteral("FAX: ") + fax;
}

QString SupplierAddress::shownAddressLine() const
{
    const QStringList parts = {houseNoName, street, area, townCity, county, postcode, telephone, fax};
    const bool none = std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) { return part.trimmed().isEmpty(); });
    return none ? QStringLiteral("none") : addressLine();
}

OrderStore::OrderStore(DbSession &session)
    : m_session(session)
{
}

qint64 OrderStore::rowCount()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT COUNT(*) AS N FROM ORDERS"));
    return query.integer(QStringLiteral("N"));
}

QStringList OrderStore::suppliers()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT NAME, ID FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
              {{QStringLiteral(":TYPE"), QStringLiteral("SUPPLIER")}});
    QStringList lines;
    for (; !query.eof(); query.next())
        lines.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
    return lines;
}

std::optional<OrderProduct> OrderStore::product(const QString &plu)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT PLU, DESCRIPTION, SKU, BRANDLABEL_NAME, CURRENT_COST_PRICE, RETAIL_PRICE "
                             "FROM PRODUCTS WHERE PLU = :PLU"),
              {{QStringLiteral(":PLU"), plu}});
    if (query.eof())
        return std::nullopt;
    return OrderProduct{query.text(QStringLiteral("PLU")),
                        query.text(QStringLiteral("DESCRIPTION")),
                        query.text(QStringLiteral("SKU")),
                        query.text(QStringLiteral("BRANDLABEL_NAME")),
                        query.money(QStringLiteral("CURRENT_COST_PRICE")),
                        query.money(QStringLiteral("RETAIL_PRICE"))};
}

SupplierAddress OrderStore::supplierAddress(qint64 supplierId)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT LEADTIME, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, POSTCODE, TELEPHONE, "
                             "FAX, TERMS FROM ADDRESSES WHERE PARENT_ID = :ID ORDER BY ID LIMIT 1"),
              {{QStringLiteral(":ID"), supplierId}});
    SupplierAddress address;
    if (query.eof())
        return address;
    address.leadTime = query.integer(QStringLiteral("LEADTIME"));
    address.houseNoName = query.text(QStringLiteral("HOUSE_NO_NAME"));
    address.street = query.text(QStringLiteral("STREET"));
    address.area = query.text(QStringLiteral("AREA"));
    address.townCity = query.text(QStringLiteral("TOWN_CITY"));
    address.county = query.text(QStringLiteral("COUNTY"));
    address.postcode = query.text(QStringLiteral("POSTCODE"));
    address.telephone = query.text(QStringLiteral("TELEPHONE"));
    address.fax = query.text(QStringLiteral("FAX"));
    address.terms = query.text(QStringLiteral("TERMS"));
    return address;
}

CompanyAddress OrderStore::companyAddress()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT COMPANY_NAME, COMPANY_NO, VAT_NO, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, "
                             "POSTCODE, TELEPHONE, FAX FROM COMPANY ORDER BY ID LIMIT 1"));
    CompanyAddress company;
    if (query.eof())
        return company;
    auto t = [&query](const char *name) { return query.text(QString::fromLatin1(name)); };
    company = CompanyAddress{true,        t("COMPANY_NAME"), t("COMPANY_NO"), t("VAT_NO"),   t("HOUSE_NO_NAME"), t("STREET"),
                             t("AREA"),   t("TOWN_CITY"),    t("COUNTY"),     t("POSTCODE"), t("TELEPHONE"),     t("FAX")};
    return company;
}

CompanyFooter OrderStore::company()
{
    const CompanyAddress c = companyAddress();
    CompanyFooter footer;
    if (!c.found)
        return footer;
    footer.addressLine = c.name + QStringLiteral(", ") + c.houseNoName + QLatin1Char(' ') + c.street + QStringLiteral(", ")
        + c.area + QStringLiteral(", ") + c.townCity + QStringLiteral(", ") + c.county + QStringLiteral(", ") + c.postcode
        + QStringLiteral(", Tel: ") + c.telephone + QStringLiteral(", Fax: ") + c.fax;
    footer.companyNo = c.companyNo;
    footer.vatNo = c.vatNo;
    return footer;
}

bool OrderStore::exists(const QString &number)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ID FROM ORDERS WHERE NO = :NO LIMIT 1"), {{QStringLiteral(":NO"), number}});
    return !query.eof();
}

OrderNumber OrderStore::proposeNumber(const QString &supplierName, const QString &staffId, const QString &userName)
{
    return OrderNumber::make(supplierName, staffId, userName, rowCount());
}

std::optional<PurchaseOrder> OrderStore::load(const QString &number)
{
    return read(number, QStringLiteral("PRODUCTS.BRANDLABEL_NAME NULLS FIRST, PRODUCTS.DESCRIPTION NULLS FIRST, "
                                       "ORDERS.PLU, PRODUCTS.SKU NULLS FIRST, ORDERS.ID"));
}

std::optional<PurchaseOrder> OrderStore::loadForPrint(const QString &number)
{
    return read(number, QStringLiteral("ORDERS.PLU, ORDERS.ID"));
}

std::optional<PurchaseOrder> OrderStore::read(const QString &number, const QString &orderBy)
{
    DbQuery query(m_session);
    query.run(orderColumns + orderBy, {{QStringLiteral(":NO"), number}});
    if (query.eof())
        return std::nullopt;

    PurchaseOrder order;
    order.number = query.text(QStringLiteral("NO"));
    order.reference = query.text(QStringLiteral("REF"));
    order.orderDate = query.date(QStringLiteral("DATE"));
    order.reason = query.text(QStringLiteral("REASON"));
    order.status = query.text(QStringLiteral("STATUS"));
    order.supplierId = query.integer(QStringLiteral("SUPPLIER"));
    order.supplierName = query.isNull(QStringLiteral("SUPPLIER_PARAMETER")) ? query.text(QStringLiteral("SUPPLIER_NAME"))
                                                                            : query.text(QStringLiteral("SUPPLIER_PARAMETER"));
    order.deliveryStart = query.date(QStringLiteral("START_DATE"));
    order.deliveryEnd = query.date(QStringLiteral("END_DATE"));
    order.orderedBy = query.text(QStringLiteral("SURNAME")) + QStringLiteral(", ") + query.text(QStringLiteral("FIRST_NAME"));
    for (; !query.eof(); query.next()) {
        OrderLine line;
        line.ordered = query.integer(QStringLiteral("QTY"));
        line.delivered = query.integer(QStringLiteral("DELIVERY"));
        line.deliveryDate = query.date(QStringLiteral("DELIVERY_DATE"));
        line.cost = query.money(QStringLiteral("COST"));
        line.retail = query.money(QStringLiteral("RETAIL"));
        line.product = OrderProduct{query.text(QStringLiteral("PLU")),
                                    query.text(QStringLiteral("DESCRIPTION")),
                                    query.text(QStringLiteral("SKU")),
                                    query.text(QStringLiteral("BRANDLABEL_NAME")),
                                    line.cost / line.ordered,
                                    line.retail / line.ordered};
        order.appendStoredLine(line);
    }
    order.markLoaded();
    return order;
}

QString OrderSaveResult::clashText() const
{
    static const QMap<QString, QString> captions = {
        {QStringLiteral("REF"), QStringLiteral("Order reference")}, {QStringLiteral("REASON"), QStringLiteral("Order reason")},
        {QStringLiteral("STATUS"), QStringLiteral("Status")},        {QStringLiteral("DATE"), QStringLiteral("Order date")},
        {QStringLiteral("START_DATE"), QStringLiteral("Delivery from")}, {QStringLiteral("END_DATE"), QStringLiteral("Delivery to")},
        {QStringLiteral("SUPPLIER"), QStringLiteral("Supplier")},   {QStringLiteral("QTY"), QStringLiteral("quantity")},
        {QStringLiteral("COST"), QStringLiteral("cost")},            {QStringLiteral("RETAIL"), QStringLiteral("retail")}};
    QStringList parts;
    if (!headerClashes.isEmpty())
        parts.append(Meanwhile::describe(headerClashes, captions));
    if (!lineClashes.isEmpty())
        parts.append(Meanwhile::describe(lineClashes, [](const QString &plu) { return QStringLiteral("PLU ") + plu; }, captions));
    return parts.join(QLatin1Char('\n'));
}

OrderSaveResult OrderStore::save(PurchaseOrder &order, const std::optional<OrderNumber> &proposed, qint64 staffId,
                                 const QDateTime &now)
{
    PurchaseOrder saved = order;
    DbTransaction transaction(m_session);
    if (proposed) {
        OrderLock::takeNumbering(m_session);
        OrderNumber number = *proposed;
        while (exists(number.text()))
            number = number.next();
        saved.number = number.text();
        // A reference or reason filled with the proposed number follows the number saved.
        if (saved.reference == proposed->text())
            saved.reference = saved.number;
        if (saved.reason == proposed->text())
            saved.reason = saved.number;
    }
    OrderLock::take(m_session, saved.number);

    // The order as stored now, summed by PLU as it is loaded; the header from its first row.
    DbQuery stored(m_session);
    stored.run(QStringLiteral("SELECT ORDERS.PLU, ORDERS.QTY, ORDERS.COST, ORDERS.RETAIL, ORDERS.DELIVERY, ORDERS.DELIVERY_DATE, "
                              "ORDERS.REF, ORDERS.REASON, ORDERS.STATUS, ORDERS.DATE, ORDERS.START_DATE, ORDERS.END_DATE, "
                              "ORDERS.SUPPLIER, PRODUCTS.ID AS PRODUCT_ID, STAFF.ID AS STAFF_ROW "
                              "FROM ORDERS LEFT JOIN PRODUCTS ON PRODUCTS.PLU = ORDERS.PLU "
                              "LEFT JOIN STAFF ON STAFF.ID = ORDERS.STAFF WHERE ORDERS.NO = :NO "
                              "ORDER BY ORDERS.ID"),
               {{QStringLiteral(":NO"), saved.number}});
    QHash<QString, StoredBooking> bookings;
    QSet<QString> shown;
    PurchaseOrder storedOrder;
    bool first = true;
    for (; !stored.eof(); stored.next()) {
        const QString plu = stored.text(QStringLiteral("PLU"));
        if (first) {
            storedOrder.reference = stored.text(QStringLiteral("REF"));
            storedOrder.reason = stored.text(QStringLiteral("REASON"));
            storedOrder.status = stored.text(QStringLiteral("STATUS"));
            storedOrder.orderDate = stored.date(QStringLiteral("DATE"));
            storedOrder.deliveryStart = stored.date(QStringLiteral("START_DATE"));
            storedOrder.deliveryEnd = stored.date(QStringLiteral("END_DATE"));
            storedOrder.supplierId = stored.integer(QStringLiteral("SUPPLIER"));
            first = false;
        }
        StoredBooking &booking = bookings[plu];
        booking.delivered += stored.integer(QStringLiteral("DELIVERY"));
        const QDate date = stored.date(QStringLiteral("DELIVERY_DATE"));
        if (date.isValid() && (!booking.deliveryDate.isValid() || date > booking.deliveryDate))
            booking.deliveryDate = date;
        booking.productExists = !stored.isNull(QStringLiteral("PRODUCT_ID"));
        // A line no window shows (its product or staff member gone) goes with the next save.
        if (booking.productExists && !stored.isNull(QStringLiteral("STAFF_ROW")))
            shown.insert(plu);
        OrderLine line;
        line.product.plu = plu;
        line.ordered = stored.integer(QStringLiteral("QTY"));
        line.cost = stored.money(QStringLiteral("COST"));
        line.retail = stored.money(QStringLiteral("RETAIL"));
        if (const int index = storedOrder.indexOf(plu); index >= 0) {
            OrderLine sum = storedOrder.line(index);
            sum.ordered += line.ordered;
            sum.cost += line.cost;
            sum.retail += line.retail;
            storedOrder.replaceLine(index, sum);
        } else {
            storedOrder.appendStoredLine(line);
        }
    }

    const LoadedLines current = saved.lineValues();
    const LineChanges changes = DocumentLines::changes(saved.loadedLines, current);
    for (const QString &plu : changes.removed) {
        const StoredBooking booking = bookings.value(plu);
        if (booking.delivered > 0 && booking.productExists)
            return OrderSaveResult{OrderSaveResult::Outcome::BookedInLineMissing, saved.number, plu, {}, {}};
    }
    const LoadedRow storedHeader = first ? LoadedRow() : LoadedRow::ofValues(storedOrder.headerValues());
    const LoadedRow::Edit header = saved.loadedHeader.edit(saved.headerValues(), storedHeader);
    const QList<LineClash> lineClashes = DocumentLines::clashes(saved.loadedLines, storedOrder.lineValues(), changes);
    if (!header.clashes.isEmpty() || !lineClashes.isEmpty())
        return OrderSaveResult{OrderSaveResult::Outcome::ChangedMeanwhile, saved.number, QString(), header.clashes, lineClashes};

    DbQuery write(m_session);
    if (!first && !header.edited.isEmpty()) {
        QStringList assignments;
        DbParams values{{QStringLiteral(":NO"), saved.number}};
        for (auto it = header.edited.cbegin(); it != header.edited.cend(); ++it) {
            assignments.append(QStringLiteral("%1 = :%1").arg(it.key()));
            values.append({QLatin1Char(':') + it.key(), it.value()});
        }
        write.run(QStringLiteral("UPDATE ORDERS SET %1 WHERE NO = :NO").arg(assignments.join(QStringLiteral(", "))), values);
    }
    QStringList removed = changes.removed;
    for (auto it = bookings.cbegin(); it != bookings.cend(); ++it) {
        if (!shown.contains(it.key()) && !current.contains(it.key()) && !removed.contains(it.key()))
            removed.append(it.key());
    }
    for (const QString &plu : std::as_const(removed))
        write.run(QStringLiteral("DELETE FROM ORDERS WHERE NO = :NO AND PLU = :PLU"),
                  {{QStringLiteral(":NO"), saved.number}, {QStringLiteral(":PLU"), plu}});
    for (const QString &plu : changes.changed) {
        const OrderLine &line = saved.line(saved.indexOf(plu));
        write.run(QStringLiteral("UPDATE ORDERS SET QTY = :QTY, COST = :COST, RETAIL = :RETAIL WHERE NO = :NO AND PLU = :PLU"),
                  {{QStringLiteral(":QTY"), line.ordered},
                   {QStringLiteral(":COST"), QVariant::fromValue(line.cost)},
                   {QStringLiteral(":RETAIL"), QVariant::fromValue(line.retail)},
                   {QStringLiteral(":NO"), saved.number},
                   {QStringLiteral(":PLU"), plu}});
    }
    write.setSql(QStringLiteral(
        "INSERT INTO ORDERS (NO, REF, DATE, TIME, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, DELIVERY, "
        "DELIVERY_DATE, STATUS, START_DATE, END_DATE) VALUES (:NO, :REF, :DATE, :TIME, :STAFF, :REASON, :PLU, :QTY, "
        ":COST, :RETAIL, :SUPPLIER, :DELIVERY, :DELIVERY_DATE, :STATUS, :START_DATE, :END_DATE)"));
    for (const QString &plu : changes.added) {
        const OrderLine &line = saved.line(saved.indexOf(plu));
        // A line added after another desk's line of the PLU went keeps that line's booking.
        const StoredBooking booking = bookings.value(plu);
        write.bindValue(QStringLiteral(":NO"), saved.number);
        write.bindValue(QStringLiteral(":REF"), saved.reference);
        write.bindValue(QStringLiteral(":DATE"), saved.orderDate);
        write.bindValue(QStringLiteral(":TIME"), now.time());
        write.bindValue(QStringLiteral(":STAFF"), staffId);
        write.bindValue(QStringLiteral(":REASON"), saved.reason);
        write.bindValue(QStringLiteral(":PLU"), line.product.plu);
        write.bindValue(QStringLiteral(":QTY"), line.ordered);
        write.bindValue(QStringLiteral(":COST"), line.cost);
        write.bindValue(QStringLiteral(":RETAIL"), line.retail);
        write.bindValue(QStringLiteral(":SUPPLIER"), saved.supplierId);
        write.bindValue(QStringLiteral(":DELIVERY"), booking.delivered);
        write.bindValue(QStringLiteral(":DELIVERY_DATE"), booking.deliveryDate);
        write.bindValue(QStringLiteral(":STATUS"), saved.status);
        write.bindValue(QStringLiteral(":START_DATE"), saved.deliveryStart);
        write.bindValue(QStringLiteral(":END_DATE"), saved.deliveryEnd);
        write.exec();
    }
    transaction.commit();
    saved.markLoaded();
    order = saved;
    return OrderSaveResult{OrderSaveResult::Outcome::Saved, saved.number, QString(), {}, {}};
}

QList<OrderSummary> OrderStore::search(const SearchFilter &filter, std::optional<qint64> supplierId)
{
    DbParams params = filter.values;
    QString sql = QStringLiteral(
        "SELECT MAX(PRODUCTS.SUPPLIER_NAME) AS SUPPLIER_NAME, ORDERS.NO, MAX(ORDERS.REF) AS REF, MAX(ORDERS.DATE) AS DATE, "
        "MAX(ORDERS.REASON) AS REASON, MAX(STAFF.USERNAME) AS USERNAME, MAX(ORDERS.STATUS) AS STATUS, "
        "MAX(ORDERS.DELIVERY_DATE) AS DELIVERY_DATE, SUM(ORDERS.QTY) AS TOTAL_QTY, SUM(ORDERS.COST) AS TOTAL_COST, "
        "SUM(ORDERS.RETAIL) AS TOTAL_RETAIL, SUM(COALESCE(ORDERS.DELIVERY, 0)) AS TOTAL_DELIVERY "
        "FROM ORDERS JOIN PRODUCTS ON PRODUCTS.PLU = ORDERS.PLU JOIN STAFF ON STAFF.ID = ORDERS.STAFF WHERE 1 = 1");
    if (supplierId) {
        sql += QStringLiteral(" AND ORDERS.SUPPLIER = :SUPPLIER_ID");
        params.append({QStringLiteral(":SUPPLIER_ID"), *supplierId});
    }
    sql += filter.text + QStringLiteral(" GROUP BY ORDERS.NO ORDER BY MAX(ORDERS.DATE) NULLS FIRST, ORDERS.NO");
    DbQuery query(m_session);
    query.run(sql, params);
    QList<OrderSummary> orders;
    orders.reserve(query.recordCount());
    for (; !query.eof(); query.next()) {
        OrderSummary order;
        order.supplierName = query.text(QStringLiteral("SUPPLIER_NAME"));
        order.number = query.text(QStringLiteral("NO"));
        order.reference = query.text(QStringLiteral("REF"));
        order.orderDate = query.date(QStringLiteral("DATE"));
        order.reason = query.text(QStringLiteral("REASON"));
        order.orderedBy = query.text(QStringLiteral("USERNAME"));
        order.status = query.text(QStringLiteral("STATUS"));
        order.deliveryDate = query.date(QStringLiteral("DELIVERY_DATE"));
        order.quantity = query.integer(QStringLiteral("TOTAL_QTY"));
        order.delivered = query.integer(QStringLiteral("TOTAL_DELIVERY"));
        order.cost = query.money(QStringLiteral("TOTAL_COST"));
        order.retail = query.money(QStringLiteral("TOTAL_RETAIL"));
        orders.append(order);
    }
    return orders;
}

void OrderStore::setStatus(const QString &number, const QString &status)
{
    DbTransaction transaction(m_session);
    OrderLock::take(m_session, number);
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE ORDERS SET STATUS = :STATUS WHERE NO = :NO"),
              {{QStringLiteral(":STATUS"), status}, {QStringLiteral(":NO"), number}});
    transaction.commit();
}

bool OrderStore::deleteLine(const QString &number, const QString &plu)
{
    DbTransaction transaction(m_session);
    OrderLock::take(m_session, number);
    DbQuery query(m_session);
    query.run(QStringLiteral("DELETE FROM ORDERS WHERE NO = :NO AND PLU = :PLU AND COALESCE(DELIVERY, 0) = 0"),
              {{QStringLiteral(":NO"), number}, {QStringLiteral(":PLU"), plu}});
    const bool deleted = query.rowsAffected() > 0;
    transaction.commit();
    return deleted;
}

bool OrderStore::addTickets(const QList<QPair<QString, qint64>> &quantities, qint64 branchId)
{
    ProductStore products(m_session);
    DbTransaction transaction(m_session);
    for (const auto &[plu, quantity] : quantities) {
        if (quantity == 0)
            continue;
        BranchStockChange change;
        change.branchId = branchId;
        change.add(QStringLiteral("BARCODES_QUANTITY"), quantity);
        if (!products.writeBranch(plu, change))
            return false;
    }
    transaction.commit();
    return true;
}

void OrderStore::clearLevel(const QString &number, const QString &levelColumn)
{
    const QString column = levelColumn == QLatin1String("MAX_STOCK_QUANTITY") ? QStringLiteral("MAX_STOCK_QUANTITY")
                                                                              : QStringLiteral("MIN_STOCK_QUANTITY");
    DbTransaction transaction(m_session);
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE BRANCHSTOCK SET %1 = 0 WHERE PLU IN (SELECT PLU FROM ORDERS WHERE NO = :NO)").arg(column),
              {{QStringLiteral(":NO"), number}});
    transaction.commit();
}
