#include "till/endofday/reportgrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace ReportGrid {

namespace {

constexpr int LabelWidth = 280;
constexpr int ValueWidth = 68;
constexpr int CellPadding = 4;  // the style's room either side of a cell's text

void select(QTableWidget *grid, int row)
{
    if (grid->rowCount() == 0)
        return;
    grid->setCurrentCell(row, 0);
    grid->selectRow(row);
    grid->scrollToItem(grid->item(row, 0));
}

// The value column widens to its widest figure, so no figure is cut; the labels give way.
void fitValues(QTableWidget *grid, const ReportRows &rows)
{
    const QFontMetrics metrics(grid->font());
    int widest = ValueWidth;
    for (const ReportRow &row : rows)
        widest = std::max(widest, metrics.horizontalAdvance(row.value) + 2 * CellPadding);
    // The two columns keep the width the window gives them together.
    grid->setColumnWidth(1, widest);
    grid->setColumnWidth(0, std::max(0, LabelWidth + ValueWidth - widest));
}

} // namespace

QTableWidget *make(QWidget *parent, const QString &objectName)
{
    auto *grid = new QTableWidget(1, 2, parent);
    grid->setObjectName(objectName);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    grid->setFont(arial);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->setMinimumSectionSize(18);
    grid->setColumnWidth(0, LabelWidth);
    grid->setColumnWidth(1, ValueWidth);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(false);
    grid->setWordWrap(false);
    return grid;
}

void fill(QTableWidget *grid, const ReportRows &rows)
{
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        grid->setItem(row, 0, new QTableWidgetItem(rows.at(row).label));
        grid->setItem(row, 1, new QTableWidgetItem(rows.at(row).value));
    }
    fitValues(grid, rows);
    select(grid, 0);
}

ReportRows rows(const QTableWidget *grid)
{
    ReportRows rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *label = grid->item(row, 0);
        const QTableWidgetItem *value = grid->item(row, 1);
        rows.append({label ? label->text() : QString(), value ? value->text() : QString()});
    }
    return rows;
}

void pageUp(QTableWidget *grid)
{
    select(grid, qMin(grid->rowCount() - 1, qMax(1, grid->currentRow() - PageStep)));
}

void pageDown(QTableWidget *grid)
{
    select(grid, qMin(grid->rowCount() - 1, grid->currentRow() + PageStep));
}

} // namespace ReportGrid
