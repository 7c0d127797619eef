#include "office/framework/pickdialogs/branchgrid.h"

#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using BranchGrid::CellLook;

// Three branch rows and the TOTALS row.
void fill(QTableWidget &grid, const QStringList &quantities)
{
    grid.setColumnCount(3);
    BranchGrid::Attach(&grid);
    BranchGrid::SetRowCount(&grid, int(quantities.size()) + 2);
    BranchGrid::SetCell(&grid, 2, 0, "ORDERED");
    for (int row = 1; row <= quantities.size(); ++row) {
        BranchGrid::SetCell(&grid, 0, row, QString::number(row));
        BranchGrid::SetCell(&grid, 1, row, QStringLiteral("BRANCH %1").arg(row));
        BranchGrid::SetCell(&grid, 2, row, quantities[row - 1]);
    }
    BranchGrid::SetCell(&grid, 1, int(quantities.size()) + 1, "TOTALS:");
    grid.setCurrentCell(1, 2);
}

TEST(BranchGrid, EnterMovesDownAndWrapsPastTheLastBranch)
{
    QTableWidget grid;
    fill(grid, {"1", "2", "3"});
    const int expectedRows[] = {2, 3, 1, 2};
    for (int expected : expectedRows) {
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(grid.currentRow(), expected);
        EXPECT_EQ(grid.currentColumn(), 2);
    }
    EXPECT_EQ(BranchGrid::Cell(&grid, 2, 4), "6");
}

TEST(BranchGrid, TotalsCountOnlyTheBranchRows)
{
    QTableWidget grid;
    fill(grid, {"4", "", "x5"});
    BranchGrid::UpdateTotals(&grid);
    EXPECT_EQ(BranchGrid::Cell(&grid, 2, 4), "4");
}

TEST(BranchGrid, CellsAreColouredByWhatTheyHold)
{
    QTableWidget grid;
    fill(grid, {"5", "0", "-1"});
    grid.setCurrentCell(2, 2);
    BranchGrid::SetCell(&grid, 2, 4, "-3");
    struct Case
    {
        int column;
        int row;
        CellLook::Kind kind;
    };
    const Case cases[] = {
        {2, 2, CellLook::Current},     {2, 1, CellLook::Positive}, {2, 3, CellLook::Negative},
        {2, 4, CellLook::Negative},    {1, 4, CellLook::Totals},   {1, 1, CellLook::GridDefault},
        {2, 0, CellLook::GridDefault},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(BranchGrid::LookOf(&grid, c.column, c.row).kind, c.kind);
    }
    grid.setCurrentCell(1, 2);
    EXPECT_EQ(BranchGrid::LookOf(&grid, 2, 2).kind, CellLook::Zero);
    BranchGrid::SetCell(&grid, 2, 4, "8");
    EXPECT_EQ(BranchGrid::LookOf(&grid, 2, 4).kind, CellLook::Totals);
}

} // namespace
