#include "till/foundation/cardterminal/cardcommandlog.h"

#include "platform/db/testing/databasetest.h"

#include <gtest/gtest.h>

namespace {

class CardCommandLogTest : public SchemaDatabaseTest
{
protected:
    QDateTime clock = QDateTime(QDate(2026, 3, 5), QTime(10, 12, 30));
    CardCommandLog log() { return CardCommandLog(session(), [this] { return clock; }); }
};

QList<qint64> ids(const QList<CardCommandLog::Command> &commands)
{
    QList<qint64> result;
    for (const CardCommandLog::Command &command : commands)
        result << command.id;
    return result;
}

} // namespace

// Each command is awaited from the moment it is recorded until its answer is stored; what its
// answer settles is closed by it, an approved payment only by its sale or a manager.
TEST_P(CardCommandLogTest, WhatEachAnswerLeavesOpen)
{
    struct Case
    {
        QString kind;
        int result;
        bool open;  // after its answer
    };
    const Case cases[] = {
        {CardCommandLog::Purchase, 0, true},   {CardCommandLog::Purchase, 5, false},
        {CardCommandLog::Refund, 0, true},     {CardCommandLog::Payment, 0, true},
        {CardCommandLog::Login, 0, false},     {CardCommandLog::Offline, 0, false},
        {CardCommandLog::XReport, 0, false},   {CardCommandLog::ZReport, 0, true},
        {CardCommandLog::ZReport, 3, false},   {CardCommandLog::Purchase, -1, false},
    };
    for (const Case &c : cases) {
        execute("DELETE FROM CARDCOMMANDS");
        const qint64 id = log().Record(c.kind, QStringLiteral("trec0000"), Money::fromText(QStringLiteral("50.00")),
                                       Money(), QStringLiteral("010200000003"));
        EXPECT_EQ(ids(log().AwaitedCommands()), QList<qint64>({id})) << c.kind.toStdString();
        log().StoreAnswer(id, QStringLiteral("0,1,VISA"), c.result, QStringLiteral("VISA"), QStringLiteral("APPROVED"));
        EXPECT_TRUE(log().AwaitedCommands().isEmpty());
        const auto command = log().Find(id);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->state, c.open ? CardCommandLog::Answered : CardCommandLog::Closed) << c.kind.toStdString();
        EXPECT_EQ(command->answeredAt, clock);
        EXPECT_EQ(command->saleNo, QStringLiteral("010200000003"));
        const bool approvedPayment = c.open && c.kind != CardCommandLog::ZReport;
        EXPECT_EQ(ids(log().ApprovedWithoutSale()), approvedPayment ? QList<qint64>({id}) : QList<qint64>())
            << c.kind.toStdString() << c.result;
        EXPECT_EQ(log().OpenZReport().has_value(), c.open && c.kind == CardCommandLog::ZReport);
    }
}

TEST_P(CardCommandLogTest, ReceiptsAnswersAndClosing)
{
    const qint64 payment = log().Record(CardCommandLog::Purchase, QStringLiteral("trec0000"),
                                        Money::fromText(QStringLiteral("30.00")), Money::fromText(QStringLiteral("20.00")));
    log().AddReceipt(payment, {"MERCHANT COPY", "AMOUNT 10.00"});
    log().AddReceipt(payment, {"CUSTOMER COPY"});
    log().StoreAnswer(payment, QStringLiteral("0,1001,VISA"), 0, QStringLiteral("VISA"), QStringLiteral("APPROVED"));
    auto stored = log().Find(payment);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->receiptLines(), QStringList({"MERCHANT COPY", "AMOUNT 10.00", "CUSTOMER COPY"}));
    EXPECT_EQ(stored->amount.toText(), QStringLiteral("30.00"));
    EXPECT_EQ(stored->cashBack.toText(), QStringLiteral("20.00"));
    EXPECT_EQ(stored->what(), QStringLiteral("the payment of 30.00"));
    EXPECT_EQ(log().FindAnswer(QStringLiteral("trec0000"), QStringLiteral("0,1001,VISA"))->id, payment);
    EXPECT_FALSE(log().FindAnswer(QStringLiteral("login000"), QStringLiteral("0,1001,VISA")).has_value());

    // A manager settles it: no sale can take it afterwards.
    log().Close(payment, CardCommandLog::Settled);
    EXPECT_TRUE(log().ApprovedWithoutSale().isEmpty());
    EXPECT_FALSE(log().CloseForSale(payment, QStringLiteral("010200000009")));
    EXPECT_EQ(log().Find(payment)->closedBy, CardCommandLog::Settled);

    // A closed command stays as it was closed.
    log().Close(payment, CardCommandLog::ByManager);
    EXPECT_EQ(log().Find(payment)->closedBy, CardCommandLog::Settled);
}

INSTANTIATE_DATABASE_TEST(CardCommandLogTest);
