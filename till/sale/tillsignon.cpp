#include "till/sale/tillsignon.h"

#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/formgetvalue.h"
#include "till/foundation/formlogin.h"
#include "till/sale/tillfloat.h"

TillSignOn::TillSignOn(TDMHWS &hws, Till::TDMDB &db)
    : m_hws(hws)
    , m_db(db)
{
}

bool TillSignOn::Login(QWidget *window)
{
    try {
        TFormLogin login(m_db, window);
        return login.Execute();
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
    }
    return false;
}

bool TillSignOn::CheckFloat(QWidget *window)
{
    if (m_db.UserID.isEmpty() || GetFloat() != TillFloat::none())
        return true;
    return PromptFloat(window);
}

bool TillSignOn::PromptFloat(QWidget *window)
{
    const Money amount = AskFloat(window);
    if (amount == TillFloat::none()) {
        m_db.ClearUser();
        return false;
    }
    SaveFloat(amount);
    return true;
}

Money TillSignOn::AskFloat(QWidget *window)
{
    try {
        TFormGetValue dialog(m_hws, window);
        dialog.SetCaptions(QStringLiteral("Float"), QStringLiteral("Amount:"));
        if (dialog.ExecuteMoney(true))
            return dialog.GetCurrency(true);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
    }
    return TillFloat::none();
}

void TillSignOn::SaveFloat(const Money &amount)
{
    TillFloat tillFloat(m_db.SessionLocal);
    tillFloat.setAfterPost([&db = m_db](const QString &tableName, const QSqlRecord &record) {
        db.LogAfterPost(record, tableName);
    });
    QString error;
    if (tillFloat.SaveFloat(amount, m_db.UserID, &error))
        return;
    m_hws.LogException(error);
    // The cashier must know: the float would otherwise seem declared and be asked for again.
    m_hws.ShowMsg(QStringLiteral("The float could not be saved.\n\n") + error, QStringLiteral("Message"));
}

Money TillSignOn::GetFloat()
{
    QString error;
    const Money amount = TillFloat(m_db.SessionLocal).GetFloat(&error);
    if (!error.isEmpty())
        m_hws.LogException(error);
    return amount;
}
