#pragma once

#include "till/sale/saleline.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sale grid's texts: how the sale screen shows the sale's lines, one row per line in 21
// columns. The grid is only a view: the lines are the sale (SaleInProgress). An empty sale
// shows one empty row. Cells are addressed as the grid addresses them: column first.
class SaleGrid
{
public:
    static constexpr int ColumnCount = 21;

    enum Column {
        Picture = 0,        // " " on a line with a picture; empty on a gift voucher
        Description = 1,
        Quantity = 2,
        LineTotal = 3,      // quantity x price each
        Plu = 4,            // empty for open-department and gift-voucher lines
        VatId = 5,
        VatRate = 6,
        PriceEach = 7,      // unit price sold at, after promotion or price shift
        Discount = 8,       // what the whole line takes off its list price (SaleLine::lineDiscount)
        Retail = 9,         // unit list price
        LineCost = 10,      // quantity x unit cost
        UnitCost = 11,
        PriceShift = 12,    // price-shift reason, or the promotion reference
        ReturnReason = 13,
        DepartmentId = 14,
        Sku = 15,
        SerialNo = 16,
        SupplierName = 17,
        CategoryName = 18,
        DepartmentName = 19,
        BrandLabelName = 20
    };

    // The 21 cell texts of a line.
    static QStringList cells(const SaleLine &line);
    // The cell text of one column of a line.
    static QString cell(const SaleLine &line, int column);
    // 21 empty cells.
    static QStringList emptyRow();
    // Every row the grid shows: one per line, or one empty row for an empty sale.
    static QList<QStringList> rows(const QList<SaleLine> &lines);
};
