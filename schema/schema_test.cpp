/*
 * Checks the demo data by loading it on top of the schema and querying the result with plain SQL.
 * The fixture's SetUp runs before each test, so a test may insert rows once the base fixture and
 * the demo file are both in place. Most checks go through column(), which turns one result column
 * into a list that can be compared whole; where numbers, money or several columns matter, a
 * DbQuery is read directly. Expected names, counts and IDs are written out here, so a change to
 * the demo data usually needs a matching change in these tests.
 */
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"

#include <QStringList>

namespace {

// The schema with the demo data loaded on top, as a fresh demo database is made.
class DemoDataTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base must run first because the loader needs its session. A fatal assertion inside
        // the base's SetUp only leaves that function, so HasFatalFailure() is what stops the demo
        // data from being loaded after a failed start.
        SchemaDatabaseTest::SetUp();
        if (!HasFatalFailure())
            SchemaLoader(QStringLiteral(BRISKO_DEMO_FILE)).createTables(session());
    }

    // Runs the query with its named values and collects one column as text, in row order. No rows
    // gives an empty list, while a row with empty text gives a list of one empty string; callers
    // rely on that difference.
    QStringList column(const QString &sql, const QString &name,
                       const QList<QPair<QString, QVariant>> &values = {})
    {
        DbQuery query(session(), sql);
        for (const auto &[parameter, value] : values)
            query.bindValue(parameter, value);
        query.exec();
        QStringList result;
        // exec() already stands on the first row, so the row is read before next() moves on.
        for (; !query.eof(); query.next())
            result.append(query.text(name));
        return result;
    }
};

struct Login
{
    const char *user;
    const char *password;
    const char *expectedId;  // empty: refused
};

TEST_P(DemoDataTest, StaffLogInByNameAndPassword)
{
    // The refused cases each break one condition: TOM with ANNA's password shows that name and
    // password must match in the same row, and lower-case "tom" that the name is compared
    // case-sensitively.
    const Login cases[] = {
        {"ANNA", "1111", "1"},
        {"TOM", "2222", "2"},
        {"SAM", "3333", "3"},
        {"TOM", "1111", ""},
        {"tom", "2222", ""},
        {"NOBODY", "1111", ""},
    };
    for (const Login &login : cases) {
        const QStringList ids = column(
            "SELECT ID, FIRST_NAME, USERNAME, SECURITY_LEVEL FROM STAFF"
            " WHERE USERNAME = :USERNAME AND PASSWORD = :PASSWORD",
            "ID", {{":USERNAME", login.user}, {":PASSWORD", login.password}});
        // A refused login must become a list without entries; QStringList{""} would mean one row
        // whose ID is empty and would never equal an empty result.
        const QStringList expected = QString(login.expectedId).isEmpty() ? QStringList() : QStringList{login.expectedId};
        EXPECT_EQ(ids, expected) << login.user << " / " << login.password;
    }
}

TEST_P(DemoDataTest, EveryStaffCardNamesOneUser)
{
    DbQuery staff(session(), "SELECT USERNAME, STAFF_CARDNO FROM STAFF ORDER BY ID");
    staff.exec();
    // Without this count an empty STAFF table would skip the loop and pass.
    ASSERT_EQ(staff.recordCount(), 3);
    for (; !staff.eof(); staff.next()) {
        EXPECT_GE(staff.text("STAFF_CARDNO").size(), 10);
        // The whole list is compared, so a card shared by two staff would return two names and
        // fail.
        EXPECT_EQ(column("SELECT USERNAME FROM STAFF WHERE STAFF_CARDNO = :CARD", "USERNAME",
                         {{":CARD", staff.text("STAFF_CARDNO")}}),
                  QStringList{staff.text("USERNAME")});
    }
}

struct Right
{
    const char *level;
    const char *function;
    bool granted;
};

