#include "till/manager/drawerreceipt.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

const QString Dashes(56, u'-');
const QStringList Title = {Dashes, "17/12/2026 10:15:00 B1 T2 PAYOUT", Dashes};

TEST(DrawerReceipt, NoSaleLines)
{
    EXPECT_EQ(DrawerReceipt::NoSaleLines(Title, "CHANGE GIVEN", "ANNA"),
              QStringList({Dashes, "17/12/2026 10:15:00 B1 T2 PAYOUT", Dashes, "                    NO SALE RECEIPT",
                           Dashes, "", "REASON: CHANGE GIVEN", "", Dashes, "PRINTED BY: ANNA", Dashes}));
}

TEST(DrawerReceipt, PayLinesCarryTheSignedAmount)
{
    struct Case
    {
        const char *amount;
        const char *line;
    } cases[] = {{"-12.5", "Amount: -12.50"}, {"12.5", "Amount: 12.50"}, {"1234.567", "Amount: 1234.57"}};
    for (const Case &c : cases) {
        EXPECT_EQ(DrawerReceipt::PayLines(Title, "FLOAT TOP UP", Money::fromText(c.amount), "ANNA"),
                  QStringList({Dashes, "17/12/2026 10:15:00 B1 T2 PAYOUT", Dashes, "", "Reason: FLOAT TOP UP", c.line, "",
                               Dashes, "PRINTED BY: ANNA", Dashes}))
            << c.amount;
    }
}

TEST(DrawerReceipt, FilesAreWrittenWholeInTheTillsCodePage)
{
    QTemporaryDir folder;
    const QString path = DrawerReceipt::FilePath(folder.path() + "/", "17", ".TXT");
    EXPECT_EQ(path, folder.path() + "/17.TXT");
    DrawerReceipt::Save(path, {"REASON: £5 FOR MILK", ""});
    DrawerReceipt::Save(path, {"REASON: TEA"});  // replaces the file
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("REASON: TEA\r\n"));

    DrawerReceipt::Save(path, {"REASON: £5"});
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("REASON: \xA3" "5\r\n"));
}

TEST(DrawerReceipt, ANumberNeverNamesAPath)
{
    for (const char *number : {"", "../17", "a/b", "a\\b", ".."})
        EXPECT_THROW(DrawerReceipt::FilePath("/tmp/receipts/", number, ".txt"), std::runtime_error) << number;
    EXPECT_THROW(DrawerReceipt::Save("/no/such/folder/1.txt", {"x"}), std::runtime_error);
}

} // namespace
