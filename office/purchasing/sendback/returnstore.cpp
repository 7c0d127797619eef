/*
 * Stores returns to suppliers and moves the stock that goes with them. Each line of a return is
 * one RETURNS row that repeats the number, dates, reason and supplier; reading groups the rows
 * again, by PLU for one return and by number for lists. save() moves the goods from the source
 * branch to the holding branch, and returnToStock() moves them back and sets STATUS to 1. Both
 * work in one transaction and leave without a commit when a branch is missing, so rows and stock
 * change together or not at all.
 */
#include "office/purchasing/sendback/returnstore.h"

#include "core/nameid.h"
#include "office/products/productstore.h"
#include "office/purchasing/orderstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

#include <QMap>

namespace {

// The name save() locks while it looks for a free number; other code that numbers returns has to
// lock the same name.
const QString ReturnsNumbering = QStringLiteral("RETURNS NUMBERING");

// Moves quantity of each PLU from one branch to another through the product file's branch
// upsert, in PLU order and within a PLU by branch ID, so two writers never wait on each other
// crosswise. False when a branch has no BRANCHES row.
bool moveStock(ProductStore &products, const QMap<QString, qint64> &quantities, qint64 from, qint64 to)
{
    // QMap walks its keys in ascending order, which gives the fixed PLU order.
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
        if (it.value() == 0)
            continue;
        BranchStockChange out;
        out.branchId = from;
        out.add(QStringLiteral("STOCK_QUANTITY"), -it.value());
        BranchStockChange in;
        in.branchId = to;
        in.add(QStringLiteral("STOCK_QUANTITY"), it.value());
        // The lower branch ID is written first whichever way the goods go: a move from 3 to 2
        // writes the incoming side first, a move from 2 to 3 the outgoing side. A save and a
        // return to stock of the same product thus start on the same row.
        const bool outFirst = from < to;
        // A failure can come after earlier PLUs, or the first side of this one, have been written,
        // so the caller must then leave without committing.
        if (!products.writeBranch(it.key(), outFirst ? out : in) || !products.writeBranch(it.key(), outFirst ? in : out))
            return false;
    }
    return true;
}

} // namespace

// All eight parts are joined, empty ones too: an address without an area reads "DOCK LANE, ,
// BRACKENFORD", and an empty address gives the separators alone.
QString ReturnsAddress::addressLine() const
{
    return QStringList{houseNoName, street, area, townCity, county, postcode, telephone, fax}.join(QStringLiteral(", "));
}

// Empty for Done, so callers can take an empty message as success.
QString ReturnOutcome::message() const
{
    switch (kind) {
    case Kind::Done:
        return QString();
    case Kind::UnknownBranch:
        return QStringLiteral("Branch %1 does not exist. No stock was moved and nothing was saved.").arg(branchId);
    case Kind::AlreadyReturned:
        return QStringLiteral("Sorry, the items in this return have already been returned to stock.");
    }
    return QString();
}

ReturnStore::ReturnStore(DbSession &session)
    : m_session(session)
{
}

// Counts rows, not returns: a return with two lines adds 2.
qint64 ReturnStore::rowCount()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT COUNT(*) AS N FROM RETURNS"));
    return query.integer(QStringLiteral("N"));
}

QStringList ReturnStore::suppliers()
{
    return OrderStore(m_session).suppliers();
}

// The holding branch is never offered as a source. An office branch narrows the list to itself,
// but 0 and the holding branch do not: with branches 1, 2 and 3, where 2 is the holding branch,
// office 3 gets 3 alone, while offices 0 and 2 get 1 and 3.
QStringList ReturnStore::sourceBranches(qint64 officeBranch)
{
    QString sql = QStringLiteral("SELECT NAME, ID FROM BRANCHES WHERE ID <> :HOLDING");
    DbParams params{{QStringLiteral(":HOLDING"), HoldingBranch}};
    if (officeBranch != 0 && officeBranch != HoldingBranch) {
        sql += QStringLiteral(" AND ID = :ID");
        params.append({QStringLiteral(":ID"), officeBranch});
    }
    DbQuery query(m_session);
    query.run(sql + QStringLiteral(" ORDER BY NAME, ID"), params);
    QStringList lines;
    // Each entry carries the ID along with the name, so two branches of the same name can still be
    // told apart.
    for (; !query.eof(); query.next())
        lines.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
    return lines;
}

