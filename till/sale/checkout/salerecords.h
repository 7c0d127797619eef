#pragma once

#include "till/sale/checkout/finishedsale.h"

#include <QDateTime>
#include <QString>

class DbTable;
namespace Till { class TDMDB; }

// Writes a finished sale into the till's local database: every sale line into TRANSACTIONS and
// TRANSACTIONSZREAD, then the change row and every tender used into TENDERS and TENDERSZREAD,
// all under one transaction number. The line table and the tender table of the data module
// do the writing, so every row reaches the till log through the after-post records.
//
// The whole sale is one database transaction: when anything fails nothing of the sale stays,
// and the same sale can be saved again. The after-post records are written once the sale is
// committed, so the log never shows a row that was rolled back. A payment approved by the card
// terminal is closed in its record (CardCommandLog) in the same transaction.
class SaleRecords
{
public:
    explicit SaleRecords(Till::TDMDB &db);

    // Saves the sale; sets its transaction number and the credit notes and gift vouchers to
    // issue, and keeps its credit-note and gift-voucher work (PaperMoneyOutbox) in the same
    // transaction. False with the error (logged) when nothing was saved.
    bool Save(FinishedSale &sale, QString &error);
    // The transaction number the next sale saved gets.
    QString NextTransactionNo();

private:
    // How many lines TRANSACTIONS holds, without counting them on every sale.
    qint64 savedLineCount();
    void keepLineCount(qint64 count, qint64 topId);
    void writeSale(FinishedSale &sale, const QDateTime &now);
    void saveTransactionLine(const QString &table, const FinishedSale &sale, int line, const QDateTime &now);
    void saveTender(const QString &type, const Money &amount, const QString &name, const FinishedSale &sale,
                    const QDateTime &now);

    Till::TDMDB &m_db;
    qint64 m_lineCount = 0;  // TRANSACTIONS rows before this sale
    qint64 m_lastLineId = 0; // the ID of its last TRANSACTIONS row
    QList<qint64> m_unmatchedCardRecords;  // card payments the save found no open record of
};
