#pragma once

#include "core/money.h"
#include "office/framework/loadedrow.h"
#include "office/products/costdial/pricegridmodel.h"
#include "platform/db/dbparams.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DbSession;

// A listed product whose price another user saved meanwhile, where this save changes it too.
struct PriceClash
{
    QString plu;
    QList<ColumnChange> changes;  // CURRENT_COST_PRICE, RETAIL_PRICE or BSRETAIL_PRICE
};

// The prices a save left stored for one product (cost only for product saves).
struct StoredPrices
{
    QString plu;
    std::optional<Money> cost;
    Money retail;
};

// What a save or a VAT change did. Nothing is written unless saved is true.
struct PriceSaveOutcome
{
    bool saved = false;
    // The PLU whose price is refused (nothing was written), with the text at fault and why.
    QString badPlu;
    QString badText;
    PriceEntry::Fault badFault = PriceEntry::Fault::None;
    // The database's refusal (nothing was written).
    QString error;
    // Listed PLUs whose product, or branch stock row, no longer exists: nothing to write.
    QStringList missing;
    int written = 0;
    // The rate a VAT change wrote.
    Money vatRate;
    // Prices other users saved meanwhile that this save changes too (nothing was written).
    QList<PriceClash> clashes{};
    // The prices stored after the save, for the rows it wrote.
    QList<StoredPrices> stored{};

    // The clashes as the user is told of them.
    QString clashText() const;
};

// The writers of the prices manager. Each checks every row first, then writes all of them in
// one transaction with a few set-based statements, so a failure writes nothing and prices
// sales are made at meanwhile never mix old and new. Values are always bound.
//
// A price save writes only the prices changed in the grid since its search loaded them (rows
// left alone are not written at all). Inside its transaction it reads those rows again: a
// price another user saved meanwhile that this save changes too is a clash (nothing written;
// the grid accepts the stored price to write over it, or reloads it); a price of the row that
// only the other user changed stays as they saved it.
class PriceSaver
{
public:
    explicit PriceSaver(DbSession &session);

    // PRODUCTS.CURRENT_COST_PRICE and RETAIL_PRICE of each row's PLU.
    PriceSaveOutcome saveProducts(const QList<PriceRow> &rows);
    // BRANCHSTOCK.BSRETAIL_PRICE of each row's PLU at the branch; existing rows only.
    PriceSaveOutcome saveBranch(int branchId, const QList<PriceRow> &rows);
    // PRODUCTS.VAT_ID, VAT_RATE and VAT_NAME of the PLUs; the rate is read afresh from the VAT
    // entry (rate() gives it). Prices and MARKUP stay as they are.
    PriceSaveOutcome changeVat(int vatId, const QString &vatName, const QStringList &plus);

    // The VAT entries, NAME=ID items by ID.
    QStringList vatList();
    // The rate of the VAT entry; none when there is no such entry.
    std::optional<Money> vatRate(int vatId);

    // How many rows one statement carries.
    static constexpr int BatchRows = 200;

private:
    // Checks the changed prices of the rows (cost too when withCost); false names the first at
    // fault.
    static bool checkPrices(const QList<PriceRow> &rows, int source, bool withCost, PriceSaveOutcome &outcome);
    // Checks, then writes the rows' changed prices (cost too when withCost) by the statement,
    // whose "%1" takes the rows' values as V; values are the statement's other parameters.
    // stored reads the rows' prices as stored now (the PLUs' placeholders as "%1").
    PriceSaveOutcome savePrices(const QList<PriceRow> &rows, int source, const QString &storedQuery,
                                const QString &statement, const DbParams &values);
    // Runs the batches in one transaction; each batch returns the PLUs it wrote.
    PriceSaveOutcome writeBatches(const QStringList &plus,
                                  const std::function<QStringList(int first, int count)> &writeBatch);

    DbSession &m_session;
};
