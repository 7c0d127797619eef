#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

// Reading the current row by column name, shared by DbQuery and DbTable. Names are matched
// ignoring case (PostgreSQL returns them in lower case; the system writes them in upper case).
// A name that is not a column throws DbError; without a current row every column reads as NULL.
class DbFields
{
public:
    virtual ~DbFields() = default;

    QVariant value(const QString &name) const;  // as the database returned it
    // The value of the column at index in fieldNames(): for callers that made sure of the
    // columns' order and read every one of many rows.
    QVariant at(int index) const { return valueAt(index); }
    QString text(const QString &name) const;    // NULL -> ""
    qint64 integer(const QString &name) const;
    double number(const QString &name) const;   // DOUBLE PRECISION columns
    Money money(const QString &name) const;     // exact for NUMERIC columns
    QDate date(const QString &name) const;
    QTime time(const QString &name) const;
    QDateTime dateTime(const QString &name) const;
    bool boolean(const QString &name) const;
    bool isNull(const QString &name) const;

    bool hasField(const QString &name) const { return m_index.contains(name.toUpper()); }
    const QStringList &fieldNames() const { return m_names; }  // upper case, in result order
    // Whether names are these fields' names, ignoring case.
    bool sameFieldNames(const QStringList &names) const;
    // The current row with upper-case names.
    virtual QSqlRecord record() const;

protected:
    void setFieldNames(const QStringList &names);
    // The names (and their index) of other, shared rather than built again.
    void shareFieldNames(const DbFields &other);

    int fieldIndex(const QString &name) const;  // throws DbError for an unknown name
    // The value at column index of the current row; an invalid QVariant when there is none.
    virtual QVariant valueAt(int index) const = 0;

private:
    QStringList m_names;
    QHash<QString, int> m_index;
    QStringList m_lastNamesGiven;  // setFieldNames' last non-empty names, and what it made
    QStringList m_lastNames;
    QHash<QString, int> m_lastIndex;
    mutable QSqlRecord m_recordTemplate;  // record()'s fields, valueless
    mutable QStringList m_recordTemplateNames;  // the names they were made for
};
