#pragma once

#include "core/linequantity.h"

#include <QObject>
#include <QString>

class QKeyEvent;
class QTableWidget;

// A branch quantity grid as the add-products dialog and the ticket printer's remake dialog use
// it: a small text grid whose row 0 is its header row, whose first columns are fixed (branch ID
// and name), and whose last row is the "TOTALS:" row. Rows and columns are counted as on the
// old grid: Cell(grid, column, row) with row 0 the header.
//
// Attach() makes a QTableWidget behave so:
// - every key press and every change of the current cell first writes the total of the
//   quantity column into the last row, so the total shows the cells as they stood before the
//   key (a typed 2 after a 1 still totals 1, Enter then shows 12);
// - every character typed reaches the cell as it is (a minus sign, a sixth digit, a letter):
//   the first key after the cell was entered replaces its text, the next ones add to it, and
//   Backspace takes the last one off; the dialog's OK reads the cells and refuses any that is
//   no quantity (Refusal), so nothing typed is ever turned into another number;
// - Enter writes a quantity back as its plain number ("007" shows 7) and moves on: to the next
//   column while there is one before the last, otherwise to the first free column of the next
//   branch row, wrapping from the last branch row to the first; the TOTALS row is never
//   entered, neither by keys nor by the mouse;
// - the cells are coloured by what they hold (see CellLook).
namespace BranchGrid {

constexpr int FixedColumns = 2;
constexpr int QuantityColumn = 2;

QString Cell(const QTableWidget *grid, int column, int row);
void SetCell(QTableWidget *grid, int column, int row, const QString &text);
int RowCount(const QTableWidget *grid);
void SetRowCount(QTableWidget *grid, int rows);

// The sum of the whole-number values of the non-empty cells of the quantity column in rows 1
// to RowCount - 2, written into the last row as a plain number.
void UpdateTotals(QTableWidget *grid);
// "0" into every cell of the quantity column onwards in every row below the header, the
// TOTALS row included.
void ClearGrid(QTableWidget *grid);
// The text as a whole number: 0 when it is none.
qint64 WholeNumber(const QString &text);
// Why the grid's typed quantities cannot be taken: the first cell of a branch row, from the
// quantity column on, that is no quantity (LineQuantity), named with its branch; empty when
// every cell reads. The cell is made current so the user sees it.
QString Refusal(QTableWidget *grid);
// A dialog's OK: whether every cell reads; if not, the refusal is shown (the data module's
// message) and the grid has the focus, so the dialog stays open.
bool QuantitiesTaken(QTableWidget *grid);

// How a cell is drawn.
struct CellLook
{
    enum Kind { GridDefault, Current, Totals, Negative, Zero, Positive } kind = GridDefault;
};
CellLook LookOf(const QTableWidget *grid, int column, int row);

// Makes the grid a branch grid (see above); the grid keeps its cells.
void Attach(QTableWidget *grid);

// A key press on the grid; true when it was handled here (anything with text, Enter and
// Backspace), false for keys the grid moves with (arrows, Tab).
bool KeyPress(QTableWidget *grid, QKeyEvent *event);

} // namespace BranchGrid
