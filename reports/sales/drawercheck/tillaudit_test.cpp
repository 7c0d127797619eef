/*
 * Checks the till audit by working out its whole grid a second time from the fixture's lists and
 * comparing the two row by row. expectedRows() filters and sorts the sale lines, closes each
 * transaction's run with a tender row and ends with an empty row and the totals; rows() turns the
 * real grid into the same bar-joined text. Totals() is measured against the fixture's sumOf()
 * instead. Two further tests pin single cells and the failure of a tender query.
 */
#include "reports/sales/drawercheck/tillaudit.h"

#include "reports/shell/testing/salesfixture.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>

namespace {

using namespace SalesFixture;

// The tender columns of the grid, worked out here from the types.
int columnOfType(const QString &type)
{
    // Plain, layover and account payments of one kind share a column: CASH, LAYOVER CASH and
    // ACCOUNT CASH all land in 14. The numbers are written out and not taken from
    // TillAudit::Column, so a shifted enum shows up as a difference.
    static const QHash<QString, int> columns = {
        {"CASH", 14},        {"LAYOVER CASH", 14},        {"ACCOUNT CASH", 14},
        {"CHEQUE", 15},      {"LAYOVER CHEQUE", 15},      {"ACCOUNT CHEQUE", 15},
        {"CREDITCARD", 16},  {"LAYOVER CREDIT CARD", 16}, {"ACCOUNT CREDIT CARD", 16},
        {"CREDITNOTE", 17},  {"GIFTVOUCHER", 18},         {"ACCOUNT", 19},
        {"LAYOVER", 20}};
    // A type outside the table gives -1; its amount then counts in the row's total but in no
    // tender column.
    return columns.value(type, -1);
}

Money money(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// The grid the audit should give for the lines the test picks, from the fixture's lists.
QStringList expectedRows(const std::function<bool(const Line &)> &pick, bool descending)
{
    QList<Line> picked;
    for (const Line &line : lines()) {
        if (inRange(line) && pick(line))
            picked << line;
    }
    // Branch, till and item stay ascending in both directions; descending turns round just date,
    // time and number.
    std::sort(picked.begin(), picked.end(), [descending](const Line &a, const Line &b) {
        if (a.branch != b.branch)
            return a.branch < b.branch;
        if (a.till != b.till)
            return a.till < b.till;
        const QString numberA = QString::fromLatin1(a.number), numberB = QString::fromLatin1(b.number);
        // The number is part of the key because two transactions can share a second. Without it
        // their lines would be mixed by item, and each change of number would put in another
        // tender row.
        if (a.date != b.date || a.time != b.time || numberA != numberB) {
            const auto keyA = std::tuple(a.date, a.time, numberA), keyB = std::tuple(b.date, b.time, numberB);
            return descending ? keyB < keyA : keyA < keyB;
        }
        return a.item < b.item;
    });

    QStringList rows;
    QList<Money> sums(24);
    qint64 quantity = 0;
    // Adds the row of one transaction. Its first tender goes to Change whatever its type, the
    // later ones to the column of their type, and all of them to Total: -5.00 followed by cash
    // adding up to 110.00 gives Change -5.00, Cash 110.00 and Total 105.00.
    auto tenderRow = [&](const QString &number) {
        QStringList cells(24);
        QMap<int, Money> amounts;
        Money total;
        bool first = true;
        for (const Tender &tender : tenders()) {
            if (QString::fromLatin1(tender.number) != number)
                continue;
            const Money amount = money(tender.amount);
            total += amount;
            if (first)
                cells[21] = amount.toText(), sums[21] += amount;
            else if (const int column = columnOfType(QString::fromLatin1(tender.type)); column >= 0)
                amounts[column] += amount;
            first = false;
        }
        // Without a tender Change still shows 0.00, though nothing is added to its sum; Total gets
        // its 0.00 from the untouched total below.
        if (first)
            cells[21] = QStringLiteral("0.00");
        // Kinds without a tender have no entry in the map, so their cells stay empty and do not
        // show 0.00.
        for (auto it = amounts.begin(); it != amounts.end(); ++it)
            cells[it.key()] = it.value().toText(), sums[it.key()] += it.value();
        cells[22] = total.toText();
        sums[22] += total;
        rows << cells.join(QLatin1Char('|'));
    };
    QString previous;
    for (const Line &line : picked) {
        const QString number = QString::fromLatin1(line.number);
        if (!previous.isEmpty() && number != previous)
            tenderRow(previous);
        // Cells 6 to 8 stay empty, 14 to 22 are left to the tender row, and 23 holds the branch.
        rows << QStringList{QString::number(line.till), QLocale().toString(line.date, QLocale::ShortFormat),
                            line.time.toString(QStringLiteral("HH:mm:ss")), QString::number(line.cashier), number,
                            QString::fromLatin1(line.plu), "", "", "", QString::number(line.quantity),
                            line.retailPrice().toText(), line.eachSold().toText(), line.discountAmount().toText(),
                            line.totalPrice().toText(), "", "", "", "", "", "", "", "", "", QString::number(line.branch)}
                    .join(QLatin1Char('|'));
        quantity += line.quantity;
        sums[10] += line.retailPrice();
        sums[11] += line.eachSold();
        sums[12] += line.discountAmount();
        sums[13] += line.totalPrice();
        previous = number;
    }
    // The last run has no following line to close it. At least one picked line is needed here:
    // with none, a tender row for an empty number would be added.
    tenderRow(previous);
    rows << QStringList(24).join(QLatin1Char('|'));
    QStringList totals(24);
    totals[4] = QStringLiteral("Overall totals");
    totals[9] = QString::number(quantity);
    for (int column = 10; column <= 22; ++column)
        totals[column] = sums[column].toText();
    rows << totals.join(QLatin1Char('|'));
    return rows;
}

class TillAuditTest : public SalesReportTest
{
protected:
    ReportQueryRunner runner() { return countingRunner(); }

    QStringList rows(const ReportGrid &grid)
    {
        QStringList result;
        for (int row = 1; row < grid.rowCount(); ++row)
            result << grid.row(row).join(QLatin1Char('|'));
        return result;
    }
};

struct Choice
{
    const char *name;
    std::optional<int> branch;
    std::optional<int> till;
    bool descending;
};

TEST_P(TillAuditTest, LinesAndTenderRowsOfEveryChoice)
{
    const QList<Choice> choices = {{"all branches and tills", {}, {}, false},
                                   {"all, newest first", {}, {}, true},
                                   {"one branch", 1, {}, false},
                                   {"one branch and till", 1, 1, false},
                                   {"one till of every branch", {}, 0, true},
                                   {"a till without sales", 2, 99, false}};
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.name);
        ReportGrid grid;
        DbQuery lineQuery(session()), tenderQuery(session());
        TillAudit audit(grid, runner(), lineQuery, tenderQuery);
        audit.SetupAuditGrid();
        const auto pick = [&](const Line &line) {
            return (!choice.branch || line.branch == *choice.branch) && (!choice.till || line.till == *choice.till);
        };
        const Sums sums = sumOf([&](const Line &line) { return inRange(line) && pick(line); });
        const bool found = audit.Run({Monday, Wednesday, choice.branch, choice.till, choice.descending});
        ASSERT_EQ(found, sums.rows > 0);
        if (!found)
            continue;
        const QStringList expected = expectedRows(pick, choice.descending);
        const QStringList actual = rows(grid);
        // value() gives an empty string past the end, so a missing or extra row fails under its
        // own number. Even the grid's empty row is 23 bars, so it cannot pass for a missing one.
        for (int row = 0; row < std::max(actual.size(), expected.size()); ++row)
            EXPECT_EQ(actual.value(row), expected.value(row)) << "row " << row + 1;
        EXPECT_EQ(audit.Totals().lines, sums.rows);
        EXPECT_EQ(audit.Totals().items, sums.quantity);
        EXPECT_EQ(audit.Totals().discount, sums.discount);
        EXPECT_EQ(audit.Totals().sold, sums.sales);
    }
}

