#include "till/sale/checkout/tillcheckout.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/files/codepage1252.h"
#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"
#include "till/foundation/cardterminal/pdqgeneral.h"
#include "till/foundation/cardterminal/testing/pdqtestclock.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/formsimplelist.h"
#include "till/foundation/peripherals/simulatedprinter.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/syncflags.h"
#include "till/sale/checkout/formchange.h"
#include "till/sale/checkout/formreceipts.h"
#include "till/sale/checkout/salereceipt.h"
#include "till/sale/formpos.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include "till/sale/testing/demotill.h"
#include "till/sale/testing/signonscript.h"

#include <gtest/gtest.h>
#include "testsupport/formparts.h"

namespace {

// The printer's bytes, as the receipt printer sends them.
const QByteArray sel("\x1B\x3D\x01\x1B\x3D\x01", 6);
const QByteArray centre = sel + "\x1B\x61\x01";
const QByteArray left = sel + QByteArray("\x1B\x61\x00", 3);
const QByteArray smallFont = sel + "\x1B\x4D\x01";
const QByteArray cut = sel + "\n" + QByteArray("\x1D\x56\x42\x00", 4);
const QByteArray kick = QByteArray("\x1B\x70\x00\x0A\x14", 5);

QByteArray printed(const QString &text)
{
    return sel + text.left(56).toUtf8() + sel + "\n";
}

QByteArray barcode(const QByteArray &text)
{
    return sel + "\x1D\x77\x02" + sel + "\x1D\x68\x5A" + sel + "\n" + "\x1D\x6B\x45" + char(text.size()) + text;
}

// A body line of the receipt file: text, quantity and amount.
QString body(const QString &text, const QString &quantity = QString(), const QString &amount = QString())
{
    // The layout itself is the receipt's own (salereceipt_test.cpp).
    return SaleReceipt::BodyLine({text, quantity, amount});
}

// The demo shop's till 2 of branch 1 with TOM signed on, in a temporary PROGRAMDATA; every
// message and modal form goes to a script.
class TillCheckoutTest : public ::testing::Test, protected DemoTill
{
protected:
    void SetUp() override { createDemoDatabase(); }

    // Starts POS and signs TOM on with a float.
    void signOn(std::unique_ptr<PeripheralDevices> devices = nullptr)
    {
        makeDataModules(std::move(devices));
        DemoTill::signOn("TOM", "2222", "50");
        ASSERT_EQ(db->UserID, "2");
        messages.clear();
        dialogsBefore = int(messages.dialogsAsked().size());
    }

    void scan(const QString &code)
    {
        part<QLineEdit>(*form, "EditPLU")->setText(code);
        form->EnterPressed(Qt::Key_Return);
    }

    Tendering &tenders() { return form->Checkout->Tenders(); }

    // The change dialog: checks what it shows, then OK (or Cancel).
    void scriptChange(const QString &expectedTender, const QString &expectedChange, bool ok = true,
                      const std::function<void()> &before = {})
    {
        messages.handleNextDialog([=](QDialog &dialog) {
            auto &change = static_cast<TFormChange &>(dialog);
            EXPECT_EQ(part<QLabel>(change, "PanelChangeTender")->text(), expectedTender);
            EXPECT_EQ(part<QLabel>(change, "PanelChange")->text(), expectedChange);
            if (before)
                before();
            (ok ? part<QAbstractButton>(change, "SpeedButtonOK") : part<QAbstractButton>(change, "SpeedButtonCancel"))->click();
            return change.result();
        });
    }

    // The receipts dialog: presses the keys named, then Close.
    void scriptReceipts(const QStringList &keys = {}, const std::function<void()> &whileOpen = {})
    {
        messages.handleNextDialog([=](QDialog &dialog) {
            auto &receipts = static_cast<TFormReceipts &>(dialog);
            for (const QString &key : keys) {
                if (key == "VAT")
                    part<QAbstractButton>(receipts, "ButtonVAT")->click();
                else if (key == "Gift")
                    part<QAbstractButton>(receipts, "ButtonGift")->click();
                else
                    part<QAbstractButton>(receipts, "ButtonRePrint")->click();
            }
            if (whileOpen)
                whileOpen();
            part<QAbstractButton>(receipts, "ButtonClose")->click();
            return receipts.result();
        });
    }

