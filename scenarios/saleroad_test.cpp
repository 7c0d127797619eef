// The whole road of a cash sale: rung up on the real sale screen of the demo shop's till, kept
// in the till's own tables and receipt file, and sent to the demo back office by one cycle of
// the sales sync, which moves the branch stock once.

#include "common/salestransfer/testing/salelinesamples.h"
#include "distribution/tradepump/salessync.h"
#include "distribution/tradepump/tradepumplog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"
#include "till/foundation/syncflags.h"
#include "till/sale/checkout/formchange.h"
#include "till/sale/checkout/formreceipts.h"
#include "till/foundation/formsimplelist.h"
#include "till/sale/formpos.h"
#include "tools/demoshop/demoshop.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "till/sale/testing/demotill.h"
#include "till/sale/testing/signonscript.h"

#include <gtest/gtest.h>
#include "testsupport/formparts.h"

namespace {

const QString Jumper = QStringLiteral("0000000100");         // 49.00, barcode 5060123401011
const QString JumperBarcode = QStringLiteral("5060123401011");
const QString KidsTop = QStringLiteral("0000000500");        // 12.00
const QString SaleNo = QStringLiteral("010100000001");       // branch 1, till 1, first sale
const int Branch = 1;

// A demo shop in a temporary folder with its till's PROGRAMDATA; POS runs on the till's data
// with the outside world recorded, every message and modal form going to a script.
class SaleRoadTest : public ::testing::Test, protected DemoTill
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The road starts at a back office without takings, so it holds only what the till sends.
        shop.setSampleTakings(false);
        ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
        useProgramData(shop.programDataFolder());
        tillRoot = shop.tillRootFolder() + "/";

        backOffice.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), "DATARETAIL")));
    }

    void TearDown() override
    {
        sync.reset();
        backOffice.disconnect();
        takeDown();  // before the shop's folder goes
    }

    // Starts POS; TOM signs on and declares a float of 50.00.
    void signOnWithFloat()
    {
        signOn("TOM", "2222", "50");
        ASSERT_EQ(db->UserID, "2");
        ASSERT_EQ(messages.dialogsAsked(), QStringList({"TFormLogin", "TFormGetValue"}));
        messages.clear();
        dialogsBefore = int(messages.dialogsAsked().size());
    }

    void scan(const QString &barcode)
    {
        part<QLineEdit>(*form, "EditPLU")->setText(barcode);
        form->EnterPressed(Qt::Key_Return);
    }

    // One row a line: "ID TRANSACTION_NO ITEM_NO PLU QUANTITY EACH_SOLD_PRICE BRANCH_ID POS_ID CASHIER".
    static QStringList saleLines(DbSession &session, const QString &table)
    {
        DbQuery query(session, "SELECT * FROM " + table + " ORDER BY ID");
        query.open();
        QStringList rows;
        for (; !query.eof(); query.next()) {
            rows << QStringList({query.text("ID"), query.text("TRANSACTION_NO"), query.text("ITEM_NO"),
                                 query.text("PLU"), query.text("QUANTITY"), query.money("EACH_SOLD_PRICE").toText(),
                                 query.text("BRANCH_ID"), query.text("POS_ID"), query.text("CASHIER")})
                        .join(' ');
        }
        return rows;
    }

    QStringList tillTenders()
    {
        DbQuery query(db->SessionLocal, "SELECT * FROM TENDERSZREAD ORDER BY ID");
        query.open();
        QStringList rows;
        for (; !query.eof(); query.next())
            rows << query.text("TYPE") + " " + query.money("AMOUNT").toText() + " " + query.text("transaction");
        return rows;
    }

    qint64 backOfficeStock(const QString &plu, int branch)
    {
        return SaleLineSamples::stock(backOffice, plu, branch).toLongLong();
    }

    QStringList receiptFile(const QString &number) const
    {
        QFile file(tillRoot + "receipts/transaction/" + number + ".TXT");
        if (!file.open(QIODevice::ReadOnly))
            return {"<missing>"};
        return QString::fromUtf8(file.readAll()).split("\r\n");
    }

    // The sales sync as Tradepump starts it beside POS, reading the same settings.
    void startSalesSync()
    {
        ASSERT_TRUE(syncSetup.InitPaths());
        ASSERT_TRUE(syncSetup.ReadSetup());
        ASSERT_TRUE(QDir().mkpath(syncSetup.GetDataPath() + "logs/tradepump"));
        syncLog.open(TradepumpLog::fileNameFor(syncSetup.GetDataPath(), QDate::currentDate()));
        sync = std::make_unique<TSalesSync>(syncSetup, syncLog);
    }

    // The log's entries without their time stamps.
    QStringList syncLogEntries() const
    {
        QFile file(syncLog.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return {"<missing>"};
        QStringList entries;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            entries << line.section(" - ", 1).trimmed();
        return entries;
    }

    QTemporaryDir folder;
    DemoShop shop{folder.path()};
    QString tillRoot;
    DbSession backOffice;
    TPOSSetupClass syncSetup;
    TradepumpLog syncLog;
    std::unique_ptr<TSalesSync> sync;
};

