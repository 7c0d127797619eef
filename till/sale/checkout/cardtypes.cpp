#include "till/sale/checkout/cardtypes.h"

#include "till/foundation/dmdb.h"
#include "till/foundation/formsimplelist.h"

QStringList CardTypes::Names(Till::TDMDB &db, bool firstOnly)
{
    QString sql = QStringLiteral("SELECT NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID");
    if (firstOnly)
        sql += QStringLiteral(" LIMIT 1");
    DbQuery query(db.SessionLocal);
    QStringList names;
    if (!db.RunQuery(sql, {{QStringLiteral("TYPE"), QStringLiteral("CREDITCARD")}}, query))
        return names;
    for (; !query.eof(); query.next())
        names << query.text(QStringLiteral("NAME"));
    return names;
}

std::optional<QString> CardTypes::Choose(Till::TDMDB &db, QWidget *parent)
{
    const QStringList names = Names(db, false);
    TFormSimpleList list(db.HWS(), parent);
    list.SetTitle(QStringLiteral("Card"));
    list.Items() = names;
    if (!list.Execute())
        return std::nullopt;
    const QString chosen = list.GetSelectedText();
    // Confirming an empty list names no card: nothing may be taken without a row to hold it.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}
