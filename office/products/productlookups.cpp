#include "office/products/productlookups.h"

#include "core/nameid.h"
#include "platform/db/dbquery.h"

#include <QVariant>

LookupList ProductLookups::read(const QString &sql, const QString &bindName, const QVariant &bindValue)
{
    DbQuery query(m_session, sql);
    if (!bindName.isEmpty())
        query.bindValue(bindName, bindValue);
    query.exec();
    const bool withDefault = query.hasField(QStringLiteral("PARENT_ID"));
    LookupList list;
    for (; !query.eof(); query.next()) {
        const qint64 id = query.integer(QStringLiteral("ID"));
        if (withDefault && !query.isNull(QStringLiteral("PARENT_ID")) && query.integer(QStringLiteral("PARENT_ID")) == id)
            list.defaultIndex = int(list.items.size());
        list.items.append(NameIdItem::format(query.text(QStringLiteral("NAME")), QString::number(id)));
    }
    return list;
}

LookupList ProductLookups::suppliers(const QString &commandSupplierId)
{
    if (commandSupplierId.isEmpty())
        return read(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = 'SUPPLIER' ORDER BY NAME, ID"));
    bool number = false;
    const qint64 id = commandSupplierId.trimmed().toLongLong(&number);
    if (!number)
        return LookupList();
    return read(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = 'SUPPLIER' AND ID = :ID ORDER BY NAME, ID"),
                QStringLiteral(":ID"), id);
}

LookupList ProductLookups::categories()
{
    return read(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = 'CATEGORY' ORDER BY NAME, ID"));
}

LookupList ProductLookups::departments(qint64 categoryId)
{
    if (categoryId == 0)
        return LookupList();
    return read(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = 'DEPARTMENT' AND PARENT_ID = :PARENT "
                               "ORDER BY NAME, ID"),
                QStringLiteral(":PARENT"), categoryId);
}

LookupList ProductLookups::brands()
{
    return read(QStringLiteral("SELECT ID, NAME, PARENT_ID FROM PARAMETERS WHERE TYPE = 'BRANDLABEL' ORDER BY NAME, ID"));
}

LookupList ProductLookups::vatRates()
{
    return read(QStringLiteral("SELECT ID, NAME, PARENT_ID FROM PARAMETERS WHERE TYPE = 'VAT' ORDER BY NAME, ID"));
}

namespace {

std::optional<Money> firstRate(DbQuery &query)
{
    query.exec();
    if (query.eof())
        return std::nullopt;
    return query.money(QStringLiteral("RATE"));
}

} // namespace

std::optional<Money> ProductLookups::vatRateOf(qint64 id)
{
    DbQuery query(m_session, QStringLiteral("SELECT RATE FROM PARAMETERS WHERE TYPE = 'VAT' AND ID = :ID"));
    query.bindValue(QStringLiteral(":ID"), id);
    return firstRate(query);
}

std::optional<Money> ProductLookups::vatRate(const QString &name)
{
    DbQuery query(m_session, QStringLiteral("SELECT RATE FROM PARAMETERS WHERE TYPE = 'VAT' AND NAME = :NAME ORDER BY ID LIMIT 1"));
    query.bindValue(QStringLiteral(":NAME"), name);
    return firstRate(query);
}
