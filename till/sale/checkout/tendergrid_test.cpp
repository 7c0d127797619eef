#include "till/sale/checkout/tendergrid.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

QStringList labels(const TenderGrid &grid)
{
    QStringList result;
    for (const TenderRow &row : grid.rows())
        result << row.label;
    return result;
}

TEST(TenderGrid, FixedRowsThenCardTypes)
{
    TenderGrid grid;
    grid.Init({"MASTERCARD", "VISA"}, false);
    EXPECT_EQ(labels(grid), QStringList({"CASH", "CHEQUE", "CREDIT NOTE", "GIFT VOUCHER", "MASTERCARD", "VISA"}));
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_EQ(grid.amountText(row), "0.00");
}

TEST(TenderGrid, TerminalRowReplacesTheFirstCardLabel)
{
    TenderGrid grid;
    grid.Init({"MASTERCARD"}, true);
    EXPECT_EQ(labels(grid), QStringList({"CASH", "CHEQUE", "CREDIT NOTE", "GIFT VOUCHER", "-Credit/Debit Card-"}));

    grid.Init({}, true);  // no card types: only the fixed rows
    EXPECT_EQ(grid.rowCount(), 4);
}

TEST(TenderGrid, AddsToTheFirstRowOfTheLabelAndKeepsTwoDecimals)
{
    TenderGrid grid;
    grid.Init({"VISA"}, false);
    EXPECT_EQ(grid.AddToRow("CASH", Money::fromText("10")), 0);
    EXPECT_EQ(grid.AddToRow("CASH", Money::fromText("20.005")), 0);
    EXPECT_EQ(grid.amountText(0), "30.01");
    EXPECT_EQ(grid.AddToRow("VISA", Money::fromText("5")), 4);
    EXPECT_EQ(grid.AddToRow("AMEX", Money::fromText("5")), -1);
    EXPECT_EQ(grid.Sum(), Money::fromText("35.01"));

    grid.ClearAmount(0);
    EXPECT_EQ(grid.Sum(), Money::fromText("5"));
}

} // namespace
