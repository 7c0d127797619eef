#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
namespace Till { class TDMDB; }

// The card types the till takes (PARAMETERS of type CREDITCARD), for the card rows of the
// tender grid and the card list of a till without a card terminal.
class CardTypes
{
public:
    // The names in name order; only the first with firstOnly. Empty when the query failed
    // (the data module has reported it).
    static QStringList Names(Till::TDMDB &db, bool firstOnly);
    // The touch list "Card" with one item per name: the chosen name, nothing when the cashier
    // gave up or chose nothing.
    static std::optional<QString> Choose(Till::TDMDB &db, QWidget *parent = nullptr);
};