// Gives nullopt for an unknown PLU. The prices are those of today; a return line fixes its totals
// from them when it is added.
std::optional<ReturnProduct> ReturnStore::product(const QString &plu)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT PLU, SKU, CATEGORY_NAME, BRANDLABEL_NAME, DESCRIPTION, DEPARTMENT_NAME, "
                             "CURRENT_COST_PRICE, RETAIL_PRICE FROM PRODUCTS WHERE PLU = :PLU"),
              {{QStringLiteral(":PLU"), plu}});
    if (query.eof())
        return std::nullopt;
    return ReturnProduct{query.text(QStringLiteral("PLU")),
                         query.text(QStringLiteral("SKU")),
                         query.text(QStringLiteral("CATEGORY_NAME")),
                         query.text(QStringLiteral("BRANDLABEL_NAME")),
                         query.text(QStringLiteral("DESCRIPTION")),
                         query.text(QStringLiteral("DEPARTMENT_NAME")),
                         query.money(QStringLiteral("CURRENT_COST_PRICE")),
                         query.money(QStringLiteral("RETAIL_PRICE"))};
}

bool ReturnStore::exists(const QString &number)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ID FROM RETURNS WHERE NO = :NO LIMIT 1"), {{QStringLiteral(":NO"), number}});
    return !query.eof();
}

// Reserves nothing. Other returns may be saved before this one, and save() then steps on to a
// number that is free.
ReturnNumber ReturnStore::proposeNumber(const QString &supplierName)
{
    return ReturnNumber::make(supplierName, rowCount());
}

// The return with the lowest ID, or an empty string when there is none. Unlike in
// sourceBranches(), the holding branch is treated like any other office here, so it finds just the
// returns that name it as their source.
QString ReturnStore::firstReturnNumber(qint64 officeBranch)
{
    DbQuery query(m_session);
    if (officeBranch != 0)
        query.run(QStringLiteral("SELECT NO FROM RETURNS WHERE SOURCE = :SOURCE ORDER BY ID LIMIT 1"),
                  {{QStringLiteral(":SOURCE"), officeBranch}});
    else
        query.run(QStringLiteral("SELECT NO FROM RETURNS ORDER BY ID LIMIT 1"));
    return query.eof() ? QString() : query.text(QStringLiteral("NO"));
}

// Runs one prepared query per ID and gives the first in list order that has no BRANCHES row, so
// the order of the list decides which branch a message names.
std::optional<qint64> ReturnStore::missingBranch(const QList<qint64> &branches)
{
    DbQuery query(m_session, QStringLiteral("SELECT ID FROM BRANCHES WHERE ID = :ID"));
    for (qint64 branch : branches) {
        query.bindValue(QStringLiteral(":ID"), branch);
        query.exec();
        if (query.eof())
            return branch;
    }
    return std::nullopt;
}

// Writes the rows and moves the stock in one transaction. The time comes from now, but the date is
// the one keyed in the return.
ReturnOutcome ReturnStore::save(SupplierReturn &ret, const ReturnNumber &proposed, qint64 staffId, const QDateTime &now)
{
    DbTransaction transaction(m_session);
    // Checked before anything is written, so that a missing branch can be named exactly;
    // moveStock() only says that one of the two is missing.
    if (const std::optional<qint64> missing = missingBranch({ret.sourceBranch, HoldingBranch}))
        return ReturnOutcome{ReturnOutcome::Kind::UnknownBranch, QString(), *missing};

    // Has to come before the first exists() call. Without the lock two sessions could both find
    // the same number free, and their rows would later be read as one return.
    m_session.lockWriters(ReturnsNumbering);
    ReturnNumber number = proposed;
    // If SUPPLY HOU_0000002 is taken, SUPPLY HOU_0000003 is tried, and so on. The prefix stays, so
    // the number still shows the supplier.
    while (exists(number.text()))
        number = number.next();
    const QString saved = number.text();

    // Prepared once and run for each line; the header values are bound again every time because
    // every row carries them.
    DbQuery insert(m_session, QStringLiteral(
        "INSERT INTO RETURNS (NO, REF, DATE, TIME, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, SOURCE, INV_DATE) "
        "VALUES (:NO, :REF, :DATE, :TIME, :STAFF, :REASON, :PLU, :QTY, :COST, :RETAIL, :SUPPLIER, :SOURCE, :INV_DATE)"));
    // Adds up the pieces per PLU while the rows stay separate: lines of 2 and 3 of one product
    // give two rows but a single stock move of 5.
    QMap<QString, qint64> quantities;
    for (const ReturnLine &line : ret.lines()) {
        insert.bindValue(QStringLiteral(":NO"), saved);
        insert.bindValue(QStringLiteral(":REF"), ret.reference);
        insert.bindValue(QStringLiteral(":DATE"), ret.returnDate);
        insert.bindValue(QStringLiteral(":TIME"), now.time());
        insert.bindValue(QStringLiteral(":STAFF"), staffId);
        insert.bindValue(QStringLiteral(":REASON"), ret.reason);
        insert.bindValue(QStringLiteral(":PLU"), line.product.plu);
        insert.bindValue(QStringLiteral(":QTY"), line.quantity);
        insert.bindValue(QStringLiteral(":COST"), line.cost);
        insert.bindValue(QStringLiteral(":RETAIL"), line.retail);
        insert.bindValue(QStringLiteral(":SUPPLIER"), ret.supplierId);
        insert.bindValue(QStringLiteral(":SOURCE"), ret.sourceBranch);
        insert.bindValue(QStringLiteral(":INV_DATE"), ret.invoiceDate);
        insert.exec();
        quantities[line.product.plu] += line.quantity;
    }
    ProductStore products(m_session);
    // Returning here drops the rows inserted above as well, since the transaction has not been
    // committed.
    if (!moveStock(products, quantities, ret.sourceBranch, HoldingBranch))
        return ReturnOutcome{ReturnOutcome::Kind::UnknownBranch, QString(), ret.sourceBranch};
    transaction.commit();
    // Set only after the commit, so a failed save leaves the return as it was and it can be saved
    // again.
    ret.number = saved;
    return ReturnOutcome{ReturnOutcome::Kind::Done, saved, 0};
}

