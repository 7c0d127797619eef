/*
 * Checks the sales analysis against expected grids computed separately from the fixture's lines.
 * The helpers add up the lines of one branch, day, rate and group into a Row, and cases() arranges
 * those rows into the groups that should each end in a subtotal. The main test runs every case and
 * compares grid and grand totals; the others cover headers, an empty result, a failing query and
 * the plain arithmetic. Tests written with TEST_P work on a database session, while the arithmetic
 * test needs none.
 */
#include "reports/sales/analysis/salesanalysis.h"

#include "reports/sales/analysis/testing/expectedanalysis.h"

#include <gtest/gtest.h>

namespace {

using namespace SalesFixture;
using ExpectedAnalysis::Row;

const QString Westgate = QStringLiteral("Westgate");
const QString AbbeyRoad = QStringLiteral("Abbey Road");

// The lines of one branch, day and rate in the range that the further test picks.
Sums linesOf(int branch, const QDate &date, double rate, const std::function<bool(const Line &)> &more)
{
    // The rate is compared exactly, as in the engine, so lines at 19.999 do not slip into the sums
    // for 20. The range test comes first because the query never sees lines outside the dates.
    return sumOf([&](const Line &line) {
        return inRange(line) && line.branch == branch && line.date == date && line.vatRate == rate && more(line);
    });
}

// Stands for the inner join on PRODUCTS in the total sales query, which leaves out lines without a
// product.
auto product()
{
    return [](const Line &line) { return line.isProduct(); };
}
// The ID is captured by value because the returned lambda is used after this function has ended.
auto department(int id)
{
    return [id](const Line &line) { return line.department == id; };
}
auto category(int id)
{
    return [id](const Line &line) { return categoryOf(line) == id; };
}

// Branch 1 is Westgate and any other number Abbey Road. Since the query orders by name, the rows
// of branch 2 come before those of branch 1 in the total sales.
QString name(int branch)
{
    return branch == 1 ? Westgate : AbbeyRoad;
}

// The group label stays empty, as layout A has no group column.
Row totalRow(int branch, const QDate &date, double rate)
{
    return {name(branch), QString(), date, rate, linesOf(branch, date, rate, product())};
}
// No product test here: the department query does not join PRODUCTS, so every line of the
// department counts.
Row departmentRow(int branch, const char *label, int id, const QDate &date, double rate)
{
    return {name(branch), QString::fromLatin1(label), date, rate, linesOf(branch, date, rate, department(id))};
}
Row categoryRow(int branch, const char *label, int id, const QDate &date, double rate)
{
    return {name(branch), QString::fromLatin1(label), date, rate, linesOf(branch, date, rate, category(id))};
}

// One run and the grid it should give. An empty branch or group means no restriction. The outer
// list holds the groups in grid order, and each inner list the data rows above one subtotal, so
// moving a row to another inner list changes the expected subtotals and headers.
struct Case
{
    const char *name;
    const SalesAnalysisProgram &program;
    std::optional<int> branch;
    std::optional<int> group;
    bool descending;
    QList<QList<Row>> groups;
};

QList<Case> cases()
{
    // Labels as DepartmentLabel cuts them, six characters on either side of the colon.
    const char *hosiery = "Access:Hosier";
    const char *dresses = "Ladies:Dresse";
    const char *shirts = "Menswe:Shirts";  // "Shirts long" and "Shirts short" alike
    // Descending reverses the days only; rates still rise within a day. In the total sales of
    // branch 1, Tuesday therefore ends with rate 20 and Monday follows with 20, so both rows share
    // one subtotal. Ascending, Monday's 20 is followed by Tuesday's 0 and the two stay apart.
    return {
        // Branches in name order; two and three rates in a day; a day and rate summing to 0;
        // a rate stored as 19.999 its own group; returns outweighing sales.
        {"total sales", SalesAnalysisProgram::TotalSales(), {}, {}, false,
         {{totalRow(2, Monday, 20)}, {totalRow(2, Tuesday, 0)}, {totalRow(1, Monday, 20)}, {totalRow(1, Tuesday, 0)},
          {totalRow(1, Tuesday, 5)}, {totalRow(1, Tuesday, 20)}, {totalRow(1, Wednesday, 19.999)},
          {totalRow(1, Wednesday, 20)}}},
        {"total sales descending", SalesAnalysisProgram::TotalSales(), {}, {}, true,
         {{totalRow(2, Tuesday, 0)}, {totalRow(2, Monday, 20)}, {totalRow(1, Wednesday, 19.999)},
          {totalRow(1, Wednesday, 20)}, {totalRow(1, Tuesday, 0)}, {totalRow(1, Tuesday, 5)},
          {totalRow(1, Tuesday, 20), totalRow(1, Monday, 20)}}},
        {"total sales of one branch", SalesAnalysisProgram::TotalSales(), 2, {}, false,
         {{totalRow(2, Monday, 20)}, {totalRow(2, Tuesday, 0)}}},
        // One group holds the rows of every branch and day while label and rate stay.
        {"departments", SalesAnalysisProgram::DepartmentSales(), {}, {}, false,
         {{departmentRow(1, hosiery, 13, Tuesday, 0), departmentRow(2, hosiery, 13, Tuesday, 0)},
          {departmentRow(2, hosiery, 13, Tuesday, 5)},
          {departmentRow(1, dresses, 12, Monday, 20), departmentRow(2, dresses, 12, Monday, 20),
           departmentRow(1, dresses, 12, Wednesday, 20)},
          {departmentRow(1, shirts, 10, Monday, 20)},
          {departmentRow(1, shirts, 10, Tuesday, 5)},
          {departmentRow(1, shirts, 10, Tuesday, 20)},
          {departmentRow(1, shirts, 10, Wednesday, 19.999)},
          {departmentRow(1, shirts, 11, Monday, 20)}}},
        // Descending, the last row of "Shirts long" and the first of "Shirts short" share label
        // and rate: no subtotal between them.
        {"departments descending", SalesAnalysisProgram::DepartmentSales(), {}, {}, true,
         {{departmentRow(1, hosiery, 13, Tuesday, 0), departmentRow(2, hosiery, 13, Tuesday, 0)},
          {departmentRow(2, hosiery, 13, Tuesday, 5)},
          {departmentRow(1, dresses, 12, Wednesday, 20), departmentRow(1, dresses, 12, Monday, 20),
           departmentRow(2, dresses, 12, Monday, 20)},
          {departmentRow(1, shirts, 10, Wednesday, 19.999)},
          {departmentRow(1, shirts, 10, Tuesday, 5)},
          {departmentRow(1, shirts, 10, Tuesday, 20), departmentRow(1, shirts, 10, Monday, 20),
           departmentRow(1, shirts, 11, Monday, 20)}}},
        {"one department of one branch", SalesAnalysisProgram::DepartmentSales(), 1, 12, false,
         {{departmentRow(1, dresses, 12, Monday, 20), departmentRow(1, dresses, 12, Wednesday, 20)}}},
        // A category's products carry two copies of its name: one label for all of them.
        {"categories", SalesAnalysisProgram::CategorySales(), {}, {}, false,
         {{categoryRow(1, "DRESSES", 31, Monday, 20), categoryRow(2, "DRESSES", 31, Monday, 20),
           categoryRow(1, "DRESSES", 31, Wednesday, 20)},
          {categoryRow(1, "HOSIERY", 32, Tuesday, 0), categoryRow(2, "HOSIERY", 32, Tuesday, 0)},
          {categoryRow(1, "SHIRTS", 30, Monday, 20)},
          {categoryRow(1, "SHIRTS", 30, Tuesday, 5)},
          {categoryRow(1, "SHIRTS", 30, Tuesday, 20)},
          {categoryRow(1, "SHIRTS", 30, Wednesday, 19.999)}}},
        {"one category", SalesAnalysisProgram::CategorySales(), {}, 32, true,
         {{categoryRow(1, "HOSIERY", 32, Tuesday, 0), categoryRow(2, "HOSIERY", 32, Tuesday, 0)}}},
    };
}

class SalesAnalysisTest : public SalesReportTest
{
protected:
    // Runs go through the fixture's counting runner, so a test can make a chosen call fail and
    // check the number of calls.
    ReportQueryRunner runner() { return countingRunner(); }
};

// Each case gets its own grid and query, so nothing is left over from the case before. The trace
// adds the case name to a failure message, since all cases share these checks.
TEST_P(SalesAnalysisTest, EveryRowSubtotalAndHeaderOfEachLayout)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        ReportGrid grid;
        DbQuery query(session());
        SalesAnalysis analysis(c.program, grid, runner(), query);
        analysis.InitReportGrid();
        SalesAnalysisFilter filter{Monday, Wednesday, c.branch, c.group, c.descending, {}};
        // A fatal check: without rows the comparisons below would say nothing, so the test stops
        // here and the remaining cases do not run.
        ASSERT_TRUE(analysis.Run(filter));
        const QStringList expected =
            ExpectedAnalysis::grid(c.groups, c.program.groupColumn, c.program.groupHeader, c.program.emptyRowsAfterSubtotal);
        const QStringList actual = ExpectedAnalysis::gridRows(grid);
        // Goes up to the longer list, so that surplus rows on either side are looked at too.
        // value() gives an empty string past the end, where an index would be out of range.
        for (int row = 0; row < std::max(actual.size(), expected.size()); ++row)
            EXPECT_EQ(actual.value(row), expected.value(row)) << "row " << row + 1;

