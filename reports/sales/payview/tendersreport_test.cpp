#include "reports/sales/payview/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/shell/testing/salesextras.h"
#include "testsupport/qstringprinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

#include <map>

namespace {

using SalesFixture::Line;
using SalesFixture::Monday;
using SalesFixture::Tender;
using SalesFixture::Wednesday;

// The tender section's column of each type the tills write, as the report's table gives it.
int columnOfType(const QString &type)
{
    static const std::map<QString, int> columns = {
        {"CASH", 0}, {"LAYOVER CASH", 0}, {"ACCOUNT CASH", 0}, {"CHEQUE", 1}, {"LAYOVER CHEQUE", 1},
        {"ACCOUNT CHEQUE", 1}, {"CREDITCARD", 2}, {"LAYOVER CREDIT CARD", 2}, {"ACCOUNT CREDIT CARD", 2},
        {"CREDITNOTE", 3}, {"GIFTVOUCHER", 4}, {"LAYOVER", 5}, {"ACCOUNT", 6}};
    const auto found = columns.find(type);
    return found == columns.end() ? -1 : found->second;
}

QList<Tender> allTenders()
{
    return SalesFixture::tenders() + SalesExtras::tenders();
}

// The transactions of the range, each with its first line, in the report's order.
QList<Line> transactionsInRange(std::optional<int> till = {}, std::optional<int> branch = {})
{
    std::map<QString, Line> first;
    for (const Line &line : SalesExtras::allLines()) {
        if (line.date < Monday || line.date > Wednesday || (till && line.till != *till) || (branch && line.branch != *branch))
            continue;
        const QString number = QString::fromLatin1(line.number);
        if (!first.count(number) || line.item < first.at(number).item)
            first.insert_or_assign(number, line);
    }
    QList<Line> list;
    for (const auto &entry : first)
        list << entry.second;
    std::sort(list.begin(), list.end(), [](const Line &a, const Line &b) {
        return std::tuple(a.branch, a.date, a.time, QString::fromLatin1(a.number))
             < std::tuple(b.branch, b.date, b.time, QString::fromLatin1(b.number));
    });
    return list;
}

class PayviewTest : public SalesExtrasTest
{
protected:
    QString program() const override { return QStringLiteral("Payview"); }

    std::unique_ptr<Payview::TForm1> shownForm()
    {
        auto form = std::make_unique<Payview::TForm1>();
        form->FormShow();
        form->DateTimePicker1->setDate(Monday);
        form->DateTimePicker2->setDate(Wednesday);
        return form;
    }

    // The row of the transaction's header ("DATE:").
    static int headerRowOf(const ReportGrid &grid, const char *number)
    {
        for (int row = 0; row + 1 < grid.rowCount(); ++row) {
            if (grid.cell(0, row) == QLatin1String("DATE:") && grid.cell(4, row + 1) == QLatin1String(number))
                return row;
        }
        return -1;
    }

