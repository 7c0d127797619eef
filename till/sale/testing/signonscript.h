#pragma once

#include <QString>

class ScriptedMessages;

// Queues the answers to POS's sign-on for tests that drive the real sale screen: the login form
// gets a user name and password, the float keypad an amount (a null amount closes it unanswered).
void scriptLogin(ScriptedMessages &messages, const QString &user, const QString &password);
void scriptFloat(ScriptedMessages &messages, const QString &amount);
// The next money keypad (TFormGetValue: the float, a pay out, a pay in) gets the amount.
void scriptAmount(ScriptedMessages &messages, const QString &amount);
