#include "till/sale/tillfloat.h"

#include "platform/db/dberror.h"

#include <QDateTime>

namespace {

const QString TableName = QStringLiteral("ZREADFLOAT");

} // namespace

Money TillFloat::none()
{
    return Money::fromUnits(-10000);
}

TillFloat::TillFloat(DbSession &session)
    : m_session(session)
{
}

Money TillFloat::GetFloat(QString *error)
{
    try {
        DbTable table(m_session);
        table.open(TableName);
        return table.isEmpty() ? none() : table.money(QStringLiteral("AMOUNT"));
    } catch (const DbError &failure) {
        if (error)
            *error = failure.message();
        return none();
    }
}

bool TillFloat::SaveFloat(const Money &amount, const QString &staffId, QString *error)
{
    DbTable table(m_session);
    table.setAfterPost(m_afterPost);
    try {
        table.open(TableName);
        if (table.isEmpty())
            table.append();
        else
            table.edit();
        table.setValue(QStringLiteral("AMOUNT"), amount);
        table.setValue(QStringLiteral("DTFLOAT"), QDateTime::currentDateTime());
        table.setValue(QStringLiteral("STAFF"), staffId);
        table.post();
        return true;
    } catch (const DbError &failure) {
        try {
            if (table.isOpen())
                table.cancel();
        } catch (const DbError &) {
            // The table is dropped with this function anyway.
        }
        if (error)
            *error = failure.message();
        return false;
    }
}
