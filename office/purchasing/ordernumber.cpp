#include "office/purchasing/ordernumber.h"

OrderNumber OrderNumber::make(const QString &supplierName, const QString &staffId, const QString &userName, qint64 count)
{
    const qint64 id = staffId.trimmed().toLongLong();
    return OrderNumber{supplierName.left(5) + QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0')) + userName.left(5),
                       count};
}

QString OrderNumber::text() const
{
    return prefix + QStringLiteral("%1").arg(count, 6, 10, QLatin1Char('0'));
}
