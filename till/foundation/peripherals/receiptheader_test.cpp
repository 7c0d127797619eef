#include "till/foundation/peripherals/receiptheader.h"

#include "platform/db/testing/databasetest.h"

namespace {

class ReceiptHeaderTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute("INSERT INTO COMPANY (COMPANY_NAME, VAT_NO) VALUES ('MAIN CO', 'GB 1')");
        execute("INSERT INTO COMPANY (COMPANY_NAME, VAT_NO) VALUES ('SECOND ROW', 'GB 2')");
        execute("INSERT INTO BRANCHES (ID, NAME, ADDRESS, TELEPHONE, VAT_NO, COMPANY_NAME)"
                " VALUES (1, 'HIGH STREET', '1 HIGH STREET', '0100', NULL, NULL)");
        execute("INSERT INTO BRANCHES (ID, NAME, ADDRESS, TELEPHONE, VAT_NO, COMPANY_NAME)"
                " VALUES (3, 'ARCADE', '5 ARCADE', '0300', 'GB 3', 'ARCADE LTD')");
    }
};

TEST_P(ReceiptHeaderTest, BranchValuesOverrideTheCompanysWhenGiven)
{
    struct Case
    {
        const char *branch;
        ReceiptHeader expected;
    } cases[] = {
        {"1", {"MAIN CO", "1 HIGH STREET", "0100", "GB 1"}},
        {"3", {"ARCADE LTD", "5 ARCADE", "0300", "GB 3"}},
        {"9", {"MAIN CO", "", "", "GB 1"}},  // no such branch: no address or telephone
    };
    for (const Case &c : cases) {
        ReceiptHeader header;
        ASSERT_TRUE(ReceiptHeader::Load(session(), c.branch, header));
        EXPECT_EQ(header.companyName, c.expected.companyName) << c.branch;
        EXPECT_EQ(header.branchAddress, c.expected.branchAddress) << c.branch;
        EXPECT_EQ(header.telephone, c.expected.telephone) << c.branch;
        EXPECT_EQ(header.vatNo, c.expected.vatNo) << c.branch;
    }
}

TEST_P(ReceiptHeaderTest, WhatWasReadBeforeAFailureStays)
{
    execute("DROP TABLE BRANCHES");
    ReceiptHeader header{"OLD", "OLD ADDRESS", "OLD PHONE", "OLD VAT"};
    QString error;
    EXPECT_FALSE(ReceiptHeader::Load(session(), "1", header, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(header.companyName, "MAIN CO");
    EXPECT_EQ(header.vatNo, "GB 1");
    EXPECT_EQ(header.branchAddress, "OLD ADDRESS");
}

INSTANTIATE_DATABASE_TEST(ReceiptHeaderTest);

} // namespace
