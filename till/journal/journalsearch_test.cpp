/*
 * Checks JournalSearch in two groups. The JournalFilter tests call its static functions and need
 * no database; one of them works on a file in a temporary folder. The JournalSearchTest tests
 * store sales with the fixture's line and tender helpers and read them back through the fixture's
 * session. They are parameterized, so they run only through the instantiation at the end.
 */
#include "till/journal/journalsearch.h"

#include "testsupport/qstringprinter.h"
#include "till/journal/journaltestfixture.h"

#include <QDir>
#include <QFile>

namespace {

TEST(JournalFilter, EntryIsANumberOnlyAtTheTillsNumberLength)
{
    // Both dates must come back unchanged in each case, whether or not the entry is a number.
    const QDate from(2024, 3, 1);
    const QDate to(2024, 3, 4);
    struct Case
    {
        QString entry;
        int length;
        QString number;  // empty: the days are searched
    };
    const Case cases[] = {
        {"030200000017", 12, "030200000017"},
        {"0302000000179", 12, "030200000017"},  // a 13-character scan is cut
        {"03020000001", 12, ""},
        {"", 12, ""},
        {"1000200000017", 13, "1000200000017"},  // branch 100: numbers of 13
        {"100020000001", 13, ""},
    };
    for (const Case &test : cases) {
        const JournalSearch::Filter filter = JournalSearch::FilterFor(test.entry, from, to, test.length);
        EXPECT_EQ(filter.transactionNo, test.number) << test.entry.toStdString();
        EXPECT_EQ(filter.start, from);
        EXPECT_EQ(filter.end, to);
    }
}

TEST(JournalFilter, DuplicateStartsWithItsOwnBlock)
{
    // The 56 dashes are built here and not taken from ReceiptFile, so a change of width there
    // fails this test.
    EXPECT_EQ(JournalSearch::DuplicateLines({"SHOP", "030200000017"}, "01/03/2024 10:00:00"),
              (QStringList{QString(56, u'-'), "", "DUPLICATE RECEIPT - 01/03/2024 10:00:00", "", "SHOP", "030200000017"}));
}

TEST(JournalFilter, SavedReceiptIsFoundWhateverTheCase)
{
    QTemporaryDir work;
    // The folder's capital T and the file's .TXT differ from the path ReceiptFile asks for, so on
    // a case-sensitive file system an exact look-up would miss it.
    QDir(work.path()).mkpath("receipts/Transaction");
    QFile file(work.filePath("receipts/Transaction/030200000017.TXT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // ReceiptFile puts its own part straight after the data path, hence the slash added here. The
    // result must carry the names as they are on disk.
    EXPECT_EQ(JournalSearch::ReceiptFile(work.path() + "/", "030200000017"), file.fileName());
    EXPECT_TRUE(JournalSearch::ReceiptFile(work.path() + "/", "030200000018").isEmpty());
    EXPECT_TRUE(JournalSearch::ReceiptFile(work.path() + "/", "../030200000017").isEmpty());
}

using JournalSearchTest = JournalTest;

TEST_P(JournalSearchTest, FindsByNumberWhateverTheDaysAndByDaysNewestFirst)
{
    const QDate yesterday = today().addDays(-1);
    // Four sales of one line each. The last two share date and time, so only the number can decide
    // their order.
    line("030200000001", 0, 1, "10.00", yesterday, QTime(9, 0));
    line("030200000002", 0, 1, "5.00", today(), QTime(9, 30));
    line("030200000003", 0, 1, "7.00", today(), QTime(11, 15));
    line("030200000004", 0, 1, "8.00", today(), QTime(11, 15));
    JournalSearch search(db->SessionLocal);

    const auto numbers = [](const QList<JournalSearch::Sale> &sales) {
        QStringList result;
        for (const JournalSearch::Sale &sale : sales)
            result << sale.transactionNo;
        return result;
    };
    // The sale is yesterday's and the dates are today's: it is found only because a number sets
    // the days aside.
    EXPECT_EQ(numbers(search.Find(JournalSearch::FilterFor("030200000001", today(), today(), 12))),
              QStringList{"030200000001"});
    EXPECT_EQ(numbers(search.Find(JournalSearch::FilterFor("", today(), today(), 12))),
              (QStringList{"030200000004", "030200000003", "030200000002"}));
    // Four characters are not a number of 12, so the entry is dropped and both days are searched,
    // giving all four sales.
    EXPECT_EQ(numbers(search.Find(JournalSearch::FilterFor("0302", yesterday, today(), 12))).size(), 4);
    EXPECT_TRUE(search.Find(JournalSearch::FilterFor("", today(), yesterday, 12)).isEmpty());
}

TEST_P(JournalSearchTest, SumsTheLinesAndKeepsACashierWhoseStaffRowIsGone)
{
    // The three lines make one sale: 1 + 2 - 1 = 2 items, 10.00 + 20.00 - 4.00 = 26.00, and
    // discounts of 1.50 + 0.50 + 0 = 2.00.
    line("030200000001", 0, 1, "10.00", today(), QTime(9, 0), 2, "1.50");
    line("030200000001", 1, 2, "20.00", today(), QTime(9, 0), 2, "0.50");
    line("030200000001", 2, -1, "-4.00", today(), QTime(9, 0), 2);
    line("030200000002", 0, 1, "3.00", today(), QTime(10, 0), 9);  // cashier 9 has left
    const QList<JournalSearch::Sale> sales = JournalSearch(db->SessionLocal).Find({QString(), today(), today()});
    ASSERT_EQ(sales.size(), 2);
    // Newest first: the sale of 10:00 comes before the one of 9:00.
    EXPECT_EQ(sales.at(0).transactionNo, "030200000002");
    EXPECT_EQ(sales.at(0).staff, "");
    EXPECT_EQ(sales.at(1).staff, "Hale, Tom");
    EXPECT_EQ(sales.at(1).items, 2);
    EXPECT_EQ(sales.at(1).amount.toText(), "26.00");
    EXPECT_EQ(sales.at(1).discount.toText(), "2.00");
    EXPECT_EQ(sales.at(1).date, today());
    EXPECT_EQ(sales.at(1).time, QTime(9, 0));
    EXPECT_EQ(JournalSearch(db->SessionLocal).Lines("030200000001").size(), 3);
    // The returned item was stored last, so it is the third line, and it keeps its negative
    // quantity.
    EXPECT_EQ(JournalSearch(db->SessionLocal).Lines("030200000001").at(2).quantity, -1);
}

TEST_P(JournalSearchTest, TendersInStoredOrderChangeFirst)
{
    tender("030200000001", "CASH", "-2.00");
    // This row of another sale lies between the first one's tenders and must not be among the
    // three found.
    tender("030200000002", "CASH", "0.00");
    tender("030200000001", "CREDITCARD", "10.00", "VISA");
    tender("030200000001", "CASH", "12.00");
    const QList<JournalSearch::Tender> tenders = JournalSearch(db->SessionLocal).Tenders("030200000001");
    ASSERT_EQ(tenders.size(), 3);
    EXPECT_EQ(tenders.at(0).amount.toText(), "-2.00");
    EXPECT_EQ(tenders.at(1).name, "VISA");
    EXPECT_EQ(tenders.at(2).type, "CASH");
}

INSTANTIATE_DATABASE_TEST(JournalSearchTest);

} // namespace
