#include "till/sale/checkout/papermoneyoutbox.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "till/sale/checkout/finishedsale.h"
#include "till/sale/checkout/papermoneyoffice.h"
#include "till/sale/moneytext.h"

#include <QUuid>

const QString PaperMoneyOutbox::Issue = QStringLiteral("ISSUE");
const QString PaperMoneyOutbox::Redeem = QStringLiteral("REDEEM");
const QString PaperMoneyOutbox::Held = QStringLiteral("HELD");

PaperMoneyOutbox::PaperMoneyOutbox(DbSession &local, RowLog log)
    : m_local(local)
    , m_log(std::move(log))
{
}

QList<PaperMoneyOutbox::Entry> PaperMoneyOutbox::SaleWork(const FinishedSale &sale, qint64 staff,
                                                          const QString &staffName, const QDateTime &now)
{
    QList<Entry> entries;
    const QString workKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto entry = [&](const QString &kind, const QString &type) {
        Entry item;
        item.kind = kind;
        item.type = type;
        item.transactionNo = sale.transactionNo;
        item.staff = staff;
        item.staffName = staffName;
        item.queued = now;
        item.workKey = workKey;
        return item;
    };
    // The issue lists hold signed amounts: each negative entry is a note of its absolute amount.
    int place = 0;
    const QList<QPair<QString, QStringList>> issues = {{PaperMoneyOffice::CreditNote, sale.creditNotesToIssue},
                                                       {PaperMoneyOffice::GiftVoucher, sale.giftVouchersToIssue}};
    for (const auto &list : issues) {
        for (const QString &text : list.second) {
            const Money amount = MoneyText::money(text);
            if (!amount.isNegative())
                continue;
            Entry item = entry(Issue, list.first);
            item.amount = -amount;
            item.place = ++place;
            entries << item;
        }
    }
    const QList<QPair<QString, QStringList>> redeems = {{PaperMoneyOffice::CreditNote, sale.creditNotesToRedeem},
                                                        {PaperMoneyOffice::GiftVoucher, sale.giftVouchersToRedeem}};
    for (const auto &list : redeems) {
        for (const QString &serial : list.second) {
            Entry item = entry(Redeem, list.first);
            item.serial = serial;
            entries << item;
        }
    }
    return entries;
}

QList<qint64> PaperMoneyOutbox::Write(const QList<Entry> &entries)
{
    QList<qint64> ids;
    DbQuery query(m_local);
    for (const Entry &entry : entries) {
        query.run(QStringLiteral("INSERT INTO PAPERMONEYQUEUE (KIND, TYPE, SERIAL_NO, AMOUNT, TRANSACTION_NO, STAFF, "
                                 "STAFF_NAME, QUEUED_DATE, QUEUED_TIME, ITEM_NO, WORK_KEY) "
                                 "VALUES (:KIND, :TYPE, :SERIAL, :AMOUNT, :TRANSACTION, :STAFF, :NAME, :DATE, :TIME, :PLACE, "
                                 ":WORK_KEY) "
                                 "RETURNING ID"),
                  {{QStringLiteral("KIND"), entry.kind},
                   {QStringLiteral("TYPE"), entry.type},
                   {QStringLiteral("SERIAL"), entry.serial},
                   {QStringLiteral("AMOUNT"), QVariant::fromValue(entry.amount)},
                   {QStringLiteral("TRANSACTION"), entry.transactionNo},
                   {QStringLiteral("STAFF"), entry.staff},
                   {QStringLiteral("NAME"), entry.staffName},
                   {QStringLiteral("DATE"), entry.queued.date()},
                   {QStringLiteral("TIME"), entry.queued.time()},
                   {QStringLiteral("PLACE"), entry.place},
                   {QStringLiteral("WORK_KEY"), entry.workKey}});
        ids << query.integer(QStringLiteral("ID"));
    }
    return ids;
}

