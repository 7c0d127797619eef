#include "office/products/tagsmith/ticketqueue.h"

#include "office/products/tagsmith/testing/queuefixture.h"
#include "platform/db/dberror.h"

namespace {

class TicketQueueTest : public QueueFixture
{
protected:
    QList<QueueRow> load(TicketQueue::Settings settings = {}, QueueSort sort = QueueSort::Supplier)
    {
        return TicketQueue(session(), settings).load(sort);
    }

    static QStringList plusAndBranches(const QList<QueueRow> &rows)
    {
        QStringList list;
        for (const QueueRow &row : rows)
            list.append(row.plu + QLatin1Char('@') + QString::number(row.branchId));
        return list;
    }
};

TEST_P(TicketQueueTest, AnEmptyQueueHasNoRowsAndNoTickets)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 1, 0);
    const QList<QueueRow> rows = load();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(TicketQueue::totalTickets(rows), 0);
}

TEST_P(TicketQueueTest, RowsShowTheProductAndBranchWithTheirTicketPrice)
{
    product({QStringLiteral("1000000100"), QStringLiteral("VELLOW"), QStringLiteral("MERINO, GREY")});
    product({QStringLiteral("1000000200")});
    queued(QStringLiteral("1000000100"), 1, 2, QStringLiteral("12.5"));
    queued(QStringLiteral("1000000100"), 3, 3, QStringLiteral("0"));
    queued(QStringLiteral("1000000200"), 3, 1, QStringLiteral("7"));

    struct Case { bool branchPrice; QStringList prices; };
    for (const Case &c : {Case{true, {"12.50", "10.00", "7.00"}}, Case{false, {"10.00", "10.00", "10.00"}}}) {
        const QList<QueueRow> rows = load({0, c.branchPrice}, QueueSort::Plu);
        ASSERT_EQ(rows.size(), 3);
        QStringList prices;
        for (const QueueRow &row : rows)
            prices.append(row.cell(QueueColumn::RetailPrice));
        EXPECT_EQ(prices, c.prices) << c.branchPrice;
        EXPECT_EQ(TicketQueue::totalTickets(rows), 6);
    }
    const QList<QueueRow> rows = load({}, QueueSort::Plu);
    EXPECT_EQ(rows.first().cells(),
              QStringList({"HIGH STREET", "VELLOW", "1000000100", "SKU", "CATEGORY", "BRAND", "MERINO, GREY", "DEPARTMENT", "2", "12.50"}));
    EXPECT_EQ(rows.first().branchId, 1);
}

TEST_P(TicketQueueTest, ABranchSettingListsThatBranchOnly)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 1, 2);
    queued(QStringLiteral("1000000100"), 3, 3);
    EXPECT_EQ(plusAndBranches(load({3, true})), QStringList({"1000000100@3"}));
    EXPECT_EQ(plusAndBranches(load({0, true}, QueueSort::Branch)), QStringList({"1000000100@3", "1000000100@1"}));
}

TEST_P(TicketQueueTest, EachSortOrdersByItsColumnWithEmptyValuesFirstThenPluAndBranch)
{
    Product a{QStringLiteral("1000000100"), "B-SUP", "B-DESC", "C-SKU", "A-BRAND", "B-CAT", "C-DEP", "30.00"};
    Product b{QStringLiteral("1000000200"), "A-SUP", "C-DESC", "A-SKU", "B-BRAND", "A-CAT", "B-DEP", "10.00"};
    Product c{QStringLiteral("1000000300"), "", "", "", "", "", "", ""};
    product(a);
    product(b);
    product(c);
    queued(a.plu, 3, 1);
    queued(a.plu, 1, 1);
    queued(b.plu, 1, 1);
    queued(c.plu, 3, 1, "0", "BRANCH OF C");

    struct Case { QueueSort sort; QStringList order; };
    const QStringList none = {"1000000300@3"};
    const QList<Case> cases = {
        {QueueSort::Brand, none + QStringList{"1000000100@1", "1000000100@3", "1000000200@1"}},
        {QueueSort::Plu, {"1000000100@1", "1000000100@3", "1000000200@1", "1000000300@3"}},
        {QueueSort::Sku, none + QStringList{"1000000200@1", "1000000100@1", "1000000100@3"}},
        {QueueSort::Description, none + QStringList{"1000000100@1", "1000000100@3", "1000000200@1"}},
        {QueueSort::Department, none + QStringList{"1000000200@1", "1000000100@1", "1000000100@3"}},
        {QueueSort::Category, none + QStringList{"1000000200@1", "1000000100@1", "1000000100@3"}},
        {QueueSort::Supplier, none + QStringList{"1000000200@1", "1000000100@1", "1000000100@3"}},
        {QueueSort::Branch, {"1000000100@3", "1000000300@3", "1000000100@1", "1000000200@1"}},
        {QueueSort::RetailPrice, none + QStringList{"1000000200@1", "1000000100@1", "1000000100@3"}},
    };
    for (const Case &sortCase : cases)
        EXPECT_EQ(plusAndBranches(load({}, sortCase.sort)), sortCase.order) << int(sortCase.sort);
}

