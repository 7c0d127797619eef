#pragma once

#include "office/framework/pickdialogs/stringgridmodel.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// The results of the order search of the purchase orders program and of the return search of
// the returns program: one document per row and four totals under the grid. It runs no query:
// the caller fills the grid (row 0 the header) and the panels, shows it through Dialogs::exec
// and after OK reads the current row. A double click means OK.
class TFormReturnsSearchResults : public QDialog
{
    Q_OBJECT

public:
    // Orders: 13 columns of width 74; Returns: 10 columns of width 96.
    enum class Build { Orders, Returns };

    explicit TFormReturnsSearchResults(Build build, QWidget *parent = nullptr);

    StringGridModel &Grid() { return *m_grid; }
    int RowCount() const { return m_grid->RowCount(); }
    void SetRowCount(int rows) { m_grid->SetRowCount(rows); }
    QString Cell(int column, int row) const { return m_grid->Cell(column, row); }
    void SetCell(int column, int row, const QString &text) { m_grid->SetCell(column, row, text); }
    // The current row (1 for the first document); 0 when there is none.
    int Row() const;
    void SetRow(int row);

    void StringGrid1DblClick();

    QLabel *PanelTop = nullptr;
    QTableView *StringGrid1 = nullptr;
    QLabel *PanelFound = nullptr;
    QLabel *PanelTotalQty = nullptr;
    QLabel *PanelTotalCost = nullptr;
    QLabel *PanelTotalRetail = nullptr;
    QPushButton *BitBtn1 = nullptr;  // OK
    QPushButton *BitBtn2 = nullptr;  // Cancel

private:
    StringGridModel *m_grid = nullptr;
};