QList<qint64> PaperMoneyOutbox::WriteSaleWork(const FinishedSale &sale, qint64 staff, const QString &staffName,
                                              const QDateTime &now)
{
    const QList<Entry> entries = SaleWork(sale, staff, staffName, now);
    DbQuery query(m_local);
    for (const Entry &entry : entries) {
        if (entry.kind != Redeem)
            continue;
        // Held for this sale: the redemption stands now, and is sent again until it is confirmed.
        query.run(QStringLiteral("DELETE FROM PAPERMONEYQUEUE WHERE KIND = :KIND AND TYPE = :TYPE AND SERIAL_NO = :SERIAL "
                                 "AND TRANSACTION_NO = :TRANSACTION"),
                  {{QStringLiteral("KIND"), Held},
                   {QStringLiteral("TYPE"), entry.type},
                   {QStringLiteral("SERIAL"), entry.serial},
                   {QStringLiteral("TRANSACTION"), entry.transactionNo}});
    }
    return Write(entries);
}

void PaperMoneyOutbox::LogRows(const QList<qint64> &ids)
{
    if (!m_log)
        return;
    DbQuery query(m_local);
    for (qint64 id : ids) {
        query.run(QStringLiteral("SELECT * FROM PAPERMONEYQUEUE WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        if (!query.eof())
            m_log(QStringLiteral("PAPERMONEYQUEUE"), query.record());
    }
}

void PaperMoneyOutbox::Add(const QList<Entry> &entries)
{
    if (entries.isEmpty())
        return;
    QList<qint64> ids;
    {
        DbTransaction transaction(m_local);
        ids = Write(entries);
        transaction.commit();
    }
    // Logged once stored, so the log never shows a row that was rolled back.
    LogRows(ids);
}

QList<PaperMoneyOutbox::Entry> PaperMoneyOutbox::Entries()
{
    DbQuery query(m_local);
    query.run(QStringLiteral("SELECT * FROM PAPERMONEYQUEUE ORDER BY ID"));
    QList<Entry> entries;
    for (; !query.eof(); query.next()) {
        Entry entry;
        entry.id = query.integer(QStringLiteral("ID"));
        entry.kind = query.text(QStringLiteral("KIND"));
        entry.type = query.text(QStringLiteral("TYPE"));
        entry.serial = query.text(QStringLiteral("SERIAL_NO"));
        entry.amount = query.money(QStringLiteral("AMOUNT"));
        entry.place = int(query.integer(QStringLiteral("ITEM_NO")));
        entry.transactionNo = query.text(QStringLiteral("TRANSACTION_NO"));
        entry.staff = query.integer(QStringLiteral("STAFF"));
        entry.staffName = query.text(QStringLiteral("STAFF_NAME"));
        entry.queued = QDateTime(query.date(QStringLiteral("QUEUED_DATE")), query.time(QStringLiteral("QUEUED_TIME")));
        entry.workKey = query.text(QStringLiteral("WORK_KEY"));
        entries << entry;
    }
    return entries;
}

void PaperMoneyOutbox::Remove(qint64 id)
{
    DbQuery query(m_local);
    query.run(QStringLiteral("DELETE FROM PAPERMONEYQUEUE WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
}

bool PaperMoneyOutbox::WaitsForRedemption(const QString &type, const QString &serial)
{
    DbQuery query(m_local);
    query.run(QStringLiteral("SELECT ID FROM PAPERMONEYQUEUE WHERE KIND = :KIND AND TYPE = :TYPE AND SERIAL_NO = :SERIAL"),
              {{QStringLiteral("KIND"), Redeem}, {QStringLiteral("TYPE"), type}, {QStringLiteral("SERIAL"), serial}});
    return !query.eof();
}

bool PaperMoneyOutbox::HasRedemptions()
{
    DbQuery query(m_local);
    query.run(QStringLiteral("SELECT ID FROM PAPERMONEYQUEUE WHERE KIND <> :ISSUE"), {{QStringLiteral("ISSUE"), Issue}});
    return !query.eof();
}

bool PaperMoneyOutbox::HasWorkOf(const QString &transactionNo)
{
    DbQuery query(m_local);
    query.run(QStringLiteral("SELECT ID FROM PAPERMONEYQUEUE WHERE TRANSACTION_NO = :TRANSACTION AND KIND <> :HELD"),
              {{QStringLiteral("TRANSACTION"), transactionNo}, {QStringLiteral("HELD"), Held}});
    return !query.eof();
}

int PaperMoneyOutbox::Count()
{
    DbQuery query(m_local);
    query.run(QStringLiteral("SELECT COUNT(*) AS N FROM PAPERMONEYQUEUE"));
    return int(query.integer(QStringLiteral("N")));
}
