#pragma once

#include "core/money.h"
#include "office/products/tagsmith/fieldvalues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class DbFields;
class DbSession;

// The queue grid's columns, fixed in this one place.
enum class QueueColumn { Branch, Supplier, Plu, Sku, Category, Brand, Description, Department, Quantity, RetailPrice };
constexpr int QueueColumnCount = 10;

// One product at one branch with tickets waiting (BRANCHSTOCK.BARCODES_QUANTITY > 0). The row
// keeps its branch's ID: every write goes by (PLU, BRANCH_ID), never by the copied name.
struct QueueRow
{
    qint64 branchId = 0;
    QString branchName;  // BRANCHSTOCK.BRANCH_NAME, as shown
    QString supplier;
    QString plu;
    QString sku;
    QString category;
    QString brand;
    QString description;
    QString department;
    qint64 quantity = 0;
    Money price;  // the ticket price: the branch price when in use and above 0

    // The text of one column of the queue grid, and the ten texts in column order.
    QString cell(QueueColumn column) const;
    QStringList cells() const;
};
// "Branch", "Supplier", "PLU", ...: the headers in column order.
const QStringList &queueHeaders();

// The nine sort orders of the sort buttons. Each sorts by one fixed column, empty values first,
// then by PLU and branch, so equal keys always come in the same order.
enum class QueueSort { Brand, Plu, Sku, Description, Department, Category, Supplier, Branch, RetailPrice };

// A queue row with its product, as a print reads them, and the row's place in its sort order
// (to read on after it).
struct QueueEntry
{
    QueueRow row;
    TicketProduct product;
    QVariantList key;
};

// The ticket queue on the back-office database: reading it, changing one row's count, purging.
// Failures throw DbError; a write that fails changes nothing.
class TicketQueue
{
public:
    struct Settings
    {
        qint64 branchId = 0;          // LOBranchID: 0 = every branch
        bool useBranchPrice = true;  // LOUseBSPrice
    };

    TicketQueue(DbSession &session, Settings settings);

    // The queue's SQL for a sort (the sort column comes from the fixed list, never from text).
    QString sql(QueueSort sort) const;
    QList<QueueRow> load(QueueSort sort) const;

    // At most limit rows of the queue in the sort's order, following the row whose key is given
    // (from the first row with an empty key), each with its product: a print reads the queue a
    // page at a time, never all of it at once.
    QList<QueueEntry> pageAfter(QueueSort sort, const QVariantList &after, int limit) const;
    // The queued row of the product at the branch with its product; none when nothing waits.
    std::optional<QueueEntry> entry(const QString &plu, qint64 branchId) const;

    // The sum of the rows' counts.
    static qint64 totalTickets(const QList<QueueRow> &rows);

    // Replaces the count waiting for the product at the row's branch (the row is made when
    // missing), when it is still the count the row was loaded with: tickets another user queued
    // meanwhile (goods in, the product file) are never replaced unseen. Nothing is written when
    // the branch no longer exists or the count changed meanwhile (stored tells it; the window
    // may take it as the row's count and set the quantity again).
    struct QuantityChange
    {
        enum class Outcome { Set, BranchGone, ChangedMeanwhile };
        Outcome outcome = Outcome::Set;
        qint64 stored = 0;  // ChangedMeanwhile: the count stored now
        explicit operator bool() const { return outcome == Outcome::Set; }
    };
    QuantityChange setQuantity(const QueueRow &row, qint64 quantity);
    // Takes the rows' counts (as loaded, the tickets seen) off the queue, all in one
    // transaction; tickets queued meanwhile stay queued.
    void purge(const QList<QueueRow> &rows);
    // Clears every count of the branch of the settings (every branch with 0).
    void purgeAll();

private:
    QueueRow rowFrom(const DbFields &row) const;

    DbSession &m_session;
    Settings m_settings;
};
