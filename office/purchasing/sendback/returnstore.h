#pragma once

#include "common/search/conditionbuilder.h"
#include "office/purchasing/sendback/returndocument.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DbSession;

// One return as the search results and the list of all returns show it.
struct ReturnSummary
{
    QString supplierName;
    QString number;
    QString reference;
    QDate returnDate;
    QString reason;
    QString returnedBy;  // the STAFF row's USERNAME
    QString sourceBranch;  // the source branch's NAME (search only)
    qint64 quantity = 0;
    Money cost;
    Money retail;
};

// The supplier's returns address (its ADDRESSES row of TYPE "SUPPLIER RETURN"); empty values
// without one.
struct ReturnsAddress
{
    QString houseNoName, street, area, townCity, county, postcode, telephone, fax;

    // The eight parts joined by ", "; empty parts keep their separators.
    QString addressLine() const;
};

// What a save or a return to stock did. Anything else that fails throws DbError with nothing
// written.
struct ReturnOutcome
{
    enum class Kind {
        Done,
        UnknownBranch,     // a branch of the moves has no BRANCHES row: nothing written
        AlreadyReturned    // return to stock: every row was already returned: nothing written
    };
    Kind kind = Kind::Done;
    QString number;       // the number saved under
    qint64 branchId = 0;  // the unknown branch

    bool done() const { return kind == Kind::Done; }
    // What the user is told when nothing was done.
    QString message() const;
};

// Returns to suppliers in RETURNS on one database session. A return is saved once, with its
// stock moves, and later moved back to its source branch once; each is one transaction.
class ReturnStore
{
public:
    // The branch that holds goods waiting to go back to suppliers.
    static constexpr qint64 HoldingBranch = 2;

    explicit ReturnStore(DbSession &session);

    qint64 rowCount();
    // The suppliers as NAME=ID lines by name.
    QStringList suppliers();
    // The branches goods may be returned from, NAME=ID lines by name: never the holding
    // branch; with a branch of this back office (not 0, not 2) only that one.
    QStringList sourceBranches(qint64 officeBranch);
    std::optional<ReturnProduct> product(const QString &plu);
    bool exists(const QString &number);
    ReturnNumber proposeNumber(const QString &supplierName);
    // The number of the return first stored (lowest ID), of the office's branch when it is not
    // 0; empty when there is none.
    QString firstReturnNumber(qint64 officeBranch);

    // Writes the return in one transaction: numbered again under the numbering lock (a number
    // taken meanwhile moves on to the next free count), one RETURNS row per line, and per PLU
    // its quantity taken off the source branch's stock and added to the holding branch's.
    // Refused with nothing written when either branch has no BRANCHES row. On success the
    // return holds the saved number.
    ReturnOutcome save(SupplierReturn &ret, const ReturnNumber &proposed, qint64 staffId, const QDateTime &now);

    // The stored return, one line per PLU with its rows summed, lines whose product and staff
    // member still exist, by PLU; its supplier is the one stored with it.
    std::optional<SupplierReturn> load(const QString &number);

    // One row per return with a line matching the filter (conditions opened with " and ") and
    // whose source branch exists, of the office's branch when it is not 0; by date, then number.
    QList<ReturnSummary> search(const SearchFilter &filter, qint64 officeBranch);
    // Every return of every branch and state, by date, then number.
    QList<ReturnSummary> all();

    // Whether every row of the return has been moved back to stock.
    bool isReturnedToStock(const QString &number);
    // Marks the return's rows returned and moves the summed quantities of its stored rows
    // (of products that still exist) from the holding branch back to their stored source
    // branch, in one transaction; refused when no row was left to mark, so it happens once.
    ReturnOutcome returnToStock(const QString &number);

    ReturnsAddress returnsAddress(qint64 supplierId);

private:
    QList<ReturnSummary> summaries(const QString &sql, const DbParams &params, bool withBranch);
    std::optional<qint64> missingBranch(const QList<qint64> &branches);

    DbSession &m_session;
};
