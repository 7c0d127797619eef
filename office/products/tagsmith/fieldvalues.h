#pragma once

#include "core/money.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

class DbFields;

// The field kinds a label field can show, in list order (the options file keeps the index).
enum FieldKind {
    BlankField, BrandLabel, Category, CostCode, CostWord, DateCreated, DateDelivered, Department,
    Description, FullPlu, RetailPrice, Sku
};
constexpr int FieldKindCount = 12;
// "Blank Field", "Brand Label", ...: the captions in list order.
const QStringList &fieldKindCaptions();

// The PRODUCTS columns a ticket's fields read. found is false when the queue row's product has
// no PRODUCTS row: every product field is then empty.
struct TicketProduct
{
    bool found = false;
    QString plu;
    QString sku;
    QString description;
    QString brand;
    QString category;
    QString department;
    Money cost;
    QDate created;
    QDate lastDelivered;

    static TicketProduct fromRow(const DbFields &row);
};

// The texts of a ticket's fields.
class FieldValues
{
public:
    FieldValues(const QString &costWord, const QString &currencySymbol, const QLocale &locale = QLocale::system());

    // The text of a field kind for the product; priceCell is the queue row's "Retail Price"
    // text ("0.00"). No kind (-1) and unknown kinds give empty text.
    QString text(int kind, const TicketProduct &product, const QString &priceCell) const;

    // 100 minus the cost, rounded to a whole number (halves away from zero), at least four
    // digits after an optional minus sign: 12.35 -> "0088", 150 -> "-0050".
    static QString costCode(Money cost);
    // The cost in hundredths, each digit d replaced by letter d + 1 of the word; empty when the
    // word has fewer than ten letters, and for a negative cost (its sign has no letter).
    static QString costWordText(Money cost, const QString &word);
    // The locale's short date form without its date separator ("17122026" for en_GB); empty for
    // no date.
    static QString ticketDate(const QDate &date, const QLocale &locale);

private:
    QString m_costWord;
    QString m_currencySymbol;
    QLocale m_locale;
};
