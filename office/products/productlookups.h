#pragma once

#include "core/money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>

class DbSession;

// A lookup list of the product file: NAME=ID items in name order, and the position of the
// list's default entry (-1 when none).
struct LookupList
{
    QStringList items;
    int defaultIndex = -1;
};

// The reference lists a product picks from, read from PARAMETERS.
class ProductLookups
{
public:
    explicit ProductLookups(DbSession &session) : m_session(session) {}

    // Every supplier, or only the one whose ID is commandSupplierId when that is not empty
    // (text that is no whole number gives an empty list).
    LookupList suppliers(const QString &commandSupplierId = QString());
    LookupList categories();
    // The departments of a category; none for category 0.
    LookupList departments(qint64 categoryId);
    // Brand labels and VAT rates: the default is the row whose PARENT_ID is its own ID (the
    // last such row when there are several).
    LookupList brands();
    LookupList vatRates();

    // The RATE of the VAT row of that name; nothing when there is no such row.
    std::optional<Money> vatRate(const QString &name);
    // The RATE of the VAT row with that ID; nothing when there is no such row.
    std::optional<Money> vatRateOf(qint64 id);

private:
    LookupList read(const QString &sql, const QString &bindName = QString(), const QVariant &bindValue = QVariant());

    DbSession &m_session;
};