TEST_P(TillAuditTest, HeaderRowAndTheMendedTenderRows)
{
    ReportGrid grid;
    DbQuery lineQuery(session()), tenderQuery(session());
    TillAudit audit(grid, runner(), lineQuery, tenderQuery);
    audit.SetupAuditGrid();
    EXPECT_EQ(grid.row(0), (QStringList{"Till", "Date", "Time", "Staff", "Trans", "PLU", "", "", "", "Qty", "Retail", "Sold",
                                        "Discount", "Total Price", "Cash", "Cheque", "Card", "C/Note", "G/Vouc", "Account",
                                        "Layover", "Change", "Total", ""}));
    EXPECT_EQ(grid.columnWidth(7), 0);
    ASSERT_TRUE(audit.Run({Monday, Wednesday, 1, 1, false}));
    // Two transactions in one second stay two runs, each with its own tender row.
    EXPECT_EQ(grid.cell(4, 1), QStringLiteral("010100000001"));
    // cell() takes the column first. Rows 1 and 2 are two lines of the first transaction, row 3 is
    // its tender row, and row 4 starts the next one.
    EXPECT_EQ(grid.cell(4, 2), QStringLiteral("010100000001"));
    // Two cash tenders show their sum.
    EXPECT_EQ(grid.cell(TillAudit::Cash, 3), QStringLiteral("110.00"));
    EXPECT_EQ(grid.cell(TillAudit::Change, 3), QStringLiteral("-5.00"));
    EXPECT_EQ(grid.cell(TillAudit::Total, 3), QStringLiteral("105.00"));
    EXPECT_EQ(grid.cell(4, 4), QStringLiteral("010100000002"));
    // A sale without tenders: "0.00" in Change and Total only.
    const int last = grid.rowCount() - 3;
    // The last three rows are the final tender row, the empty row and the totals, hence the 3.
    // mid(14) starts at Cash, so the seven empty cells run up to Layover.
    EXPECT_EQ(grid.row(last).mid(14), (QStringList{"", "", "", "", "", "", "", "0.00", "0.00", ""}));
    EXPECT_EQ(grid.cell(4, grid.rowCount() - 1), QStringLiteral("Overall totals"));
}

TEST_P(TillAuditTest, ATenderQueryFailingMidRunPassesItsErrorOn)
{
    ReportGrid grid;
    DbQuery lineQuery(session()), tenderQuery(session());
    TillAudit audit(grid, runner(), lineQuery, tenderQuery);
    audit.SetupAuditGrid();
    failAtCall = 4;  // the lines, two tender queries, then the third transaction's tenders
    EXPECT_THROW(audit.Run({Monday, Wednesday, {}, {}, false}), ReportQueryError);
    // Four calls and no more: the run stops at the query that failed.
    EXPECT_EQ(calls, 4);
}

INSTANTIATE_DATABASE_TEST(TillAuditTest);

} // namespace