    // The tender section of a transaction: its header row.
    static int tenderRowOf(const ReportGrid &grid, const char *number)
    {
        for (int row = headerRowOf(grid, number); row >= 0 && row < grid.rowCount(); ++row) {
            if (grid.cell(0, row) == QLatin1String("CASH:"))
                return row;
        }
        return -1;
    }
};

TEST_P(PayviewTest, ListsEachTransactionWithItsLinesAndTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Tenders Report"));
    EXPECT_EQ(form->ComboBox2->count(), 21);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const ReportGrid &grid = *form->Grid;
    const QList<Line> transactions = transactionsInRange();
    int previous = -1;
    qint64 items = 0;
    Money sold, discount;
    for (const Line &first : transactions) {
        SCOPED_TRACE(first.number);
        const int header = headerRowOf(grid, first.number);
        ASSERT_GT(header, previous);
        previous = header;
        EXPECT_EQ(grid.row(header), (QStringList{"DATE:", "TIME:", "BRANCH:", "TILL:", "TRANSACTION:", "TOTAL QUANTITY:",
                                                 "TOTAL AMOUNT:", "TOTAL DISCOUNT:"}));
        EXPECT_EQ(grid.row(header + 2), (QStringList{"PLU:", " ", "DESCRIPTION:", " ", " ", "QUANTITY:", "PRICE:", "DISCOUNT:"}));
        qint64 quantity = 0;
        Money amount, off;
        int row = header + 3;
        for (const Line &line : SalesExtras::allLines()) {
            if (QLatin1String(line.number) != QLatin1String(first.number) || line.branch > 2)
                continue;
            EXPECT_EQ(grid.cell(0, row), QString::fromLatin1(line.plu));
            EXPECT_EQ(grid.cell(5, row), QString::number(line.quantity));
            EXPECT_EQ(grid.cell(6, row), line.totalPrice().toText());
            EXPECT_EQ(grid.cell(7, row), line.discountAmount().toText());
            quantity += line.quantity;
            amount += line.totalPrice();
            off += line.discountAmount();
            ++row;
        }
        EXPECT_EQ(grid.cell(0, row), QStringLiteral("CASH:"));
        const QString branch = first.branch == 1 ? "Westgate" : first.branch == 2 ? "Abbey Road" : "";
        EXPECT_EQ(grid.row(header + 1),
                  (QStringList{QLocale().toString(first.date, QLocale::ShortFormat), first.time.toString("HH:mm:ss"), branch,
                               QString::number(first.till), first.number, QString::number(quantity), amount.toText(),
                               off.toText()}));
        items += quantity;
        sold += amount;
        discount += off;
    }
    EXPECT_EQ(form->PanelTransactions->text(), QString::number(transactions.size()));
    EXPECT_EQ(form->PanelItems->text(), QString::number(items));
    EXPECT_EQ(form->PanelSold->text(), sold.toText());
    EXPECT_EQ(form->PanelDiscount->text(), discount.toText());
}

TEST_P(PayviewTest, TenderSectionsRowByRow)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const ReportGrid &grid = *form->Grid;
    struct Case
    {
        const char *number;
        int rows;  // the section's rows below its header
        QList<std::tuple<int, int, const char *>> cells;  // row below the header, column, text
    };
    const QList<Case> cases = {
        {"010100000005", 1, {{1, 7, "0.00 : "}}},                                      // no tenders
        {"010100000003", 1, {{1, 7, "0.00 : CASH"}}},                                  // only the change
        {"010100000022", 2, {{1, 7, "0.00 : CASH"}, {1, 2, "30.00 : MASTERCARD"}, {1, 4, "20.00"}}},
        {"010100000001", 2, {{1, 7, "-5.00 : CASH"}, {1, 0, "50.00"}, {2, 0, "60.00"}}},  // two cash tenders
        {"010100000023", 1, {{1, 7, "-4.00 : CREDITNOTE"}, {1, 0, "35.00"}}},           // a credit note as change
        {"010100000004", 4, {{1, 7, "0.00 : CASH"}, {1, 4, "25.00"}, {1, 6, "5.00"}, {1, 5, "2.00"}}},  // VOUCHERX unshown
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.number);
        const int header = tenderRowOf(grid, test.number);
        ASSERT_GE(header, 0);
        EXPECT_EQ(grid.row(header), (QStringList{"CASH:", "CHEQUES:", "CREDIT CARDS:", "CREDIT NOTES:", "GIFT VOUCHERS:",
                                                 "LAYOVERS:", "ACCOUNTS:", "CHANGE:"}));
        int filled = 0;
        for (int row = header + 1; row <= header + test.rows; ++row) {
            for (int column = 0; column < 8; ++column)
                filled += grid.cell(column, row).isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(filled, test.cells.size());
        for (const auto &[row, column, text] : test.cells)
            EXPECT_EQ(grid.cell(column, header + row), QString::fromLatin1(text)) << row << "," << column;
        // One empty row, then the next transaction or the tender totals.
        EXPECT_TRUE(grid.row(header + test.rows + 1).join(QString()).isEmpty());
        const QString next = grid.cell(0, header + test.rows + 2);
        EXPECT_TRUE(next == QLatin1String("DATE:") || next == QLatin1String("CASH:")) << next.toStdString();
    }
}

TEST_P(PayviewTest, TenderTotalsAndTheBreakdownAddUpTheFixture)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const ReportGrid &grid = *form->Grid;
    QStringList listed;
    for (const Line &line : transactionsInRange())
        listed << QString::fromLatin1(line.number);
    std::array<Money, 8> sums{};
    std::map<std::pair<QString, QString>, Money> breakdown;
    QStringList seen;
    for (const Tender &tender : allTenders()) {
        const QString number = QString::fromLatin1(tender.number);
        const Money amount = Money::fromText(QString::fromLatin1(tender.amount));
        if (listed.contains(number)) {
            breakdown[{QString::fromLatin1(tender.type), QString::fromLatin1(tender.name)}] += amount;
            const int column = seen.contains(number) ? columnOfType(QString::fromLatin1(tender.type)) : 7;
            seen << number;
            if (column >= 0)
                sums[column] += amount;
        }
    }
    int breakdownRow = -1;
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.cell(0, row) == QLatin1String("Breakdown:"))
            breakdownRow = row;
    }
    ASSERT_GT(breakdownRow, 3);
    // The totals: header, sums, an empty row, then the breakdown.
    EXPECT_EQ(grid.cell(0, breakdownRow - 3), QStringLiteral("CASH:"));
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(grid.cell(column, breakdownRow - 2), sums[column].toText()) << column;
    EXPECT_TRUE(grid.row(breakdownRow - 1).join(QString()).isEmpty());
    EXPECT_EQ(grid.row(breakdownRow).mid(0, 3), (QStringList{"Breakdown:", "Card name:", "Amount:"}));
    ASSERT_EQ(grid.rowCount(), breakdownRow + 1 + int(breakdown.size()));
    int row = breakdownRow + 1;
    for (const auto &[key, amount] : breakdown) {
        EXPECT_EQ(grid.row(row).mid(0, 3), (QStringList{key.first, key.second, amount.toText()}));
        ++row;
    }
    // The unknown type is counted in the breakdown only.
    EXPECT_TRUE(breakdown.count({"VOUCHERX", ""}));
}