        // The grand totals add every row once (VAT included).
        ExpectedAnalysis::Figures sum{};
        for (const QList<Row> &group : c.groups) {
            for (const Row &row : group) {
                const ExpectedAnalysis::Figures f = ExpectedAnalysis::figuresOf(row);
                sum.sales += f.sales;
                sum.vat += f.vat;
                sum.net += f.net;
                sum.profit += f.profit;
                sum.units += f.units;
            }
        }
        // The engine adds rows into groups and groups into the grand total, while the sum above
        // adds the rows one by one. The different order can change the last bits of a double,
        // hence the tolerance.
        const AnalysisFigures &grand = analysis.Totals().grand;
        EXPECT_NEAR(grand.sales, sum.sales, 1e-9);
        EXPECT_NEAR(grand.vat, sum.vat, 1e-9);
        EXPECT_NEAR(grand.net, sum.net, 1e-9);
        EXPECT_NEAR(grand.profit, sum.profit, 1e-9);
        // Units are whole numbers, which a double adds exactly at this size, so no tolerance is
        // needed.
        EXPECT_EQ(grand.units, sum.units);
        // Worked out from the summed profit and NET, as the margin of the whole is not the mean of
        // the rows' margins.
        EXPECT_NEAR(analysis.Totals().Margin(), sum.profit / sum.net * 100, 1e-9);
    }
}

