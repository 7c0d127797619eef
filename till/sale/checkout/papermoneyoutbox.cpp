#include "till/sale/checkout/papermoneyoutbox.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

const QString PaperMoneyOutbox::Issue = QStringLiteral("ISSUE");
const QString PaperMoneyOutbox::Redeem = QStringLiteral("REDEEM");

PaperMoneyOutbox::PaperMoneyOutbox(DbSession &local, RowLog log)
    : m_local(local)
    , m_log(std::move(log))
{
}

void PaperMoneyOutbox::Add(const QList<Entry> &entries)
{
    if (entries.isEmpty())
        return;
    QList<qint64> ids;
    {
        DbTransaction transaction(m_local);
        DbQuery query(m_local);
        for (const Entry &entry : entries) {
            query.run(QStringLiteral("INSERT INTO PAPERMONEYQUEUE (KIND, TYPE, SERIAL_NO, AMOUNT, TRANSACTION_NO, STAFF, "
                                     "STAFF_NAME, QUEUED_DATE, QUEUED_TIME) "
                                     "VALUES (:KIND, :TYPE, :SERIAL, :AMOUNT, :TRANSACTION, :STAFF, :NAME, :DATE, :TIME) "
                                     "RETURNING ID"),
                      {{QStringLiteral("KIND"), entry.kind},
                       {QStringLiteral("TYPE"), entry.type},
                       {QStringLiteral("SERIAL"), entry.serial},
                       {QStringLiteral("AMOUNT"), QVariant::fromValue(entry.amount)},
                       {QStringLiteral("TRANSACTION"), entry.transactionNo},
                       {QStringLiteral("STAFF"), entry.staff},
                       {QStringLiteral("NAME"), entry.staffName},
                       {QStringLiteral("DATE"), entry.queued.date()},
                       {QStringLiteral("TIME"), entry.queued.time()}});
            ids << query.integer(QStringLiteral("ID"));
        }
        transaction.commit();
    }
    if (!m_log)
        return;
    // Logged once stored, so the log never shows a row that was rolled back.
    DbQuery query(m_local);
    for (qint64 id : std::as_const(ids)) {
        query.run(QStringLiteral("SELECT * FROM PAPERMONEYQUEUE WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        if (!query.eof())
            m_log(QStringLiteral("PAPERMONEYQUEUE"), query.record());
    }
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
        entry.transactionNo = query.text(QStringLiteral("TRANSACTION_NO"));
        entry.staff = query.integer(QStringLiteral("STAFF"));
        entry.staffName = query.text(QStringLiteral("STAFF_NAME"));
        entry.queued = QDateTime(query.date(QStringLiteral("QUEUED_DATE")), query.time(QStringLiteral("QUEUED_TIME")));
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

int PaperMoneyOutbox::Count()
{
    DbQuery query(m_local);
    query.run(QStringLiteral("SELECT COUNT(*) AS N FROM PAPERMONEYQUEUE"));
    return int(query.integer(QStringLiteral("N")));
}