TEST_F(SaleRoadTest, ACashSaleReachesTheBackOfficeOnceWithItsStock)
{
    // Another till's sale is already in the back office: the lines from this till get IDs of
    // the back office's own, not the till's.
    SaleLineSamples::addLine(backOffice, "TRANSACTIONS", {"010200000007", 1, KidsTop, 1, Branch, 2});
    const qint64 jumpersBefore = backOfficeStock(Jumper, Branch);
    const qint64 kidsTopsBefore = backOfficeStock(KidsTop, Branch);
    const qint64 jumpersElsewhereBefore = backOfficeStock(Jumper, 3);

    signOnWithFloat();
    EXPECT_EQ(started, QStringList({"Tradepump in " + hws->ExePath}));

    scan(JumperBarcode);
    scan(JumperBarcode);
    keyIn(KidsTop);
    part<QAbstractButton>(*form, "ButtonEnter")->click();
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "110.00");
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionItems")->text(), "3");

    tenderCash("120");

    EXPECT_EQ(messages.dialogsAsked().mid(dialogsBefore), QStringList({"TFormChange", "TFormReceipts"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(form->IsSaleEmpty());
    const QStringList tillLines = {
        "1 010100000001 0 0000000100 1 49.00 1 1 2",
        "2 010100000001 1 0000000100 1 49.00 1 1 2",
        "3 010100000001 2 0000000500 1 12.00 1 1 2",
    };
    EXPECT_EQ(saleLines(db->SessionLocal, "TRANSACTIONSZREAD"), tillLines);
    EXPECT_EQ(tillTenders(), QStringList({"CASH -10.00 010100000001", "CASH 120.00 010100000001"}));
    const QStringList receipt = receiptFile(SaleNo);
    for (const QString &line : {QStringLiteral("MERINO CREW JUMPER NAVY"), QStringLiteral("KIDS STRIPED TOP AGE 6"),
                                QStringLiteral("SUBTOTAL:"), QStringLiteral("CHANGE: CASH"),
                                QStringLiteral("YOU WERE SERVED BY: TOM"), SaleNo}) {
        EXPECT_FALSE(receipt.filter(line).isEmpty()) << line.toStdString();
    }
    EXPECT_EQ(receipt.filter("MERINO CREW JUMPER NAVY").size(), 2);
    EXPECT_TRUE(receipt.filter("SUBTOTAL:").value(0).trimmed().endsWith("110.00"));
    EXPECT_TRUE(receipt.filter("CHANGE: CASH").value(0).trimmed().endsWith("10.00"));
    // Idle again after the sale: the sales sync may copy.
    ASSERT_TRUE(SyncFlags(tillRoot).IsIdle());

    startSalesSync();
    ASSERT_TRUE(sync->RunCycle());

    const QStringList backOfficeLines = {
        "1 010200000007 1 0000000500 1 12.50 1 2 2",
        "2 010100000001 0 0000000100 1 49.00 1 1 2",
        "3 010100000001 1 0000000100 1 49.00 1 1 2",
        "4 010100000001 2 0000000500 1 12.00 1 1 2",
    };
    EXPECT_EQ(saleLines(backOffice, "TRANSACTIONS"), backOfficeLines);
    EXPECT_EQ(backOfficeStock(Jumper, Branch), jumpersBefore - 2);
    EXPECT_EQ(backOfficeStock(KidsTop, Branch), kidsTopsBefore - 1);
    EXPECT_EQ(backOfficeStock(Jumper, 3), jumpersElsewhereBefore);

    // The next cycle reads from the last line copied and finds it there already.
    const int entriesBefore = int(syncLogEntries().size());
    ASSERT_TRUE(sync->RunCycle());
    const QStringList nextCycle = syncLogEntries().mid(entriesBefore);
    EXPECT_TRUE(nextCycle.contains("DUPLICATE: 010100000001, 2")) << nextCycle.join('\n').toStdString();
    EXPECT_TRUE(nextCycle.filter("LOADED").isEmpty());
    EXPECT_TRUE(syncLogEntries().filter("ERROR").isEmpty());
    EXPECT_EQ(saleLines(backOffice, "TRANSACTIONS"), backOfficeLines);
    EXPECT_EQ(backOfficeStock(Jumper, Branch), jumpersBefore - 2);
    EXPECT_EQ(backOfficeStock(KidsTop, Branch), kidsTopsBefore - 1);
}

TEST_F(SaleRoadTest, ARefundInCashBringsTheStockBack)
{
    const qint64 jumpersBefore = backOfficeStock(Jumper, Branch);
    signOnWithFloat();

    scan(JumperBarcode);
    QString reasonsTitle;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &list = static_cast<TFormSimpleList &>(dialog);
        reasonsTitle = part<QLabel>(list, "PanelTop")->text();
        for (int row = 0; row < part<QListWidget>(list, "ListBoxS")->count(); ++row) {
            if (part<QListWidget>(list, "ListBoxS")->item(row)->text().startsWith("FAULTY="))
                part<QListWidget>(list, "ListBoxS")->setCurrentRow(row);
        }
        part<QAbstractButton>(list, "ButtonYes")->click();
        return list.result();
    });
    part<QAbstractButton>(*form, "ButtonReturnItem")->click();
    EXPECT_EQ(reasonsTitle, "Return Item Reasons");
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "-49.00");
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(0, 13)->text(), "FAULTY");

    tenderCash("49");  // paid out

    EXPECT_EQ(messages.dialogsAsked().mid(dialogsBefore),
              QStringList({"TFormSimpleList", "TFormChange", "TFormReceipts"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(form->IsSaleEmpty());
    EXPECT_EQ(saleLines(db->SessionLocal, "TRANSACTIONSZREAD"),
              QStringList({"1 010100000001 0 0000000100 -1 -49.00 1 1 2"}));
    DbQuery line(db->SessionLocal, "SELECT TOTAL_PRICE, RETAIL_PRICE, RETURN FROM TRANSACTIONS");
    line.open();
    EXPECT_EQ(line.money("TOTAL_PRICE"), Money::fromText("-49"));
    EXPECT_EQ(line.money("RETAIL_PRICE"), Money::fromText("-49"));
    EXPECT_EQ(line.text("RETURN"), "FAULTY");
    EXPECT_EQ(tillTenders(), QStringList({"CASH 0.00 010100000001", "CASH -49.00 010100000001"}));
    const QStringList receipt = receiptFile(SaleNo);
    EXPECT_FALSE(receipt.filter("Return:FAULTY").isEmpty()) << receipt.join('\n').toStdString();
    EXPECT_TRUE(receipt.filter("SUBTOTAL:").value(0).trimmed().endsWith("-49.00"));
    EXPECT_EQ(receipt.filter("MERINO CREW JUMPER NAVY").size(), 1);
    ASSERT_TRUE(SyncFlags(tillRoot).IsIdle());

    startSalesSync();
    ASSERT_TRUE(sync->RunCycle());
    EXPECT_EQ(saleLines(backOffice, "TRANSACTIONS"), QStringList({"1 010100000001 0 0000000100 -1 -49.00 1 1 2"}));
    EXPECT_EQ(backOfficeStock(Jumper, Branch), jumpersBefore + 1);
    EXPECT_TRUE(syncLogEntries().filter("ERROR").isEmpty());
}

} // namespace
