#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sale in progress as the sale grid holds it: one row per sale line, 21 text columns.
// Row r is line r of the sale (its saved item number). The grid holds no line exactly when the
// description cell of row 0 is empty; it then still has one (empty) row, which the next line
// reuses. Cells are addressed as the grid addresses them: column first, then row.
class SaleGrid
{
public:
    static constexpr int ColumnCount = 21;

    enum Column {
        Picture = 0,        // " " on a product or department line; empty on a gift voucher
        Description = 1,
        Quantity = 2,
        LineTotal = 3,      // quantity x price each
        Plu = 4,            // empty for open-department and gift-voucher lines
        VatId = 5,
        VatRate = 6,
        PriceEach = 7,      // unit price sold at, after promotion or price shift
        Discount = 8,       // per-unit reduction, plus the line's share of a sale discount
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

    SaleGrid();

    // One row, every cell empty.
    void InitSaleGrid();
    // The zero values of a fresh line: "0" in quantity, VAT ID, VAT rate and department,
    // "0.00" in the amounts, empty elsewhere.
    void InitSaleRow(int row);
    bool IsSaleEmpty() const;

    int rowCount() const { return int(m_rows.size()); }
    // The number of sale lines: 0 for an empty sale.
    int lineCount() const { return IsSaleEmpty() ? 0 : rowCount(); }
    int lastRow() const { return rowCount() - 1; }

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    const QStringList &rowCells(int row) const { return m_rows.at(row); }

    // The row for a new line: below the last line, or row 0 when the sale is empty; its cells
    // hold the zero values of a fresh line.
    int addLine();
    // Removes the last line (the only line leaves an empty row 0).
    void removeLastLine();

private:
    static QStringList emptyRow();

    QList<QStringList> m_rows;
};