TEST_P(TicketQueueTest, AQuantityReplacesTheCountAndZeroTakesTheRowOut)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 1, 2);
    queued(QStringLiteral("1000000100"), 3, 4);
    TicketQueue queue(session(), {});
    QueueRow row = queue.load(QueueSort::Branch).last();
    ASSERT_EQ(row.branchId, 1);
    EXPECT_TRUE(queue.setQuantity(row, 5));
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 5);
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 4);
    row = queue.load(QueueSort::Branch).last();
    ASSERT_EQ(row.branchId, 1);
    EXPECT_TRUE(queue.setQuantity(row, 0));
    EXPECT_EQ(plusAndBranches(queue.load(QueueSort::Plu)), QStringList({"1000000100@3"}));
}

TEST_P(TicketQueueTest, ARenamedBranchIsWrittenByItsIdNeverByTheCopiedName)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 3, 4, "0", "OLD ARCADE NAME");
    queued(QStringLiteral("1000000100"), 1, 2);
    TicketQueue queue(session(), {});
    const QList<QueueRow> rows = queue.load(QueueSort::Branch);
    ASSERT_EQ(rows.first().branchName, QStringLiteral("HIGH STREET"));
    const QueueRow renamed = rows.last();
    ASSERT_EQ(renamed.branchName, QStringLiteral("OLD ARCADE NAME"));

    EXPECT_TRUE(queue.setQuantity(renamed, 7));
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 7);
    DbQuery branchZero(session());
    branchZero.run(QStringLiteral("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE BRANCH_ID = 0"));
    EXPECT_EQ(branchZero.integer(QStringLiteral("N")), 0);

    queue.purge({queue.load(QueueSort::Branch).last()});
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 0);
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 2);
}

TEST_P(TicketQueueTest, AQuantityForABranchThatIsGoneWritesNothing)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 3, 4);
    TicketQueue queue(session(), {});
    const QueueRow row = queue.load(QueueSort::Plu).first();
    execute(QStringLiteral("DELETE FROM BRANCHES WHERE ID = 3"));
    EXPECT_FALSE(queue.setQuantity(row, 9));
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 4);
}

TEST_P(TicketQueueTest, PurgeClearsTheGivenRowsOnly)
{
    product({QStringLiteral("1000000100")});
    product({QStringLiteral("1000000200")});
    queued(QStringLiteral("1000000100"), 1, 2);
    queued(QStringLiteral("1000000100"), 3, 3);
    queued(QStringLiteral("1000000200"), 1, 1);
    TicketQueue queue(session(), {});
    const QList<QueueRow> rows = queue.load(QueueSort::Plu);
    queue.purge({rows.at(0), rows.at(2)});
    EXPECT_EQ(plusAndBranches(queue.load(QueueSort::Plu)), QStringList({"1000000100@3"}));
}

TEST_P(TicketQueueTest, APurgeThatFailsPartWayChangesNothing)
{
    product({QStringLiteral("1000000100")});
    product({QStringLiteral("1000000200")});
    queued(QStringLiteral("1000000100"), 1, 2);
    queued(QStringLiteral("1000000200"), 1, 1);
    TicketQueue queue(session(), {});
    const QList<QueueRow> rows = queue.load(QueueSort::Plu);
    refuseUpdatesWhere(QStringLiteral("NEW.PLU = '1000000200'"));
    EXPECT_THROW(queue.purge(rows), DbError);
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 2);
    EXPECT_EQ(waiting(QStringLiteral("1000000200"), 1), 1);
}

TEST_P(TicketQueueTest, PurgeAllClearsTheSetBranchOrEveryBranch)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 1, 2);
    queued(QStringLiteral("1000000100"), 3, 3);
    TicketQueue(session(), {3, true}).purgeAll();
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 2);
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 0);
    TicketQueue(session(), {0, true}).purgeAll();
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 0);
}

INSTANTIATE_DATABASE_TEST(TicketQueueTest);

} // namespace
