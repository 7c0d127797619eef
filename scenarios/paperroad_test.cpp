// Credit notes and gift vouchers on the demo shop's till, and the journal after them: a sale
// with a gift voucher line is paid with cash and the demo credit note, whose surplus comes back
// as a new credit note; the demo's redeemed voucher is refused; a manager finds the sale in
// the journal and prints its duplicate receipt.

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/journal/formjournal.h"
#include "till/sale/checkout/formchange.h"
#include "till/sale/checkout/formreceipts.h"
#include "till/sale/formpos.h"
#include "tools/demoshop/demoshop.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>

#include "till/sale/testing/demotill.h"

#include <gtest/gtest.h>
#include "testsupport/formparts.h"

namespace {

const QString JumperBarcode = QStringLiteral("5060123401011");  // 49.00
const QString KidsTop = QStringLiteral("0000000500");           // 12.00
const QString DemoCreditNote = QStringLiteral("0101100001");    // 15.00, not redeemed
const QString RedeemedVoucher = QStringLiteral("0101200002");   // redeemed on 2024-03-04

class PaperRoadTest : public ::testing::Test, protected DemoTill
{
protected:
    void SetUp() override
    {
        shop.setSampleTakings(false);
        ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
        useProgramData(shop.programDataFolder());
        backOffice.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), "DATARETAIL")));
    }

    void TearDown() override
    {
        backOffice.disconnect();
        takeDown();
    }

    void enter(const QString &text)
    {
        part<QLineEdit>(*form, "EditPLU")->setText(text);
    }

    QStringList notes()
    {
        DbQuery query(backOffice, "SELECT * FROM PAPERMONEY ORDER BY SERIAL_NO");
        query.exec();
        QStringList rows;
        for (; !query.eof(); query.next())
            rows << query.text("SERIAL_NO") + " " + query.money("AMOUNT").toText() + " "
                    + (query.boolean("REDEEMED") ? "redeemed" : "open");
        return rows;
    }

    QTemporaryDir folder;
    DemoShop shop{folder.path()};
    DbSession backOffice;
};

TEST_F(PaperRoadTest, PaidWithTheDemoCreditNoteAndReprintedFromTheJournal)
{
    signOn("TOM", "2222", "50");
    ASSERT_EQ(db->UserID, "2");
    messages.clear();

    enter(JumperBarcode);
    form->EnterPressed(Qt::Key_Return);
    enter(KidsTop);
    form->EnterPressed(Qt::Key_Return);
    // The second line becomes a gift voucher sold for 20.00.
    SaleLine &voucher = form->Sale.Line(1);
    voucher.kind = SaleLine::Kind::GiftVoucher;
    voucher.plu.clear();
    voucher.description = "GIFT VOUCHER";
    voucher.priceEach = Money::fromText("20.00");
    voucher.retail = voucher.priceEach;
    form->CalcTotals();
    ASSERT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "69.00");
    TenderPanel &keys = form->Checkout->Panel();

    enter(RedeemedVoucher);
    keys.ButtonTendGiftV->click();
    EXPECT_EQ(messages.texts(), QStringList{"GIFTVOUCHER has already been Redeemed on: "
                                            + QLocale::system().toString(QDate(2024, 3, 4), QLocale::ShortFormat)});

    enter("60");
    keys.ButtonTendCash->click();
    QString changeShown;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &change = static_cast<TFormChange &>(dialog);
        changeShown = part<QLabel>(change, "PanelChangeTender")->text() + " " + part<QLabel>(change, "PanelChange")->text();
        part<QAbstractButton>(change, "SpeedButtonOK")->click();
        return change.result();
    });
    messages.handleNextDialog([](QDialog &dialog) {
        part<QAbstractButton>(dialog, "ButtonClose")->click();
        return dialog.result();
    });
    enter(DemoCreditNote);
    keys.ButtonTendCNote->click();

    EXPECT_EQ(changeShown, "CREDITNOTE 6.00");
    EXPECT_EQ(notes(), (QStringList{"0101100001 15.00 redeemed", "0101100003 6.00 open", "0101200002 25.00 redeemed",
                                    "0101200003 20.00 open"}));
    const QString saleNo = form->Checkout->Tenders().TransactionNo;
    ASSERT_FALSE(saleNo.isEmpty());
    for (const QString &receipt : {QStringLiteral("creditnote/0101100003.txt"), QStringLiteral("giftvoucher/0101200003.txt")})
        EXPECT_TRUE(QFile::exists(root + "receipts/" + receipt)) << receipt.toStdString();

    // A manager finds the sale and prints its duplicate.
    db->SecurityLevel = "MANAGER";
    TFormJournal journal(*hws, *db);
    QStringList printed;
    journal.PrintLines = [&](const QStringList &lines, QString *) {
        printed = lines;
        return true;
    };
    journal.FormShow();
    part<QLineEdit>(journal, "EditJournalTransaction")->setText(saleNo);
    part<QAbstractButton>(journal, "ButtonSearch")->click();
    ASSERT_EQ(part<QTableWidget>(journal, "StringGridJournalTrans")->item(1, 0)->text(), saleNo);
    EXPECT_EQ(part<QTableWidget>(journal, "StringGridJournalTrans")->item(1, 5)->text(), "69.00");
    part<QAbstractButton>(journal, "ButtonPrint")->click();
    ASSERT_GT(printed.size(), 5);
    EXPECT_TRUE(printed.at(2).startsWith("DUPLICATE RECEIPT - "));
    EXPECT_EQ(printed.last(), saleNo);
}

// The demo credit note scanned twice into one sale: the second time the cashier is told it is
// in the sale already, and it pays once.
TEST_F(PaperRoadTest, CreditNoteScannedTwiceIntoOneSaleIsRefusedAsAlreadyTendered)
{
    signOn("TOM", "2222", "50");
    enter(JumperBarcode);
    form->EnterPressed(Qt::Key_Return);
    TenderPanel &keys = form->Checkout->Panel();
    enter("10");
    keys.ButtonTendCash->click();
    auto *entry = part<QLineEdit>(*form, "EditPLU");
    messages.clear();
    for (int scan = 0; scan < 2; ++scan) {
        QTest::keyClicks(entry, DemoCreditNote);  // the scanner types the number and Enter
        QTest::keyClick(entry, Qt::Key_Return);
        keys.ButtonTendCNote->click();
    }
    EXPECT_EQ(messages.texts(), QStringList{"This credit note is already tendered in this sale."});
    EXPECT_EQ(form->Checkout->Tenders().Outstanding(), Money::fromText("24.00"));
    EXPECT_EQ(entry->text(), DemoCreditNote);
}

} // namespace
