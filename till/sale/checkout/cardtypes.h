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
    // The card types set up to go through the card terminal (PARENT_ID, the "PDQ" flag).
    static constexpr int TerminalCard = 2;

    // The names in name order. With the card terminal active only the first, whose row the
    // terminal takes over; without it every card type but the terminal's own, which a cashier
    // must not record by hand. Empty when the query failed (the data module has reported it).
    static QStringList Names(Till::TDMDB &db, bool terminalActive);
    // The touch list "Card" (used without a card terminal) with one item per name: the chosen
    // name, nothing when the cashier gave up or chose nothing.
    static std::optional<QString> Choose(Till::TDMDB &db, QWidget *parent = nullptr);
};
