#include "till/sale/salegrid.h"

#include "till/sale/moneytext.h"

QString SaleGrid::cell(const SaleLine &line, int column)
{
    switch (Column(column)) {
    case Picture:
        return line.hasPicture() ? QStringLiteral(" ") : QString();
    case Description:
        return line.description;
    case Quantity:
        return QString::number(line.quantity);
    case LineTotal:
        return MoneyText::amount(line.lineTotal());
    case Plu:
        return line.plu;
    case VatId:
        return QString::number(line.vatId);
    case VatRate:
        return MoneyText::plain(line.vatRate);
    case PriceEach:
        return MoneyText::amount(line.priceEach);
    case Discount:
        return MoneyText::discount(line.lineDiscount());
    case Retail:
        return MoneyText::amount(line.retail);
    case LineCost:
        return MoneyText::amount(line.lineCost());
    case UnitCost:
        return MoneyText::amount(line.unitCost);
    case PriceShift:
        return line.priceShift();
    case ReturnReason:
        return line.returnReason;
    case DepartmentId:
        return QString::number(line.departmentId);
    case Sku:
        return line.sku;
    case SerialNo:
        return line.serialNo;
    case SupplierName:
        return line.supplierName;
    case CategoryName:
        return line.categoryName;
    case DepartmentName:
        return line.departmentName;
    case BrandLabelName:
        return line.brandLabelName;
    }
    return QString();
}

QStringList SaleGrid::cells(const SaleLine &line)
{
    QStringList texts;
    for (int column = 0; column < ColumnCount; ++column)
        texts.append(cell(line, column));
    return texts;
}

QStringList SaleGrid::emptyRow()
{
    return QStringList(ColumnCount);
}

QList<QStringList> SaleGrid::rows(const QList<SaleLine> &lines)
{
    if (lines.isEmpty())
        return {emptyRow()};
    QList<QStringList> texts;
    for (const SaleLine &line : lines)
        texts.append(cells(line));
    return texts;
}