// Rebuilds a return from its rows, one line per PLU. The header values are the same in all rows of
// a number, and MAX merely picks one of them so that the grouping is allowed. Rows whose product
// or staff member no longer exists drop out through the inner joins; a missing supplier does not,
// because of the LEFT JOIN.
std::optional<SupplierReturn> ReturnStore::load(const QString &number)
{
    DbQuery query(m_session);
    query.run(QStringLiteral(
                  "SELECT RETURNS.PLU, MAX(RETURNS.NO) AS NO, MAX(RETURNS.REF) AS REF, MAX(RETURNS.DATE) AS DATE, "
                  "MAX(RETURNS.INV_DATE) AS INV_DATE, MAX(RETURNS.REASON) AS REASON, MAX(RETURNS.SUPPLIER) AS SUPPLIER, "
                  "MAX(RETURNS.SOURCE) AS SOURCE, MAX(STAFF.USERNAME) AS USERNAME, MAX(PRODUCTS.SKU) AS SKU, "
                  "MAX(PRODUCTS.CATEGORY_NAME) AS CATEGORY_NAME, MAX(PRODUCTS.BRANDLABEL_NAME) AS BRANDLABEL_NAME, "
                  "MAX(PRODUCTS.DESCRIPTION) AS DESCRIPTION, MAX(PRODUCTS.DEPARTMENT_NAME) AS DEPARTMENT_NAME, "
                  "MAX(PRODUCTS.SUPPLIER_NAME) AS SUPPLIER_NAME, MAX(SUPPLIERS.NAME) AS SUPPLIER_PARAMETER, "
                  "SUM(RETURNS.QTY) AS TOTAL_QTY, SUM(RETURNS.COST) AS TOTAL_COST, SUM(RETURNS.RETAIL) AS TOTAL_RETAIL "
                  "FROM RETURNS JOIN PRODUCTS ON PRODUCTS.PLU = RETURNS.PLU JOIN STAFF ON STAFF.ID = RETURNS.STAFF "
                  "LEFT JOIN PARAMETERS SUPPLIERS ON SUPPLIERS.ID = RETURNS.SUPPLIER "
                  "WHERE RETURNS.NO = :NO GROUP BY RETURNS.PLU ORDER BY RETURNS.PLU"),
              {{QStringLiteral(":NO"), number}});
    // Reached for an unknown number, and also when the joins leave no row.
    if (query.eof())
        return std::nullopt;
    SupplierReturn ret;
    // The header is read from the first record, before the loop moves on.
    ret.number = query.text(QStringLiteral("NO"));
    ret.reference = query.text(QStringLiteral("REF"));
    ret.returnDate = query.date(QStringLiteral("DATE"));
    ret.invoiceDate = query.date(QStringLiteral("INV_DATE"));
    ret.reason = query.text(QStringLiteral("REASON"));
    ret.supplierId = query.integer(QStringLiteral("SUPPLIER"));
    // Without a PARAMETERS row for the supplier, the supplier name kept on the product is shown
    // instead.
    ret.supplierName = query.isNull(QStringLiteral("SUPPLIER_PARAMETER")) ? query.text(QStringLiteral("SUPPLIER_NAME"))
                                                                          : query.text(QStringLiteral("SUPPLIER_PARAMETER"));
    ret.sourceBranch = query.integer(QStringLiteral("SOURCE"));
    ret.returnedBy = query.text(QStringLiteral("USERNAME"));
    for (; !query.eof(); query.next()) {
        ReturnLine line;
        line.product.plu = query.text(QStringLiteral("PLU"));
        line.product.sku = query.text(QStringLiteral("SKU"));
        line.product.category = query.text(QStringLiteral("CATEGORY_NAME"));
        line.product.brand = query.text(QStringLiteral("BRANDLABEL_NAME"));
        line.product.description = query.text(QStringLiteral("DESCRIPTION"));
        line.product.department = query.text(QStringLiteral("DEPARTMENT_NAME"));
        line.quantity = query.integer(QStringLiteral("TOTAL_QTY"));
        // The stored sums are taken as they are and not worked out again from a price, so a later
        // price change does not alter an old return. The unit prices of the line stay unset.
        line.cost = query.money(QStringLiteral("TOTAL_COST"));
        line.retail = query.money(QStringLiteral("TOTAL_RETAIL"));
        ret.appendStoredLine(line);
    }
    return ret;
}

