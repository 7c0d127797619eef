#include "office/products/tagsmith/fieldvalues.h"

#include "platform/db/dbfields.h"

namespace {

constexpr int NameLength = 25;
constexpr qint64 UnitsPerWhole = 10000;
constexpr qint64 UnitsPerCent = 100;

} // namespace

const QStringList &fieldKindCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Blank Field"), QStringLiteral("Brand Label"), QStringLiteral("Category"),
        QStringLiteral("Cost Code"),   QStringLiteral("Cost Word"),   QStringLiteral("Date Created"),
        QStringLiteral("Date Del."),   QStringLiteral("Department"),  QStringLiteral("Description"),
        QStringLiteral("Full PLU"),    QStringLiteral("Retail Price"), QStringLiteral("SKU")};
    return captions;
}

TicketProduct TicketProduct::fromRow(const DbFields &row)
{
    TicketProduct product;
    product.found = true;
    product.plu = row.text(QStringLiteral("PLU"));
    product.sku = row.text(QStringLiteral("SKU"));
    product.description = row.text(QStringLiteral("DESCRIPTION"));
    product.brand = row.text(QStringLiteral("BRANDLABEL_NAME"));
    product.category = row.text(QStringLiteral("CATEGORY_NAME"));
    product.department = row.text(QStringLiteral("DEPARTMENT_NAME"));
    product.cost = row.money(QStringLiteral("CURRENT_COST_PRICE"));
    product.created = row.date(QStringLiteral("DATE_CREATED"));
    product.lastDelivered = row.date(QStringLiteral("DATE_LASTDEL"));
    return product;
}

FieldValues::FieldValues(const QString &costWord, const QString &currencySymbol, const QLocale &locale)
    : m_costWord(costWord), m_currencySymbol(currencySymbol), m_locale(locale)
{
}

QString FieldValues::text(int kind, const TicketProduct &product, const QString &priceCell) const
{
    if (kind == RetailPrice)
        return m_currencySymbol + priceCell;
    if (!product.found)
        return QString();
    switch (kind) {
    case BrandLabel: return product.brand.left(NameLength);
    case Category: return product.category.left(NameLength);
    case CostCode: return costCode(product.cost);
    case CostWord: return costWordText(product.cost, m_costWord);
    case DateCreated: return ticketDate(product.created, m_locale);
    case DateDelivered: return ticketDate(product.lastDelivered, m_locale);
    case Department: return product.department.left(NameLength);
    case Description: return product.description.left(NameLength);
    case FullPlu: return product.plu;
    case Sku: return product.sku;
    default: return QString();
    }
}

QString FieldValues::costCode(Money cost)
{
    const qint64 units = (Money::fromUnits(100 * UnitsPerWhole) - cost).units();
    const qint64 magnitude = units < 0 ? -units : units;
    const qint64 whole = (magnitude + UnitsPerWhole / 2) / UnitsPerWhole;
    const QString digits = QString::number(whole).rightJustified(4, QLatin1Char('0'));
    return units < 0 && whole != 0 ? QStringLiteral("-") + digits : digits;
}

QString FieldValues::costWordText(Money cost, const QString &word)
{
    if (word.size() < 10 || cost.isNegative())
        return QString();
    const QString digits = QString::number(cost.roundedToCents().units() / UnitsPerCent);
    QString text;
    for (const QChar digit : digits)
        text += word.at(digit.digitValue());
    return text;
}

QString FieldValues::ticketDate(const QDate &date, const QLocale &locale)
{
    if (!date.isValid())
        return QString();
    // The separator is the first character of the short form that is no date letter.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            format.remove(c);
            break;
        }
    }
    return locale.toString(date, format);
}
