#include "core/masterdatadelivery.h"

const QStringList &MasterDataDelivery::tables()
{
    static const QStringList tables = {
        QStringLiteral("COMPANY"),  QStringLiteral("PARAMETERS"), QStringLiteral("PRODUCTS"),
        QStringLiteral("RECEIPT"),  QStringLiteral("SECURITY"),   QStringLiteral("STAFF"),
        QStringLiteral("BRANCHES"), QStringLiteral("BRANCHSTOCK")};
    return tables;
}
