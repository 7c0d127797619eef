#include "office/products/costdial/pricesaver.h"

#include "core/formats.h"
#include "core/nameid.h"
#include "office/framework/meanwhile.h"
#include "office/products/productstore.h"
#include "office/products/rateentry.h"
#include "platform/db/dbvalue.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"

#include <QHash>
#include <QSet>

namespace {

// Ends the save's transaction when another user changed a price this save changes too.
struct PricesChangedMeanwhile
{
};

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

QString PriceSaveOutcome::clashText() const
{
    QStringList lines;
    for (const PriceClash &clash : clashes)
        lines.append(QStringLiteral("PLU ") + clash.plu + QStringLiteral(": ")
                     + Meanwhile::describe(clash.changes, ProductStore::columnCaptions()).replace(QLatin1Char('\n'), QStringLiteral("; ")));
    return lines.join(QLatin1Char('\n'));
}

bool PriceSaver::checkPrices(const QList<PriceRow> &rows, int source, bool withCost, PriceSaveOutcome &outcome)
{
    for (const PriceRow &row : rows) {
        for (int column : {int(PriceGridModel::Cost), int(PriceGridModel::Retail)}) {
            if ((column == PriceGridModel::Cost && !withCost) || !row.priceChanged(column, source))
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
    } catch (const PricesChangedMeanwhile &) {
        return outcome;  // rolled back; the caller has the clashes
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

PriceSaveOutcome PriceSaver::savePrices(const QList<PriceRow> &rows, int source, const QString &storedQuery,
                                        const QString &statement, const DbParams &values)
{
    const bool withCost = source == PriceRow::LoadedFromProducts;
    const QString costColumn = QStringLiteral("CURRENT_COST_PRICE");
    const QString retailColumn = withCost ? QStringLiteral("RETAIL_PRICE") : QStringLiteral("BSRETAIL_PRICE");
    QList<PriceRow> changed;
    for (const PriceRow &row : rows) {
        if ((withCost && row.priceChanged(PriceGridModel::Cost, source)) || row.priceChanged(PriceGridModel::Retail, source))
            changed.append(row);
    }
    PriceSaveOutcome outcome;
    if (!checkPrices(changed, source, withCost, outcome))
        return outcome;
    if (changed.isEmpty()) {
        outcome.saved = true;
        return outcome;
    }

    QStringList plus;
    for (const PriceRow &row : changed)
        plus.append(row.plu());
    // The prices written: the changed ones, and for the other column of a row what is stored
    // now (read inside the transaction), so a price only another user changed stays theirs.
    QHash<QString, StoredPrices> written;
    const QStringList columns = withCost ? QStringList{PluValue, CostValue, RetailValue} : QStringList{PluValue, RetailValue};
    DbQuery query(m_session);
    DbQuery storedNow(m_session);
    const QString lock = m_session.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    QList<PriceClash> clashes;
    // Every changed row as stored now, before the first statement writes: a clash anywhere
    // writes nothing.
    auto readStored = [&](int first, int count) {
        QStringList placeholders;
        for (int row = 0; row < count; ++row)
            placeholders.append(QStringLiteral(":S%1").arg(row));
        storedNow.setSql(storedQuery.arg(placeholders.join(QStringLiteral(", "))) + lock);
        for (const auto &[name, value] : values)
            storedNow.bindValue(name, value);
        for (int row = 0; row < count; ++row)
            storedNow.bindValue(placeholders.at(row), plus.at(first + row));
        storedNow.exec();
        QHash<QString, LoadedRow> stored;
        for (; !storedNow.eof(); storedNow.next()) {
            QMap<QString, QVariant> prices{{retailColumn, QVariant::fromValue(storedNow.money(QStringLiteral("RETAIL")))}};
            if (withCost)
                prices.insert(costColumn, QVariant::fromValue(storedNow.money(QStringLiteral("COST"))));
            stored.insert(storedNow.text(QStringLiteral("PLU")), LoadedRow::ofValues(prices));
        }
        for (int row = 0; row < count; ++row) {
            const PriceRow &line = changed.at(first + row);
            const auto now = stored.constFind(line.plu());
            if (now == stored.cend())
                continue;  // gone: named as missing
            QMap<QString, QVariant> loadedPrices;
            QMap<QString, QVariant> mine;
            if (line.loadedFrom == source) {
                loadedPrices.insert(retailColumn, QVariant::fromValue(Money::fromText(line.loaded[1])));
                if (withCost)
                    loadedPrices.insert(costColumn, QVariant::fromValue(Money::fromText(line.loaded[0])));
            }
            if (line.priceChanged(PriceGridModel::Retail, source))
                mine.insert(retailColumn, QVariant::fromValue(price(line, PriceGridModel::Retail)));
            if (withCost && line.priceChanged(PriceGridModel::Cost, source))
                mine.insert(costColumn, QVariant::fromValue(price(line, PriceGridModel::Cost)));
            const LoadedRow::Edit edit = LoadedRow::ofValues(loadedPrices).edit(mine, *now);
            if (!edit.clashes.isEmpty())
                clashes.append(PriceClash{line.plu(), edit.clashes});
            StoredPrices prices{line.plu(), std::nullopt,
                                DbValue::toMoney(edit.edited.value(retailColumn, now->value(retailColumn)))};
            if (withCost)
                prices.cost = DbValue::toMoney(edit.edited.value(costColumn, now->value(costColumn)));
            written.insert(line.plu(), prices);
        }
    };
    outcome = writeBatches(plus, [&](int first, int count) -> QStringList {
        if (first == 0) {
            for (int from = 0; from < plus.size(); from += BatchRows)
                readStored(from, std::min<int>(BatchRows, int(plus.size()) - from));
            if (!clashes.isEmpty())
                throw PricesChangedMeanwhile();
        }
        query.setSql(statement.arg(valueRows(count, columns)));
        for (const auto &[name, value] : values)
            query.bindValue(name, value);
        for (int row = 0; row < count; ++row) {
            const QString &plu = plus.at(first + row);
            const StoredPrices prices = written.value(plu, StoredPrices{plu, Money(), Money()});
            query.bindValue(QStringLiteral(":P%1").arg(row), plu);
            if (withCost)
                query.bindValue(QStringLiteral(":C%1").arg(row), prices.cost.value_or(Money()));
            query.bindValue(QStringLiteral(":R%1").arg(row), prices.retail);
        }
        query.exec();
        return returnedPlus(query);
    });
    outcome.clashes = clashes;
    if (outcome.saved) {
        for (const QString &plu : plus) {
            if (!outcome.missing.contains(plu))
                outcome.stored.append(written.value(plu));
        }
    }
    return outcome;
}

PriceSaveOutcome PriceSaver::saveProducts(const QList<PriceRow> &rows)
{
    return savePrices(rows, PriceRow::LoadedFromProducts,
                      QStringLiteral("SELECT PLU, CURRENT_COST_PRICE AS COST, RETAIL_PRICE AS RETAIL FROM PRODUCTS "
                                     "WHERE PLU IN (%1)"),
                      QStringLiteral("WITH V (NEW_PLU, NEW_COST, NEW_RETAIL) AS (VALUES %1) "
                                     "UPDATE PRODUCTS SET CURRENT_COST_PRICE = V.NEW_COST, RETAIL_PRICE = V.NEW_RETAIL "
                                     "FROM V WHERE PRODUCTS.PLU = V.NEW_PLU RETURNING PLU"),
                      {});
}

PriceSaveOutcome PriceSaver::saveBranch(int branchId, const QList<PriceRow> &rows)
{
    return savePrices(rows, branchId,
                      QStringLiteral("SELECT PLU, BSRETAIL_PRICE AS RETAIL FROM BRANCHSTOCK "
                                     "WHERE BRANCH_ID = :BRANCH_ID AND PLU IN (%1)"),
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
