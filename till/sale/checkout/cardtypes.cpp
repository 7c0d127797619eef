#include "till/sale/checkout/cardtypes.h"

#include "till/foundation/dmdb.h"
#include "till/foundation/formsimplelist.h"

QStringList CardTypes::Names(Till::TDMDB &db, bool terminalActive)
{
    QString sql = QStringLiteral("SELECT NAME FROM PARAMETERS WHERE TYPE = :TYPE");
    if (!terminalActive)
        sql += QStringLiteral(" AND COALESCE(PARENT_ID, 0) <> :TERMINAL_CARD");
    sql += QStringLiteral(" ORDER BY NAME, ID");
    if (terminalActive)
        sql += QStringLiteral(" LIMIT 1");
    DbParams values = {{QStringLiteral("TYPE"), QStringLiteral("CREDITCARD")}};
    if (!terminalActive)
        values.append({QStringLiteral("TERMINAL_CARD"), TerminalCard});
    DbQuery query(db.SessionLocal);
    QStringList names;
    if (!db.RunQuery(sql, values, query))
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
