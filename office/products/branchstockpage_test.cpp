#include "office/products/branchstockpage.h"

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <memory>

namespace {

class BranchStockPageTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HIGH STREET')"));
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (3, 'ARCADE')"));
        execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION) VALUES ('0000000100', '00000001', 'JUMPER')"));
    }

    void stockRow(qint64 branch, const char *name, int stock, int min, int max, int barcodes, const char *price)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, "
                                                 "MIN_STOCK_QUANTITY, MAX_STOCK_QUANTITY, BARCODES_QUANTITY, BSRETAIL_PRICE) "
                                                 "VALUES ('0000000100', '00000001', :B, :N, :S, :MIN, :MAX, :BC, :P)"));
        insert.bindValue(QStringLiteral(":B"), branch);
        insert.bindValue(QStringLiteral(":N"), QString::fromLatin1(name));
        insert.bindValue(QStringLiteral(":S"), stock);
        insert.bindValue(QStringLiteral(":MIN"), min);
        insert.bindValue(QStringLiteral(":MAX"), max);
        insert.bindValue(QStringLiteral(":BC"), barcodes);
        insert.bindValue(QStringLiteral(":P"), Money::fromText(QString::fromLatin1(price)));
        insert.exec();
    }

    // "stock/min/max/barcodes/price" of the product's row at a branch; "none" without a row.
    QString stored(qint64 branch)
    {
        DbQuery query(session(), QStringLiteral("SELECT * FROM BRANCHSTOCK WHERE PLU = '0000000100' AND BRANCH_ID = :B"));
        query.bindValue(QStringLiteral(":B"), branch);
        query.exec();
        if (query.eof())
            return QStringLiteral("none");
        auto n = [&](const char *column) {
            return query.isNull(QString::fromLatin1(column)) ? QStringLiteral("null") : query.text(QString::fromLatin1(column));
        };
        return QStringList{n("STOCK_QUANTITY"), n("MIN_STOCK_QUANTITY"), n("MAX_STOCK_QUANTITY"), n("BARCODES_QUANTITY"),
                           query.isNull(QStringLiteral("BSRETAIL_PRICE")) ? QStringLiteral("null")
                                                                          : query.money(QStringLiteral("BSRETAIL_PRICE")).toText()}
            .join(QLatin1Char('/'));
    }

    static BranchStockLine line(qint64 branch, const QString &name, const QStringList &cells)
    {
        BranchStockLine result{branch, name, {}, {}, {}, {}, {}};
        for (int column = BranchStockPage::ColStock; column <= BranchStockPage::ColPrice; ++column)
            result.setCell(column, cells.value(column - 1));
        return result;
    }

    BranchStockPage page{session()};
    const QString plu = QStringLiteral("0000000100");
};

TEST_P(BranchStockPageTest, AProductWithoutRowsShowsZerosForEveryBranchByName)
{
    const QList<BranchStockLine> lines = page.load(plu);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), line(3, QStringLiteral("ARCADE"), {"0", "0", "0", "0", "0.00"}));
    EXPECT_EQ(lines.at(1), line(1, QStringLiteral("HIGH STREET"), {"0", "0", "0", "0", "0.00"}));
    EXPECT_EQ(BranchStockPage::totals(lines), (std::array<qint64, 4>{0, 0, 0, 0}));
}

TEST_P(BranchStockPageTest, ARenamedBranchKeepsItsFiguresAndTotalsSkipThePrice)
{
    stockRow(1, "OLD NAME", -3, 2, 8, 1, "12.5");
    stockRow(3, "ARCADE", 5, 0, 0, 2, "0");
    execute(QStringLiteral("UPDATE BRANCHES SET NAME = 'MARKET SQUARE' WHERE ID = 1"));
    const QList<BranchStockLine> lines = page.load(plu);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(1), line(1, QStringLiteral("MARKET SQUARE"), {"-3", "2", "8", "1", "12.50"}));
    EXPECT_EQ(BranchStockPage::totals(lines), (std::array<qint64, 4>{2, 2, 8, 3}));

    // Copying finds the renamed branch's row by its ID.
    EXPECT_TRUE(page.copyStock(plu, lines, BranchStockPage::Copy::Barcodes).saved);
    EXPECT_EQ(stored(3), QStringLiteral("5/0/0/5/0.00"));
}

