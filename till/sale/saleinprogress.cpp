#include "till/sale/saleinprogress.h"

#include "core/plu.h"
#include "platform/db/dbquery.h"
#include "till/sale/localqueries.h"
#include "till/sale/productrow.h"
#include "till/sale/promotion.h"
#include "till/sale/checkout/quantityentry.h"
#include "till/sale/moneytext.h"

SaleInProgress::SaleInProgress(LocalQueries &queries)
    : m_queries(queries)
{
}

void SaleInProgress::showMessage(const QString &text)
{
    if (m_hooks.showMessage)
        m_hooks.showMessage(text);
}

void SaleInProgress::NewSale()
{
    Outstanding = Money();
    m_lines.clear();
    CalcTotals();
}

void SaleInProgress::CalcTotals()
{
    Total = Money();
    Items = 0;
    Discount = Money();
    for (const SaleLine &line : std::as_const(m_lines)) {
        Items += line.quantity;
        Total += line.lineTotal();
        Discount += line.lineDiscount();
    }
    Euro = Money::fromDouble(Total.toDouble() * EuroRate);
    Outstanding = Total;
}

QString SaleInProgress::SubTotalText() const
{
    return MoneyText::amount(Total);
}

QString SaleInProgress::ItemsText() const
{
    return QString::number(Items);
}

QString SaleInProgress::DiscountText() const
{
    return MoneyText::amount(Discount);
}

QString SaleInProgress::EuroText() const
{
    return MoneyText::amount(Euro);
}

void SaleInProgress::LoadEuroRate()
{
    EuroRate = 0;
    DbQuery query(m_queries.session());
    const bool ran = m_queries.run(
        QStringLiteral("SELECT RATE FROM PARAMETERS WHERE TYPE = :TYPE AND NAME = :NAME ORDER BY ID"),
        {{QStringLiteral(":TYPE"), QStringLiteral("CURRENCY")}, {QStringLiteral(":NAME"), QStringLiteral("EURO")}},
        query);
    if (ran && !query.eof())
        EuroRate = query.number(QStringLiteral("RATE"));
}

std::optional<ProductRow> SaleInProgress::findBy(const QString &column, const QString &value)
{
    DbQuery query(m_queries.session());
    const QString sql = QStringLiteral("SELECT ") + ProductRow::selectList() + QStringLiteral(" FROM PRODUCTS WHERE ")
        + column + QStringLiteral(" = :CODE ORDER BY PLU");
    if (!m_queries.run(sql, {{QStringLiteral(":CODE"), value}}, query) || query.eof())
        return std::nullopt;
    return ProductRow::fromFields(query);
}