TEST_P(DemoDataTest, SecurityLevelsHoldTheirRights)
{
    // A right is granted by the mere presence of a SECURITY row for the level and function.
    // "Z-Read" is found for MANAGER but "z-read" is not, so function names must be spelled with
    // exactly the stored case.
    const Right cases[] = {
        {"MANAGER", "Back Office Access", true}, {"MANAGER", "Z-Read", true},
        {"MANAGER", "Receipt Editor", true},     {"MANAGER", "Edit Stock", true},
        {"CASHIER", "Cash", true},               {"CASHIER", "Find Item", true},
        {"CASHIER", "Z-Read", false},            {"CASHIER", "Management Access", false},
        {"CASHIER", "Back Office Access", false}, {"MANAGER", "z-read", false},
    };
    for (const Right &right : cases) {
        const QStringList rows =
            column("SELECT SECURITY_LEVEL FROM SECURITY"
                   " WHERE SECURITY_LEVEL = :LEVEL AND SECURITY_FUNCTION = :FUNCTION",
                   "SECURITY_LEVEL", {{":LEVEL", right.level}, {":FUNCTION", right.function}});
        EXPECT_EQ(!rows.isEmpty(), right.granted) << right.level << " " << right.function;
    }
    // The new starter has no security level, hence no right.
    EXPECT_EQ(column("SELECT SECURITY_LEVEL FROM STAFF WHERE ID = 3", "SECURITY_LEVEL"), QStringList{""});
}

TEST_P(DemoDataTest, ParameterListsByType)
{
    const QString byType = "SELECT NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME";
    EXPECT_EQ(column(byType, "NAME", {{":TYPE", "SUPPLIER"}}),
              QStringList({"KARWICK OUTERWEAR", "OSTRAND DENIM", "VELLOW KNITWEAR"}));
    EXPECT_EQ(column(byType, "NAME", {{":TYPE", "RETURN"}}),
              QStringList({"CHANGED MIND", "FAULTY", "UNWANTED GIFT", "WRONG SIZE"}));
    EXPECT_EQ(column(byType, "NAME", {{":TYPE", "VAT"}}), QStringList({"STANDARD", "ZERO"}));
    // For these types only the presence of at least one row is required, so their entries can
    // change without touching this test.
    for (const char *type : {"CATEGORY", "DEPARTMENT", "BRANDLABEL", "DISCOUNT", "CREDITCARD", "NOSALE",
                             "PAYOUT", "PAYIN", "PRICESHIFT", "CURRENCY"})
        EXPECT_FALSE(column(byType, "NAME", {{":TYPE", type}}).isEmpty()) << type;

    DbQuery euro(session(), "SELECT RATE FROM PARAMETERS WHERE TYPE = 'CURRENCY' AND NAME = 'EURO'");
    euro.exec();
    EXPECT_DOUBLE_EQ(euro.number("RATE"), 1.16);
}

TEST_P(DemoDataTest, DepartmentsNameTheirCategoryAndVatRate)
{
    // EXTRA holds the VAT row's ID as text, as the till reads it.
    DbQuery departments(session(), "SELECT NAME, PARENT_ID, PARENT_NAME, EXTRA FROM PARAMETERS"
                                   " WHERE TYPE = 'DEPARTMENT' ORDER BY NAME");
    departments.exec();
    QStringList vatRates;
    for (; !departments.eof(); departments.next()) {
        // A department stores both the ID and the name of its category. Looking the name up by
        // PARENT_ID shows that the two still agree after an edit to either row.
        EXPECT_EQ(column("SELECT NAME FROM PARAMETERS WHERE TYPE = 'CATEGORY' AND ID = :ID", "NAME",
                         {{":ID", departments.integer("PARENT_ID")}}),
                  QStringList{departments.text("PARENT_NAME")});
        DbQuery vat(session(), "SELECT RATE FROM PARAMETERS WHERE TYPE = 'VAT' AND ID = :ID");
        vat.bindValue(":ID", departments.text("EXTRA").toInt());
        vat.exec();
        // Stops before RATE is read from a result without a row. Text in EXTRA that is no number
        // ends up here as well, since toInt() then yields 0, unless a VAT row has that ID.
        ASSERT_FALSE(vat.eof()) << departments.text("NAME").toStdString();
        // QString::number() drops a zero fraction, so a rate of 20.0 for DENIM is listed as
        // "DENIM=20".
        vatRates.append(departments.text("NAME") + "=" + QString::number(vat.number("RATE")));
    }
    EXPECT_EQ(vatRates, QStringList({"DENIM=20", "JACKETS=20", "KIDS TOPS=0", "KNITWEAR=20", "SCARVES=20"}));
}

