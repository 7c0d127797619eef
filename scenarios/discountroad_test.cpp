// One sale's discounts on every road they travel: rung up on the real sale screen of a demo
// till (a promoted line of two, a price shift, a price shift over three units and a discount off
// the sale), printed on the receipt, read by the till's X read, Z read figures and journal, and
// copied to the back office as Tradepump copies it, where Dayclose, Grossview, Aisleview,
// Groupview, Markdownview, Crewtally, Drawercheck, Taxtally, Marginmix and Marginlist read it.
// Every one of them shows the one discount the cashier saw. The back office, and a copy of the
// till's period, run on each configured database.

#include "common/salestransfer/salelinetransfer.h"
#include "common/takings/takingsfigures.h"
#include "platform/db/dbquery.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"
#include "reports/sales/analysis/salesanalysis.h"
#include "reports/sales/crewtally/staffsales.h"
#include "reports/sales/dayclose/ztakings.h"
#include "reports/sales/drawercheck/tillaudit.h"
#include "reports/sales/listings/salelisting.h"
#include "reports/sales/taxtally/vatsales.h"
#include "reports/shell/reportgrid.h"
#include "reports/stock/marginlist/profitlisting.h"
#include "reports/stock/marginmix/profitbycategory.h"
#include "testsupport/qstringprinter.h"
#include "till/endofday/xreadsections.h"
#include "till/foundation/formsimplelist.h"
#include "till/foundation/xzswitches.h"
#include "till/journal/journalsearch.h"
#include "till/sale/formpos.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "till/sale/testing/demotill.h"

#include <gtest/gtest.h>
#include "testsupport/formparts.h"

namespace {

const Money SaleDiscounts = Money::fromText("49.50");

TakingsQueryRunner runner()
{
    return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
}

// The value of the first "TOTALS:" row after the title, or of the row so labelled.
QString reportValue(const ReportRows &rows, const QString &title)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].label != title)
            continue;
        if (!rows[i].value.isEmpty())
            return rows[i].value;
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows[j].label == QStringLiteral("TOTALS:"))
                return rows[j].value;
        }
    }
    return QStringLiteral("<no %1>").arg(title);
}

class DiscountRoadTest : public SchemaDatabaseTest, protected DemoTill
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        SchemaLoader(QStringLiteral(BRISKO_DEMO_FILE)).createTables(session());  // the back office
        writeSettings();
        createDemoDatabase();
        makeDataModules();
    }

    void TearDown() override
    {
        takeDown();
        SchemaDatabaseTest::TearDown();
    }

    void key(const QString &entry, const char *button)
    {
        part<QLineEdit>(*form, "EditPLU")->setText(entry);
        part<QAbstractButton>(*form, button)->click();
    }

    void scan(const QString &code)
    {
        part<QLineEdit>(*form, "EditPLU")->setText(code);
        form->EnterPressed(Qt::Key_Return);
    }

    void shiftPrice(const QString &price)
    {
        messages.handleNextDialog([](QDialog &dialog) {
            auto &list = static_cast<TFormSimpleList &>(dialog);
            auto *reasons = part<QListWidget>(list, "ListBoxS");
            for (int row = 0; row < reasons->count(); ++row) {
                if (reasons->item(row)->text().startsWith("PRICE MATCH="))
                    reasons->setCurrentRow(row);
            }
            list.ButtonYesClick();
            return list.result();
        });
        key(price, "ButtonPriceShift");
    }

    // "PLU QUANTITY RETAIL_PRICE EACH_SOLD_PRICE DISCOUNT TOTAL_PRICE" a line, in ID order.
    static QStringList lines(DbSession &session)
    {
        DbQuery query(session, "SELECT * FROM TRANSACTIONS ORDER BY ID");
        query.exec();
        QStringList rows;
        for (; !query.eof(); query.next()) {
            QStringList row = {query.text("PLU"), query.text("QUANTITY")};
            for (const char *money : {"RETAIL_PRICE", "EACH_SOLD_PRICE", "DISCOUNT", "TOTAL_PRICE"})
                row << query.money(money).toText();
            rows << row.join(' ');
        }
        return rows;
    }

    // The till's readers over a session holding the period's lines (the till's own, or a copy).
    void expectTillReaders(DbSession &till, const QString &transactionNo, const char *where)
    {
        DbQuery query(till);
        XZSwitches every;
        every.cashier = every.departments = every.giftVouchers = every.products = every.totals = every.vat = true;
        const ReportRows xRead = XReadSections(runner(), query).Build(every);
        for (const char *title : {"CASHIER DISCOUNTS ONLY:", "DEPARTMENT DISCOUNTS:", "PRODUCTS DISCOUNTS:", "TOTAL DISCOUNTS:"})
            EXPECT_EQ(reportValue(xRead, title), SaleDiscounts.toText()) << where << " X read " << title;
        EXPECT_EQ(ReadTakingsFigures(runner(), query, TakingsTables::zRead()).discounts, SaleDiscounts)
            << where << " Z read";

        JournalSearch journal(till);
        const QList<JournalSearch::Sale> sales = journal.Find({transactionNo, {}, {}});
        ASSERT_EQ(sales.size(), 1) << where;
        EXPECT_EQ(sales[0].discount, SaleDiscounts) << where << " journal";
        QStringList lineDiscounts;
        for (const JournalSearch::Line &line : journal.Lines(transactionNo))
            lineDiscounts << line.discount.toText();
        EXPECT_EQ(lineDiscounts, QStringList({"9.50", "13.00", "27.00"})) << where << " journal lines";
    }

    QDate m_day;
};

