#pragma once

#include <functional>

class DbError;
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

// A transaction the server refused for a lock (a deadlock, or a wait past the lock timeout:
// DbError::Kind::Busy) was rolled back whole and may simply be run again. Runs work, which
// makes and commits its own transaction, up to attempts times in all while it fails so;
// retrying is told of each refusal before the next attempt. Any other failure, or the last
// refusal, is thrown on.
void runRetryingBusy(int attempts, const std::function<void()> &work,
                     const std::function<void(const DbError &)> &retrying = {});
