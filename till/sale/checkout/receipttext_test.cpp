#include "till/sale/checkout/receipttext.h"

#include "till/foundation/tilldatabasetest.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

class ReceiptTextTest : public TillDatabaseTest
{
};

TEST_P(ReceiptTextTest, HeaderAndFooterLinesFromTheReceiptRow)
{
    run("INSERT INTO RECEIPT (HEADER_LINES, FOOTER_LINES) VALUES (:HEAD, :FOOT)",
        {{":HEAD", "THANK YOU\r\nFOR SHOPPING\r\n"}, {":FOOT", "EXCHANGES WITHIN 28 DAYS\nKEEP YOUR RECEIPT"}});
    ReceiptText text;
    text.Load(*db);
    EXPECT_EQ(text.MemoRctHead, QStringList({"THANK YOU", "FOR SHOPPING"}));
    EXPECT_EQ(text.MemoRctFoot, QStringList({"EXCHANGES WITHIN 28 DAYS", "KEEP YOUR RECEIPT"}));
}

TEST_P(ReceiptTextTest, NoRowGivesNoLinesAndAFailedQueryKeepsWhatWasLoaded)
{
    ReceiptText text;
    text.MemoRctHead = {"OLD"};
    text.Load(*db);
    EXPECT_TRUE(text.MemoRctHead.isEmpty());
    EXPECT_TRUE(text.MemoRctFoot.isEmpty());

    text.MemoRctHead = {"KEPT"};
    execute("DROP TABLE RECEIPT");
    text.Load(*db);
    EXPECT_EQ(text.MemoRctHead, QStringList{"KEPT"});
}

INSTANTIATE_DATABASE_TEST(ReceiptTextTest);

TEST(ReceiptText, MemoLines)
{
    EXPECT_EQ(ReceiptText::MemoLines(""), QStringList());
    EXPECT_EQ(ReceiptText::MemoLines("A"), QStringList{"A"});
    EXPECT_EQ(ReceiptText::MemoLines("A\r\n\r\nB\r"), QStringList({"A", "", "B"}));
}

} // namespace