    QStringList column(const QString &sql, const QString &name)
    {
        DbQuery query(db->SessionLocal, sql);
        query.exec();
        QStringList values;
        for (; !query.eof(); query.next())
            values << query.text(name);
        return values;
    }

    QStringList tenderRows(const QString &table = "TENDERS")
    {
        DbQuery query(db->SessionLocal, "SELECT * FROM " + table + " ORDER BY ID");
        query.exec();
        QStringList rows;
        for (; !query.eof(); query.next())
            rows << query.text("TYPE") + " " + query.money("AMOUNT").toText() + " " + query.text("transaction") + " "
                    + query.text("NAME") + " " + query.money("TOTAL_AMOUNT").toText();
        return rows;
    }

    QStringList receiptFile(const QString &number)
    {
        QFile file(root + "receipts/transaction/" + number + ".TXT");
        if (!file.open(QIODevice::ReadOnly))
            return {"<missing>"};
        // Written in the old single-byte code page, as the print module reads it.
        const QString text = CodePage1252::decode(file.readAll());
        EXPECT_TRUE(text.endsWith("\r\n"));
        QStringList lines = text.split("\r\n");
        lines.removeLast();
        return lines;
    }
};

TEST_F(TillCheckoutTest, CashSaleIsSavedPrintedToItsFileAndANewSaleStarts)
{
    writeSettings();
    signOn();
    scan("5060123401011");  // MERINO CREW JUMPER NAVY 49.00
    scan("5060123401028");  // CABLE KNIT CARDIGAN OATMEAL 59.00
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "108.00");

    part<QLineEdit>(*form, "EditPLU")->setText("100");
    tenders().ButtonTendCashClick();
    EXPECT_TRUE(form->IsTendering());
    EXPECT_TRUE(part<QAbstractButton>(*form, "ButtonQty")->isHidden());
    EXPECT_TRUE(part<QTableWidget>(*form, "StringGrid1")->isHidden());
    EXPECT_FALSE(SyncFlags(root).IsIdle());  // the sales sync waits while tendering
    EXPECT_EQ(part<QLineEdit>(*form, "EditPLU")->text(), "8.00");
    EXPECT_EQ(form->Checkout->Panel().PanelTendSubTotal->text(), "8.00");

    scriptChange("CASH", "12.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("20");
    tenders().ButtonTendCashClick();

    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormChange", "TFormReceipts"}));
    EXPECT_EQ(tenders().TransactionNo, "010200000001");
    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS ORDER BY ID", "DESCRIPTION"),
              QStringList({"MERINO CREW JUMPER NAVY", "CABLE KNIT CARDIGAN OATMEAL"}));
    EXPECT_EQ(column("SELECT * FROM TRANSACTIONSZREAD ORDER BY ID", "TRANSACTION_NO"),
              QStringList({"010200000001", "010200000001"}));
    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS ORDER BY ID", "CASHIER"), QStringList({"2", "2"}));
    const QStringList tenderExpected = {"CASH -12.00 010200000001  108.00", "CASH 120.00 010200000001  108.00"};
    EXPECT_EQ(tenderRows(), tenderExpected);
    EXPECT_EQ(tenderRows("TENDERSZREAD"), tenderExpected);

    // The receipt file, line by line.
    const QString dashes(56, u'-');
    const QStringList file = receiptFile("010200000001");
    const QStringList expected = {
        "THANK YOU FOR SHOPPING WITH US",
        dashes,
        "<stamp>",
        dashes,
        "                    Sales Receipt",
        dashes,
        "DESCRIPTION:                           QTY:      PRICE: ",
        dashes,
        body("MERINO CREW JUMPER NAVY", "1", "49.00"),
        body("CABLE KNIT CARDIGAN OATMEAL", "1", "59.00"),
        body(""),
        body(""),
        body("SUBTOTAL:", "", "108.00"),
        body("EURO: ", "", "125.28"),
        body("ITEMS: ", "", "2"),
        body("CHANGE: CASH", "", "12.00"),
        body(""),
        body("TENDERED:"),
        body("CASH", "", "120.00"),
        dashes,
        "YOU WERE SERVED BY: TOM",
        dashes,
        "EXCHANGES WITHIN 28 DAYS WITH YOUR RECEIPT",
        "010200000001",
    };
    ASSERT_EQ(file.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        if (expected[i] == "<stamp>")
            EXPECT_TRUE(file[i].endsWith(" B1 T2 ")) << file[i].toStdString();
        else
            EXPECT_EQ(file[i], expected[i]) << "line " << i;
    }

