#include "till/sale/localqueries.h"

#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"

LocalQueries::LocalQueries(DbSession &session)
    : m_session(session)
{
}

void LocalQueries::execute(const QString &sql, const DbParams &values, DbQuery &query)
{
    query.run(sql, values);
}

bool LocalQueries::run(const QString &sql, const DbParams &values, DbQuery &query)
{
    try {
        execute(sql, values, query);
        return true;
    } catch (const DbError &error) {
        query.close();
        m_lastError = error.message();
        return false;
    }
}