TEST_P(PayviewTest, FiltersNameThemselvesInThePrintTitle)
{
    ScriptedMessages script;
    auto form = shownForm();
    struct Case
    {
        int till;
        const char *branch;
        const char *title;
    };
    const QList<Case> cases = {
        {-1, nullptr, "Tenders Report -  All Branches  All Tills"},
        {0, nullptr, "Tenders Report -  All Branches Till 0"},
        {-1, "Westgate=1", "Tenders Report - Branch Westgate  All Tills"},
        {1, "Westgate=1", "Tenders Report - Branch Westgate Till 1"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.title);
        form->SpeedButtonClearTill->click();
        form->SpeedButtonClearBranch->click();
        if (test.till >= 0)
            form->ComboBox2->setCurrentIndex(test.till);
        if (test.branch)
            form->ComboBoxBranch->setCurrentIndex(form->ComboBoxBranch->findText(QString::fromLatin1(test.branch)));
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        const QList<Line> transactions = transactionsInRange(test.till >= 0 ? std::optional<int>(test.till) : std::nullopt,
                                                             test.branch ? std::optional<int>(1) : std::nullopt);
        EXPECT_EQ(form->PanelTransactions->text(), QString::number(transactions.size()));
        const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/payview-%1-%2-%3.pdf")
                                .arg(test.till)
                                .arg(test.branch ? "westgate" : "all", isPostgres() ? "pg" : "sqlite");
        PreviewCapture preview;
        preview.expectNext(script, pdf);
        form->ButtonPrintOnClick();
        ASSERT_TRUE(preview.written);
        // The title keeps its blanks (pdftotext shows them as one).
        EXPECT_EQ(form->QuickReport1.title(), QString::fromLatin1(test.title));
        const QList<QStringList> pages = pdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty());
        for (int page = 0; page < pages.size(); ++page) {
            const QString text = pages[page].join(QLatin1Char(' ')).simplified();
            EXPECT_TRUE(text.startsWith(QString::fromLatin1(test.title).simplified())) << page;
            EXPECT_TRUE(text.contains(QStringLiteral("Transactions: ") + form->PanelTransactions->text()));
            EXPECT_TRUE(text.contains(QStringLiteral("Total Price: ") + form->PanelSold->text()));
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
        }
        // Grid row 0 prints first.
        const QString all = pdfText(pdf).simplified();
        EXPECT_TRUE(all.contains(form->Grid->row(0).join(QLatin1Char(' ')) + QLatin1Char(' ') + form->Grid->row(1).join(QLatin1Char(' '))));
    }
    EXPECT_TRUE(form->LookOf(0).bold);
    EXPECT_FALSE(form->LookOf(1).bold);
    // On paper the section headers are bold too, the rest plain.
    const ReportDocument document = form->QuickReport1.layout();
    int bold = 0, plain = 0;
    for (const ReportItem &item : document.pages().first().items) {
        if (item.band != BandKind::Detail)
            continue;
        if (TendersReport::IsHeaderRow(item.text) || item.text == QLatin1String("CHANGE:")) {
            EXPECT_TRUE(item.font.bold()) << item.text.toStdString();
            ++bold;
        } else if (item.text == QLatin1String("Westgate")) {
            EXPECT_FALSE(item.font.bold());
            ++plain;
        }
    }
    EXPECT_GT(bold, 4);
    EXPECT_GT(plain, 0);
}

TEST_P(PayviewTest, AQueryFailingMidRunTakesTheFailedRunPath)
{
    {
        // The report alone: the tenders of the first transaction fail.
        ReportGrid grid;
        DbQuery list(session()), tenders(session()), lines(session());
        TendersReport report(grid, countingRunner(), list, tenders, lines);
        failAtCall = 3;
        EXPECT_THROW(report.Run({Monday, Wednesday, {}, {}, false}), ReportQueryError);
    }
    ScriptedMessages script;
    auto form = shownForm();
    dropTable(QStringLiteral("TENDERS"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
    form->DateTimePicker1->setDate(Wednesday.addDays(1));
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("The Start Date must be less than the End Date!"));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(PayviewTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxBranch->setCurrentIndex(0);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/payview-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
    // The title cuts the long branch name, never the till after it.
    ASSERT_FALSE(preview.pageTexts.isEmpty());
    const QStringList titles = preview.pageTexts.first().filter(QStringLiteral("Tenders Report - "));
    ASSERT_FALSE(titles.isEmpty());
    for (const QString &title : titles) {
        EXPECT_TRUE(title.contains(QChar(0x2026))) << title.toStdString();
        EXPECT_TRUE(title.endsWith(QStringLiteral("  All Tills"))) << title.toStdString();
    }
}

INSTANTIATE_DATABASE_TEST(PayviewTest);

} // namespace
