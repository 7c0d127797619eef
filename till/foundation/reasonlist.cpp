#include "till/foundation/reasonlist.h"

#include "core/nameid.h"
#include "platform/db/dbquery.h"

QStringList ReasonList::Items(DbSession &session, const Runner &run, const QString &type, Names names)
{
    DbQuery query(session);
    QStringList items;
    if (!run(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME NULLS FIRST, ID"),
             {{QStringLiteral(":TYPE"), type}}, query))
        return items;
    for (; !query.eof(); query.next()) {
        const QString name = query.text(QStringLiteral("NAME"));
        if (names == Names::NamedOnly && name.trimmed().isEmpty())
            continue;
        items << NameIdItem::format(name, query.text(QStringLiteral("ID")));
    }
    return items;
}

std::optional<QString> ReasonList::Name(DbSession &session, const Runner &run, const QString &type, const QString &id)
{
    bool isNumber = false;
    const qint64 row = id.toLongLong(&isNumber);
    DbQuery query(session);
    if (!isNumber
        || !run(QStringLiteral("SELECT NAME FROM PARAMETERS WHERE TYPE = :TYPE AND ID = :ID"),
                {{QStringLiteral(":TYPE"), type}, {QStringLiteral(":ID"), row}}, query)
        || query.eof())
        return std::nullopt;
    return query.text(QStringLiteral("NAME"));
}