QString SaleInProgress::SearchCriterionFor(const QString &entry)
{
    if (!MoneyText::isDigits(entry))
        return entry;
    QString digits = entry;
    while (digits.size() > Plu::rootLength && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.rightJustified(Plu::rootLength, QLatin1Char('0'));
}

SaleInProgress::Lookup SaleInProgress::FindProduct(const QString &entry, const QDate &today)
{
    Lookup lookup;
    std::optional<ProductRow> product = findBy(QStringLiteral("EXTERNAL_BARCODE"), entry);
    if (!product) {
        if (entry.size() <= Plu::rootLength) {
            lookup.result = LookupResult::SearchAsked;
            lookup.searchCriterion = SearchCriterionFor(entry);
            return lookup;
        }
        const QString eanPlu = Plu::pluFromEan13(entry);
        if (!eanPlu.isEmpty())
            product = findBy(QStringLiteral("PLU"), eanPlu);
        if (!product)
            product = findBy(QStringLiteral("PLU"), entry);
        if (!product)
            return lookup;
    }
    AddProductLine(*product, today);
    lookup.result = LookupResult::Added;
    return lookup;
}

void SaleInProgress::clearPromotion(const QString &plu)
{
    DbQuery query(m_queries.session());
    m_queries.run(QStringLiteral("UPDATE PRODUCTS SET PROMOTION_FLAG = :FLAG, PROMOTION_DISCOUNT = :DISCOUNT WHERE PLU = :PLU"),
                  {{QStringLiteral(":FLAG"), false}, {QStringLiteral(":DISCOUNT"), 0}, {QStringLiteral(":PLU"), plu}},
                  query);
}

void SaleInProgress::AddProductLine(const ProductRow &product, const QDate &today)
{
    if (m_hooks.initTenderGrid)
        m_hooks.initTenderGrid();

    const Money retail = product.retailPrice;
    Money each = retail;
    Money promotionDiscount;
    QString promotionRef;

    if (!product.posComments.isEmpty())
        showMessage(product.posComments);

    switch (Promotion::stateOf(product, today)) {
    case Promotion::State::Active:
        promotionDiscount = Promotion::discountOf(retail, product.promotionDiscount);
        each = retail - promotionDiscount;
        promotionRef = product.promotionRef;
        showMessage(Promotion::message(promotionRef, retail, product.promotionDiscount, each));
        break;
    case Promotion::State::NotCurrent:
        clearPromotion(product.plu);
        break;
    case Promotion::State::None:
    case Promotion::State::Unreadable:
        break;
    }

    // Held as the screen shows them, so the totals add up what the cashier sees.
    SaleLine line;
    line.kind = SaleLine::Kind::Product;
    line.plu = product.plu;
    line.description = product.description;
    line.quantity = 1;
    line.priceEach = MoneyText::twoDecimals(each);
    line.retail = MoneyText::twoDecimals(retail);
    line.discount = MoneyText::threeDecimals(promotionDiscount);
    line.unitCost = MoneyText::twoDecimals(product.costPrice);
    line.vatId = product.vatId;
    line.vatRate = product.vatRate;
    line.departmentId = product.departmentId;
    line.promotionRef = promotionRef;
    line.sku = product.sku;
    line.serialNo = product.serialNo;
    line.supplierName = product.supplierName;
    line.categoryName = product.categoryName;
    line.departmentName = product.departmentName;
    line.brandLabelName = product.brandLabelName;
    m_lines.append(line);

    CalcTotals();
}

QString SaleInProgress::SetLastQuantity(const QString &entry)
{
    if (IsSaleEmpty())
        return QStringLiteral("Please enter an item first!");
    if (entry.isEmpty())
        return QStringLiteral("Please enter a quantity first!");
    const std::optional<int> quantity = QuantityEntry::Value(entry);
    if (!quantity || *quantity < 0)
        return QuantityEntry::InvalidMessage;
    m_lines.last().quantity = *quantity == 0 ? 1 : *quantity;
    CalcTotals();
    return QString();
}

QString SaleInProgress::ReturnRefusal() const
{
    if (IsSaleEmpty())
        return QStringLiteral("Please enter an item first!");
    if (m_lines.last().kind == SaleLine::Kind::GiftVoucher)
        return QStringLiteral("You cannot return a gift voucher.");
    return QString();
}

void SaleInProgress::ReturnLastLine(const QString &reason)
{
    if (IsSaleEmpty())
        return;
    SaleLine &line = m_lines.last();
    if (!line.priceEach.isNegative()) {
        for (Money *amount : {&line.priceEach, &line.retail, &line.unitCost, &line.discount})
            *amount = -*amount;
    }
    line.returnReason = reason;
    CalcTotals();
}

QStringList SaleInProgress::ReasonItems(const QString &type)
{
    DbQuery query(m_queries.session());
    QStringList items;
    if (!m_queries.run(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME NULLS FIRST, ID"),
                       {{QStringLiteral(":TYPE"), type}}, query))
        return items;
    for (; !query.eof(); query.next())
        items << query.text(QStringLiteral("NAME")) + u'=' + query.text(QStringLiteral("ID"));
    return items;
}

void SaleInProgress::VoidLastLine()
{
    if (!m_lines.isEmpty())
        m_lines.removeLast();
    CalcTotals();
}
