#pragma once

#include <QString>

class ScriptedMessages;

// Queues the answers to POS's sign-on for tests that drive the real sale screen: the login form
// gets a user name and password, the float keypad an amount (a null amount closes it unanswered).
void scriptLogin(ScriptedMessages &messages, const QString &user, const QString &password);
void scriptFloat(ScriptedMessages &messages, const QString &amount);
