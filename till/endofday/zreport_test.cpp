#include "till/endofday/zreport.h"

#include "till/endofday/zreadlog.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "till/endofday/testing/zreadday.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// The value of the first row with the label.
QString valueOf(const ReportRows &rows, const QString &label)
{
    for (const ReportRow &row : rows)
        if (row.label == label)
            return row.value;
    return QStringLiteral("(missing)");
}

const ReportRows FixtureDay = {
    {}, {"FINANCIAL REPORT:", ""}, {}, {"THEORY REPORT:", ""}, {},
    {"TOTAL UNITS SOLD (INC O/DEPTS & G/VOUCHERS):", "4"},
    {"STOCK SALES:", "90.00"}, {"STOCK RETURNS:", "-25.00"}, {"OPEN DEPARTMENTS SALES:", "10.00"},
    {"OPEN DEPARTMENTS RETURNS:", "0.00"}, {"GIFT VOUCHERS SALES:", "15.00"},
    {"TOTAL ACTUAL RETAIL TAKINGS:", "90.00"}, {},
    {"CREDIT NOTES ISSUED:", "-25.00"}, {"GIFT VOUCHERS ISSUED:", "0.00"}, {"TOTAL PAPERMONEY ISSUED:", "-25.00"}, {},
    {"CREDIT NOTES REDEEMED:", "0.00"}, {"GIFT VOUCHERS REDEEMED:", "5.00"}, {"TOTAL PAPERMONEY REDEEMED:", "-5.00"}, {},
    {"LAYOVERS DUE:", "0.00"}, {"ACCOUNTS SALES:", "0.00"}, {"ACCOUNTS RETURNS:", "0.00"},
    {"TOTAL LAYOVERS & ACCOUNTS DUE:", "0.00"}, {},
    {"TOTAL NON BANKED:", "-5.00"}, {"TOTAL TAKINGS - NON BANKED:", "85.00"}, {},
    {"PAID OUTS:", "-3.00"}, {"TOTAL TAKINGS - PAID OUTS: ", "82.00"}, {},
    {"PAID INS:", "2.00"}, {"TOTAL TAKINGS + PAID INS: ", "84.00"}, {},
    {"ACCOUNTS CASH PAID:", "0.00"}, {"ACCOUNTS CHEQUES PAID:", "0.00"}, {"ACCOUNTS CREDIT CARDS PAID:", "0.00"},
    {"TOTAL ACCOUNTS PAID:", "0.00"}, {}, {"TOTAL TAKINGS + ACCOUNTS:", "84.00"}, {},
    {"OPENING FLOAT:", "25.00"}, {},
    {"BANKING REPORT:", ""}, {},
    {"CASH THEORY: (EXC FLOAT)", "39.00"}, {"CHEQUE THEORY:", "10.00"}, {"C/CARDS THEORY:", "60.00"},
    {" ... AMEX THEORY:", "10.00"}, {" ... VISA THEORY:", "50.00"}, {"TOTAL TO BANK:", "109.00"}, {},
    {"DECLARATION REPORT:", ""}, {},
    {"CASH DECLARED (EXC. FLOAT):", "39.00"}, {"C/CARDS DECLARED:", "60.00"}, {"CHEQUES DECLARED:", "10.00"},
    {"TOTAL DECLARED:", "109.00"}, {},
    {"DISCREPANCY:", "0.00"}, {}, {}, {},
};

class ZReportTest : public SchemaDatabaseTest
{
protected:
    TakingsFigures takings()
    {
        DbQuery query(session());
        return ReadTakingsFigures([](const QString &sql, const DbParams &params, DbQuery &q) { q.run(sql, params); },
                                  query, TakingsTables::zRead());
    }
};

} // namespace

TEST_P(ZReportTest, TheRowsOfADay)
{
    ZReadDay::addStaffAndDepartments(session());
    ZReadDay::addDay(session());
    EXPECT_EQ(ZReport::Rows(takings(), {"25.00", m("39.00"), m("60.00"), m("10.00")}), FixtureDay);
}

TEST_P(ZReportTest, AnEmptyPeriod)
{
    const ReportRows rows = ZReport::Rows(takings(), {"-1.00", m("1.00"), m("2.00"), Money()});
    EXPECT_EQ(valueOf(rows, "TOTAL UNITS SOLD (INC O/DEPTS & G/VOUCHERS):"), "0");
    EXPECT_EQ(valueOf(rows, "STOCK SALES:"), "0.00");
    EXPECT_EQ(valueOf(rows, "TOTAL TO BANK:"), "0.00");
    EXPECT_EQ(valueOf(rows, "OPENING FLOAT:"), "-1.00");
    EXPECT_EQ(valueOf(rows, "DISCREPANCY:"), valueOf(rows, "TOTAL DECLARED:"));
    for (const ReportRow &row : rows)
        EXPECT_FALSE(row.label.startsWith(" ... ")) << row.label.toStdString();
}

