#pragma once

#include "office/products/branchstockpage.h"

#include <QTableWidget>

// The stock page's grid: the header row, one row per branch (the branch's name in the first,
// fixed-coloured column, its five figures after it) and the "Totals" row of the four quantity
// columns. Quantity cells take digits only, no more than their column holds; the price cell
// takes one "." at most. Enter makes a quantity cell a whole number and moves on, from the
// last column to the next branch row, from the last branch row back to the first; the totals
// row cannot be chosen. Figures are coloured by their sign.
class StockGrid : public QTableWidget
{
    Q_OBJECT

public:
    static const QColor FixedColour;  // RGB(194, 209, 243)

    explicit StockGrid(QWidget *parent = nullptr);

    void LoadLines(const QList<BranchStockLine> &lines);
    // The branch rows as they read now (branch IDs as loaded).
    QList<BranchStockLine> Lines() const;
    int BranchRows() const { return m_lines.size(); }
    int TotalsRow() const { return m_lines.size(); }
    void UpdateStockTotals();
    // Every figure cell, the totals row's too, := text (Add starts from zeros).
    void SetFigures(const QString &text);
    // What Enter does on the current cell.
    void EnterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setCellText(int row, int column, const QString &text, bool editable);

    QList<BranchStockLine> m_lines;
};
