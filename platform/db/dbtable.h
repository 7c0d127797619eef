#pragma once

#include "platform/db/dbcatalog.h"
#include "platform/db/dbfields.h"

#include <QHash>
#include <QSqlRecord>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>

class DbSession;

// The old engine's table component for code that opens a table by name: a cursor in key order
// over one table, with find by key, append, edit, post, cancel and delete.
//
//     DbTable table(session);
//     table.open("OPENTILL");
//     table.append();
//     table.setValue("TYPE", "NOSALE");
//     table.setValue("AMOUNT", Money());
//     table.post();
//     const qint64 id = table.lastInsertId().toLongLong();
//
// The key is the table's primary key (or a unique key given to open()); its columns must not be
// NULL. The cursor keeps only the current row and its key: next() reads the row after that key,
// so rows that others add or delete meanwhile are seen as in the old engine. Values read through
// the table have the same types on both databases (dates as QDate, money as exact decimal text,
// booleans as bool), and so does the record given to the after-post hook.
//
// edit() reads the row afresh, so a change adds to the value the row holds at that moment;
// inside a transaction on PostgreSQL it also locks the row until the transaction ends (SQLite
// transactions hold the write lock anyway). Moving the cursor while appending or editing posts
// the row first, as the old engine did. Failures throw DbError.
class DbTable : public DbFields
{
public:
    enum class State { Inactive, Browse, Insert, Edit };
    // Called after every successful post with the table name and the posted row, every column
    // in schema order, so data modules can hand it to LogWriter::logAfterPost.
    using AfterPost = std::function<void(const QString &tableName, const QSqlRecord &record)>;

    explicit DbTable(DbSession &session);

    // Opens the table on its first row. keyColumns chooses a unique key instead of the primary
    // key.
    void open(const QString &tableName, const QStringList &keyColumns = QStringList());
    // Opens the table standing on no row (eof()), reading none: for code that only appends.
    void openForAppend(const QString &tableName);
    void close();  // drops a pending append or edit
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    const QString &tableName() const { return m_info.name; }
    const DbTableInfo &info() const { return m_info; }
    const QStringList &keyColumns() const { return m_key; }

    void first();
    void last();
    bool next();   // false (and eof()) when the current row is the last
    bool prior();  // false (and bof()) when the current row is the first
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return !m_hasRow && m_state == State::Browse; }
    int recordCount();
    // Moves to the row whose leading key columns equal values (all key columns, or the first
    // few); true when found, otherwise the cursor stays where it was.
    bool findKey(const QVariantList &values);
    void refresh();  // reads the current row again

    void append();  // a new row, every column NULL until set
    void edit();
    void setValue(const QString &name, const QVariant &value);
    void setValue(const QString &name, const Money &value);
    void post();
    void cancel();
    void deleteRow();  // then stands on the following row (or the one before the last)

    // The auto-increment key of the row appended by the last post(); invalid otherwise.
    QVariant lastInsertId() const { return m_lastInsertId; }
    void setAfterPost(AfterPost hook) { m_afterPost = std::move(hook); }

protected:
    QVariant valueAt(int index) const override;

private:
    void openLayout(const QString &tableName, const QStringList &keyColumns);
    void checkOpen() const;
    void checkBrowseMode();
    QString selectSql() const;
    QString keyCondition(int count) const;
    QString keyOrder(bool descending) const;
    bool fetchOne(const QString &sql, const QVariantList &values);
    bool fetchByKey(const QVariantList &keyValues, bool lock);
    void takeRow(const QVector<QVariant> &row);
    QVariantList currentKey() const;
    QVariant bindable(int column, const QVariant &value) const;
    const QString &postSql(bool plain);
    const QString &insertedRowSql();

    DbSession &m_session;
    DbTableInfo m_info;
    QStringList m_key;
    State m_state = State::Inactive;
    QVector<QVariant> m_current;  // the current row, values in their portable types
    QVector<QVariant> m_buffer;   // the row being appended or edited
    QVector<bool> m_modified;
    bool m_hasRow = false;
    bool m_eof = true;
    bool m_bof = true;
    QVariant m_lastInsertId;
    AfterPost m_afterPost;
    // post()'s statements by table, mode and columns set; a table whose layout changes is
    // given new ones (see openLayout).
    QHash<QString, QString> m_postSql;
    QHash<QString, QStringList> m_postSqlColumns;  // the columns each table had then
};
