#include "office/products/costdial/pricegridmodel.h"

#include <gtest/gtest.h>

namespace {

PriceRow product(const QString &plu, const QString &cost, const QString &retail)
{
    PriceRow row;
    row.cells[PriceGridModel::Plu] = plu;
    row.cells[PriceGridModel::Description] = QStringLiteral("ITEM ") + plu;
    row.cells[PriceGridModel::Cost] = cost;
    row.cells[PriceGridModel::Retail] = retail;
    return row;
}

QString shown(const PriceGridModel &grid, int row, int column)
{
    return grid.data(grid.index(row, column), Qt::DisplayRole).toString();
}

TEST(PriceGridModel, EmptyGridHasOneRowWithZeroPricesAndNothingSelectable)
{
    PriceGridModel grid;
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.columnCount(), 12);
    EXPECT_TRUE(grid.isEmptyGrid());
    EXPECT_EQ(grid.cell(0, PriceGridModel::Cost), QStringLiteral("0.00"));
    EXPECT_EQ(grid.cell(0, PriceGridModel::Retail), QStringLiteral("0.00"));
    for (int column = 0; column < 12; ++column)
        EXPECT_FALSE(grid.flags(grid.index(0, column)) & Qt::ItemIsSelectable) << column;
    EXPECT_EQ(grid.headerData(11, Qt::Horizontal).toString(), QStringLiteral("Retail"));
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("PLU"));
}

TEST(PriceGridModel, OnlyPricesAreSelectableAndCostNotForABranch)
{
    PriceGridModel grid;
    grid.setRows({product("0000000100", "5", "12")});
    for (int column = 0; column < 10; ++column)
        EXPECT_FALSE(grid.flags(grid.index(0, column)) & Qt::ItemIsEditable) << column;
    EXPECT_TRUE(grid.flags(grid.index(0, PriceGridModel::Cost)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.flags(grid.index(0, PriceGridModel::Retail)) & Qt::ItemIsEditable);
    grid.setBranchLevel(true);
    EXPECT_FALSE(grid.flags(grid.index(0, PriceGridModel::Cost)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setData(grid.index(0, PriceGridModel::Cost), QStringLiteral("1")));
    EXPECT_TRUE(grid.setData(grid.index(0, PriceGridModel::Retail), QStringLiteral("13")));
    EXPECT_EQ(grid.cell(0, PriceGridModel::Retail), QStringLiteral("13"));
}

// A refused cell once showed "0.00" until the save refused it, and "1.2345" showed 1.23: a cell
// that is no price shows what was typed.
TEST(PriceGridModel, PricesAreDrawnAsTwoDecimalsAndKeepWhatWasTyped)
{
    PriceGridModel grid;
    grid.setRows({product("1", "12", "abc"), product("2", ".", "1.2345"), product("3", "-5", "1,5")});
    EXPECT_EQ(shown(grid, 0, PriceGridModel::Cost), QStringLiteral("12.00"));
    EXPECT_EQ(grid.cell(0, PriceGridModel::Cost), QStringLiteral("12"));
    EXPECT_EQ(shown(grid, 0, PriceGridModel::Retail), QStringLiteral("abc"));
    EXPECT_EQ(shown(grid, 1, PriceGridModel::Cost), QStringLiteral("."));
    EXPECT_EQ(shown(grid, 1, PriceGridModel::Retail), QStringLiteral("1.2345"));
    EXPECT_EQ(shown(grid, 2, PriceGridModel::Cost), QStringLiteral("-5"));
    EXPECT_EQ(shown(grid, 2, PriceGridModel::Retail), QStringLiteral("1,5"));
    ASSERT_TRUE(grid.setData(grid.index(2, PriceGridModel::Retail), QStringLiteral("2.5")));
    EXPECT_EQ(shown(grid, 2, PriceGridModel::Retail), QStringLiteral("2.50"));
    EXPECT_EQ(shown(grid, 0, PriceGridModel::Description), QStringLiteral("ITEM 1"));
}

TEST(PriceGridModel, FirstBadPriceAndEmptyCellsFilled)
{
    PriceGridModel grid;
    grid.setRows({product("1", "1", "2"), product("2", "", "3"), product("3", "4", "1.2x"), product("4", "x", "1")});
    auto bad = grid.firstBadPrice();
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->row, 1);  // an empty cell is no number
    grid.fillEmptyPrices();
    EXPECT_EQ(grid.cell(1, PriceGridModel::Cost), QStringLiteral("0.00"));
    bad = grid.firstBadPrice();
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->row, 2);
    EXPECT_EQ(bad->column, int(PriceGridModel::Retail));
    EXPECT_EQ(bad->fault, PriceEntry::Fault::NotANumber);
    // A lone point, a minus sign or a figure beyond the largest price is no price either.
    for (const char *refused : {".", "-5", "-0.001", "10000000"}) {
        grid.setCell(2, PriceGridModel::Retail, QString::fromLatin1(refused));
        EXPECT_EQ(grid.firstBadPrice()->row, 2) << refused;
    }
    EXPECT_EQ(grid.firstBadPrice()->fault, PriceEntry::Fault::TooLarge);
    grid.setCell(2, PriceGridModel::Retail, QStringLiteral("1.20"));
    EXPECT_EQ(grid.firstBadPrice()->row, 3);
}

