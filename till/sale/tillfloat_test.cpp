#include "till/sale/tillfloat.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

namespace {

class TillFloatTest : public SchemaDatabaseTest
{
protected:
    int rows()
    {
        DbQuery query(session(), "SELECT COUNT(*) AS N FROM ZREADFLOAT");
        query.exec();
        return int(query.integer("N"));
    }
};

TEST_P(TillFloatTest, AnEmptyTableAndMinusOneBothMeanNoFloat)
{
    TillFloat tillFloat(session());
    EXPECT_EQ(tillFloat.GetFloat(), TillFloat::none());
    execute("INSERT INTO ZREADFLOAT (AMOUNT, STAFF) VALUES (-1.00, '1')");
    EXPECT_EQ(tillFloat.GetFloat(), TillFloat::none());
    EXPECT_EQ(TillFloat::none().toText(), "-1.00");
}

TEST_P(TillFloatTest, TheFloatIsAlwaysTheFirstRow)
{
    TillFloat tillFloat(session());
    QStringList posted;
    tillFloat.setAfterPost([&](const QString &table, const QSqlRecord &) { posted.append(table); });

    ASSERT_TRUE(tillFloat.SaveFloat(Money::fromText("0.00"), "2"));  // a float of 0.00 is a float
    EXPECT_EQ(tillFloat.GetFloat(), Money());
    ASSERT_TRUE(tillFloat.SaveFloat(Money::fromText("125.50"), "1"));
    EXPECT_EQ(tillFloat.GetFloat(), Money::fromText("125.50"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(posted, QStringList({"ZREADFLOAT", "ZREADFLOAT"}));

    DbQuery row(session(), "SELECT STAFF, DTFLOAT FROM ZREADFLOAT");
    row.exec();
    EXPECT_EQ(row.text("STAFF"), "1");
    EXPECT_EQ(row.dateTime("DTFLOAT").date(), QDate::currentDate());
}

TEST_P(TillFloatTest, AFailureIsReportedAndReadsAsNoFloat)
{
    execute("DROP TABLE ZREADFLOAT");
    TillFloat tillFloat(session());
    QString error;
    EXPECT_FALSE(tillFloat.SaveFloat(Money::fromText("10"), "1", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_EQ(tillFloat.GetFloat(&error), TillFloat::none());
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_DATABASE_TEST(TillFloatTest);

} // namespace
