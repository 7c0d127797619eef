/*
 * Swaps the tables' after-post hook for one that queues the records, and gives the tables the log
 * as their hook when the object ends.
 */
#include "platform/db/heldafterpost.h"

#include <utility>

HeldAfterPost::HeldAfterPost(std::initializer_list<DbTable *> tables, DbTable::AfterPost log)
    : m_tables(tables), m_log(std::move(log))
{
    for (DbTable *table : std::as_const(m_tables)) {
        table->setAfterPost([this](const QString &tableName, const QSqlRecord &record) {
            m_held.append({tableName, record});
        });
    }
}

HeldAfterPost::~HeldAfterPost()
{
    for (DbTable *table : std::as_const(m_tables))
        table->setAfterPost(m_log);
}

void HeldAfterPost::release()
{
    // The queue is emptied before logging starts, so a repeated release() finds nothing.
    for (const auto &[tableName, record] : std::exchange(m_held, {}))
        m_log(tableName, record);
}
