#include "till/sale/checkout/salerecords.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/heldafterpost.h"
#include "platform/log/logwriter.h"
#include "till/foundation/cardterminal/cardcommandlog.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"
#include "till/sale/checkout/papermoneyoutbox.h"
#include "till/sale/checkout/tendering.h"
#include "till/sale/moneytext.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <stdexcept>

namespace {

// A sale line that cannot be written as it stands.
class LineError : public std::runtime_error
{
public:
    explicit LineError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// What the session remembers of TRANSACTIONS between sales: its row count and highest ID.
const QString LineCountMemo = QStringLiteral("SaleRecords.TRANSACTIONS.count");
const QString TopIdMemo = QStringLiteral("SaleRecords.TRANSACTIONS.top");

} // namespace

SaleRecords::SaleRecords(Till::TDMDB &db)
    : m_db(db)
{
}

bool SaleRecords::Save(FinishedSale &sale, QString &error)
{
    // While the sale is written, the after-post records of the two tables wait for the commit.
    const auto log = [&db = m_db](const QString &tableName, const QSqlRecord &record) {
        db.LogAfterPost(record, tableName);
    };
    HeldAfterPost held({&m_db.DBTableLocal1, &m_db.DBTableLocal2}, log);
    PaperMoneyOutbox paperMoney(m_db.SessionLocal, log);
    QList<qint64> paperMoneyWork;
    FinishedSale saved = sale;
    m_unmatchedCardRecords.clear();
    try {
        if (!m_db.Settings())
            throw LineError(QStringLiteral("The till settings are not loaded."));
        const QDateTime now = QDateTime::currentDateTime();
        DbTransaction transaction(m_db.SessionLocal);
        writeSale(saved, now);
        // The credit notes and gift vouchers to issue and redeem are kept with the sale, so a
        // stop after the commit still finds them to send.
        paperMoneyWork = paperMoney.WriteSaleWork(saved, m_db.UserID.toLongLong(), m_db.FirstName, now);
        m_db.DBTableLocal1.close();
        m_db.DBTableLocal2.close();
        transaction.commit();
        keepLineCount(m_lineCount + saved.lines.size(), m_lastLineId);
    } catch (const std::exception &exception) {
        // Closing drops a pending row; the transaction guard has rolled back the rest.
        m_db.DBTableLocal1.close();
        m_db.DBTableLocal2.close();
        m_db.LogException(exception);
        error = TDMHWS::ExceptionMessage(exception);
        return false;
    }
    {
        LogWriter::OneAppend oneRecordForTheSale(m_db.HWS().Log());
        held.release();
        paperMoney.LogRows(paperMoneyWork);
    }
    for (const qint64 record : std::as_const(m_unmatchedCardRecords))
        m_db.HWS().WriteLog(QStringLiteral("The card payment of command %1 was not open when sale %2 was saved with it.")
                                .arg(record)
                                .arg(saved.transactionNo),
                            true);
    sale = saved;
    return true;
}

QString SaleRecords::NextTransactionNo()
{
    const TPOSSetupClass *settings = m_db.Settings();
    if (!settings)
        throw LineError(QStringLiteral("The till settings are not loaded."));
    // This till alone adds sale lines, so the count read now is the one the save reads.
    return Formats::transactionNumber(settings->TillBranchID, settings->TillPOSID, savedLineCount());
}

void SaleRecords::writeSale(FinishedSale &sale, const QDateTime &now)
{
    const TPOSSetupClass &settings = *m_db.Settings();
    // Read inside the transaction, so no other writer can take the same number.
    m_lineCount = savedLineCount();
    sale.transactionNo = Formats::transactionNumber(settings.TillBranchID, settings.TillPOSID, m_lineCount);
    sale.creditNotesToIssue.clear();
    sale.giftVouchersToIssue.clear();

    for (int line = 0; line < sale.lines.size(); ++line) {
        saveTransactionLine(QStringLiteral("TRANSACTIONS"), sale, line, now);
        saveTransactionLine(QStringLiteral("TRANSACTIONSZREAD"), sale, line, now);
        const SaleLine &saleLine = sale.lines.at(line);
        if (saleLine.kind == SaleLine::Kind::GiftVoucher)
            sale.giftVouchersToIssue.append(MoneyText::plain(-saleLine.lineTotal()));
    }

    // The change row first and always, also when it is 0.00; then cash, cheque, the cards in
    // grid order, credit notes and gift vouchers, each when it is not 0.
    saveTender(sale.changeType, sale.change, QString(), sale, now);
    if (sale.changeType == Tendering::ChangeCreditNote)
        sale.creditNotesToIssue.append(MoneyText::amount(sale.change));
    else if (sale.changeType == Tendering::ChangeGiftVoucher)
        sale.giftVouchersToIssue.append(MoneyText::amount(sale.change));

    const auto amountOf = [&sale](int row) { return row < sale.tenders.size() ? sale.tenders.at(row).amount : Money(); };
    if (!amountOf(TenderGrid::CashRow).isZero())
        saveTender(QStringLiteral("CASH"), amountOf(TenderGrid::CashRow), QString(), sale, now);
    if (!amountOf(TenderGrid::ChequeRow).isZero())
        saveTender(QStringLiteral("CHEQUE"), amountOf(TenderGrid::ChequeRow), QString(), sale, now);
    for (int row = TenderGrid::FirstCardRow; row < sale.tenders.size(); ++row) {
        const TenderRow &card = sale.tenders.at(row);
        if (!card.amount.isZero())
            saveTender(QStringLiteral("CREDITCARD"), card.amount, card.label, sale, now);
        // The terminal's approval is the sale's from this commit on, and only from it.
        if (card.cardRecord && !CardCommandLog(m_db.SessionLocal).CloseForSale(card.cardRecord, sale.transactionNo))
            m_unmatchedCardRecords << card.cardRecord;
    }
    const Money creditNotes = amountOf(TenderGrid::CreditNoteRow);
    if (!creditNotes.isZero()) {
        saveTender(QStringLiteral("CREDITNOTE"), creditNotes, QString(), sale, now);
        sale.creditNotesToIssue.append(MoneyText::amount(creditNotes));
    }
    const Money giftVouchers = amountOf(TenderGrid::GiftVoucherRow);
    if (!giftVouchers.isZero()) {
        saveTender(QStringLiteral("GIFTVOUCHER"), giftVouchers, QString(), sale, now);
        sale.giftVouchersToIssue.append(MoneyText::amount(giftVouchers));
    }
}

// The till only ever adds sale lines, and only here: the count kept after the last committed
// sale holds while the table's highest ID is the one that sale left (one index step to see).
// Any other change (another program's rows, a new session) has the lines counted again.
qint64 SaleRecords::savedLineCount()
{
    DbSession &session = m_db.SessionLocal;
    DbQuery top(session, QStringLiteral("SELECT MAX(ID) AS TOP FROM TRANSACTIONS"));
    top.open();
    m_lastLineId = top.isNull(QStringLiteral("TOP")) ? 0 : top.integer(QStringLiteral("TOP"));
    const QVariant keptCount = session.memo(LineCountMemo);
    if (keptCount.isValid() && session.memo(TopIdMemo).toLongLong() == m_lastLineId)
        return keptCount.toLongLong();
    DbQuery count(session, QStringLiteral("SELECT COUNT(*) AS N FROM TRANSACTIONS"));
    count.open();
    return count.integer(QStringLiteral("N"));
}

void SaleRecords::keepLineCount(qint64 count, qint64 topId)
{
    m_db.SessionLocal.setMemo(LineCountMemo, count);
    m_db.SessionLocal.setMemo(TopIdMemo, topId);
}

void SaleRecords::saveTransactionLine(const QString &table, const FinishedSale &sale, int line,
                                      const QDateTime &now)
{
    const SaleLine &saleLine = sale.lines.at(line);
    const double vatRate = saleLine.vatRate.toDouble();
    const double divisor = vatRate * 0.01 + 1;
    if (divisor == 0) {
        throw LineError(QStringLiteral("The VAT rate \"%1\" of line %2 (%3) is not a valid rate.")
                            .arg(MoneyText::plain(saleLine.vatRate))
                            .arg(line + 1)
                            .arg(saleLine.description));
    }
    const Money total = saleLine.lineTotal();
    const Money net = Money::fromDouble(total.toDouble() / divisor);
    const TPOSSetupClass &settings = *m_db.Settings();

    DbTable &lines = m_db.DBTableLocal1;
    lines.openForAppend(table);  // the layout is the session's: no query
    lines.append();
    lines.setValue(QStringLiteral("TRANSACTION_NO"), sale.transactionNo);
    lines.setValue(QStringLiteral("BRANCH_ID"), settings.TillBranchID);
    lines.setValue(QStringLiteral("POS_ID"), settings.TillPOSID);
    lines.setValue(QStringLiteral("QUANTITY"), saleLine.storedQuantity());
    lines.setValue(QStringLiteral("TOTAL_PRICE"), total);
    lines.setValue(QStringLiteral("EACH_SOLD_PRICE"), saleLine.priceEach);
    lines.setValue(QStringLiteral("RETAIL_PRICE"), saleLine.retail);
    lines.setValue(QStringLiteral("COST_PRICE"), saleLine.lineCost());
    lines.setValue(QStringLiteral("VAT_RATE"), vatRate);
    lines.setValue(QStringLiteral("NOVAT_PRICE"), net);
    lines.setValue(QStringLiteral("DISCOUNT"), saleLine.lineDiscount());
    lines.setValue(QStringLiteral("PLU"), saleLine.plu);
    lines.setValue(QStringLiteral("SKU"), saleLine.sku);
    lines.setValue(QStringLiteral("DESCRIPTION"), saleLine.description);
    lines.setValue(QStringLiteral("SERIAL_NO"), saleLine.serialNo);
    lines.setValue(QStringLiteral("PRICE_SHIFT"), saleLine.priceShift());
    lines.setValue(QStringLiteral("RETURN"), saleLine.returnReason);
    lines.setValue(QStringLiteral("DATE"), now.date());
    lines.setValue(QStringLiteral("TIME"), now.time());
    lines.setValue(QStringLiteral("CASHIER"), m_db.UserID.toLongLong());
    lines.setValue(QStringLiteral("ITEM_NO"), line);
    lines.setValue(QStringLiteral("DEPT_ID"), saleLine.departmentId);
    lines.setValue(QStringLiteral("SUPP_NAME"), saleLine.supplierName);
    lines.setValue(QStringLiteral("CAT_NAME"), saleLine.categoryName);
    lines.setValue(QStringLiteral("DEPT_NAME"), saleLine.departmentName);
    lines.setValue(QStringLiteral("BRAND_NAME"), saleLine.brandLabelName);
    lines.post();
    if (table == QLatin1String("TRANSACTIONS"))
        m_lastLineId = lines.lastInsertId().toLongLong();
}

void SaleRecords::saveTender(const QString &type, const Money &amount, const QString &name, const FinishedSale &sale,
                             const QDateTime &now)
{
    const TPOSSetupClass &settings = *m_db.Settings();
    DbTable &tenders = m_db.DBTableLocal2;
    for (const QString &table : {QStringLiteral("TENDERS"), QStringLiteral("TENDERSZREAD")}) {
        tenders.openForAppend(table);
        tenders.append();
        tenders.setValue(QStringLiteral("TYPE"), type);
        tenders.setValue(QStringLiteral("AMOUNT"), amount);
        tenders.setValue(QStringLiteral("TRANSACTION"), sale.transactionNo);
        tenders.setValue(QStringLiteral("NAME"), name);
        tenders.setValue(QStringLiteral("DATE"), now.date());
        tenders.setValue(QStringLiteral("TIME"), now.time());
        tenders.setValue(QStringLiteral("STAFF"), m_db.UserID.toLongLong());
        tenders.setValue(QStringLiteral("TOTAL_AMOUNT"), sale.subTotal);
        tenders.setValue(QStringLiteral("BRANCH_ID"), settings.TillBranchID);
        tenders.setValue(QStringLiteral("POS_ID"), settings.TillPOSID);
        tenders.post();
    }
}
