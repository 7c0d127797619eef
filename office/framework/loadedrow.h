#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class DbFields;
class DbSession;
class DbTable;
struct DbTableInfo;

// One column of a record that differs between what a window loaded and what is stored now.
struct ColumnChange
{
    QString column;
    QVariant loaded;  // as the window loaded it
    QVariant stored;  // as another save left it
    QVariant mine;    // what this window would write (invalid when it leaves the column alone)

    bool operator==(const ColumnChange &) const = default;
};

// A record's values as a window loaded them, by upper-case column name. A save compares them
// with the row it reads again inside its own transaction, so a change another user saved in
// between is seen at the moment of writing, never reverted unseen. Values are kept in the one
// type of their column on both databases (DbValue::ofType): a loaded money "45.0000" equals a
// stored 45 read back from either database.
//
// The rule every editor follows with it (RowWrite below): a save writes only the columns the
// user changed since loading; a column another user changed meanwhile is left as that user
// saved it unless this save changes it too, which is a clash the user is told of and settles:
// keep their own value (accept(), then save again) or reload.
class LoadedRow
{
public:
    LoadedRow() = default;
    // The row's values (the current row of a query or table cursor), for every column of the
    // table the row holds.
    LoadedRow(const DbTableInfo &table, const DbFields &row);
    // The same, the table's layout read from the session's catalogue.
    static LoadedRow of(DbSession &session, const QString &table, const DbFields &row);
    // Values given by the caller, for records that are not one row (a document's header, a
    // line summed over rows): each compared as it is given.
    static LoadedRow ofValues(const QMap<QString, QVariant> &values);

    bool isEmpty() const { return m_values.isEmpty(); }
    bool contains(const QString &column) const { return m_values.contains(column.toUpper()); }
    QVariant value(const QString &column) const { return m_values.value(column.toUpper()); }
    QStringList columns() const { return m_values.keys(); }

    // value in the type the column's loaded value has, so it compares with it.
    QVariant normalised(const QString &column, const QVariant &value) const;
    // Whether value is what was loaded for the column (the user left it alone).
    bool isLoaded(const QString &column, const QVariant &value) const;

    // The columns whose stored value (stored: the row read again inside the save's
    // transaction) differs from the loaded one: what other saves changed meanwhile.
    QList<ColumnChange> changedIn(const DbFields &stored) const;
    QList<ColumnChange> changedIn(const LoadedRow &stored) const;

    // The user has seen these stored values and keeps their own: the next save writes over
    // exactly them (a further change by yet another user is a clash again).
    void accept(const QList<ColumnChange> &seen);
    // Whether the stored value of the column was accepted as written over.
    bool accepted(const QString &column, const QVariant &stored) const;

    // The clash of a save writing mine into the column, where stored is the value stored now:
    // another save changed it from the loaded value to another than mine, which the user has
    // not accepted to write over.
    std::optional<ColumnChange> clash(const QString &column, const QVariant &mine, const QVariant &stored) const;

    // A record that is not written through a table cursor (a document's header, repeated on
    // each of its rows): of the values the window holds, those the user changed since loading,
    // and among them the clashes with the record as stored now.
    struct Edit
    {
        QMap<QString, QVariant> edited;
        QList<ColumnChange> clashes;
    };
    Edit edit(const QMap<QString, QVariant> &values, const LoadedRow &stored) const;

    // Two values of one column are the same value: equal, or both empty (NULL, empty text).
    static bool same(const QVariant &a, const QVariant &b);

private:
    QMap<QString, QVariant> m_values;
    QMap<QString, int> m_types;  // the column type (DbColumnType) of each row value
    QMap<QString, QVariant> m_accepted;
};

// One save of a loaded record onto its stored row: the window gives every value it holds;
// only those the user changed since loading are written, and those another save changed too
// (to another value, not accepted) are clashes, which hold the write back.
//
//     table.findKey({plu});
//     table.edit();                        // the row afresh, locked on PostgreSQL
//     RowWrite write(loaded, table);
//     write.set("DESCRIPTION", form.description);
//     ...
//     if (!write.clashes().isEmpty()) { table.cancel(); tell the user }
//     else write.post();
//
// Without a loaded record (adding) every value is written.
class RowWrite
{
public:
    RowWrite(const LoadedRow &loaded, DbTable &table);

    void set(const QString &column, const QVariant &value);

    // The columns written, in the order set.
    const QStringList &written() const { return m_written; }
    const QList<ColumnChange> &clashes() const { return m_clashes; }
    // Posts the row when anything is to be written; whether it did.
    bool post();

private:
    const LoadedRow &m_loaded;
    DbTable &m_table;
    QStringList m_written;
    QList<ColumnChange> m_clashes;
};

// Reads the row of table whose key columns hold keyValues as stored now: inside a transaction
// on PostgreSQL it is locked until the transaction ends (SQLite's write transaction holds the
// whole database). Empty when there is no such row.
LoadedRow readStoredRow(DbSession &session, const QString &table, const QMap<QString, QVariant> &key);
