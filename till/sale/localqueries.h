#pragma once

#include "common/search/conditionbuilder.h"

#include <QString>

class DbQuery;
class DbSession;

// How the sale screen's model reaches the till's local database: a statement with its values
// bound, run on a query of the caller's. A failure is reported where it happens and answered
// with false; the caller then treats the query as empty. This plain runner only notes the
// error (tests read it); the sale screen's runner goes through the till's data module, which
// logs the failure and shows it.
class LocalQueries
{
public:
    explicit LocalQueries(DbSession &session);
    virtual ~LocalQueries() = default;
    LocalQueries(const LocalQueries &) = delete;
    LocalQueries &operator=(const LocalQueries &) = delete;

    DbSession &session() { return m_session; }

    virtual bool run(const QString &sql, const DbParams &values, DbQuery &query);

    const QString &lastError() const { return m_lastError; }

protected:
    // Binds the values and runs the statement; throws DbError.
    static void execute(const QString &sql, const DbParams &values, DbQuery &query);

private:
    DbSession &m_session;
    QString m_lastError;
};