    // A new sale: empty grid, tender panel gone, the sales sync may run again.
    EXPECT_TRUE(form->IsSaleEmpty());
    EXPECT_FALSE(form->IsTendering());
    EXPECT_FALSE(part<QAbstractButton>(*form, "ButtonQty")->isHidden());
    EXPECT_TRUE(SyncFlags(root).IsIdle());
    EXPECT_EQ(part<QLineEdit>(*form, "EditPLU")->text(), "");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TillCheckoutTest, CardTypeWithoutTerminalAndVoidLastWhileTendering)
{
    writeSettings();
    signOn();
    scan("5060123401011");  // 49.00

    part<QLineEdit>(*form, "EditPLU")->setText("9");
    tenders().ButtonTendCashClick();
    form->ButtonVoidLastClick();  // takes the cash back
    EXPECT_EQ(tenders().Grid().amountText(TenderGrid::CashRow), "0.00");
    EXPECT_EQ(tenders().Outstanding().toText(), "49.00");
    EXPECT_TRUE(form->IsSaleEmpty() == false);

    messages.handleNextDialog([](QDialog &dialog) {
        auto &list = static_cast<TFormSimpleList &>(dialog);
        EXPECT_EQ(part<QLabel>(list, "PanelTop")->text(), "Card");
        const QList<QListWidgetItem *> visa = part<QListWidget>(list, "ListBoxS")->findItems("VISA", Qt::MatchExactly);
        EXPECT_EQ(visa.size(), 1);
        part<QListWidget>(list, "ListBoxS")->setCurrentItem(visa.first());
        list.ButtonYesClick();
        return list.result();
    });
    scriptChange("CASH", "0.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->clear();
    tenders().ButtonTendCardClick();

    EXPECT_EQ(tenderRows(), QStringList({"CASH 0.00 010200000001  49.00", "CREDITCARD 49.00 010200000001 VISA 49.00"}));
}

TEST_F(TillCheckoutTest, TenderUpAndDownParkThePointer)
{
    writeSettings();
    signOn();
    scan("5060123401011");
    part<QLineEdit>(*form, "EditPLU")->setText("9");
    tenders().ButtonTendCashClick();
    for (QAbstractButton *page : {form->Checkout->Panel().ButtonTendUp, form->Checkout->Panel().ButtonTendDown}) {
        QCursor::setPos(300, 200);
        ASSERT_EQ(QCursor::pos(), QPoint(300, 200));
        page->click();
        EXPECT_EQ(QCursor::pos(), QPoint(0, 0)) << page->objectName().toStdString();
    }
}

TEST_F(TillCheckoutTest, AKeyedTenderAboveTheTillsLimitIsRefusedAndStaysToBeCorrected)
{
    writeSettings("HWEnabled=0\r\n", "TenderLimit=100\r\n");
    signOn();
    scan("5060123401011");  // 49.00
    part<QLineEdit>(*form, "EditPLU")->setText("100.01");
    tenders().ButtonTendCashClick();
    EXPECT_EQ(messages.texts(), QStringList{"The amount is too large: one tender can take at most 100.00."});
    EXPECT_FALSE(form->IsTendering());
    EXPECT_EQ(part<QLineEdit>(*form, "EditPLU")->text(), "100.01");
    EXPECT_EQ(tenders().Outstanding().toText(), "49.00");

    messages.clear();
    scriptChange("CASH", "51.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("100");
    tenders().ButtonTendCashClick();
    EXPECT_EQ(tenderRows(), QStringList({"CASH -51.00 010200000001  49.00", "CASH 100.00 010200000001  49.00"}));
}

TEST_F(TillCheckoutTest, RefundPaysOutAndIsStoredNegative)
{
    writeSettings();
    signOn();
    scan("5060123401011");  // 49.00, then returned as the Return key does
    SaleLine &line = form->Sale.Line(0);
    for (Money *price : {&line.priceEach, &line.retail, &line.unitCost})
        *price = -*price;
    line.returnReason = "FAULTY";
    form->CalcTotals();
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "-49.00");

    scriptChange("CASH", "-1.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("50");
    tenders().ButtonTendCashClick();

    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS", "QUANTITY"), QStringList{"-1"});
    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS", "RETURN"), QStringList{"FAULTY"});
    EXPECT_EQ(tenderRows(), QStringList({"CASH 1.00 010200000001  -49.00", "CASH -50.00 010200000001  -49.00"}));
    const QStringList file = receiptFile("010200000001");
    EXPECT_EQ(file.mid(8, 2), QStringList({body("MERINO CREW JUMPER NAVY", "1", "-49.00"), body("Return:FAULTY")}));
}

TEST_F(TillCheckoutTest, TheReturnKeysRefundRoadWithTwoPieces)
{
    writeSettings();
    signOn();
    scan("5060123401011");  // 49.00
    part<QLineEdit>(*form, "EditPLU")->setText("2");
    part<QAbstractButton>(*form, "ButtonQty")->click();
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "98.00");

    messages.handleNextDialog([](QDialog &dialog) {
        auto &list = static_cast<TFormSimpleList &>(dialog);
        EXPECT_EQ(part<QLabel>(list, "PanelTop")->text(), "Return Item Reasons");
        const QList<QListWidgetItem *> faulty = part<QListWidget>(list, "ListBoxS")->findItems("FAULTY=", Qt::MatchStartsWith);
        EXPECT_EQ(faulty.size(), 1);
        part<QListWidget>(list, "ListBoxS")->setCurrentItem(faulty.first());
        list.ButtonYesClick();
        return list.result();
    });
    part<QAbstractButton>(*form, "ButtonReturnItem")->click();
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "-98.00");

    scriptChange("CASH", "0.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("98");
    tenders().ButtonTendCashClick();

    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS", "QUANTITY"), QStringList{"-2"});
    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS", "RETURN"), QStringList{"FAULTY"});
    EXPECT_EQ(tenderRows(), QStringList({"CASH 0.00 010200000001  -98.00", "CASH -98.00 010200000001  -98.00"}));
    const QStringList file = receiptFile("010200000001");
    EXPECT_EQ(file.mid(8, 2), QStringList({body("MERINO CREW JUMPER NAVY", "2", "-98.00"), body("Return:FAULTY")}));
}

// A return reason holding "=" shows in the touch list as it is stored, "SIZE=WRONG"; the sale
// line keeps it so, read by the chosen ID.
TEST_F(TillCheckoutTest, AReturnReasonWithAnEqualsSignIsStoredAsTyped)
{
    writeSettings();
    signOn();
    db->SessionLocal.execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', 'SIZE=WRONG')");
    scan("5060123401011");  // 49.00
    messages.handleNextDialog([](QDialog &dialog) {
        auto &list = static_cast<TFormSimpleList &>(dialog);
        const QList<QListWidgetItem *> reason = part<QListWidget>(list, "ListBoxS")->findItems("SIZE=WRONG=", Qt::MatchStartsWith);
        EXPECT_EQ(reason.size(), 1);
        if (!reason.isEmpty())
            part<QListWidget>(list, "ListBoxS")->setCurrentItem(reason.first());
        list.ButtonYesClick();
        return list.result();
    });
    part<QAbstractButton>(*form, "ButtonReturnItem")->click();
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "-49.00");

    scriptChange("CASH", "0.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("49");
    tenders().ButtonTendCashClick();

    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS", "RETURN"), QStringList{"SIZE=WRONG"});
    const QStringList file = receiptFile("010200000001");
    EXPECT_EQ(file.mid(8, 2), QStringList({body("MERINO CREW JUMPER NAVY", "1", "-49.00"), body("Return:SIZE=WRONG")}));
}

TEST_F(TillCheckoutTest, VoidAllNeedsItsRightAsksAndStartsAnEmptySale)
{
    writeSettings();
    signOn();
    scan("5060123401011");
    scan("5060123401028");
    part<QAbstractButton>(*form, "ButtonVoidAll")->click();  // a cashier has no right "Void"
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(form->Sale.LineCount(), 2);

    db->SessionLocal.execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('CASHIER', 'Void')");
    messages.clear();
    messages.answerNext(false);
    part<QAbstractButton>(*form, "ButtonVoidAll")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Are you sure you want to VOID all items?"});
    EXPECT_EQ(form->Sale.LineCount(), 2);
    messages.answerNext(true);
    part<QAbstractButton>(*form, "ButtonVoidAll")->click();
    EXPECT_TRUE(form->IsSaleEmpty());
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "0.00");
    EXPECT_EQ(column("SELECT COUNT(*) AS N FROM TRANSACTIONS", "N"), QStringList{"0"});
    // Not saved, but the till log keeps what the voided sale held.
    QFile log(hws->LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLatin1(log.readAll()).replace("\r\n", "\n");
    EXPECT_TRUE(logged.contains("(Void All): 2 lines, total 108.00\n  0000000100 MERINO CREW JUMPER NAVY x1 49.00\n"))
        << logged.toStdString();

    messages.clear();
    part<QAbstractButton>(*form, "ButtonVoidAll")->click();  // nothing to void: nothing asked
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TillCheckoutTest, FailedSaveLeavesNothingKeepsTheSaleAndOkSavesItOnce)
{
    writeSettings();
    signOn();
    scan("5060123401011");
    scan("5060123401028");

    // The last table of the sale cannot be written the first time.
    db->SessionLocal.execute("ALTER TABLE TENDERSZREAD RENAME TO TENDERSZREAD_AWAY");
    scriptChange("CASH", "0.00", true);
    scriptChange("CASH", "0.00", true, [this] {
        // Meanwhile nothing of the sale is stored, and it is still on the screen.
        EXPECT_EQ(column("SELECT COUNT(*) AS N FROM TRANSACTIONS", "N"), QStringList{"0"});
        EXPECT_EQ(column("SELECT COUNT(*) AS N FROM TENDERS", "N"), QStringList{"0"});
        EXPECT_EQ(form->Sale.LineCount(), 2);
        db->SessionLocal.execute("ALTER TABLE TENDERSZREAD_AWAY RENAME TO TENDERSZREAD");
    });
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("108");
    tenders().ButtonTendCashClick();

    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormChange", "TFormChange", "TFormReceipts"}));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().endsWith(" - The sale has not been saved, please try again."));
    EXPECT_EQ(column("SELECT * FROM TRANSACTIONS ORDER BY ID", "TRANSACTION_NO"),
              QStringList({"010200000001", "010200000001"}));
    EXPECT_EQ(tenderRows("TENDERSZREAD").size(), 2);
    EXPECT_TRUE(form->IsSaleEmpty());
}

TEST_F(TillCheckoutTest, ReceiptThatCannotBeWrittenNeverSavesTheSaleAgain)
{
    writeSettings();
    signOn();
    scan("5060123401011");
    // The receipts folder is in the way: a file where the folder should be.
    ASSERT_TRUE(QDir(root + "receipts/transaction").removeRecursively());
    QFile blocker(root + "receipts/transaction");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    scriptChange("CASH", "1.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("50");
    tenders().ButtonTendCashClick();

    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormChange", "TFormReceipts"}));
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().first().startsWith("TFormPOS::SaveReceipt"));
    EXPECT_EQ(column("SELECT COUNT(*) AS N FROM TRANSACTIONS", "N"), QStringList{"1"});
    EXPECT_EQ(column("SELECT COUNT(*) AS N FROM TENDERS", "N"), QStringList{"2"});
    EXPECT_TRUE(form->IsSaleEmpty());
    EXPECT_FALSE(form->IsTendering());

    // The next sale takes the next number.
    scan("5060123401028");
    scriptChange("CASH", "0.00");
    scriptReceipts();
    part<QLineEdit>(*form, "EditPLU")->setText("59");
    tenders().ButtonTendCashClick();
    EXPECT_EQ(tenders().TransactionNo, "010200000002");
}

TEST_F(TillCheckoutTest, ReceiptPrintsOnTheSerialPrinterWithGiftAndVatReceipts)
{
    SimulatedPrinter device;
    ASSERT_TRUE(device.isValid());
    writeSettings("HWEnabled=1\r\nPrtCOMPort=" + device.port().toUtf8() + "\r\nPrtBaudRate=38400\r\n"
                  "DisCOMPort=missing\r\nDrwUse=1\r\nDrwWaitClosed=0\r\n");
    signOn(std::make_unique<TillPeripheralDevices>(device.io()));
    ASSERT_TRUE(hws->Settings->HWEnabled);
    scan("5060123406016");  // LAMBSWOOL SCARF BERRY 25.00, 10 % off: 22.50
    messages.clear();
    const qsizetype before = device.received().size();

    scriptChange("CASH", "2.50");
    scriptReceipts({"Gift", "VAT", "Re-Print"});
    part<QLineEdit>(*form, "EditPLU")->setText("25");
    tenders().ButtonTendCashClick();

    const QByteArray sent = device.received().mid(before);
    const QStringList file = receiptFile("010200000001");
    ASSERT_GT(file.size(), 10);
    EXPECT_TRUE(file.contains(body("Each Sold @ 25.00 Discount 2.50")));
    EXPECT_TRUE(file.contains(body("P/Shift:WINTER10")));

    // Four receipts, each the header, the file's lines, the number as a barcode and as text,
    // and the cut: the sale with the drawer kicked first, the gift receipt (no prices), the VAT
    // receipt and the re-print. Only the sale opens the drawer.
    const QByteArray header = centre + smallFont + printed("") + printed("MARRAWAY CLOTHING LTD")
        + printed("14 HIGH STREET, MARRAWAY, ZZ1 4AB") + printed("01632 960014")
        + printed("VAT No: GB 999 0001 01") + left;
    const QByteArray ending = centre + barcode("010200000001") + printed("010200000001") + cut;
    QList<QByteArray> receipts;
    for (qsizetype from = sent.indexOf(header); from >= 0; from = sent.indexOf(header, from + 1)) {
        const qsizetype end = sent.indexOf(ending, from);
        ASSERT_GT(end, from);
        receipts << sent.mid(from, end + ending.size() - from);
    }
    ASSERT_EQ(receipts.size(), 4);
    EXPECT_EQ(device.kicks, 1);
    EXPECT_LT(sent.indexOf(kick), sent.indexOf(header));

    const QByteArray saleLine = printed(body("LAMBSWOOL SCARF BERRY", "1", "22.50"));
    EXPECT_TRUE(receipts[0].contains(saleLine));
    EXPECT_TRUE(receipts[1].contains(printed(body("LAMBSWOOL SCARF BERRY", "1", "xxxx.xx"))));
    EXPECT_FALSE(receipts[1].contains(saleLine));
    EXPECT_TRUE(receipts[2].contains(printed(body("VAT:20"))));
    EXPECT_TRUE(receipts[2].contains(printed(body("LAMBSWOOL SCARF BERRY", "1", "3.75"))));

    // The re-print is the file as it stands, byte for byte: the normal receipt again.
    QByteArray reprint = header;
    for (int i = 0; i + 1 < file.size(); ++i)
        reprint += printed(file[i]);
    reprint += ending;
    EXPECT_EQ(receipts[3], reprint);
    EXPECT_FALSE(file.contains(body("VAT:20")));
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace

// A card sale through the terminal library: only an approval pays and saves the sale.
TEST_F(TillCheckoutTest, TerminalOutcomesDecideTheTenderRows)
{
    struct Case
    {
        const char *library;
        bool approved;
        QStringList shown;
    };
    const Case cases[] = {
        {CARDLIB_DECLINING, false, {"Error: "}},  // 256: low byte 0
        {"/nonexistent", false, {"Error: The card terminal library is not loaded."}},
        {CARDLIB_PROGRAMS, true, {}},
    };
    writeSettings("HWEnabled=0\r\n[PDQ]\r\nPDQTypeID=2\r\nPDQHasCashBack=1\r\n");
    signOn();
    scan("5060123401011");  // 49.00
    PdqTestClock clock;
    for (const Case &c : cases) {
        hws->PDQ = std::make_unique<TPDQGeneral>(clock.timing(), QString::fromLatin1(c.library));
        hws->StartPDQ();
        ASSERT_TRUE(hws->PDQ->IsActive()) << c.library;  // the library has no login: always in
        EXPECT_FALSE(form->Checkout->CardTerminalHasCashBack());  // one amount per call
        messages.clear();
        if (c.approved) {
            scriptChange("CASH", "0.00");
            scriptReceipts();
        }
        part<QLineEdit>(*form, "EditPLU")->setText("49");
        tenders().ButtonTendCardClick();
        EXPECT_EQ(messages.texts(), c.shown) << c.library;
        EXPECT_EQ(tenderRows(), c.approved ? QStringList({"CASH 0.00 010200000001  49.00",
                                                          "CREDITCARD 49.00 010200000001 EFTPOS 49.00"})
                                           : QStringList())
            << c.library;
    }
}

// Stopped just before or just after the save of a sale the card terminal paid: at the restart
// the payment is told, and kept for the X and Z reads, only when its sale was never saved.
TEST_F(TillCheckoutTest, ACardPaymentStoppedAroundItsSaveIsToldOnlyWhenItsSaleWasLost)
{
    struct TillStopped
    {
    };
    writeSettings("HWEnabled=0\r\n[PDQ]\r\nPDQTypeID=2\r\n");
    PdqTestClock clock;
    bool floatDeclared = false;
    // POS started (again) with the library as its terminal; the float is asked once a day.
    const auto startTill = [&] {
        makeDataModules();
        hws->PDQ = std::make_unique<TPDQGeneral>(clock.timing(), QStringLiteral(CARDLIB_PROGRAMS));
        scriptLogin(messages, "TOM", "2222");
        if (!floatDeclared)
            scriptFloat(messages, "50");
        floatDeclared = true;
        startPos();
        ASSERT_FALSE(db->UserID.isEmpty());
    };
    for (const CardStep stop : {CardStep::BeforeSave, CardStep::AfterSave}) {
        const bool saved = stop == CardStep::AfterSave;
        startTill();
        ASSERT_TRUE(hws->PDQ->IsActive());
        messages.clear();
        hws->PDQ->Reached = [stop](CardStep step) {
            if (step == stop)
                throw TillStopped();
        };
        scan("5060123401011");  // 49.00
        scriptChange("CASH", "0.00");
        part<QLineEdit>(*form, "EditPLU")->setText("49");
        EXPECT_THROW(tenders().ButtonTendCardClick(), TillStopped);
        const QString saleNo = saved ? "010200000001" : "";
        EXPECT_EQ(column("SELECT TRANSACTION_NO FROM TRANSACTIONS", "TRANSACTION_NO"),
                  saved ? QStringList({saleNo}) : QStringList());
        takeDown();

        startTill();
        QStringList told;
        for (const MessageRequest &request : messages.requests())
            told << request.text;
        messages.clear();
        const QStringList open = column("SELECT AMOUNT FROM CARDCOMMANDS WHERE STATE = 'ANSWERED'", "AMOUNT");
        if (saved) {
            EXPECT_TRUE(told.filter("was approved at").isEmpty()) << told.join('\n').toStdString();
            EXPECT_EQ(column("SELECT CLOSED_BY FROM CARDCOMMANDS WHERE KIND = 'PURCHASE'", "CLOSED_BY"),
                      QStringList({saleNo}));
        } else {
            ASSERT_EQ(told.filter("A card payment of 49.00 was approved at ").size(), 1) << told.join('\n').toStdString();
            EXPECT_EQ(open.size(), 1);
            QStringList report;
            hws->AddPDQReport(report, true);
            EXPECT_EQ(report.filter("CARD APPROVED, NO SALE: ").size(), 1) << report.join('\n').toStdString();
            // Settled by a manager: no longer told.
            hws->PDQ->Settle(hws->PDQ->ApprovedWithoutSale().value(0).id);
            db->SessionLocal.execute("DELETE FROM CARDCOMMANDS");
        }
        takeDown();
    }
}
