// One day of a till read by the till's X read (its period's ZREAD lines) and by the back
// office's Dayclose (the same lines in TRANSACTIONS): both count its sales and returns by one
// rule, an open department taken back included, and the two make the net sales.

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "reports/sales/dayclose/ztakings.h"
#include "reports/shell/reportgrid.h"
#include "testsupport/qstringprinter.h"
#include "till/endofday/xreadsections.h"
#include "till/foundation/xzswitches.h"

#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 12, 15);

struct DayLine
{
    const char *plu;  // "" for open departments and gift vouchers
    const char *description;
    int quantity;
    const char *total;
    const char *returnReason;
};

// Two sales, a stock return, an open department sold and one taken back, a gift voucher sold.
const DayLine DayLines[] = {
    {"0000000100", "MERINO CREW JUMPER NAVY", 2, "98.00", ""},
    {"0000000300", "SLIM FIT JEANS INDIGO 32/32", 1, "45.00", ""},
    {"0000000300", "SLIM FIT JEANS INDIGO 32/32", -1, "-45.00", "FAULTY"},
    {"", "KNITWEAR", 1, "15.00", ""},
    {"", "KNITWEAR", -1, "-12.00", "CHANGED MIND"},
    {"", "GIFT VOUCHER", 1, "25.00", ""},
};

TakingsQueryRunner runner()
{
    return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
}

class ReturnsRuleTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        execute("INSERT INTO STAFF (ID, SURNAME, FIRST_NAME) VALUES (1, 'KELBY', 'ANNA')");
        execute("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME) VALUES (20, 'DEPARTMENT', 'KNITWEAR', 'WOMENSWEAR')");
        for (const char *table : {"TRANSACTIONSZREAD", "TRANSACTIONS"}) {
            int item = 0;
            for (const DayLine &line : DayLines) {
                DbQuery insert(session());
                insert.run(QStringLiteral("INSERT INTO %1 (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, DATE, TIME, CASHIER, "
                                          "DEPT_ID, PLU, DESCRIPTION, QUANTITY, TOTAL_PRICE, DISCOUNT, RETURN) VALUES "
                                          "('010200000001', :ITEM, 1, 2, :DATE, :TIME, 1, 20, :PLU, :DESCRIPTION, "
                                          ":QUANTITY, :TOTAL, 0, :RETURN)")
                               .arg(QString::fromLatin1(table)),
                           {{"ITEM", item++},
                            {"DATE", Day},
                            {"TIME", QTime(10, 0)},
                            {"PLU", *line.plu ? QVariant(QString::fromLatin1(line.plu)) : QVariant()},
                            {"DESCRIPTION", QString::fromLatin1(line.description)},
                            {"QUANTITY", line.quantity},
                            {"TOTAL", QVariant::fromValue(Money::fromText(QString::fromLatin1(line.total)))},
                            {"RETURN", *line.returnReason ? QVariant(QString::fromLatin1(line.returnReason)) : QVariant()}});
            }
        }
    }

    // "TOTAL NET SALES:", "TOTAL SALES ONLY:" and "TOTAL RETURNS ONLY:" as a report shows them.
    static const QStringList &Totals()
    {
        static const QStringList totals = {"TOTAL NET SALES:", "TOTAL SALES ONLY:", "TOTAL RETURNS ONLY:"};
        return totals;
    }

    QStringList xRead()
    {
        DbQuery query(session());
        const ReportRows rows = XReadSections(runner(), query).Build(XZSwitches());
        QStringList values;
        for (const QString &caption : Totals()) {
            for (const ReportRow &row : rows) {
                if (row.label == caption)
                    values << caption + ' ' + row.value;
            }
        }
        return values;
    }

    QStringList dayclose()
    {
        ReportGrid grid;
        DbQuery query(session());
        ZTakingsReport report(grid, runner(), query);
        report.InitReportGrid();
        report.Run({Day, Day, 1, 2});
        QStringList values;
        for (const QString &caption : Totals()) {
            for (int row = 0; row < grid.rowCount(); ++row) {
                if (grid.cell(0, row) == caption)
                    values << caption + ' ' + grid.cell(1, row);
            }
        }
        return values;
    }
};

TEST_P(ReturnsRuleTest, TheXReadAndDaycloseCountReturnsAlike)
{
    const QStringList expected = {"TOTAL NET SALES: 126.00", "TOTAL SALES ONLY: 183.00", "TOTAL RETURNS ONLY: -57.00"};
    EXPECT_EQ(xRead(), expected);
    EXPECT_EQ(dayclose(), expected);

    // The X read's returns sections take the same lines: the department's returns hold both.
    DbQuery query(session());
    XZSwitches departments;
    departments.products = departments.totals = departments.vat = false;
    const ReportRows rows = XReadSections(runner(), query).Build(departments);
    const qsizetype title = rows.indexOf(ReportRow{"DEPARTMENT RETURNS ONLY:", ""});
    ASSERT_GE(title, 0);
    EXPECT_EQ(rows.value(title + 1), (ReportRow{"WOMENSWEAR - KNITWEAR  -2", "-57.00"}));
}

INSTANTIATE_DATABASE_TEST(ReturnsRuleTest);

} // namespace
