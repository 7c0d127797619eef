#include "till/sale/testing/signonscript.h"

#include "platform/messages/messages.h"
#include "till/foundation/formgetvalue.h"
#include "till/foundation/formlogin.h"

#include <QDialog>
#include <QLineEdit>
#include "testsupport/formparts.h"

void scriptLogin(ScriptedMessages &messages, const QString &user, const QString &password)
{
    messages.handleNextDialog([user, password](QDialog &dialog) {
        auto &login = static_cast<TFormLogin &>(dialog);
        part<QLineEdit>(login, "EditUser")->setText(user);
        part<QLineEdit>(login, "EditPass")->setText(password);
        login.TryLogin();
        return login.result();
    });
}

void scriptFloat(ScriptedMessages &messages, const QString &amount)
{
    scriptAmount(messages, amount);
}

void scriptAmount(ScriptedMessages &messages, const QString &amount)
{
    messages.handleNextDialog([amount](QDialog &dialog) {
        auto &keypad = static_cast<TFormGetValue &>(dialog);
        if (amount.isNull()) {
            keypad.ButtonCloseClick();
        } else {
            part<QLineEdit>(keypad, "EditValue")->setText(amount);
            keypad.ButtonEnterClick();
        }
        return keypad.result();
    });
}