// Shared by search() and all(). The text in where follows "WHERE 1 = 1", so it must be empty or
// begin with " AND". withBranch adds the join to BRANCHES and has to be true when a condition
// names that table; the join also leaves out returns whose source branch has no row.
QList<ReturnSummary> ReturnStore::summaries(const QString &where, const DbParams &params, bool withBranch)
{
    const QString sql =
        QStringLiteral("SELECT MAX(PRODUCTS.SUPPLIER_NAME) AS SUPPLIER_NAME, RETURNS.NO, MAX(RETURNS.REF) AS REF, "
                       "MAX(RETURNS.DATE) AS DATE, MAX(RETURNS.REASON) AS REASON, MAX(STAFF.USERNAME) AS USERNAME, ")
        + (withBranch ? QStringLiteral("MAX(BRANCHES.NAME) AS BRANCH_NAME, ") : QString())
        + QStringLiteral("SUM(RETURNS.QTY) AS TOTAL_QTY, SUM(RETURNS.COST) AS TOTAL_COST, SUM(RETURNS.RETAIL) AS TOTAL_RETAIL "
                         "FROM RETURNS JOIN PRODUCTS ON PRODUCTS.PLU = RETURNS.PLU JOIN STAFF ON STAFF.ID = RETURNS.STAFF ")
        + (withBranch ? QStringLiteral("JOIN BRANCHES ON BRANCHES.ID = RETURNS.SOURCE ") : QString())
        + QStringLiteral("WHERE 1 = 1") + where
        + QStringLiteral(" GROUP BY RETURNS.NO ORDER BY MAX(RETURNS.DATE) NULLS FIRST, RETURNS.NO");
    // Returns without a date come first, then the oldest; the number settles the order within a
    // day.
    DbQuery query(m_session);
    query.run(sql, params);
    QList<ReturnSummary> returns;
    returns.reserve(query.recordCount());
    for (; !query.eof(); query.next()) {
        ReturnSummary summary;
        summary.supplierName = query.text(QStringLiteral("SUPPLIER_NAME"));
        summary.number = query.text(QStringLiteral("NO"));
        summary.reference = query.text(QStringLiteral("REF"));
        summary.returnDate = query.date(QStringLiteral("DATE"));
        summary.reason = query.text(QStringLiteral("REASON"));
        summary.returnedBy = query.text(QStringLiteral("USERNAME"));
        // The column is in the result only when the join was asked for; otherwise the branch name
        // stays empty.
        if (withBranch)
            summary.sourceBranch = query.text(QStringLiteral("BRANCH_NAME"));
        summary.quantity = query.integer(QStringLiteral("TOTAL_QTY"));
        summary.cost = query.money(QStringLiteral("TOTAL_COST"));
        summary.retail = query.money(QStringLiteral("TOTAL_RETAIL"));
        returns.append(summary);
    }
    return returns;
}

// Adds the office's limit to the user's conditions. Any office other than 0 sees only returns from
// its own branch, and that includes the holding branch.
QList<ReturnSummary> ReturnStore::search(const SearchFilter &filter, qint64 officeBranch)
{
    DbParams params = filter.values;
    QString where;
    if (officeBranch != 0) {
        where = QStringLiteral(" AND BRANCHES.ID = :OFFICE_BRANCH");
        params.append({QStringLiteral(":OFFICE_BRANCH"), officeBranch});
    }
    return summaries(where + filter.text, params, true);
}

