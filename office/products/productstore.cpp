#include "office/products/productstore.h"

#include "core/plu.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

#include <QVariant>

namespace {

QVariant idOrNull(qint64 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

} // namespace

const QStringList &BranchStockChange::figureColumns()
{
    static const QStringList columns = {QStringLiteral("STOCK_QUANTITY"),    QStringLiteral("MIN_STOCK_QUANTITY"),
                                        QStringLiteral("MAX_STOCK_QUANTITY"), QStringLiteral("REORDER_QUANTITY"),
                                        QStringLiteral("BARCODES_QUANTITY"),  QStringLiteral("BSRETAIL_PRICE")};
    return columns;
}

QString ProductSaveResult::message() const
{
    switch (outcome) {
    case Outcome::Saved:
        return QString();
    case Outcome::NotFound:
        return QStringLiteral("Product %1 no longer exists: it has been deleted meanwhile. Nothing was saved.").arg(plu);
    case Outcome::PluTaken:
        return QStringLiteral("The new product could not be given a PLU: %1 was taken by another save. "
                              "Nothing was saved; please try again.")
            .arg(plu);
    case Outcome::NumbersExhausted:
        return QStringLiteral("No more PLU numbers are available: the product was not added.");
    case Outcome::UnknownBranch:
        return QStringLiteral("Branch %1 does not exist. Nothing was saved.").arg(branchId);
    case Outcome::ChangedMeanwhile:
        return QStringLiteral("Product %1 was changed by another user meanwhile. Nothing was saved.").arg(plu);
    }
    return QString();
}

ProductStore::ProductStore(DbSession &session) : m_session(session), m_table(session) {}

QString ProductStore::pluForNumber(qint64 number)
{
    if (number < 1 || number > highestNumber)
        return QString();
    return QStringLiteral("%1").arg(number, Plu::rootLength, 10, QLatin1Char('0')) + QStringLiteral("00");
}

qint64 ProductStore::nextNumber()
{
    DbQuery query(m_session, QStringLiteral("SELECT ID FROM PRODUCTS ORDER BY PLU DESC LIMIT 1"));
    query.exec();
    return (query.eof() ? 0 : query.integer(QStringLiteral("ID"))) + 1;
}

std::optional<ProductRecord> ProductStore::load(const QString &plu, LoadedRow *loaded)
{
    DbQuery query(m_session, QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = :PLU"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    query.exec();
    if (query.eof())
        return std::nullopt;
    if (loaded)
        *loaded = LoadedRow::of(m_session, QStringLiteral("PRODUCTS"), query);
    return ProductRecord::fromRow(query);
}

bool ProductStore::exists(const QString &plu)
{
    DbQuery query(m_session, QStringLiteral("SELECT ID FROM PRODUCTS WHERE PLU = :PLU"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    query.exec();
    return !plu.isEmpty() && !query.eof();
}

const QMap<QString, QString> &ProductStore::columnCaptions()
{
    static const QMap<QString, QString> captions = {
        {QStringLiteral("DESCRIPTION"), QStringLiteral("Description")},
        {QStringLiteral("SKU"), QStringLiteral("Product Ref/SKU")},
        {QStringLiteral("SERIAL_NO"), QStringLiteral("Serial Number")},
        {QStringLiteral("EXTERNAL_BARCODE"), QStringLiteral("External Barcode")},
        {QStringLiteral("SUPPLIER_ID"), QStringLiteral("Supplier (ID)")},
        {QStringLiteral("SUPPLIER_NAME"), QStringLiteral("Supplier")},
        {QStringLiteral("CATEGORY_ID"), QStringLiteral("Category (ID)")},
        {QStringLiteral("CATEGORY_NAME"), QStringLiteral("Category")},
        {QStringLiteral("DEPARTMENT_ID"), QStringLiteral("Department (ID)")},
        {QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Department")},
        {QStringLiteral("BRANDLABEL_ID"), QStringLiteral("Brand (ID)")},
        {QStringLiteral("BRANDLABEL_NAME"), QStringLiteral("Brand")},
        {QStringLiteral("VAT_ID"), QStringLiteral("VAT rate (ID)")},
        {QStringLiteral("VAT_NAME"), QStringLiteral("VAT rate")},
        {QStringLiteral("VAT_RATE"), QStringLiteral("VAT %")},
        {QStringLiteral("CURRENT_COST_PRICE"), QStringLiteral("Cost price")},
        {QStringLiteral("MARKUP"), QStringLiteral("Margin")},
        {QStringLiteral("RETAIL_PRICE"), QStringLiteral("Retail price")},
        {QStringLiteral("BSRETAIL_PRICE"), QStringLiteral("Branch retail price")},
        {QStringLiteral("IMAGE_FILENAME"), QStringLiteral("Picture")},
        {QStringLiteral("ECOM_FLAG"), QStringLiteral("E-Commerce")},
        {QStringLiteral("COMMENTS"), QStringLiteral("Web comments")},
        {QStringLiteral("POS_COMMENTS"), QStringLiteral("Till comments")},
    };
    return captions;
}

ProductTotals ProductStore::totals(const QString &plu)
{
    ProductTotals totals;
    DbQuery stock(m_session, QStringLiteral("SELECT SUM(STOCK_QUANTITY) AS STOCK, SUM(MIN_STOCK_QUANTITY) AS MIN_STOCK, "
                                            "SUM(MAX_STOCK_QUANTITY) AS MAX_STOCK, SUM(REORDER_QUANTITY) AS REORDER "
                                            "FROM BRANCHSTOCK WHERE PLU = :PLU"));
    stock.bindValue(QStringLiteral(":PLU"), plu);
    stock.exec();
    totals.stock = stock.integer(QStringLiteral("STOCK"));
    totals.minStock = stock.integer(QStringLiteral("MIN_STOCK"));
    totals.maxStock = stock.integer(QStringLiteral("MAX_STOCK"));
    totals.reorder = stock.money(QStringLiteral("REORDER"));

    DbQuery orders(m_session, QStringLiteral("SELECT SUM(QTY) AS ORDERED, SUM(DELIVERY) AS DELIVERED "
                                             "FROM ORDERS WHERE PLU = :PLU"));
    orders.bindValue(QStringLiteral(":PLU"), plu);
    orders.exec();
    if (!orders.isNull(QStringLiteral("ORDERED"))) {
        totals.ordered = orders.integer(QStringLiteral("ORDERED"));
        totals.bookedIn = orders.integer(QStringLiteral("DELIVERED"));
        totals.outstanding = totals.ordered - totals.bookedIn;
    }

    DbQuery latest(m_session, QStringLiteral("SELECT DATE, DELIVERY_DATE, BOOKEDIN_DATE FROM ORDERS WHERE PLU = :PLU "
                                             "ORDER BY DATE DESC NULLS LAST, ID DESC LIMIT 1"));
    latest.bindValue(QStringLiteral(":PLU"), plu);
    latest.exec();
    if (!latest.eof()) {
        totals.orderedDate = latest.date(QStringLiteral("DATE"));
        totals.deliveryDate = latest.date(QStringLiteral("DELIVERY_DATE"));
        totals.bookedInDate = latest.date(QStringLiteral("BOOKEDIN_DATE"));
    }
    return totals;
}

void ProductStore::writeProduct(const ProductRecord &record, RowWrite &write, bool adding)
{
    auto reference = [&write](const QString &prefix, const ProductReference &value) {
        write.set(prefix + QStringLiteral("_ID"), idOrNull(value.id));
        write.set(prefix + QStringLiteral("_NAME"), value.name);
    };
    write.set(QStringLiteral("ROOT_PLU"), record.rootPlu());
    write.set(QStringLiteral("PLU"), record.plu);
    write.set(QStringLiteral("DESCRIPTION"), record.description);
    write.set(QStringLiteral("SKU"), record.sku);
    write.set(QStringLiteral("SERIAL_NO"), record.serialNo);
    reference(QStringLiteral("SUPPLIER"), record.supplier);
    reference(QStringLiteral("CATEGORY"), record.category);
    reference(QStringLiteral("DEPARTMENT"), record.department);
    reference(QStringLiteral("BRANDLABEL"), record.brandLabel);
    reference(QStringLiteral("VAT"), record.vat);
    write.set(QStringLiteral("VAT_RATE"), QVariant::fromValue(record.vatRate));
    write.set(QStringLiteral("CURRENT_COST_PRICE"), QVariant::fromValue(record.costPrice));
    write.set(QStringLiteral("MARKUP"), QVariant::fromValue(record.markup));
    write.set(QStringLiteral("RETAIL_PRICE"), QVariant::fromValue(record.retailPrice));
    if (adding) {
        write.set(QStringLiteral("DATE_CREATED"), record.dateCreated);
        write.set(QStringLiteral("DATE_LASTDEL"), record.dateLastDelivery);
    }
    write.set(QStringLiteral("EXTERNAL_BARCODE"), record.externalBarcode);
    write.set(QStringLiteral("IMAGE_FILENAME"), record.imageFileName);
    write.set(QStringLiteral("ECOM_FLAG"), record.ecommerce);
}

bool ProductStore::writeBranch(const QString &plu, const BranchStockChange &change)
{
    DbQuery branch(m_session, QStringLiteral("SELECT NAME FROM BRANCHES WHERE ID = :ID"));
    branch.bindValue(QStringLiteral(":ID"), change.branchId);
    branch.exec();
    if (branch.eof())
        return false;

    QString columns = QStringLiteral("PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME");
    QString values = QStringLiteral(":PLU, :ROOT_PLU, :BRANCH_ID, :BRANCH_NAME");
    QStringList updates;
    for (int i = 0; i < change.figures.size(); ++i) {
        const BranchStockChange::Figure &figure = change.figures.at(i);
        const QString column = figure.column.toUpper();
        if (!BranchStockChange::figureColumns().contains(column))
            throw DbError(DbError::Kind::Other, QStringLiteral("%1 is no branch figure").arg(figure.column));
        columns += QStringLiteral(", ") + column;
        values += QStringLiteral(", :F%1").arg(i);
        updates.append(figure.how == BranchStockChange::How::Add
                           ? QStringLiteral("%1 = COALESCE(BRANCHSTOCK.%1, 0) + excluded.%1").arg(column)
                           : QStringLiteral("%1 = excluded.%1").arg(column));
    }
    const QString onConflict = updates.isEmpty() ? QStringLiteral("DO NOTHING")
                                                 : QStringLiteral("DO UPDATE SET ") + updates.join(QStringLiteral(", "));
    DbQuery upsert(m_session, QStringLiteral("INSERT INTO BRANCHSTOCK (%1) VALUES (%2) ON CONFLICT (PLU, BRANCH_ID) %3")
                                  .arg(columns, values, onConflict));
    upsert.bindValue(QStringLiteral(":PLU"), plu);
    upsert.bindValue(QStringLiteral(":ROOT_PLU"), Plu::rootPlu(plu));
    upsert.bindValue(QStringLiteral(":BRANCH_ID"), change.branchId);
    upsert.bindValue(QStringLiteral(":BRANCH_NAME"), branch.text(QStringLiteral("NAME")));
    for (int i = 0; i < change.figures.size(); ++i)
        upsert.bindValue(QStringLiteral(":F%1").arg(i), change.figures.at(i).value);
    upsert.exec();
    return true;
}

ProductSaveResult ProductStore::add(ProductRecord &record, const QDate &today, const QList<BranchStockChange> &branches)
{
    ProductSaveResult result;
    for (int attempt = 0; attempt < numberingAttempts; ++attempt) {
        DbTransaction transaction(m_session);
        ProductRecord numbered = record;
        numbered.plu = pluForNumber(nextNumber());
        if (numbered.plu.isEmpty())
            return ProductSaveResult{ProductSaveResult::Outcome::NumbersExhausted, QString(), 0};
        numbered.dateCreated = today;
        numbered.dateLastDelivery = today;
        if (!numbered.imageFileName.isEmpty())
            numbered.imageFileName = numbered.plu + QStringLiteral(".jpg");
        result.plu = numbered.plu;
        try {
            m_table.open(QStringLiteral("PRODUCTS"), {QStringLiteral("PLU")});
            m_table.setAfterPost(m_afterPost);
            m_table.append();
            const LoadedRow none;
            RowWrite write(none, m_table);
            writeProduct(numbered, write, true);
            write.post();
            numbered.id = m_table.lastInsertId().toLongLong();
            for (const BranchStockChange &change : branches) {
                if (!writeBranch(numbered.plu, change))
                    return ProductSaveResult{ProductSaveResult::Outcome::UnknownBranch, numbered.plu, change.branchId};
            }
            transaction.commit();
            record = numbered;
            return result;
        } catch (const DbError &error) {
            m_table.close();
            if (!error.isUniqueViolation())
                throw;
            // Another user's product took this PLU meanwhile: number it afresh.
        }
    }
    result.outcome = ProductSaveResult::Outcome::PluTaken;
    return result;
}

ProductSaveResult ProductStore::update(const ProductRecord &record, const QList<BranchStockChange> &branches)
{
    return update(record, LoadedRow(), branches);
}

ProductSaveResult ProductStore::update(const ProductRecord &record, const LoadedRow &loaded,
                                       const QList<BranchStockChange> &branches)
{
    DbTransaction transaction(m_session);
    m_table.open(QStringLiteral("PRODUCTS"), {QStringLiteral("PLU")});
    m_table.setAfterPost(m_afterPost);
    if (record.plu.isEmpty() || !m_table.findKey({record.plu}))
        return ProductSaveResult{ProductSaveResult::Outcome::NotFound, record.plu, 0};
    m_table.edit();
    RowWrite write(loaded, m_table);
    writeProduct(record, write, false);
    if (!write.clashes().isEmpty()) {
        m_table.cancel();
        ProductSaveResult result{ProductSaveResult::Outcome::ChangedMeanwhile, record.plu, 0};
        result.clashes = write.clashes();
        return result;
    }
    write.post();
    for (const BranchStockChange &change : branches) {
        if (!writeBranch(record.plu, change))
            return ProductSaveResult{ProductSaveResult::Outcome::UnknownBranch, record.plu, change.branchId};
    }
    transaction.commit();
    return ProductSaveResult{ProductSaveResult::Outcome::Saved, record.plu, 0};
}

ProductSaveResult ProductStore::writeBranches(const QString &plu, const QList<BranchStockChange> &branches)
{
    DbTransaction transaction(m_session);
    DbQuery product(m_session, QStringLiteral("SELECT ID FROM PRODUCTS WHERE PLU = :PLU"));
    product.bindValue(QStringLiteral(":PLU"), plu);
    product.exec();
    if (plu.isEmpty() || product.eof())
        return ProductSaveResult{ProductSaveResult::Outcome::NotFound, plu, 0};
    for (const BranchStockChange &change : branches) {
        if (!writeBranch(plu, change))
            return ProductSaveResult{ProductSaveResult::Outcome::UnknownBranch, plu, change.branchId};
    }
    transaction.commit();
    return ProductSaveResult{ProductSaveResult::Outcome::Saved, plu, 0};
}

ProductStore::Deletion ProductStore::deleteProduct(const QString &plu)
{
    DbTransaction transaction(m_session);
    DbQuery stock(m_session, QStringLiteral("DELETE FROM BRANCHSTOCK WHERE PLU = :PLU"));
    stock.bindValue(QStringLiteral(":PLU"), plu);
    stock.exec();
    DbQuery product(m_session, QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = :PLU"));
    product.bindValue(QStringLiteral(":PLU"), plu);
    product.exec();
    const Deletion deletion{stock.rowsAffected(), product.rowsAffected()};
    transaction.commit();
    return deletion;
}

QList<LinkedSupplier> ProductStore::alternativeSuppliers(const QString &plu)
{
    DbQuery query(m_session, QStringLiteral("SELECT P.NAME AS NAME, MIN(L.SUPPLIER_ID) AS SUPPLIER_ID "
                                            "FROM PRODUCTSUPPLIERS L JOIN PARAMETERS P "
                                            "ON P.ID = L.SUPPLIER_ID AND P.TYPE = 'SUPPLIER' "
                                            "WHERE L.PLU = :PLU GROUP BY P.NAME ORDER BY P.NAME"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    query.exec();
    QList<LinkedSupplier> suppliers;
    for (; !query.eof(); query.next())
        suppliers.append(LinkedSupplier{query.text(QStringLiteral("NAME")), query.integer(QStringLiteral("SUPPLIER_ID"))});
    return suppliers;
}

QStringList ProductStore::linkSuppliers(const QString &plu, const QList<qint64> &supplierIds)
{
    // A link to a product that is not there would name a PLU no row has.
    DbQuery product(m_session, QStringLiteral("SELECT ID FROM PRODUCTS WHERE PLU = :PLU"));
    product.bindValue(QStringLiteral(":PLU"), plu);
    product.exec();
    if (plu.isEmpty() || product.eof())
        return {ProductSaveResult{ProductSaveResult::Outcome::NotFound, plu, 0}.message()};
    QStringList failures;
    for (qint64 supplierId : supplierIds) {
        try {
            DbQuery insert(m_session, QStringLiteral("INSERT INTO PRODUCTSUPPLIERS (PLU, SUPPLIER_ID) "
                                                     "VALUES (:PLU, :SUPPLIER_ID) ON CONFLICT (PLU, SUPPLIER_ID) DO NOTHING"));
            insert.bindValue(QStringLiteral(":PLU"), plu);
            insert.bindValue(QStringLiteral(":SUPPLIER_ID"), supplierId);
            insert.exec();
        } catch (const DbError &error) {
            failures.append(error.message());
        }
    }
    return failures;
}

void ProductStore::unlinkSupplier(const QString &plu, qint64 supplierId)
{
    DbQuery remove(m_session, QStringLiteral("DELETE FROM PRODUCTSUPPLIERS WHERE PLU = :PLU AND SUPPLIER_ID = :SUPPLIER_ID"));
    remove.bindValue(QStringLiteral(":PLU"), plu);
    remove.bindValue(QStringLiteral(":SUPPLIER_ID"), supplierId);
    remove.exec();
}

QString ProductStore::newestProductOfSupplier(qint64 supplierId)
{
    DbQuery query(m_session, QStringLiteral("SELECT PLU FROM PRODUCTS WHERE SUPPLIER_ID = :ID ORDER BY ID DESC LIMIT 1"));
    query.bindValue(QStringLiteral(":ID"), supplierId);
    query.exec();
    return query.text(QStringLiteral("PLU"));
}
