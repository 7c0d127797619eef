#pragma once

#include "platform/db/dbtable.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>

#include <initializer_list>

// Rows posted inside a transaction are logged only once it has committed. While the object
// lives, the tables given keep their after-post records instead of logging them; release()
// hands them, in posting order, to log. At the end log is every table's after-post hook again,
// and records not released are dropped (their transaction rolled back).
class HeldAfterPost
{
public:
    HeldAfterPost(std::initializer_list<DbTable *> tables, DbTable::AfterPost log);
    ~HeldAfterPost();
    HeldAfterPost(const HeldAfterPost &) = delete;
    HeldAfterPost &operator=(const HeldAfterPost &) = delete;

    void release();

private:
    QList<DbTable *> m_tables;
    DbTable::AfterPost m_log;
    QList<QPair<QString, QSqlRecord>> m_held;
};