// Both layouts are written into the same grid, one after the other, so the second check also shows
// that nothing of the first header remains.
TEST_P(SalesAnalysisTest, HeaderRowsOfBothLayouts)
{
    ReportGrid grid;
    DbQuery query(session());
    SalesAnalysis total(SalesAnalysisProgram::TotalSales(), grid, runner(), query);
    total.InitReportGrid();
    EXPECT_EQ(grid.row(0), (QStringList{"BRANCH", "DATE", "SALES", "DISCOUNTS", "NSP", "NET", "VAT", "COST", "PROFIT",
                                        "MARGIN", "UNITS", ""}));
    EXPECT_EQ(grid.columnWidth(5), 83);
    SalesAnalysis departments(SalesAnalysisProgram::DepartmentSales(), grid, runner(), query);
    departments.InitReportGrid();
    EXPECT_EQ(grid.row(0), (QStringList{"BRANCH:", "DEPARTMENT:", "DATE:", "SALES:", "DISCOUNTS:", "NSP:", "NET:", "VAT:",
                                        "COST:", "PROFIT:", "MARGIN:", "UNITS:"}));
    // The header and the empty row below it.
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_P(SalesAnalysisTest, NoRowLeavesTheGridAsItWas)
{
    ReportGrid grid;
    DbQuery query(session());
    SalesAnalysis analysis(SalesAnalysisProgram::CategorySales(), grid, runner(), query);
    analysis.InitReportGrid();
    // The mark stands in the first data row, which a new InitReportGrid would clear.
    grid.setCell(0, 1, QStringLiteral("kept"));
    // The range starts after Thursday, where the fixture has no lines for the query to find. Run
    // must return false before it prepares the grid.
    EXPECT_FALSE(analysis.Run({Thursday.addDays(1), Thursday.addDays(9), {}, {}, false, {}}));
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("kept"));
}

TEST_P(SalesAnalysisTest, AFailingQueryPassesItsErrorOn)
{
    ReportGrid grid;
    DbQuery query(session());
    // Makes the first call of the runner fail, which is the only one a run makes.
    failAtCall = 1;
    SalesAnalysis analysis(SalesAnalysisProgram::TotalSales(), grid, countingRunner(), query);
    EXPECT_THROW(analysis.Run({Monday, Wednesday, {}, {}, false, {}}), ReportQueryError);
    // A single call shows that the failed query was not tried again.
    EXPECT_EQ(calls, 1);
}

// Covers the edges: a rate of zero or below gives no VAT, and a name shorter than six characters
// or null is accepted in a label.
TEST(SalesAnalysisFigures, DerivedFiguresAndLabels)
{
    EXPECT_DOUBLE_EQ(AnalysisFigures::VatOf(20, 120), 20);
    EXPECT_DOUBLE_EQ(AnalysisFigures::VatOf(0, 120), 0);
    EXPECT_DOUBLE_EQ(AnalysisFigures::VatOf(-5, 120), 0);
    EXPECT_DOUBLE_EQ(AnalysisFigures::MarginPercent(20, 120, 40), 60);
    EXPECT_DOUBLE_EQ(AnalysisFigures::MarginPercent(20, 0, 40), 0);  // no division by zero
    // Returns can outweigh sales, making NET and cost negative. Here -50 / -90 gives about 55.6, a
    // positive margin although the profit is a loss of 50.
    EXPECT_DOUBLE_EQ(AnalysisFigures::MarginPercent(0, -90, -40), (-90.0 + 40) / -90 * 100);
    EXPECT_EQ(DepartmentLabel(QStringLiteral("Menswear"), QStringLiteral("Shirts long")), QStringLiteral("Menswe:Shirts"));
    EXPECT_EQ(DepartmentLabel(QStringLiteral("Kids"), QString()), QStringLiteral("Kids:"));
}

// The TEST_P tests run only through an instantiation such as this one, so it has to stay with the
// suite.
INSTANTIATE_DATABASE_TEST(SalesAnalysisTest);

} // namespace
