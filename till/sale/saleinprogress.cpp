#include "till/sale/saleinprogress.h"

#include "core/plu.h"
#include "platform/db/dbquery.h"
#include "till/sale/localqueries.h"
#include "till/sale/productrow.h"
#include "till/sale/promotion.h"
#include "till/sale/saletext.h"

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
    m_grid.InitSaleGrid();
    CalcTotals();
}

void SaleInProgress::CalcTotals()
{
    Money items;
    Money total;
    Money discount;
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        const QString quantityCell = m_grid.cell(SaleGrid::Quantity, row);
        if (quantityCell.isEmpty())
            break;
        const Money quantity = SaleText::number(quantityCell);
        const Money each = SaleText::number(m_grid.cell(SaleGrid::PriceEach, row));
        const Money retail = SaleText::number(m_grid.cell(SaleGrid::Retail, row));
        const Money unitCost = SaleText::number(m_grid.cell(SaleGrid::UnitCost, row));
        const Money lineTotal = each * quantity;
        items += quantity;
        total += lineTotal;
        discount += retail * quantity - lineTotal;
        m_grid.setCell(SaleGrid::LineTotal, row, SaleText::amount(lineTotal));
        m_grid.setCell(SaleGrid::LineCost, row, SaleText::amount(unitCost * quantity));
    }
    Total = total;
    SubTotalText = SaleText::amount(total);
    ItemsText = SaleText::shortest(items);
    DiscountText = SaleText::amount(discount);
    EuroText = SaleText::amount(Money::fromDouble(total.toDouble() * EuroRate));
    Outstanding = total;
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
    if (!SaleText::isDigits(entry))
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
    const int row = m_grid.addLine();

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

    m_grid.setCell(SaleGrid::Plu, row, product.plu);
    m_grid.setCell(SaleGrid::Picture, row, QStringLiteral(" "));
    m_grid.setCell(SaleGrid::Description, row, product.description);
    m_grid.setCell(SaleGrid::LineTotal, row, SaleText::amount(retail));
    m_grid.setCell(SaleGrid::Quantity, row, QStringLiteral("1"));
    m_grid.setCell(SaleGrid::PriceEach, row, SaleText::amount(each));
    m_grid.setCell(SaleGrid::Retail, row, SaleText::amount(retail));
    m_grid.setCell(SaleGrid::LineCost, row, SaleText::amount(product.costPrice));
    m_grid.setCell(SaleGrid::UnitCost, row, SaleText::amount(product.costPrice));
    m_grid.setCell(SaleGrid::VatId, row, QString::number(product.vatId));
    m_grid.setCell(SaleGrid::VatRate, row, SaleText::shortest(product.vatRate));
    m_grid.setCell(SaleGrid::DepartmentId, row, QString::number(product.departmentId));
    m_grid.setCell(SaleGrid::PriceShift, row, promotionRef);
    m_grid.setCell(SaleGrid::Discount, row, SaleText::discount(promotionDiscount));
    m_grid.setCell(SaleGrid::Sku, row, product.sku);
    m_grid.setCell(SaleGrid::SerialNo, row, product.serialNo);
    m_grid.setCell(SaleGrid::SupplierName, row, product.supplierName);
    m_grid.setCell(SaleGrid::CategoryName, row, product.categoryName);
    m_grid.setCell(SaleGrid::DepartmentName, row, product.departmentName);
    m_grid.setCell(SaleGrid::BrandLabelName, row, product.brandLabelName);

    CalcTotals();
}

void SaleInProgress::VoidLastLine()
{
    m_grid.removeLastLine();
    CalcTotals();
}
