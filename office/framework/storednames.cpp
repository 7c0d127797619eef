#include "office/framework/storednames.h"

#include "platform/db/dbquery.h"

namespace {

QString nameById(DbSession &session, const QString &sql, const QString &id)
{
    bool isNumber = false;
    const qint64 row = id.toLongLong(&isNumber);
    if (!isNumber)
        return QString();
    DbQuery query(session, sql);
    query.bindValue(QStringLiteral(":ID"), row);
    query.exec();
    return query.eof() ? QString() : query.text(QStringLiteral("NAME"));
}

} // namespace

QString StoredNames::parameter(DbSession &session, const QString &id)
{
    return nameById(session, QStringLiteral("SELECT NAME FROM PARAMETERS WHERE ID = :ID"), id);
}

QString StoredNames::branch(DbSession &session, const QString &id)
{
    return nameById(session, QStringLiteral("SELECT NAME FROM BRANCHES WHERE ID = :ID"), id);
}