// The edge cases of Apply: cells typed per branch (ARCADE, HIGH STREET) over stored rows.
TEST_P(BranchStockPageTest, ApplyAddsOrReplacesEveryBranchInOneGo)
{
    struct Case
    {
        const char *name;
        BranchStockPage::How how;
        bool highStreetRow;  // whether HIGH STREET has a row before
        QStringList arcade, highStreet;
        QString arcadeAfter, highStreetAfter;
    };
    using How = BranchStockPage::How;
    const QList<Case> cases = {
        {"add zeros creates every row", How::Add, false, {"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}, "0/0/0/0/0.00", "0/0/0/0/0.00"},
        {"add to what is stored", How::Add, true, {"1", "2", "3", "4", "1.25"}, {"5", "1", "1", "1", "0.5"}, "1/2/3/4/1.25", "12/3/9/2/3.00"},
        {"empty cells in add change nothing", How::Add, true, {"", "", "", "", ""}, {"", "", "", "", ""}, "0/0/0/0/0.00", "7/2/8/1/2.50"},
        {"edit replaces", How::Edit, true, {"4", "1", "9", "0", "12.5"}, {"0", "0", "0", "0", "0"}, "4/1/9/0/12.50", "0/0/0/0/0.00"},
        {"empty cells in edit are 0", How::Edit, true, {"", "", "", "", ""}, {"", "", "", "", ""}, "0/0/0/0/0.00", "0/0/0/0/0.00"},
    };
    for (const Case &test : cases) {
        execute(QStringLiteral("DELETE FROM BRANCHSTOCK"));
        if (test.highStreetRow)
            stockRow(1, "HIGH STREET", 7, 2, 8, 1, "2.50");
        const BranchStockPage::Outcome outcome =
            page.apply(plu, {line(3, QStringLiteral("ARCADE"), test.arcade), line(1, QStringLiteral("HIGH STREET"), test.highStreet)}, test.how);
        EXPECT_TRUE(outcome.saved) << test.name << " " << outcome.message.toStdString();
        EXPECT_EQ(outcome.message, QStringLiteral("Stock saved successfully.")) << test.name;
        EXPECT_EQ(stored(3), test.arcadeAfter) << test.name;
        EXPECT_EQ(stored(1), test.highStreetAfter) << test.name;
    }
}

TEST_P(BranchStockPageTest, AddCountsFromTheRowAsItIsWhenSaving)
{
    stockRow(1, "HIGH STREET", 2, 0, 0, 0, "0");
    const QList<BranchStockLine> shown = page.load(plu);
    // A sale booked by another program after the page was loaded.
    std::unique_ptr<DbSession> other = openSession();
    DbQuery raise(*other, QStringLiteral("UPDATE BRANCHSTOCK SET STOCK_QUANTITY = 7 WHERE PLU = '0000000100' AND BRANCH_ID = 1"));
    raise.exec();
    EXPECT_TRUE(page.apply(plu, {line(1, QStringLiteral("HIGH STREET"), {"5", "0", "0", "0", "0"})}, BranchStockPage::How::Add).saved);
    EXPECT_EQ(stored(1), QStringLiteral("12/0/0/0/0.00"));
    EXPECT_EQ(shown.at(1).stock, QStringLiteral("2"));  // what the page showed
}

TEST_P(BranchStockPageTest, AnyBadLineWritesNothingAndNamesTheBranch)
{
    stockRow(1, "HIGH STREET", 7, 2, 8, 1, "2.50");
    const BranchStockLine good = line(1, QStringLiteral("HIGH STREET"), {"1", "1", "1", "1", "1"});
    struct Case
    {
        BranchStockLine bad;
        QString says;
    };
    const QList<Case> cases = {
        {line(3, QStringLiteral("ARCADE"), {"1", "1", "1", "1", "12a"}), QStringLiteral("The Retail Price of branch ARCADE is not a number")},
        {line(3, QStringLiteral("ARCADE"), {"1", "1", "1", "1", "."}), QStringLiteral("The Retail Price of branch ARCADE is not a number")},
        {line(3, QStringLiteral("ARCADE"), {"1", "1", "1", "1", "1.2.3"}), QStringLiteral("branch ARCADE")},
        {line(3, QStringLiteral("ARCADE"), {"1", "1", "1", "1", "-1"}),
         QStringLiteral("The Retail Price of branch ARCADE is refused. '-1' is not a valid price (PLU: %1): a price cannot be negative.")},
        {line(3, QStringLiteral("ARCADE"), {"1", "1", "1", "1", "10000000"}),
         QStringLiteral("'10000000' is not a valid price (PLU: %1): the largest price is 9999999.99.")},
        {line(3, QStringLiteral("ARCADE"), {"-1", "1", "1", "1", "1"}), QStringLiteral("The Stock of branch ARCADE is not a whole number")},
        {line(3, QStringLiteral("ARCADE"), {"1", "1234567890", "1", "1", "1"}), QStringLiteral("The Min Stock of branch ARCADE")},
        // A branch deleted meanwhile.
        {line(44, QStringLiteral("GONE"), {"1", "1", "1", "1", "1"}), QStringLiteral("Branch 44 does not exist. Nothing was saved.")},
    };
    for (const Case &test : cases) {
        for (const BranchStockPage::How how : {BranchStockPage::How::Add, BranchStockPage::How::Edit}) {
            const BranchStockPage::Outcome outcome = page.apply(plu, {good, test.bad}, how);
            EXPECT_FALSE(outcome.saved) << test.says.toStdString();
            EXPECT_TRUE(outcome.message.contains(QString(test.says).replace(QStringLiteral("%1"), plu))) << outcome.message.toStdString();
            EXPECT_EQ(stored(1), QStringLiteral("7/2/8/1/2.50")) << test.says.toStdString();
            EXPECT_EQ(stored(3), QStringLiteral("none")) << test.says.toStdString();
        }
    }
}

TEST_P(BranchStockPageTest, ApplyToAProductDeletedMeanwhileWritesNothing)
{
    execute(QStringLiteral("DELETE FROM PRODUCTS"));
    const BranchStockPage::Outcome outcome =
        page.apply(plu, {line(1, QStringLiteral("HIGH STREET"), {"1", "1", "1", "1", "1"})}, BranchStockPage::How::Edit);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("no longer exists"))) << outcome.message.toStdString();
    EXPECT_EQ(stored(1), QStringLiteral("none"));
}

