#include "office/products/costdial/pricesaver.h"

#include "core/formats.h"
#include "core/nameid.h"
#include "office/products/rateentry.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"

#include <QSet>

namespace {

// "(CAST(:P0 AS VARCHAR(10)), CAST(:C0 AS NUMERIC(19,4)), ...), (...)" for count rows: the
// values of one batch as a table both databases read with typed columns.
QString valueRows(int count, const QStringList &columns)
{
    QStringList rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QStringList cells;
        for (const QString &column : columns)
            cells.append(column.arg(row));
        rows.append(QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    return rows.join(QStringLiteral(", "));
}

const QString PluValue = QStringLiteral("CAST(:P%1 AS VARCHAR(10))");
const QString CostValue = QStringLiteral("CAST(:C%1 AS NUMERIC(19,4))");
const QString RetailValue = QStringLiteral("CAST(:R%1 AS NUMERIC(19,4))");

QStringList returnedPlus(DbQuery &query)
{
    QStringList plus;
    for (; !query.eof(); query.next())
        plus.append(query.text(QStringLiteral("PLU")));
    return plus;
}

Money price(const PriceRow &row, int column)
{
    return PriceEntry::price(row.cells[column]).value_or(Money());
}

} // namespace

PriceSaver::PriceSaver(DbSession &session) : m_session(session) {}

bool PriceSaver::checkPrices(const QList<PriceRow> &rows, bool withCost, PriceSaveOutcome &outcome)
{
    for (const PriceRow &row : rows) {
        for (int column : {int(PriceGridModel::Cost), int(PriceGridModel::Retail)}) {
            if (column == PriceGridModel::Cost && !withCost)
                continue;
            const PriceEntry::Reading reading = PriceEntry::read(row.cells[column]);
            if (!reading.ok()) {
                outcome.badPlu = row.plu();
                outcome.badText = row.cells[column];
                outcome.badFault = reading.fault;
                return false;
            }
        }
    }
    return true;
}

PriceSaveOutcome PriceSaver::writeBatches(const QStringList &plus,
                                          const std::function<QStringList(int, int)> &writeBatch)
{
    PriceSaveOutcome outcome;
    QSet<QString> written;
    try {
        DbTransaction transaction(m_session);
        for (int first = 0; first < plus.size(); first += BatchRows) {
            const int count = std::min<int>(BatchRows, int(plus.size()) - first);
            for (const QString &plu : writeBatch(first, count))
                written.insert(plu);
        }
        transaction.commit();
    } catch (const DbError &error) {
        outcome.error = error.message();
        return outcome;
    }
    outcome.saved = true;
    outcome.written = int(written.size());
    for (const QString &plu : plus) {
        if (!written.contains(plu))
            outcome.missing.append(plu);
    }
    return outcome;
}

PriceSaveOutcome PriceSaver::savePrices(const QList<PriceRow> &rows, bool withCost, const QString &statement,
                                        const DbParams &values)
{
    PriceSaveOutcome outcome;
    if (!checkPrices(rows, withCost, outcome))
        return outcome;
    QStringList plus;
    for (const PriceRow &row : rows)
        plus.append(row.plu());
    const QStringList columns = withCost ? QStringList{PluValue, CostValue, RetailValue} : QStringList{PluValue, RetailValue};
    DbQuery query(m_session);
    return writeBatches(plus, [&](int first, int count) {
        query.setSql(statement.arg(valueRows(count, columns)));
        for (const auto &[name, value] : values)
            query.bindValue(name, value);
        for (int row = 0; row < count; ++row) {
            const PriceRow &line = rows.at(first + row);
            query.bindValue(QStringLiteral(":P%1").arg(row), line.plu());
            if (withCost)
                query.bindValue(QStringLiteral(":C%1").arg(row), price(line, PriceGridModel::Cost));
            query.bindValue(QStringLiteral(":R%1").arg(row), price(line, PriceGridModel::Retail));
        }
        query.exec();
        return returnedPlus(query);
    });
}

PriceSaveOutcome PriceSaver::saveProducts(const QList<PriceRow> &rows)
{
    return savePrices(rows, true,
                      QStringLiteral("WITH V (NEW_PLU, NEW_COST, NEW_RETAIL) AS (VALUES %1) "
                                     "UPDATE PRODUCTS SET CURRENT_COST_PRICE = V.NEW_COST, RETAIL_PRICE = V.NEW_RETAIL "
                                     "FROM V WHERE PRODUCTS.PLU = V.NEW_PLU RETURNING PLU"),
                      {});
}

PriceSaveOutcome PriceSaver::saveBranch(int branchId, const QList<PriceRow> &rows)
{
    return savePrices(rows, false,
                      QStringLiteral("WITH V (NEW_PLU, NEW_RETAIL) AS (VALUES %1) "
                                     "UPDATE BRANCHSTOCK SET BSRETAIL_PRICE = V.NEW_RETAIL FROM V "
                                     "WHERE BRANCHSTOCK.PLU = V.NEW_PLU AND BRANCHSTOCK.BRANCH_ID = :BRANCH_ID RETURNING PLU"),
                      {{QStringLiteral(":BRANCH_ID"), branchId}});
}

PriceSaveOutcome PriceSaver::changeVat(int vatId, const QString &vatName, const QStringList &plus)
{
    PriceSaveOutcome outcome;
    std::optional<Money> rate;
    try {
        rate = vatRate(vatId);
    } catch (const DbError &error) {
        outcome.error = error.message();
        return outcome;
    }
    if (!rate) {
        outcome.error = QStringLiteral("The VAT rate %1 no longer exists.").arg(vatName);
        return outcome;
    }
    // An absurd rate left in the VAT list is not copied into the products.
    if (!RateEntry::withinRange(*rate, RateEntry::highestVatRate())) {
        outcome.error = RateEntry::outOfRange(QStringLiteral("VAT rate of ") + vatName, Formats::shortest(*rate),
                                              RateEntry::highestVatRate());
        return outcome;
    }
    DbQuery query(m_session);
    outcome = writeBatches(plus, [&](int first, int count) {
        QStringList placeholders;
        for (int row = 0; row < count; ++row)
            placeholders.append(QStringLiteral(":P%1").arg(row));
        query.setSql(QStringLiteral("UPDATE PRODUCTS SET VAT_ID = :VAT_ID, VAT_RATE = :VAT_RATE, VAT_NAME = :VAT_NAME "
                                    "WHERE PLU IN (%1) RETURNING PLU")
                         .arg(placeholders.join(QStringLiteral(", "))));
        query.bindValue(QStringLiteral(":VAT_ID"), vatId);
        query.bindValue(QStringLiteral(":VAT_RATE"), *rate);
        query.bindValue(QStringLiteral(":VAT_NAME"), vatName);
        for (int row = 0; row < count; ++row)
            query.bindValue(placeholders.at(row), plus.at(first + row));
        query.exec();
        return returnedPlus(query);
    });
    outcome.vatRate = *rate;
    return outcome;
}

QStringList PriceSaver::vatList()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY ID"),
              {{QStringLiteral(":TYPE"), QStringLiteral("VAT")}});
    QStringList items;
    for (; !query.eof(); query.next())
        items.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
    return items;
}

std::optional<Money> PriceSaver::vatRate(int vatId)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT RATE FROM PARAMETERS WHERE TYPE = :TYPE AND ID = :ID"),
              {{QStringLiteral(":TYPE"), QStringLiteral("VAT")}, {QStringLiteral(":ID"), vatId}});
    if (query.eof())
        return std::nullopt;
    return query.money(QStringLiteral("RATE"));
}
