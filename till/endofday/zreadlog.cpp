#include "till/endofday/zreadlog.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

int ZReadLog::CreateNext(DbSession &till, int branchId, int posId, const QDateTime &when)
{
    DbQuery insert(till);
    insert.run(QStringLiteral("INSERT INTO ZREADLOG (ZBRANCHID, ZPOSID, ZDATETIME, ZRECEIPT, ZPENDING)"
                              " VALUES (:BRANCH, :POS, :WHEN, :RECEIPT, 1) RETURNING ID"),
               {{QStringLiteral("BRANCH"), branchId},
                {QStringLiteral("POS"), posId},
                {QStringLiteral("WHEN"), when},
                {QStringLiteral("RECEIPT"), QStringLiteral("temp")}});
    return int(insert.integer(QStringLiteral("ID")));
}

void ZReadLog::SaveReceipt(DbSession &till, int zNumber, const QString &text)
{
    DbQuery update(till);
    update.run(QStringLiteral("UPDATE ZREADLOG SET ZRECEIPT = :RECEIPT WHERE ID = :ID"),
               {{QStringLiteral("RECEIPT"), text}, {QStringLiteral("ID"), zNumber}});
}

void ZReadLog::SetFinished(DbSession &till, int zNumber)
{
    DbQuery update(till);
    update.run(QStringLiteral("UPDATE ZREADLOG SET ZPENDING = NULL WHERE ID = :ID"), {{QStringLiteral("ID"), zNumber}});
}

QList<ZReadLog::Unfinished> ZReadLog::FindUnfinished(DbSession &till)
{
    DbQuery query(till);
    query.run(QStringLiteral("SELECT ID, ZDATETIME, ZRECEIPT FROM ZREADLOG WHERE ZPENDING = 1 ORDER BY ID"));
    QList<Unfinished> found;
    for (; !query.eof(); query.next())
        found.append({int(query.integer(QStringLiteral("ID"))), query.dateTime(QStringLiteral("ZDATETIME")),
                      query.text(QStringLiteral("ZRECEIPT"))});
    return found;
}

QString ZReadLog::ReceiptName(const QString &stamp, int zNumber)
{
    return stamp + QStringLiteral(" Z") + QString::number(zNumber);
}
