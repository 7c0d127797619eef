#pragma once

#include "core/money.h"

class QWidget;
class TDMHWS;
namespace Till { class TDMDB; }

// Signing a cashier on at the till: the login, then the float when none has been declared
// since the last Z read. Giving up the float signs the cashier off again. The dialogs open over
// the window given; the sale screen runs the cycle (a new sale before each login, the end of
// POS when the login is cancelled) with what these return.
class TillSignOn
{
public:
    TillSignOn(TDMHWS &hws, Till::TDMDB &db);

    // The login form; true when a user signed on. A failure to show it is logged (false).
    bool Login(QWidget *window);
    // True when the till may go on: nobody signed on, a float declared, or one declared now.
    // False when the cashier gave up the float and was signed off.
    bool CheckFloat(QWidget *window);
    bool PromptFloat(QWidget *window);
    // The amount keyed into the float dialog; TillFloat::none() when given up.
    Money AskFloat(QWidget *window);
    // A float that could not be saved is logged and shown.
    void SaveFloat(const Money &amount);
    Money GetFloat();

private:
    TDMHWS &m_hws;
    Till::TDMDB &m_db;
};
