/*
 * Ties a session's transaction to a C++ scope and repeats work that was refused as busy.
 */
#include "platform/db/dbtransaction.h"

#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"

DbTransaction::DbTransaction(DbSession &session, Mode mode) : m_session(session)
{
    if (mode == Mode::ReadOnly)
        m_session.beginReadOnly();
    else
        m_session.begin();
}

DbTransaction::~DbTransaction()
{
    if (m_active)
        m_session.rollback();
}

void DbTransaction::commit()
{
    // Cleared before the call, so if commit throws, the destructor does not roll back on top of
    // it.
    m_active = false;
    m_session.commit();
}

void DbTransaction::rollback()
{
    m_active = false;
    m_session.rollback();
}

void runRetryingBusy(int attempts, const std::function<void()> &work,
                     const std::function<void(const DbError &)> &retrying)
{
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DbError &error) {
            // With attempts at 3, the third refusal is thrown on; zero or less still runs work
            // once.
            if (error.kind() != DbError::Kind::Busy || attempt >= attempts)
                throw;
            if (retrying)
                retrying(error);
        }
    }
}
