#include "platform/db/dbfields.h"

#include "platform/db/dberror.h"
#include "platform/db/dbvalue.h"

#include <QSqlField>

void DbFields::setFieldNames(const QStringList &names)
{
    // A table opened again and again (a till appends each sale line so) has the same names:
    // the last ones made are taken back rather than made anew.
    if (!names.isEmpty() && names == m_lastNamesGiven) {
        m_names = m_lastNames;
        m_index = m_lastIndex;
        return;
    }
    m_names.clear();
    m_index.clear();
    for (const QString &name : names) {
        const QString upper = name.toUpper();
        m_names.append(upper);
        if (!m_index.contains(upper))
            m_index.insert(upper, int(m_names.size()) - 1);
    }
    if (!names.isEmpty()) {
        m_lastNamesGiven = names;
        m_lastNames = m_names;
        m_lastIndex = m_index;
    }
}

void DbFields::shareFieldNames(const DbFields &other)
{
    m_names = other.m_names;
    m_index = other.m_index;
}

bool DbFields::sameFieldNames(const QStringList &names) const
{
    if (names.size() != m_names.size())
        return false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(m_names.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

int DbFields::fieldIndex(const QString &name) const
{
    // Names are mostly asked for as they are held, in upper case.
    auto found = m_index.constFind(name);
    if (found != m_index.constEnd())
        return found.value();
    found = m_index.constFind(name.toUpper());
    if (found == m_index.constEnd())
        throw DbError(DbError::Kind::Other, QStringLiteral("Field '%1' not found").arg(name));
    return found.value();
}

QVariant DbFields::value(const QString &name) const
{
    return valueAt(fieldIndex(name));
}

QString DbFields::text(const QString &name) const
{
    return DbValue::toText(value(name));
}

qint64 DbFields::integer(const QString &name) const
{
    return DbValue::toInteger(value(name));
}

double DbFields::number(const QString &name) const
{
    return DbValue::toDouble(value(name));
}

Money DbFields::money(const QString &name) const
{
    return DbValue::toMoney(value(name));
}

QDate DbFields::date(const QString &name) const
{
    return DbValue::toDate(value(name));
}

QTime DbFields::time(const QString &name) const
{
    return DbValue::toTime(value(name));
}

QDateTime DbFields::dateTime(const QString &name) const
{
    return DbValue::toDateTime(value(name));
}

bool DbFields::boolean(const QString &name) const
{
    return DbValue::toBool(value(name));
}

bool DbFields::isNull(const QString &name) const
{
    const QVariant current = value(name);
    return !current.isValid() || current.isNull();
}

QSqlRecord DbFields::record() const
{
    // The named fields are made once per set of names; each record shares them and takes the
    // row's values (a till logs some thirty records a sale).
    if (m_recordTemplateNames != m_names) {
        m_recordTemplate.clear();
        for (const QString &name : m_names)
            m_recordTemplate.append(QSqlField(name));
        m_recordTemplateNames = m_names;
    }
    QSqlRecord result = m_recordTemplate;
    for (int i = 0; i < m_names.size(); ++i)
        result.setValue(i, valueAt(i));
    return result;
}
