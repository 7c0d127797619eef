#include "reports/shell/reportgrid.h"

#include <gtest/gtest.h>

TEST(ReportGrid, AppendingWritesTheLastRowAndAddsOne)
{
    ReportGrid grid;
    grid.setColCount(2);
    grid.setRowCount(2);
    grid.appendRow({"CASHIER NET SALES:", ""});
    grid.appendEmptyRow();
    grid.appendRow({"TOTALS:", "0.00"});
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.row(0), (QStringList{"", ""}));
    EXPECT_EQ(grid.row(1), (QStringList{"CASHIER NET SALES:", ""}));
    EXPECT_EQ(grid.row(2), (QStringList{"", ""}));
    EXPECT_EQ(grid.row(3), (QStringList{"TOTALS:", "0.00"}));
    EXPECT_EQ(grid.row(4), (QStringList{"", ""}));  // the grid ends with one empty row
    EXPECT_EQ(grid.data(grid.index(3, 1), Qt::DisplayRole).toString(), QStringLiteral("0.00"));
}

TEST(ReportGrid, ClearingEmptiesEveryCellAndCellsOutsideAreEmpty)
{
    ReportGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCell(2, 2, QStringLiteral("x"));
    grid.setCell(3, 0, QStringLiteral("outside"));
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("x"));
    EXPECT_EQ(grid.cell(3, 0), QString());
    grid.clearCells();
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(2, 2), QString());
    grid.setRowCount(1);
    EXPECT_EQ(grid.cell(2, 2), QString());
    grid.setColumnWidth(1, 100);
    EXPECT_EQ(grid.columnWidth(1), 100);
}

TEST(ReportGrid, WritingARowSetsItsCellsFromTheFirstColumnAsCellByCell)
{
    ReportGrid grid;
    grid.setColCount(3);
    grid.setRowCount(2);
    grid.setCells(0, {"a", "b", "c", "beyond the grid"});
    EXPECT_EQ(grid.row(0), (QStringList{"a", "b", "c"}));
    grid.setCells(0, {"x"});  // the later cells stay
    EXPECT_EQ(grid.row(0), (QStringList{"x", "b", "c"}));
    grid.setCells(1, {"only"});
    EXPECT_EQ(grid.row(1), (QStringList{"only", "", ""}));
    grid.setCells(2, {"outside"});
    EXPECT_EQ(grid.rowCount(), 2);
}
