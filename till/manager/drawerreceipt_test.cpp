/*
 * Compares both drawer receipts line by line with the full expected list, so a missing, extra or
 * moved line fails.
 */
#include "till/manager/drawerreceipt.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

const QString Dashes(56, u'-');
// The title is passed through as it is, so one text serves both tests, whatever operation it
// names.
const QStringList Title = {Dashes, "17/12/2026 10:15:00 B1 T2 PAYOUT", Dashes};

TEST(DrawerReceipt, NoSaleLines)
{
    EXPECT_EQ(DrawerReceipt::NoSaleLines(Title, "CHANGE GIVEN", "ANNA"),
              QStringList({Dashes, "17/12/2026 10:15:00 B1 T2 PAYOUT", Dashes, "                    NO SALE RECEIPT",
                           Dashes, "", "REASON: CHANGE GIVEN", "", Dashes, "PRINTED BY: ANNA", Dashes}));
}

TEST(DrawerReceipt, PayLinesCarryTheSignedAmount)
{
    struct Case
    {
        const char *amount;
        // The amounts come out with two decimals: 1234.567 is rounded to 1234.57, with no
        // thousands separator.
        const char *line;
    } cases[] = {{"-12.5", "Amount: -12.50"}, {"12.5", "Amount: 12.50"}, {"1234.567", "Amount: 1234.57"}};
    for (const Case &c : cases) {
        EXPECT_EQ(DrawerReceipt::PayLines(Title, "FLOAT TOP UP", Money::fromText(c.amount), "ANNA"),
                  QStringList({Dashes, "17/12/2026 10:15:00 B1 T2 PAYOUT", Dashes, "", "Reason: FLOAT TOP UP", c.line, "",
                               Dashes, "PRINTED BY: ANNA", Dashes}))
            << c.amount;
    }
}

} // namespace