TEST_P(DemoDataTest, OneDefaultVatRateAndBrandLabel)
{
    for (const char *type : {"VAT", "BRANDLABEL"}) {
        // The default of a type is marked by a row whose PARENT_ID is its own ID. Two such rows,
        // or none, would leave the default unclear, hence exactly one.
        EXPECT_EQ(column("SELECT NAME FROM PARAMETERS WHERE TYPE = :TYPE AND PARENT_ID = ID", "NAME",
                         {{":TYPE", type}})
                      .size(),
                  1)
            << type;
    }
}

TEST_P(DemoDataTest, ProductsJoinedToTheirBranchStock)
{
    DbQuery stock(session(), "SELECT P.PLU, P.ROOT_PLU, S.ROOT_PLU AS STOCK_ROOT, S.BRANCH_ID,"
                             " S.BRANCH_NAME, B.NAME AS BRANCH"
                             " FROM PRODUCTS P JOIN BRANCHSTOCK S ON S.PLU = P.PLU"
                             " JOIN BRANCHES B ON B.ID = S.BRANCH_ID ORDER BY P.PLU, S.BRANCH_ID");
    stock.exec();
    int rows = 0;
    for (; !stock.eof(); stock.next(), ++rows) {
        EXPECT_EQ(stock.text("PLU").size(), 10);
        // The root is the first eight of the ten characters: PLU "0000000400" has root "00000004".
        // BRANCHSTOCK repeats the root and the branch name, and both copies must match their
        // source rows.
        EXPECT_EQ(stock.text("ROOT_PLU"), stock.text("PLU").left(8));
        EXPECT_EQ(stock.text("STOCK_ROOT"), stock.text("ROOT_PLU"));
        EXPECT_EQ(stock.text("BRANCH_NAME"), stock.text("BRANCH"));
    }
    // The inner joins silently drop stock rows whose product or branch is absent, so the total is
    // what reveals a broken link. Branches 1 and 3 account for twelve of the thirteen rows.
    EXPECT_EQ(rows, 13);
    const QString plusAtBranch = "SELECT P.PLU FROM PRODUCTS P JOIN BRANCHSTOCK S ON S.PLU = P.PLU"
                                 " WHERE S.BRANCH_ID = :BRANCH ORDER BY P.PLU";
    EXPECT_EQ(column(plusAtBranch, "PLU", {{":BRANCH", 1}}).size(), 6);
    EXPECT_EQ(column(plusAtBranch, "PLU", {{":BRANCH", 3}}).size(), 6);
}

TEST_P(DemoDataTest, BranchPriceReplacesTheRetailPriceOnlyWhereSet)
{
    // The till's branch prices: a BRANCHSTOCK price above 0 at the till's branch.
    DbQuery prices(session(), "SELECT P.PLU, P.RETAIL_PRICE, S.BSRETAIL_PRICE FROM PRODUCTS P"
                              " JOIN BRANCHSTOCK S ON S.PLU = P.PLU"
                              " WHERE S.BRANCH_ID = :BRANCH AND S.BSRETAIL_PRICE > 0");
    prices.bindValue(":BRANCH", 3);
    prices.exec();
    // Exactly one product has its own price at branch 3, 119.00 instead of 129.00. The condition
    // BSRETAIL_PRICE > 0 leaves out rows with zero or NULL, for which the retail price stays in
    // force.
    ASSERT_EQ(prices.recordCount(), 1);
    EXPECT_EQ(prices.text("PLU"), "0000000400");
    EXPECT_EQ(prices.money("RETAIL_PRICE"), Money::fromText("129.00"));
    EXPECT_EQ(prices.money("BSRETAIL_PRICE"), Money::fromText("119.00"));
}

TEST_P(DemoDataTest, ProductsFoundByExternalBarcode)
{
    EXPECT_EQ(column("SELECT DESCRIPTION FROM PRODUCTS WHERE EXTERNAL_BARCODE = :CODE", "DESCRIPTION",
                     {{":CODE", "5060987603019"}}),
              QStringList{"SLIM FIT JEANS INDIGO 32/32"});
}

