/*
 * Checks which branch counts a remake replaces, keeps or creates, and that one branch failing
 * leaves the others untouched.
 */
#include "office/products/tagsmith/remakestore.h"

#include "office/products/tagsmith/testing/queuefixture.h"
#include "platform/db/dberror.h"

namespace {

class RemakeStoreTest : public QueueFixture
{
};

TEST_P(RemakeStoreTest, BranchesAreListedByName)
{
    const QList<RemakeStore::Branch> branches = RemakeStore(session()).branches();
    ASSERT_EQ(branches.size(), 2);
    // ARCADE comes before HIGH STREET although its ID, 3, is the higher one.
    EXPECT_EQ(branches.at(0).name, QStringLiteral("ARCADE"));
    EXPECT_EQ(branches.at(0).id, 3);
    EXPECT_EQ(branches.at(1).id, 1);
}

TEST_P(RemakeStoreTest, CountsAboveZeroReplaceAndZeroKeepsWhatWasWaiting)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 3, 2);
    // Branch 1 has no stock row yet and gets one with 3 tickets; branch 3 is given 0 and keeps its
    // 2.
    EXPECT_EQ(RemakeStore(session()).writeCounts(QStringLiteral("1000000100"), {{1, 3}, {3, 0}}), QString());
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 3);
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 2);

    DbQuery made(session());
    // The new row must also carry the root PLU, here the first eight digits, and the branch's
    // name.
    made.run(QStringLiteral("SELECT ROOT_PLU, BRANCH_NAME FROM BRANCHSTOCK WHERE PLU = '1000000100' AND BRANCH_ID = 1"));
    EXPECT_EQ(made.text(QStringLiteral("ROOT_PLU")), QStringLiteral("10000001"));
    EXPECT_EQ(made.text(QStringLiteral("BRANCH_NAME")), QStringLiteral("HIGH STREET"));

    // The new count replaces the old one: 5, not 2 + 5.
    EXPECT_EQ(RemakeStore(session()).writeCounts(QStringLiteral("1000000100"), {{3, 5}}), QString());
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 5);
}

TEST_P(RemakeStoreTest, NoCountsWriteNothing)
{
    // No product with this PLU exists, yet the call succeeds, because zero counts are skipped
    // before anything is looked up.
    EXPECT_EQ(RemakeStore(session()).writeCounts(QStringLiteral("1000000100"), {{1, 0}, {3, 0}}), QString());
    DbQuery rows(session());
    rows.run(QStringLiteral("SELECT COUNT(*) AS N FROM BRANCHSTOCK"));
    EXPECT_EQ(rows.integer(QStringLiteral("N")), 0);
}

TEST_P(RemakeStoreTest, AFailingBranchLeavesEveryCountAsItWas)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 1, 1);
    queued(QStringLiteral("1000000100"), 3, 2);
    refuseUpdatesWhere(QStringLiteral("NEW.BRANCH_ID = 3"));
    // Branch 1 comes first in the list and its 7 is accepted before branch 3 fails, so finding 1
    // there afterwards proves the rollback.
    EXPECT_THROW(RemakeStore(session()).writeCounts(QStringLiteral("1000000100"), {{1, 7}, {3, 8}}), DbError);
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 1);
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), 2);
}

TEST_P(RemakeStoreTest, ABranchGoneMeanwhileWritesNoneOfTheCounts)
{
    product({QStringLiteral("1000000100")});
    queued(QStringLiteral("1000000100"), 1, 1);
    execute(QStringLiteral("DELETE FROM BRANCHES WHERE ID = 3"));
    // A missing branch is reported as text, not thrown, and undoes branch 1's count all the same.
    EXPECT_FALSE(RemakeStore(session()).writeCounts(QStringLiteral("1000000100"), {{1, 7}, {3, 8}}).isEmpty());
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 1), 1);
    // The fixture gives -1 when there is no stock row, so none was made for the deleted branch.
    EXPECT_EQ(waiting(QStringLiteral("1000000100"), 3), -1);
}

INSTANTIATE_DATABASE_TEST(RemakeStoreTest);

} // namespace