// Needs no branch name and so skips that join, which keeps returns in the list even if their
// source branch is gone.
QList<ReturnSummary> ReturnStore::all()
{
    return summaries(QString(), {}, false);
}

// True when no row is left to send back. A NULL status counts as not yet returned and needs its
// own test, because NULL <> 1 is not true in SQL. exists() is needed since an unknown number has
// no open rows either.
bool ReturnStore::isReturnedToStock(const QString &number)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT COUNT(*) AS N FROM RETURNS WHERE NO = :NO AND (STATUS IS NULL OR STATUS <> 1)"),
              {{QStringLiteral(":NO"), number}});
    return query.integer(QStringLiteral("N")) == 0 && exists(number);
}

ReturnOutcome ReturnStore::returnToStock(const QString &number)
{
    DbTransaction transaction(m_session);
    DbQuery mark(m_session);
    // Marking comes first and doubles as the check: it changes only rows not yet marked, so a
    // second call finds none and stops before it touches any stock. The mark is undone with the
    // rest if a later step fails.
    mark.run(QStringLiteral("UPDATE RETURNS SET STATUS = 1 WHERE NO = :NO AND (STATUS IS NULL OR STATUS <> 1)"),
             {{QStringLiteral(":NO"), number}});
    // A number without any rows ends here too.
    if (mark.rowsAffected() == 0)
        return ReturnOutcome{ReturnOutcome::Kind::AlreadyReturned, number, 0};

    // Products no longer in PRODUCTS are left out by the join, so no stock is moved for them.
    DbQuery rows(m_session);
    rows.run(QStringLiteral("SELECT RETURNS.PLU, RETURNS.SOURCE, SUM(RETURNS.QTY) AS QTY FROM RETURNS "
                            "JOIN PRODUCTS ON PRODUCTS.PLU = RETURNS.PLU WHERE RETURNS.NO = :NO "
                            "GROUP BY RETURNS.PLU, RETURNS.SOURCE ORDER BY RETURNS.PLU, RETURNS.SOURCE"),
             {{QStringLiteral(":NO"), number}});
    // Groups the pieces by source branch and then by PLU, the shape moveStock() takes for one pair
    // of branches.
    QMap<qint64, QMap<QString, qint64>> bySource;
    for (; !rows.eof(); rows.next())
        bySource[rows.integer(QStringLiteral("SOURCE"))][rows.text(QStringLiteral("PLU"))] += rows.integer(QStringLiteral("QTY"));
    // The holding branch is looked up first, so it is the one named if several are missing.
    QList<qint64> branches{HoldingBranch};
    branches.append(bySource.keys());
    if (const std::optional<qint64> missing = missingBranch(branches))
        return ReturnOutcome{ReturnOutcome::Kind::UnknownBranch, number, *missing};
    ProductStore products(m_session);
    for (auto it = bySource.cbegin(); it != bySource.cend(); ++it) {
        // The reverse of the move in save(): 4 pieces sent from 3 to 2 go from 2 back to 3.
        if (!moveStock(products, it.value(), HoldingBranch, it.key()))
            return ReturnOutcome{ReturnOutcome::Kind::UnknownBranch, number, it.key()};
    }
    transaction.commit();
    return ReturnOutcome{ReturnOutcome::Kind::Done, number, 0};
}

// Takes the address of type SUPPLIER RETURN with the lowest ID if a supplier has several. With
// none the address stays empty, and the note can still be printed.
ReturnsAddress ReturnStore::returnsAddress(qint64 supplierId)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, POSTCODE, TELEPHONE, FAX FROM ADDRESSES "
                             "WHERE PARENT_ID = :ID AND TYPE = :TYPE ORDER BY ID LIMIT 1"),
              {{QStringLiteral(":ID"), supplierId}, {QStringLiteral(":TYPE"), QStringLiteral("SUPPLIER RETURN")}});
    ReturnsAddress address;
    if (query.eof())
        return address;
    auto t = [&query](const char *name) { return query.text(QString::fromLatin1(name)); };
    address = ReturnsAddress{t("HOUSE_NO_NAME"), t("STREET"), t("AREA"), t("TOWN_CITY"),
                             t("COUNTY"), t("POSTCODE"), t("TELEPHONE"), t("FAX")};
    return address;
}
