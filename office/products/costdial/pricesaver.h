#pragma once

#include "core/money.h"
#include "office/products/costdial/pricegridmodel.h"
#include "platform/db/dbparams.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DbSession;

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
};

// The writers of the prices manager. Each checks every row first, then writes all of them in
// one transaction with a few set-based statements, so a failure writes nothing and prices
// sales are made at meanwhile never mix old and new. Values are always bound.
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
    // Checks the prices of the rows (cost too when withCost); false names the first at fault.
    static bool checkPrices(const QList<PriceRow> &rows, bool withCost, PriceSaveOutcome &outcome);
    // Checks, then writes the rows' prices (cost too when withCost) by the statement, whose
    // "%1" takes the rows' values as V; values are the statement's other parameters.
    PriceSaveOutcome savePrices(const QList<PriceRow> &rows, bool withCost, const QString &statement, const DbParams &values);
    // Runs the batches in one transaction; each batch returns the PLUs it wrote.
    PriceSaveOutcome writeBatches(const QStringList &plus,
                                  const std::function<QStringList(int first, int count)> &writeBatch);

    DbSession &m_session;
};
