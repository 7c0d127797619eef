#include "till/sale/localqueries.h"

#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"

LocalQueries::LocalQueries(DbSession &session)
    : m_session(session)
{
}

void LocalQueries::execute(const QString &sql, const SqlValues &values, DbQuery &query)
{
    query.close();
    query.setSql(sql);
    for (const auto &value : values)
        query.bindValue(value.first, value.second);
    query.exec();
}

bool LocalQueries::run(const QString &sql, const SqlValues &values, DbQuery &query)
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