TEST_P(BranchStockPageTest, CopyCommandsSetTheirColumnsOfExistingRowsOnly)
{
    using Copy = BranchStockPage::Copy;
    struct Case
    {
        Copy copy;
        QString highStreetAfter;
    };
    const QList<Case> cases = {
        {Copy::MinStock, QStringLiteral("6/6/8/1/2.50")},
        {Copy::MaxStock, QStringLiteral("6/2/6/1/2.50")},
        {Copy::MinAndMaxStock, QStringLiteral("6/6/6/1/2.50")},
        {Copy::Barcodes, QStringLiteral("6/2/8/6/2.50")},
        {Copy::MinAndMaxAndBarcodes, QStringLiteral("6/6/6/6/2.50")},
    };
    for (const Case &test : cases) {
        execute(QStringLiteral("DELETE FROM BRANCHSTOCK"));
        stockRow(1, "HIGH STREET", 6, 2, 8, 1, "2.50");
        stockRow(5, "NEGATIVE", -4, 2, 8, 1, "0");
        // ARCADE has no row; the typed, unsaved Stock cell is what is copied.
        const QList<BranchStockLine> lines = {line(3, QStringLiteral("ARCADE"), {"9", "0", "0", "0", "0"}),
                                              line(1, QStringLiteral("HIGH STREET"), {"6", "2", "8", "1", "2.50"}),
                                              line(5, QStringLiteral("NEGATIVE"), {"-4", "2", "8", "1", "0.00"})};
        const BranchStockPage::Outcome outcome = page.copyStock(plu, lines, test.copy);
        EXPECT_TRUE(outcome.saved);
        EXPECT_EQ(outcome.message, BranchStockPage::copySuccess(test.copy));
        EXPECT_EQ(stored(1), test.highStreetAfter) << BranchStockPage::copyCaption(test.copy).toStdString();
        EXPECT_EQ(stored(3), QStringLiteral("none"));
        EXPECT_EQ(stored(5), QStringLiteral("-4/2/8/1/0.00"));
    }
}

TEST_P(BranchStockPageTest, AFailedCopyWritesNothingAndSaysSo)
{
    stockRow(1, "HIGH STREET", 6, 2, 8, 1, "2.50");
    stockRow(3, "ARCADE", 3, 0, 0, 0, "0");
    // A figure no INTEGER column holds fails the second branch; the first stays as it was.
    const QList<BranchStockLine> lines = {line(3, QStringLiteral("ARCADE"), {"5", "0", "0", "0", "0"}),
                                          line(1, QStringLiteral("HIGH STREET"), {"9999999999999", "0", "0", "0", "0"})};
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's INTEGER holds any whole number";
    const BranchStockPage::Outcome outcome = page.copyStock(plu, lines, BranchStockPage::Copy::MinStock);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("The stock could not be copied"))) << outcome.message.toStdString();
    EXPECT_EQ(stored(3), QStringLiteral("3/0/0/0/0.00"));
    EXPECT_EQ(stored(1), QStringLiteral("6/2/8/1/2.50"));
}

TEST(BranchStockCells, NumbersAndTheTotalsLabel)
{
    EXPECT_EQ(BranchStockPage::wholeNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(BranchStockPage::wholeNumber(QStringLiteral("-3")), -3);
    EXPECT_EQ(BranchStockPage::wholeNumber(QString()), 0);
    EXPECT_EQ(BranchStockPage::wholeNumber(QStringLiteral("x")), 0);
    EXPECT_TRUE(BranchStockPage::cellHoldsNumber(QStringLiteral("-2")));
    EXPECT_TRUE(BranchStockPage::cellHoldsNumber(QStringLiteral("12.50")));
    EXPECT_FALSE(BranchStockPage::cellHoldsNumber(QStringLiteral("Totals")));
    EXPECT_FALSE(BranchStockPage::cellHoldsNumber(QString()));
}

INSTANTIATE_DATABASE_TEST(BranchStockPageTest);

} // namespace