TEST_P(DiscountRoadTest, OneSaleShowsOneDiscountOnEveryReader)
{
    signOn("ANNA", "1111", "50");
    messages.clear();

    scan("0000000600");  // scarf 25.00, WINTER10: 2.50 off each
    key("2", "ButtonQty");
    scan("5060123401011");  // jumper 49.00
    shiftPrice("40");
    scan("9900000003006");  // jeans 45.00
    key("3", "ButtonQty");
    shiftPrice("40");
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "205.00");
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionDiscount")->text(), "29.00");  // 5.00 + 9.00 + 15.00
    key("10", "ButtonDiscount");  // 20.50 off the sale: 4.50, 4.00 and 12.00 of it on the lines
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "184.50");
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionDiscount")->text(), SaleDiscounts.toText());
    tenderCash("200");
    ASSERT_TRUE(form->IsSaleEmpty());

    // Stored: each line's DISCOUNT is what the whole line takes off, so that
    // QUANTITY x RETAIL_PRICE - DISCOUNT = TOTAL_PRICE.
    const QStringList stored = {
        "0000000600 2 25.00 22.50 9.50 40.50",
        "0000000100 1 49.00 40.00 13.00 36.00",
        "0000000300 3 45.00 40.00 27.00 108.00",
    };
    EXPECT_EQ(lines(db->SessionLocal), stored);
    DbQuery sale(db->SessionLocal, "SELECT TRANSACTION_NO, DATE FROM TRANSACTIONS ORDER BY ID");
    sale.exec();
    const QString number = sale.text("TRANSACTION_NO");
    m_day = sale.date("DATE");

    // The receipt.
    QFile receiptFile(root + "receipts/transaction/" + number + ".TXT");
    ASSERT_TRUE(receiptFile.open(QIODevice::ReadOnly));
    const QStringList receipt = QString::fromLatin1(receiptFile.readAll()).split("\r\n");
    EXPECT_TRUE(receipt.filter("DISCOUNTS:").value(0).trimmed().endsWith(SaleDiscounts.toText()))
        << receipt.join('\n').toStdString();
    for (const char *row : {"Each Sold @ 25.00 Discount 9.50", "Each Sold @ 49.00 Discount 13.00",
                            "Each Sold @ 45.00 Discount 27.00"})
        EXPECT_EQ(receipt.filter(row).size(), 1) << row;

    // The till's own readers.
    expectTillReaders(db->SessionLocal, number, "till");

    // Copied to the back office as Tradepump copies it; the till's readers on a copy there too.
    DbQuery tillLines(db->SessionLocal, "SELECT * FROM TRANSACTIONSZREAD ORDER BY ID");
    tillLines.exec();
    SaleLineTransfer transfer(session());
    for (; !tillLines.eof(); tillLines.next())
        ASSERT_TRUE(transfer.transfer(tillLines).copied);
    EXPECT_EQ(lines(session()), stored);
    QStringList columns = tillLines.fieldNames();
    columns.removeAll("ID");
    execute("INSERT INTO TRANSACTIONSZREAD (" + columns.join(", ") + ") SELECT " + columns.join(", ")
            + " FROM TRANSACTIONS");
    expectTillReaders(session(), number, isPostgres() ? "PostgreSQL" : "SQLite");

    // Dayclose.
    ReportGrid grid;
    DbQuery query(session());
    ZTakingsReport dayclose(grid, runner(), query);
    dayclose.InitReportGrid();
    dayclose.Run({m_day, m_day, 1, 2});
    QString dayDiscounts = "<none>";
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.cell(0, row) == "TOTAL DISCOUNTS:")
            dayDiscounts = grid.cell(1, row);
    }
    EXPECT_EQ(dayDiscounts, SaleDiscounts.toText());

    // Grossview, Aisleview and Groupview: their discounts, and list value less discounts is the sales.
    for (const SalesAnalysisProgram *program : {&SalesAnalysisProgram::TotalSales(), &SalesAnalysisProgram::DepartmentSales(),
                                                &SalesAnalysisProgram::CategorySales()}) {
        ReportGrid analysisGrid;
        SalesAnalysis analysis(*program, analysisGrid, runner(), query);
        SalesAnalysisFilter filter;
        filter.start = filter.end = m_day;
        ASSERT_TRUE(analysis.Run(filter)) << program->title.toStdString();
        const AnalysisFigures &grand = analysis.Totals().grand;
        EXPECT_DOUBLE_EQ(grand.discounts, SaleDiscounts.toDouble()) << program->title.toStdString();
        EXPECT_DOUBLE_EQ(grand.sales, 184.50) << program->title.toStdString();
        EXPECT_DOUBLE_EQ(grand.nsp - grand.discounts, grand.sales) << program->title.toStdString();
    }

    // Markdownview, the discounted lines.
    ReportGrid listingGrid;
    SaleListing markdowns(SaleListingProgram::Discounts(), listingGrid, runner(), query);
    SaleListingFilter listingFilter;
    listingFilter.start = listingFilter.end = m_day;
    ASSERT_TRUE(markdowns.Run(listingFilter));
    EXPECT_EQ(markdowns.Totals().lines, 3);
    EXPECT_EQ(markdowns.Totals().discount, SaleDiscounts);
    EXPECT_EQ(markdowns.Totals().sold, Money::fromText("184.50"));

    // Crewtally, Drawercheck and Taxtally.
    ReportGrid staffGrid;
    StaffSales staffSales(staffGrid, runner(), query);
    staffSales.InitReportGrid();
    staffSales.Run({1}, m_day, m_day);  // ANNA
    EXPECT_EQ(staffSales.Overall().discount, SaleDiscounts);
    ReportGrid auditGrid;
    DbQuery tenders(session());
    TillAudit audit(auditGrid, runner(), query, tenders);
    audit.SetupAuditGrid();
    TillAuditFilter auditFilter;
    auditFilter.start = auditFilter.end = m_day;
    ASSERT_TRUE(audit.Run(auditFilter));
    EXPECT_EQ(audit.Totals().discount, SaleDiscounts);
    ReportGrid vatGrid;
    VatSales vatSales(vatGrid, runner(), query);
    const QStringList rates = vatSales.LoadVatRateList();
    vatSales.InitReportGrid();
    vatSales.Run(rates, m_day, m_day, 100);
    EXPECT_DOUBLE_EQ(vatSales.Totals().discount, SaleDiscounts.toDouble());

    // Marginmix and Marginlist.
    ReportGrid profitGrid;
    Marginmix::ProfitByCategory profit(profitGrid, runner(), query);
    const QStringList categories = profit.LoadCategoryList();
    profit.InitReportGrid();
    EXPECT_EQ(profit.Run(categories, m_day, m_day).discount, SaleDiscounts);
    ReportGrid listingOfProfit;
    Marginlist::ProfitListing profitLines(listingOfProfit, runner(), query);
    Marginlist::ProfitListingFilter profitFilter;
    profitFilter.start = profitFilter.end = m_day;
    ASSERT_TRUE(profitLines.Run(profitFilter));
    EXPECT_EQ(profitLines.Totals().discount, SaleDiscounts);
}

INSTANTIATE_DATABASE_TEST(DiscountRoadTest);

} // namespace