TEST_P(DemoDataTest, SingleRowTablesHaveTheirRow)
{
    EXPECT_EQ(column("SELECT COMPANY_NAME FROM COMPANY ORDER BY ID", "COMPANY_NAME"),
              QStringList{"MARRAWAY CLOTHING LTD"});
    EXPECT_EQ(column("SELECT HEADER_LINES FROM RECEIPT ORDER BY ID", "HEADER_LINES").size(), 1);
    DbQuery floatRow(session(), "SELECT AMOUNT FROM ZREADFLOAT ORDER BY ID");
    floatRow.exec();
    ASSERT_EQ(floatRow.recordCount(), 1);
    EXPECT_EQ(floatRow.money("AMOUNT"), Money::fromText("-1.00"));
}

TEST_P(DemoDataTest, NewRowsAreNumberedAfterTheDemoRows)
{
    // RETURNING ID makes the insert deliver a row, so the new number is read like a query result.
    // The expected 37 and 7 follow on from the demo rows; adding a parameter or product to the
    // demo data shifts them.
    DbQuery parameter(session(), "INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', 'TOO SMALL') RETURNING ID");
    parameter.exec();
    EXPECT_EQ(parameter.integer("ID"), 37);
    DbQuery product(session(), "INSERT INTO PRODUCTS (PLU, ROOT_PLU) VALUES ('0000000700', '00000007') RETURNING ID");
    product.exec();
    EXPECT_EQ(product.integer("ID"), 7);
}

TEST_P(DemoDataTest, TendersAreFoundByTheQuotedTransactionColumn)
{
    // The quotes keep the column name apart from the SQL keyword and in lower case on databases
    // that fold unquoted names. The number is bound as text, which preserves its leading zero.
    DbQuery insert(session(), "INSERT INTO TENDERS (TYPE, AMOUNT, \"transaction\", STAFF, BRANCH_ID, POS_ID)"
                              " VALUES ('CASH', :AMOUNT, :NO, 2, 1, 1)");
    insert.bindValue(":AMOUNT", Money::fromText("49.00"));
    insert.bindValue(":NO", "010100000001");
    insert.exec();
    EXPECT_EQ(column("SELECT TYPE FROM TENDERS WHERE \"transaction\" = :NO", "TYPE", {{":NO", "010100000001"}}),
              QStringList{"CASH"});
}

// One insert that must hit an existing key, with a label for the failure message.
struct Duplicate
{
    const char *what;
    const char *insert;
};

TEST_P(DemoDataTest, KeysTheProgramsRelyOnRefuseDuplicates)
{
    const Duplicate cases[] = {
        {"product PLU", "INSERT INTO PRODUCTS (PLU) VALUES ('0000000100')"},
        {"stock row per PLU and branch", "INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID) VALUES ('0000000100', 1)"},
        {"paper money serial", "INSERT INTO PAPERMONEY (SERIAL_NO) VALUES ('0101100001')"},
        {"alternative supplier link",
         "INSERT INTO PRODUCTSUPPLIERS (PLU, SUPPLIER_ID) SELECT PLU, SUPPLIER_ID FROM PRODUCTSUPPLIERS"},
        {"sale line", "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO) VALUES ('010100000001', 0)"},
        {"parked sale line", "INSERT INTO TRANSACTIONSZRBUF (TRANSACTION_NO, ITEM_NO) VALUES ('010100000001', 0)"},
        {"staff number", "INSERT INTO STAFF (ID, USERNAME) VALUES (1, 'COPY')"},
        {"branch number", "INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'COPY')"},
    };
    // These first rows make the two sale line cases above second inserts. The other cases collide
    // with demo rows; the supplier link copies its own table, so it needs at least one row there
    // to collide.
    execute("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO) VALUES ('010100000001', 0)");
    execute("INSERT INTO TRANSACTIONSZRBUF (TRANSACTION_NO, ITEM_NO) VALUES ('010100000001', 0)");
    for (const Duplicate &duplicate : cases) {
        try {
            execute(duplicate.insert);
            ADD_FAILURE() << duplicate.what << " accepted twice";
        } catch (const DbError &error) {
            // Any other database error, such as an unknown column, also lands here and must not
            // count as a refused duplicate.
            EXPECT_TRUE(error.isUniqueViolation()) << duplicate.what << ": " << error.what();
        }
    }
    // Another line of the same sale is no duplicate.
    EXPECT_NO_THROW(execute("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO) VALUES ('010100000001', 1)"));
}

// The TEST_P bodies are only patterns; without an instantiation none of them would run.
INSTANTIATE_DATABASE_TEST(DemoDataTest);

} // namespace
