#include "office/products/productlist.h"

#include "office/products/pricemath.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbvalue.h"

#include <QHash>
#include <QSet>

namespace {

const QString Columns = QStringLiteral(
    "SELECT PLU, SUPPLIER_NAME, SKU, SERIAL_NO, DESCRIPTION, EXTERNAL_BARCODE, CATEGORY_NAME, DEPARTMENT_NAME, "
    "BRANDLABEL_NAME, VAT_RATE, CURRENT_COST_PRICE, MARKUP, RETAIL_PRICE FROM PRODUCTS");

// Formats each distinct stored figure once. Rates, margins and prices repeat across a shop's
// products, so the list's 200,000 lines share a few hundred strings instead of making 800,000.
class FigureTexts
{
public:
    explicit FigureTexts(QString (*format)(Money)) : m_format(format) {}

    QString text(const DbFields &row, const QString &column)
    {
        const QVariant value = row.value(column);
        const QString stored = DbValue::toText(value);
        auto found = m_texts.constFind(stored);
        if (found == m_texts.constEnd())
            found = m_texts.insert(stored, m_format(DbValue::toMoney(value)));
        return found.value();
    }

private:
    QString (*m_format)(Money);
    QHash<QString, QString> m_texts;
};

// Names repeat from product to product (a shop has a few dozen suppliers and categories): equal
// names share one string, so the list holds each once.
class SharedNames
{
public:
    QString text(const DbFields &row, const QString &column)
    {
        const QString name = row.text(column);
        auto found = m_names.constFind(name);
        if (found == m_names.constEnd())
            found = m_names.insert(name);
        return *found;
    }

private:
    QSet<QString> m_names;
};

QString twoDecimals(Money value)
{
    return value.toText();
}

// The rows are turned into lines as they are read, so a list of every product is held once.
QList<QStringList> lines(DbQuery &query)
{
    QList<QStringList> result;
    FigureTexts rates(&PriceMath::shortestText);
    FigureTexts margins(&PriceMath::shortestText);
    FigureTexts costs(&twoDecimals);
    FigureTexts retails(&twoDecimals);
    SharedNames names;
    query.execEach([&](const DbFields &row) {
        QStringList line;
        line.reserve(ProductList::ColumnCount);
        line << row.text(QStringLiteral("PLU")) << names.text(row, QStringLiteral("SUPPLIER_NAME"))
             << row.text(QStringLiteral("SKU")) << row.text(QStringLiteral("SERIAL_NO"))
             << row.text(QStringLiteral("DESCRIPTION")) << row.text(QStringLiteral("EXTERNAL_BARCODE"))
             << names.text(row, QStringLiteral("CATEGORY_NAME")) << names.text(row, QStringLiteral("DEPARTMENT_NAME"))
             << names.text(row, QStringLiteral("BRANDLABEL_NAME")) << rates.text(row, QStringLiteral("VAT_RATE"))
             << costs.text(row, QStringLiteral("CURRENT_COST_PRICE")) << margins.text(row, QStringLiteral("MARKUP"))
             << retails.text(row, QStringLiteral("RETAIL_PRICE"));
        result.append(std::move(line));
    });
    return result;
}

} // namespace

QList<QStringList> ProductList::allProducts(DbSession &session)
{
    DbQuery query(session, Columns + QStringLiteral(" ORDER BY SUPPLIER_NAME NULLS FIRST, DESCRIPTION NULLS FIRST, PLU"));
    return lines(query);
}

QList<QStringList> ProductList::oneProduct(DbSession &session, const QString &plu)
{
    if (plu.isEmpty())
        return {};
    DbQuery query(session, Columns + QStringLiteral(" WHERE PLU = :PLU"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    return lines(query);
}

QString ProductList::title(bool allProducts, const QString &plu)
{
    return allProducts ? QStringLiteral("Products File") : QStringLiteral("Product File: ") + plu;
}
