#include "till/sale/checkout/salerecords.h"

#include "core/formats.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbtransaction.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"
#include "till/sale/checkout/checkouttext.h"
#include "till/sale/checkout/quantityentry.h"
#include "till/sale/checkout/tendering.h"
#include "till/sale/salegrid.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <stdexcept>

namespace {

const QString GiftVoucherLine = QStringLiteral("GIFT VOUCHER");

// A sale line that cannot be written as it stands.
class LineError : public std::runtime_error
{
public:
    explicit LineError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// While the sale is written, the after-post records of the two tables wait for the commit.
class HeldAfterPost
{
public:
    explicit HeldAfterPost(Till::TDMDB &db)
        : m_db(db)
    {
        const auto hold = [this](const QString &tableName, const QSqlRecord &record) {
            m_records.append({tableName, record});
        };
        m_db.DBTableLocal1.setAfterPost(hold);
        m_db.DBTableLocal2.setAfterPost(hold);
    }

    ~HeldAfterPost()
    {
        const auto log = [&db = m_db](const QString &tableName, const QSqlRecord &record) {
            db.LogAfterPost(record, tableName);
        };
        m_db.DBTableLocal1.setAfterPost(log);
        m_db.DBTableLocal2.setAfterPost(log);
    }

    void release()
    {
        for (const auto &[tableName, record] : std::as_const(m_records))
            m_db.LogAfterPost(record, tableName);
        m_records.clear();
    }

private:
    Till::TDMDB &m_db;
    QList<QPair<QString, QSqlRecord>> m_records;
};

} // namespace

SaleRecords::SaleRecords(Till::TDMDB &db)
    : m_db(db)
{
}

bool SaleRecords::Save(FinishedSale &sale, QString &error)
{
    HeldAfterPost held(m_db);
    FinishedSale saved = sale;
    try {
        if (!m_db.Settings())
            throw LineError(QStringLiteral("The till settings are not loaded."));
        const QDateTime now = QDateTime::currentDateTime();
        DbTransaction transaction(m_db.SessionLocal);
        writeSale(saved, now);
        m_db.DBTableLocal1.close();
        m_db.DBTableLocal2.close();
        transaction.commit();
    } catch (const std::exception &exception) {
        // Closing drops a pending row; the transaction guard has rolled back the rest.
        m_db.DBTableLocal1.close();
        m_db.DBTableLocal2.close();
        m_db.LogException(exception);
        error = TDMHWS::ExceptionMessage(exception);
        return false;
    }
    held.release();
    sale = saved;
    return true;
}

void SaleRecords::writeSale(FinishedSale &sale, const QDateTime &now)
{
    DbTable &lines = m_db.DBTableLocal1;
    lines.close();
    lines.open(QStringLiteral("TRANSACTIONS"));
    const TPOSSetupClass &settings = *m_db.Settings();
    // Counted inside the transaction, so no other writer can take the same number.
    sale.transactionNo = Formats::transactionNumber(settings.TillBranchID, settings.TillPOSID, lines.recordCount());
    sale.creditNotesToIssue.clear();
    sale.giftVouchersToIssue.clear();

    for (int line = 0; line < sale.lines.size(); ++line) {
        saveTransactionLine(QStringLiteral("TRANSACTIONS"), sale, line, now);
        saveTransactionLine(QStringLiteral("TRANSACTIONSZREAD"), sale, line, now);
        if (sale.cell(line, SaleGrid::Description) == GiftVoucherLine) {
            const Money total = CheckoutText::money(sale.cell(line, SaleGrid::LineTotal));
            sale.giftVouchersToIssue.append(CheckoutText::plain(-total));
        }
    }

    // The change row first and always, also when it is 0.00; then cash, cheque, the cards in
    // grid order, credit notes and gift vouchers, each when it is not 0.
    saveTender(sale.changeType, sale.change, QString(), sale, now);
    if (sale.changeType == Tendering::ChangeCreditNote)
        sale.creditNotesToIssue.append(CheckoutText::amount(sale.change));
    else if (sale.changeType == Tendering::ChangeGiftVoucher)
        sale.giftVouchersToIssue.append(CheckoutText::amount(sale.change));

    const auto amountOf = [&sale](int row) { return row < sale.tenders.size() ? sale.tenders.at(row).amount : Money(); };
    if (!amountOf(TenderGrid::CashRow).isZero())
        saveTender(QStringLiteral("CASH"), amountOf(TenderGrid::CashRow), QString(), sale, now);
    if (!amountOf(TenderGrid::ChequeRow).isZero())
        saveTender(QStringLiteral("CHEQUE"), amountOf(TenderGrid::ChequeRow), QString(), sale, now);
    for (int row = TenderGrid::FirstCardRow; row < sale.tenders.size(); ++row) {
        const TenderRow &card = sale.tenders.at(row);
        if (!card.amount.isZero())
            saveTender(QStringLiteral("CREDITCARD"), card.amount, card.label, sale, now);
    }
    const Money creditNotes = amountOf(TenderGrid::CreditNoteRow);
    if (!creditNotes.isZero()) {
        saveTender(QStringLiteral("CREDITNOTE"), creditNotes, QString(), sale, now);
        sale.creditNotesToIssue.append(CheckoutText::amount(creditNotes));
    }
    const Money giftVouchers = amountOf(TenderGrid::GiftVoucherRow);
    if (!giftVouchers.isZero()) {
        saveTender(QStringLiteral("GIFTVOUCHER"), giftVouchers, QString(), sale, now);
        sale.giftVouchersToIssue.append(CheckoutText::amount(giftVouchers));
    }
}

void SaleRecords::saveTransactionLine(const QString &table, const FinishedSale &sale, int line,
                                      const QDateTime &now)
{
    const auto cell = [&sale, line](int column) { return sale.cell(line, column); };
    const QString description = cell(SaleGrid::Description);

    const std::optional<int> wholeQuantity = QuantityEntry::Value(cell(SaleGrid::Quantity));
    if (!wholeQuantity) {
        throw LineError(QStringLiteral("The quantity \"%1\" of line %2 (%3) is not a whole number.")
                            .arg(cell(SaleGrid::Quantity))
                            .arg(line + 1)
                            .arg(description));
    }
    bool rateIsNumber = false;
    const double vatRate = cell(SaleGrid::VatRate).trimmed().toDouble(&rateIsNumber);
    const double divisor = vatRate * 0.01 + 1;
    if (!rateIsNumber || divisor == 0) {
        throw LineError(QStringLiteral("The VAT rate \"%1\" of line %2 (%3) is not a valid rate.")
                            .arg(cell(SaleGrid::VatRate))
                            .arg(line + 1)
                            .arg(description));
    }
    // A returned line is held positive in the grid and stored negative.
    const int quantity = cell(SaleGrid::ReturnReason).isEmpty() ? *wholeQuantity : -*wholeQuantity;
    const Money total = CheckoutText::money(cell(SaleGrid::LineTotal));
    const Money net = Money::fromDouble(total.toDouble() / divisor);
    const Money discount = cell(SaleGrid::Discount).isEmpty() ? Money() : CheckoutText::money(cell(SaleGrid::Discount));
    const TPOSSetupClass &settings = *m_db.Settings();

    DbTable &lines = m_db.DBTableLocal1;
    lines.close();
    lines.open(table);
    lines.append();
    lines.setValue(QStringLiteral("TRANSACTION_NO"), sale.transactionNo);
    lines.setValue(QStringLiteral("BRANCH_ID"), settings.TillBranchID);
    lines.setValue(QStringLiteral("POS_ID"), settings.TillPOSID);
    lines.setValue(QStringLiteral("QUANTITY"), quantity);
    lines.setValue(QStringLiteral("TOTAL_PRICE"), total);
    lines.setValue(QStringLiteral("EACH_SOLD_PRICE"), CheckoutText::money(cell(SaleGrid::PriceEach)));
    lines.setValue(QStringLiteral("RETAIL_PRICE"), CheckoutText::money(cell(SaleGrid::Retail)));
    lines.setValue(QStringLiteral("COST_PRICE"), CheckoutText::money(cell(SaleGrid::LineCost)));
    lines.setValue(QStringLiteral("VAT_RATE"), vatRate);
    lines.setValue(QStringLiteral("NOVAT_PRICE"), net);
    lines.setValue(QStringLiteral("DISCOUNT"), discount);
    lines.setValue(QStringLiteral("PLU"), cell(SaleGrid::Plu));
    lines.setValue(QStringLiteral("SKU"), cell(SaleGrid::Sku));
    lines.setValue(QStringLiteral("DESCRIPTION"), description);
    lines.setValue(QStringLiteral("SERIAL_NO"), cell(SaleGrid::SerialNo));
    lines.setValue(QStringLiteral("PRICE_SHIFT"), cell(SaleGrid::PriceShift));
    lines.setValue(QStringLiteral("RETURN"), cell(SaleGrid::ReturnReason));
    lines.setValue(QStringLiteral("DATE"), now.date());
    lines.setValue(QStringLiteral("TIME"), now.time());
    lines.setValue(QStringLiteral("CASHIER"), m_db.UserID.toLongLong());
    lines.setValue(QStringLiteral("ITEM_NO"), line);
    lines.setValue(QStringLiteral("DEPT_ID"), cell(SaleGrid::DepartmentId).trimmed().toLongLong());
    lines.setValue(QStringLiteral("SUPP_NAME"), cell(SaleGrid::SupplierName));
    lines.setValue(QStringLiteral("CAT_NAME"), cell(SaleGrid::CategoryName));
    lines.setValue(QStringLiteral("DEPT_NAME"), cell(SaleGrid::DepartmentName));
    lines.setValue(QStringLiteral("BRAND_NAME"), cell(SaleGrid::BrandLabelName));
    lines.post();
}

void SaleRecords::saveTender(const QString &type, const Money &amount, const QString &name, const FinishedSale &sale,
                             const QDateTime &now)
{
    const TPOSSetupClass &settings = *m_db.Settings();
    DbTable &tenders = m_db.DBTableLocal2;
    for (const QString &table : {QStringLiteral("TENDERS"), QStringLiteral("TENDERSZREAD")}) {
        tenders.close();
        tenders.open(table);
        tenders.append();
        tenders.setValue(QStringLiteral("TYPE"), type);
        tenders.setValue(QStringLiteral("AMOUNT"), amount);
        tenders.setValue(QStringLiteral("TRANSACTION"), sale.transactionNo);
        tenders.setValue(QStringLiteral("NAME"), name);
        tenders.setValue(QStringLiteral("DATE"), now.date());
        tenders.setValue(QStringLiteral("TIME"), now.time());
        tenders.setValue(QStringLiteral("STAFF"), m_db.UserID.toLongLong());
        tenders.setValue(QStringLiteral("TOTAL_AMOUNT"), CheckoutText::money(sale.subTotalText));
        tenders.setValue(QStringLiteral("BRANCH_ID"), settings.TillBranchID);
        tenders.setValue(QStringLiteral("POS_ID"), settings.TillPOSID);
        tenders.post();
    }
}
