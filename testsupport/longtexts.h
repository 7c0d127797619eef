#pragma once

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

#include <QString>
#include <QStringList>

// The longest texts the data can hold, for the tests that print: every print must keep them in
// their columns (cut or elided) and keep its figures whole. A text of a field's full width is
// its own start followed by words of the widest capitals, so each stays told apart and takes
// the most paper its width allows.
namespace LongTexts {

// Widths of the printed text fields, as the schema declares them.
constexpr int NameWidth = 100;         // descriptions, supplier, department, category, brand names
constexpr int CodeWidth = 50;          // SKU, serial number, style
constexpr int BranchNameWidth = 50;    // BRANCHES.NAME, COMPANY_NAME
constexpr int StaffNameWidth = 30;     // STAFF.FIRST_NAME, SURNAME
constexpr int AddressWidth = 30;       // every ADDRESSES and COMPANY line
constexpr int ReasonWidth = 250;       // ORDERS.REASON, RETURNS.REASON
constexpr int ReferenceWidth = 30;     // ORDERS.REF, RETURNS.REF
// Money grows by this factor: the figures of a large shop's year.
constexpr int MoneyFactor = 1000;

// The padding that makes a text wide: words of the widest capitals.
inline QString padding()
{
    return QStringLiteral(" WMWMWMWMWM").repeated(30);
}

// The text filled up to the width.
inline QString text(const QString &start, int width)
{
    return (start + padding()).left(width);
}

// The start filled up to the width, as SQL on a column, the padding bound as the placeholder
// named: empty and missing values stay so.
inline QString widened(const QString &column, int width, const QString &placeholder)
{
    return QStringLiteral("%1 = CASE WHEN %1 IS NULL OR %1 = '' THEN %1 ELSE SUBSTR(%1 || :%3, 1, %2) END")
        .arg(column)
        .arg(width)
        .arg(placeholder);
}

// Every printed text of the test database at the most its column holds, and every amount of
// money a thousand times larger. Names that join tables (a supplier's name on its products)
// grow alike, so the reports find the same rows.
inline void fill(DbSession &session)
{
    struct Columns
    {
        const char *table;
        QStringList columns;
        int width;
        const char *where = nullptr;
    };
    const QList<Columns> texts = {
        {"PRODUCTS", {"DESCRIPTION", "SUPPLIER_NAME", "CATEGORY_NAME", "DEPARTMENT_NAME", "BRANDLABEL_NAME"}, NameWidth},
        {"PRODUCTS", {"SKU", "SERIAL_NO", "STYLE", "COLOUR_NAME", "SEASON_NAME"}, CodeWidth},
        {"PARAMETERS", {"NAME"}, NameWidth, "TYPE IN ('SUPPLIER', 'CATEGORY', 'DEPARTMENT', 'BRANDLABEL', 'SEASON', 'COLOUR')"},
        {"PARAMETERS", {"PARENT_NAME"}, NameWidth, "TYPE = 'DEPARTMENT'"},
        // A gift voucher's line is known by its description, which the till writes.
        {"TRANSACTIONS", {"DESCRIPTION"}, NameWidth, "DESCRIPTION <> 'GIFT VOUCHER'"},
        {"TRANSACTIONS", {"RETURN", "SUPP_NAME", "CAT_NAME", "DEPT_NAME", "BRAND_NAME"}, NameWidth},
        {"TRANSACTIONS", {"SKU", "SERIAL_NO"}, CodeWidth},
        {"OPENTILL", {"REASON"}, NameWidth},
        {"STAFF", {"FIRST_NAME", "SURNAME"}, StaffNameWidth},
        {"BRANCHES", {"NAME", "COMPANY_NAME"}, BranchNameWidth},
        {"ORDERS", {"REF"}, ReferenceWidth},
        {"ORDERS", {"REASON"}, ReasonWidth},
        {"RETURNS", {"REF"}, ReferenceWidth},
        {"RETURNS", {"REASON"}, ReasonWidth},
        {"ADDRESSES", {"HOUSE_NO_NAME", "STREET", "AREA", "TOWN_CITY", "COUNTY", "POSTCODE", "TELEPHONE", "FAX"}, AddressWidth},
        {"COMPANY", {"COMPANY_NAME", "HOUSE_NO_NAME", "STREET", "AREA", "TOWN_CITY", "COUNTY", "POSTCODE", "TELEPHONE",
                     "FAX", "COMPANY_NO", "VAT_NO"}, AddressWidth},
    };
    DbQuery query(session);
    for (const Columns &group : texts) {
        QStringList sets;
        DbParams pads;
        for (const QString &column : group.columns) {
            const QString placeholder = QStringLiteral("PAD_") + column;
            sets << widened(column, group.width, placeholder);
            pads.append(qMakePair(placeholder, QVariant(padding())));
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2").arg(QString::fromLatin1(group.table), sets.join(QStringLiteral(", ")));
        if (group.where)
            sql += QStringLiteral(" WHERE ") + QString::fromLatin1(group.where);
        query.run(sql, pads);
    }
    const QList<std::pair<const char *, QStringList>> money = {
        {"PRODUCTS", {"CURRENT_COST_PRICE", "RETAIL_PRICE"}},
        {"BRANCHSTOCK", {"BSRETAIL_PRICE"}},
        {"TRANSACTIONS", {"TOTAL_PRICE", "EACH_SOLD_PRICE", "RETAIL_PRICE", "COST_PRICE", "NOVAT_PRICE", "DISCOUNT"}},
        {"TENDERS", {"AMOUNT", "TOTAL_AMOUNT"}},
        {"OPENTILL", {"AMOUNT"}},
        {"ORDERS", {"COST", "RETAIL"}},
        {"RETURNS", {"COST", "RETAIL"}},
    };
    for (const auto &[table, columns] : money) {
        QStringList sets;
        for (const QString &column : columns)
            sets << QStringLiteral("%1 = %1 * %2").arg(column).arg(MoneyFactor);
        query.run(QStringLiteral("UPDATE %1 SET %2").arg(QString::fromLatin1(table), sets.join(QStringLiteral(", "))));
    }
}

} // namespace LongTexts
