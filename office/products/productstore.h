#pragma once

#include "office/products/branchstockchange.h"
#include "office/framework/loadedrow.h"
#include "office/products/productrecord.h"
#include "platform/db/dbtable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DbSession;

// The figures the product file shows beside a product: totals over its BRANCHSTOCK rows and
// its purchase order lines, and the dates of its latest order line. Sums over no rows are 0.
struct ProductTotals
{
    qint64 stock = 0;
    qint64 minStock = 0;
    qint64 maxStock = 0;
    Money reorder;
    qint64 ordered = 0;
    qint64 bookedIn = 0;
    qint64 outstanding = 0;  // ordered minus booked in
    QDate orderedDate;
    QDate deliveryDate;
    QDate bookedInDate;
};

// An alternative supplier of a product: the supplier's name and PARAMETERS ID.
struct LinkedSupplier
{
    QString name;
    qint64 id = 0;
    bool operator==(const LinkedSupplier &) const = default;
};

// The outcome of a save. Anything else that fails (the server gone, a value the column
// refuses) throws DbError with nothing written.
struct ProductSaveResult
{
    enum class Outcome {
        Saved,
        NotFound,          // the product to edit is no longer there: nothing written
        PluTaken,          // every number tried was taken meanwhile: nothing written
        NumbersExhausted,  // the next number would pass 99,999,999: nothing written
        UnknownBranch,     // a branch change names no BRANCHES row: nothing written
        ChangedMeanwhile   // another save changed what this one changes too: nothing written
    };
    Outcome outcome = Outcome::Saved;
    QString plu;          // the PLU saved (or tried)
    qint64 branchId = 0;  // the unknown branch
    QList<ColumnChange> clashes{};  // ChangedMeanwhile: the columns both saves change

    bool saved() const { return outcome == Outcome::Saved; }
    // What the user is told when it was not saved.
    QString message() const;
};

// PRODUCTS and its companions on one database session: the product file's reads and writes,
// shared by every program that adds, changes or deletes products.
//
// Numbering: a new product's PLU is the ID of the row with the highest PLU plus one, eight
// digits and "00". Numbering and insert run in one transaction; a PLU taken by another user
// meanwhile (a unique violation) is numbered afresh, a few times, before the save gives up.
// Deleting the product with the highest PLU lets its number be given again.
class ProductStore
{
public:
    static constexpr qint64 highestNumber = 99999999;
    static constexpr int numberingAttempts = 5;

    explicit ProductStore(DbSession &session);
    virtual ~ProductStore() = default;

    // Called with every PRODUCTS row posted (the data module logs it).
    void setAfterPost(DbTable::AfterPost hook) { m_afterPost = std::move(hook); }

    // The PLU of number n: eight digits and "00"; empty beyond highestNumber or below 1.
    static QString pluForNumber(qint64 number);
    // The number the next product gets (1 for an empty table).
    virtual qint64 nextNumber();

    // The product; loaded, when given, gets the row's values as read, for the save to compare.
    std::optional<ProductRecord> load(const QString &plu, LoadedRow *loaded = nullptr);
    bool exists(const QString &plu);
    // The captions of the PRODUCTS columns a user edits, as messages name them.
    static const QMap<QString, QString> &columnCaptions();
    ProductTotals totals(const QString &plu);

    // Adds the product under the next PLU with its branch rows, in one transaction. On success
    // the record holds its PLU, ID and dates; an IMAGE_FILENAME that is set becomes
    // "<new PLU>.jpg". Otherwise the record is left as it was.
    ProductSaveResult add(ProductRecord &record, const QDate &today,
                          const QList<BranchStockChange> &branches = {});
    // Rewrites the product under record.plu with its branch rows, in one transaction; nothing
    // when that PLU is no longer there. With the row as the window loaded it, only the columns
    // whose values differ from the loaded ones are written, and the row is read again first:
    // a column another save changed meanwhile to something else than this record holds is
    // not written over (ChangedMeanwhile, nothing written) unless loaded accepted it.
    ProductSaveResult update(const ProductRecord &record, const QList<BranchStockChange> &branches = {});
    ProductSaveResult update(const ProductRecord &record, const LoadedRow &loaded,
                             const QList<BranchStockChange> &branches = {});

    // Removes the product's BRANCHSTOCK rows and then the product, in one transaction; the rows
    // each statement removed (branch rows of a PLU without a product are removed all the same).
    struct Deletion
    {
        int stockRows = 0;
        int productRows = 0;
        bool deleted() const { return productRows > 0; }
    };
    Deletion deleteProduct(const QString &plu);

    // The product's alternative suppliers, one per name, by name.
    QList<LinkedSupplier> alternativeSuppliers(const QString &plu);
    // Links each supplier to the product, each on its own: one already linked is skipped; one
    // that fails does not stop the others. The failures' messages; a product that is not there
    // gets no link at all.
    QStringList linkSuppliers(const QString &plu, const QList<qint64> &supplierIds);
    void unlinkSupplier(const QString &plu, qint64 supplierId);

    // The PLU of the supplier's product with the highest ID (the one added last); empty when
    // the supplier has none.
    QString newestProductOfSupplier(qint64 supplierId);

    // The (PLU, BRANCH_ID) upsert of one branch row, run inside the caller's transaction (the
    // purchase orders' ticket requests use it too). False (nothing written) when the branch
    // has no BRANCHES row.
    bool writeBranch(const QString &plu, const BranchStockChange &change);
    // The branch rows of one product in one transaction: all written, or (a product gone
    // meanwhile, an unknown branch, a failure thrown as DbError) none.
    ProductSaveResult writeBranches(const QString &plu, const QList<BranchStockChange> &branches);

private:
    void writeProduct(const ProductRecord &record, RowWrite &write, bool adding);

    DbSession &m_session;
    DbTable m_table;
    DbTable::AfterPost m_afterPost;
};