TEST(PriceGridModel, SetAllChangesOneColumnOfEveryRowAndMarksThem)
{
    PriceGridModel grid;
    grid.setRows({product("1", "10", "10.10"), product("2", "3", "nonsense"), product("3", "1", "20")});
    // A cell that is no price would count as 0 and come out a valid price the save no longer
    // refuses: nothing changes while one is in the column.
    for (const PriceAction action : {PriceAction::Overwrite, PriceAction::AddPercent}) {
        EXPECT_FALSE(grid.applyToAll(action, PriceGridModel::Retail, Money::fromText(QStringLiteral("5"))));
        EXPECT_EQ(grid.cell(0, PriceGridModel::Retail), QStringLiteral("10.10"));
        EXPECT_EQ(grid.cell(1, PriceGridModel::Retail), QStringLiteral("nonsense"));
        for (const PriceRow &row : grid.rows())
            EXPECT_FALSE(row.marked);
    }
    EXPECT_EQ(grid.firstBadPrice(PriceGridModel::Retail)->row, 1);
    EXPECT_FALSE(grid.firstBadPrice(PriceGridModel::Cost));
    grid.setCell(1, PriceGridModel::Retail, QStringLiteral("0"));
    EXPECT_TRUE(grid.applyToAll(PriceAction::AddPercent, PriceGridModel::Retail, Money::fromText(QStringLiteral("5"))));
    EXPECT_EQ(grid.cell(0, PriceGridModel::Retail), QStringLiteral("10.61"));
    EXPECT_EQ(grid.cell(1, PriceGridModel::Retail), QStringLiteral("0.00"));
    EXPECT_EQ(grid.cell(2, PriceGridModel::Retail), QStringLiteral("21.00"));
    EXPECT_EQ(grid.cell(0, PriceGridModel::Cost), QStringLiteral("10"));
    for (const PriceRow &row : grid.rows())
        EXPECT_TRUE(row.marked);
}

TEST(PriceGridModel, PrintTakesMarkedRowsOrAllRowsTheLastIncluded)
{
    PriceGridModel grid;
    grid.setRows({product("1", "1", "1"), product("2", "2", "2"), product("3", "3", "3")});
    QList<QStringList> rows = grid.printRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.last().first(), QStringLiteral("3"));
    EXPECT_EQ(rows.last().size(), 12);
    grid.setMarked(2);
    rows = grid.printRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().first(), QStringLiteral("3"));
    grid.reset();
    EXPECT_TRUE(grid.isEmptyGrid());
    EXPECT_EQ(grid.printRows().size(), 1);
}

} // namespace
