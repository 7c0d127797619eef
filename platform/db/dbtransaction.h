#pragma once

class DbSession;

// Scope guard for one business action: begins a transaction, and rolls it back when the scope
// is left without commit() (an exception, an early return).
//
//     DbTransaction transaction(session);
//     ... statements ...
//     transaction.commit();
class DbTransaction
{
public:
    enum class Mode { ReadWrite, ReadOnly };

    explicit DbTransaction(DbSession &session, Mode mode = Mode::ReadWrite);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    DbSession &m_session;
    bool m_active = true;
};
