#include "common/takings/takingsfigures.h"

#include "platform/db/testing/databasetest.h"

#include <gtest/gtest.h>

namespace {

Money money(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

TakingsQueryRunner runner()
{
    return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
}

// A till's Z read period in its ZREAD tables: every row counts, no filter.
class TakingsFiguresTest : public SchemaDatabaseTest
{
protected:
    void line(const char *plu, const char *description, int quantity, const char *total)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO TRANSACTIONSZREAD (TRANSACTION_NO, ITEM_NO, PLU, DESCRIPTION, "
                                                 "QUANTITY, TOTAL_PRICE, DISCOUNT) VALUES ('1', :ITEM, :PLU, :DESCRIPTION, "
                                                 ":QUANTITY, :TOTAL, 0)"));
        insert.bindValue(QStringLiteral("ITEM"), ++m_item);
        insert.bindValue(QStringLiteral("PLU"), *plu ? QVariant(QString::fromLatin1(plu)) : QVariant());
        insert.bindValue(QStringLiteral("DESCRIPTION"), QString::fromLatin1(description));
        insert.bindValue(QStringLiteral("QUANTITY"), quantity);
        insert.bindValue(QStringLiteral("TOTAL"), money(total));
        insert.exec();
    }
    void tender(const char *type, const char *amount, const char *name = "")
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO TENDERSZREAD (TYPE, AMOUNT, NAME) VALUES (:TYPE, :AMOUNT, :NAME)"));
        insert.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(type));
        insert.bindValue(QStringLiteral("AMOUNT"), money(amount));
        insert.bindValue(QStringLiteral("NAME"), *name ? QVariant(QString::fromLatin1(name)) : QVariant());
        insert.exec();
    }
    void drawerEvent(const char *type, const char *amount)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO OPENTILLZREAD (TYPE, AMOUNT) VALUES (:TYPE, :AMOUNT)"));
        insert.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(type));
        insert.bindValue(QStringLiteral("AMOUNT"), money(amount));
        insert.exec();
    }
    TakingsFigures read()
    {
        DbQuery query(session());
        return ReadTakingsFigures(runner(), query, TakingsTables::zRead());
    }

private:
    int m_item = 0;
};

TEST_P(TakingsFiguresTest, TheZReadPeriodsSumsByKindOfLineTenderAndDrawerEvent)
{
    line("1000000101", "SHIRT", 2, "100.00");
    line("1000000101", "SHIRT", -1, "-20.00");
    line("", "OPEN DEPT", 1, "10.00");
    line("", "GIFT VOUCHER", 1, "20.00");
    line("", "GIFT VOUCHER", -1, "-5.00");  // a gift voucher taken back counts as a gift voucher
    tender("CASH", "80.00");
    tender("CHEQUE", "20.00");
    tender("CREDITCARD", "30.00", "VISA");
    tender("CREDITCARD", "20.00", "AMEX");
    tender("CREDITNOTE", "5.00");
    tender("CREDITNOTE", "-7.00");
    tender("ACCOUNT", "12.00");
    tender("ACCOUNT", "-2.00");
    tender("LAYOVER", "6.00");
    drawerEvent("PAYOUT", "-3.00");
    drawerEvent("PAYIN", "2.00");
    drawerEvent("NOSALE", "0");

    const TakingsFigures figures = read();
    EXPECT_EQ(figures.units, 2);
    EXPECT_EQ(figures.stockSales, money("100.00"));
    EXPECT_EQ(figures.stockReturns, money("-20.00"));
    EXPECT_EQ(figures.openDeptSales, money("10.00"));
    EXPECT_EQ(figures.openDeptReturns, Money());
    EXPECT_EQ(figures.giftVoucherSales, money("15.00"));
    EXPECT_EQ(figures.netSales, money("105.00"));
    EXPECT_EQ(figures.tenders.value("CREDITNOTE").positive, money("5.00"));
    EXPECT_EQ(figures.tenders.value("CREDITNOTE").negative, money("-7.00"));
    EXPECT_EQ(figures.tenders.value("ACCOUNT").positive, money("12.00"));  // account sales
    EXPECT_EQ(figures.tenders.value("ACCOUNT").negative, money("-2.00"));  // account returns
    EXPECT_EQ(figures.tender("LAYOVER"), money("6.00"));
    EXPECT_EQ(figures.tender("CASH"), money("80.00"));
    EXPECT_EQ(figures.tender("CREDITCARD"), money("50.00"));
    EXPECT_EQ(figures.cardNames, (QList<QPair<QString, Money>>{{"AMEX", money("20.00")}, {"VISA", money("30.00")}}));
    EXPECT_EQ(figures.drawerEvents.value("PAYOUT"), money("-3.00"));
    EXPECT_EQ(figures.drawerEvents.value("PAYIN"), money("2.00"));
}

TEST_P(TakingsFiguresTest, AnEmptyPeriodIsAllZeros)
{
    const TakingsFigures figures = read();
    EXPECT_EQ(figures.units, 0);
    EXPECT_EQ(figures.netSales, Money());
    EXPECT_EQ(figures.giftVoucherSales, Money());
    EXPECT_TRUE(figures.tenders.isEmpty());
    EXPECT_TRUE(figures.cardNames.isEmpty());
    EXPECT_EQ(figures.tender("CASH"), Money());
}

INSTANTIATE_DATABASE_TEST(TakingsFiguresTest);

} // namespace
