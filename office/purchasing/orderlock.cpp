#include "office/purchasing/orderlock.h"

#include "platform/db/dbsession.h"

void OrderLock::take(DbSession &session, const QString &orderNumber)
{
    session.lockWriters(QStringLiteral("ORDERS NO ") + orderNumber);
}

void OrderLock::takeNumbering(DbSession &session)
{
    session.lockWriters(QStringLiteral("ORDERS NUMBERING"));
}
