#pragma once

#include "core/money.h"
#include "platform/db/dbtable.h"

#include <QString>

class DbSession;

// The till float in ZREADFLOAT: a single row (the first, by ID) holding the amount declared at
// the start of a trading day, when and by whom. -1.00 (or no row at all) means that no float
// has been declared since the last Z read.
class TillFloat
{
public:
    static Money none();  // -1.00

    explicit TillFloat(DbSession &session);

    // Every row written is handed to the hook (the till log records it).
    void setAfterPost(DbTable::AfterPost hook) { m_afterPost = std::move(hook); }

    // The declared float; -1.00 when none, and also when the table cannot be read (error set).
    Money GetFloat(QString *error = nullptr);
    // Writes the amount, now and the staff ID into the first row (making it when the table is
    // empty). False with the reason in error when it could not be written.
    bool SaveFloat(const Money &amount, const QString &staffId, QString *error = nullptr);

private:
    DbSession &m_session;
    DbTable::AfterPost m_afterPost;
};