TEST(ZReportRowsTest, TakingsExample)
{
    TakingsFigures f;
    f.stockSales = m("100.00");
    f.stockReturns = m("-20.00");
    f.openDeptSales = m("10.00");
    f.giftVoucherSales = m("15.00");
    f.tenders["CREDITNOTE"] = {m("5.00"), Money(), m("5.00")};
    f.drawerEvents["PAYOUT"] = m("-3.00");
    f.drawerEvents["PAYIN"] = m("2.00");
    const ReportRows rows = ZReport::Rows(f, {"0.00", Money(), Money(), Money()});
    const std::vector<std::pair<QString, QString>> expected = {
        {"TOTAL ACTUAL RETAIL TAKINGS:", "105.00"}, {"TOTAL PAPERMONEY REDEEMED:", "-5.00"},
        {"TOTAL NON BANKED:", "-5.00"},            {"TOTAL TAKINGS - NON BANKED:", "100.00"},
        {"TOTAL TAKINGS - PAID OUTS: ", "97.00"},  {"TOTAL TAKINGS + PAID INS: ", "99.00"},
        {"TOTAL TAKINGS + ACCOUNTS:", "99.00"},
    };
    for (const auto &[label, value] : expected)
        EXPECT_EQ(valueOf(rows, label), value) << label.toStdString();
}

TEST(ZReportRowsTest, BankingExample)
{
    TakingsFigures f;
    f.tenders["CASH"].total = m("80.00");
    f.tenders["CHEQUE"].total = m("20.00");
    f.tenders["CREDITCARD"].total = m("50.00");
    f.cardNames = {{"AMEX", m("20.00")}, {"VISA", m("30.00")}};
    f.drawerEvents["PAYOUT"] = m("-3.00");
    f.drawerEvents["PAYIN"] = m("2.00");
    const ReportRows rows = ZReport::Rows(f, {"0.00", m("78.00"), m("50.00"), m("20.00")});
    const qsizetype cash = rows.indexOf(ReportRow{"CASH THEORY: (EXC FLOAT)", "79.00"});
    ASSERT_GT(cash, 0);
    const ReportRows banking = rows.mid(cash, 6);
    const ReportRows expected = {{"CASH THEORY: (EXC FLOAT)", "79.00"}, {"CHEQUE THEORY:", "20.00"},
                                 {"C/CARDS THEORY:", "50.00"},          {" ... AMEX THEORY:", "20.00"},
                                 {" ... VISA THEORY:", "30.00"},        {"TOTAL TO BANK:", "149.00"}};
    EXPECT_EQ(banking, expected);
    EXPECT_EQ(valueOf(rows, "TOTAL DECLARED:"), "148.00");
    EXPECT_EQ(valueOf(rows, "DISCREPANCY:"), "-1.00");
}

TEST_P(ZReportTest, ZNumbersRiseByOneAndTheReceiptIsReplaced)
{
    const QDateTime when(QDate(2026, 3, 14), QTime(18, 0));
    const int first = ZReadLog::CreateNext(session(), 3, 2, when);
    const int second = ZReadLog::CreateNext(session(), 9, 9, when);
    EXPECT_EQ(second, first + 1);
    DbQuery query(session());
    query.run("SELECT ZRECEIPT, ZBRANCHID, ZPOSID FROM ZREADLOG WHERE ID = :ID", {{"ID", first}});
    EXPECT_EQ(query.text("ZRECEIPT"), "temp");
    EXPECT_EQ(query.integer("ZBRANCHID"), 3);
    ZReadLog::SaveReceipt(session(), first, "FIRST\r\n");
    ZReadLog::SaveReceipt(session(), first, "REPRINT\r\n");
    ZReadLog::SaveReceipt(session(), 999, "NOBODY\r\n");
    query.run("SELECT ZRECEIPT FROM ZREADLOG ORDER BY ID");
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.text("ZRECEIPT"), "REPRINT\r\n");
    query.next();
    EXPECT_EQ(query.text("ZRECEIPT"), "temp");
}

INSTANTIATE_DATABASE_TEST(ZReportTest);
