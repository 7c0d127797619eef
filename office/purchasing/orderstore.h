#pragma once

#include "common/search/conditionbuilder.h"
#include "office/framework/loadedlines.h"
#include "office/framework/loadedrow.h"
#include "office/purchasing/orderdocument.h"
#include "office/purchasing/ordernumber.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class DbSession;

// The main address row of a supplier (its ADDRESSES row with the lowest ID): lead time,
// address and terms. Without a row every value is empty and the lead time 0.
struct SupplierAddress
{
    qint64 leadTime = 0;
    QString houseNoName, street, area, townCity, county, postcode, telephone, fax;
    QString terms;

    // HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, POSTCODE joined by three blanks, then
    // "TEL: " and "FAX: " with their numbers; empty values keep their separators.
    QString addressLine() const;
    // What a print shows after "SUPPLIER ADDRESS:": the address line, or "none" for a supplier
    // without an address or numbers (never a bare "TEL: FAX:").
    QString shownAddressLine() const;
};

// The first COMPANY row: the shop's own name, numbers and address, which the purchasing notes
// print (each in its own layout). Empty texts when there is no row.
struct CompanyAddress
{
    bool found = false;
    QString name;
    QString companyNo;
    QString vatNo;
    QString houseNoName;
    QString street;
    QString area;
    QString townCity;
    QString county;
    QString postcode;
    QString telephone;
    QString fax;
};

// The first COMPANY row as the printed order's footer shows it.
struct CompanyFooter
{
    QString addressLine;  // name, address, "Tel: ", "Fax: "
    QString companyNo;
    QString vatNo;
};

// One order as the search results and the list of all orders show it.
struct OrderSummary
{
    QString supplierName;
    QString number;
    QString reference;
    QDate orderDate;
    QString reason;
    QString orderedBy;  // the STAFF row's USERNAME
    QString status;
    QDate deliveryDate;  // the latest booking in
    qint64 quantity = 0;
    qint64 delivered = 0;
    Money cost;
    Money retail;

    qint64 outstanding() const { return delivered - quantity; }
};

struct OrderSaveResult
{
    enum class Outcome {
        Saved,
        BookedInLineMissing,  // a line with stock booked in would go: nothing written
        ChangedMeanwhile      // another desk changed what this save changes: nothing written
    };
    Outcome outcome = Outcome::Saved;
    QString number;  // the number saved under
    QString plu;     // the booked-in line the order no longer holds

    // ChangedMeanwhile: the header columns and lines both desks changed.
    QList<ColumnChange> headerClashes{};
    QList<LineClash> lineClashes{};

    bool saved() const { return outcome == Outcome::Saved; }
    // What the user is told of the clashes.
    QString clashText() const;
};

// Purchase orders in ORDERS on one database session. Every write is one transaction that
// first takes the order's lock (OrderLock), which goods in takes too. Failures throw DbError
// with nothing changed.
class OrderStore
{
public:
    explicit OrderStore(DbSession &session);

    qint64 rowCount();
    // The suppliers as NAME=ID lines by name.
    QStringList suppliers();
    std::optional<OrderProduct> product(const QString &plu);
    SupplierAddress supplierAddress(qint64 supplierId);
    CompanyAddress companyAddress();
    CompanyFooter company();
    bool exists(const QString &number);
    // The number a new order of the supplier is begun with.
    OrderNumber proposeNumber(const QString &supplierName, const QString &staffId, const QString &userName);

    // The stored order with its lines whose product and staff member still exist, by brand,
    // description, PLU and SKU; nothing when there is no such line.
    std::optional<PurchaseOrder> load(const QString &number);

    // Writes the order in one transaction, under its lock, as changes against the order as
    // loaded (order.loadedHeader and loadedLines): lines added here are inserted with this
    // user's staff ID, lines changed here get their new quantity and totals, lines removed
    // here (or set to 0) are deleted; lines this window left alone are not written, so they
    // keep what other desks saved and their own staff ID, and header columns are written
    // only when changed here. A line or header column another desk changed meanwhile that
    // this save changes too refuses the save (ChangedMeanwhile, nothing written) until the
    // window accepts the stored values (DocumentLines::accept, LoadedRow::accept). A new
    // order (proposed given) is numbered again under the numbering lock: a number taken
    // meanwhile moves on to the next free count. Refused (nothing written) when a line with
    // stock booked in would be removed. On success the order holds the saved number (and a
    // reference that still held the proposed number takes it too) and counts as loaded;
    // otherwise it is left as it was.
    OrderSaveResult save(PurchaseOrder &order, const std::optional<OrderNumber> &proposed, qint64 staffId,
                         const QDateTime &now);

    // One row per order with a line matching the filter (conditions opened with " and "),
    // optionally of one supplier; by order date, then number.
    QList<OrderSummary> search(const SearchFilter &filter, std::optional<qint64> supplierId = std::nullopt);

    // Sets every row's STATUS.
    void setStatus(const QString &number, const QString &status);
    // Deletes the line when nothing is booked in against it; whether a row went.
    bool deleteLine(const QString &number, const QString &plu);
    // Adds each quantity (0 skipped) to BARCODES_QUANTITY at the branch, all in one
    // transaction through the product store's branch upsert; false (nothing written) when
    // the branch has no BRANCHES row.
    bool addTickets(const QList<QPair<QString, qint64>> &quantities, qint64 branchId = 1);
    // Sets the level column (MIN_STOCK_QUANTITY or MAX_STOCK_QUANTITY) to 0 at every branch
    // for every PLU of the stored order.
    void clearLevel(const QString &number, const QString &levelColumn);

    // The stored order as printed: header from its first line, lines by PLU.
    std::optional<PurchaseOrder> loadForPrint(const QString &number);

private:
    std::optional<PurchaseOrder> read(const QString &number, const QString &orderBy);

    DbSession &m_session;
};
