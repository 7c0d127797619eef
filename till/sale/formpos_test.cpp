#include "till/sale/formpos.h"

#include "till/foundation/fittedtext.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/messages/messages.h"
#include "platform/process/singleinstance.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/formgetvalue.h"
#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/formlogin.h"
#include "till/foundation/formmsgconfirm.h"
#include "till/foundation/formsimplelist.h"
#include "till/foundation/touchlook.h"
#include "till/manager/formmanager.h"
#include "till/foundation/syncflags.h"
#include "till/foundation/tillmessagepresenter.h"
#include "till/sale/formadvancedsearch.h"
#include "till/sale/formsearchresults.h"
#include "till/sale/checkout/formchange.h"
#include "till/sale/checkout/formreceipts.h"
#include "till/sale/checkout/tendergrid.h"
#include "till/sale/checkout/tenderpanel.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "till/sale/testing/demotill.h"
#include "till/sale/testing/signonscript.h"

#include <gtest/gtest.h>
#include "testsupport/formparts.h"

namespace {

// A till on the demo shop's data in a temporary PROGRAMDATA, with the sale screen's outside
// world (starting programs, ending POS) recorded instead of done, and every message and modal
// form going to a script.
class PosScreenTest : public ::testing::Test, protected DemoTill
{
protected:
    void SetUp() override
    {
        writeSettings();
        createDemoDatabase();
        makeDataModules();
    }

    void scriptLogin(const QString &user, const QString &password) { ::scriptLogin(messages, user, password); }
    void scriptFloat(const QString &amount) { ::scriptFloat(messages, amount); }

    void signOnWithFloat()
    {
        signOn("TOM", "2222", "50");
        ASSERT_EQ(db->UserID, "2");
        messages.clear();
        dialogsBefore = int(messages.dialogsAsked().size());
    }

    void enter(const QString &entry)
    {
        part<QLineEdit>(*form, "EditPLU")->setText(entry);
        form->EnterPressed(Qt::Key_Return);
    }

    QString tillFile(const QString &name) const { return root + name; }

    Money floatAmount()
    {
        DbQuery query(db->SessionLocal, "SELECT AMOUNT FROM ZREADFLOAT ORDER BY ID");
        query.exec();
        return query.money("AMOUNT");
    }

    QString floatStaff()
    {
        DbQuery query(db->SessionLocal, "SELECT STAFF FROM ZREADFLOAT ORDER BY ID");
        query.exec();
        return query.text("STAFF");
    }

    QString fileText(const QString &name) const
    {
        QFile file(tillFile(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<missing>");
    }

    // The sale on the screen, line by line, by PLU.
    QStringList salePlus() const
    {
        QStringList plus;
        for (const SaleLine &line : form->Sale.Lines())
            plus << line.plu;
        return plus;
    }

    // The program's event loop runs, as it does between the cashier's keys, until the till waits
    // for the cashier again with no scan kept back. A safety stop keeps a fault from hanging
    // the test; the scans still kept then fail it.
    void untilTillWaits()
    {
        QEventLoop loop;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (form->HeldScans().isEmpty())
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(form->HeldScans(), QStringList());
    }
};

const QString Jumper = QStringLiteral("5060123401011");    // PLU 0000000100
const QString Cardigan = QStringLiteral("5060123401028");  // PLU 0000000200

// A scanner types the code and its Enter into the window in front, where the window's focus is,
// at a scanner's speed (the test's key events all carry one time stamp).
void scanInto(QWidget &window, const QString &code)
{
    QWidget *target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClicks(target, code);
    QTest::keyClick(target, Qt::Key_Return);
}

// A person types the keys ("\r" is Return) into the widget, a second apart by the keyboard's clock.
void typeByHand(QWidget *into, const QString &keys)
{
    static ulong clock = 1000000;
    for (const QChar key : keys) {
        const bool enter = key == u'\r';
        clock += 1000;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, enter ? int(Qt::Key_Return) : int(key.toUpper().unicode()), Qt::NoModifier,
                            enter ? QStringLiteral("\r") : QString(key));
            event.setTimestamp(clock);
            QApplication::sendEvent(into, &event);
        }
    }
}

// The text of the till's message or question form.
QString shownText(QDialog &form)
{
    return part<QTextEdit>(form, "MemoMsg")->toPlainText();
}

TEST_F(PosScreenTest, FirstSignOnOfTheDayAsksForTheFloat)
{
    int startedBeforeLogin = -1;
    messages.handleNextDialog([&](QDialog &dialog) {
        startedBeforeLogin = int(started.size());
        auto &login = static_cast<TFormLogin &>(dialog);
        part<QLineEdit>(login, "EditUser")->setText("TOM");
        part<QLineEdit>(login, "EditPass")->setText("2222");
        login.TryLogin();
        return login.result();
    });
    scriptFloat("25.5");
    startPos();

    EXPECT_EQ(startedBeforeLogin, 1);
    EXPECT_EQ(started, QStringList({"Tradepump in " + hws->ExePath}));
    EXPECT_EQ(messages.dialogsAsked(), QStringList({"TFormLogin", "TFormGetValue"}));
    EXPECT_EQ(db->UserID, "2");
    EXPECT_EQ(floatAmount(), Money::fromText("25.5000"));
    EXPECT_EQ(floatStaff(), "2");
    EXPECT_EQ(fileText(SyncFlags::IdleFileName), "syncok\r\n");
    EXPECT_FALSE(QFile::exists(tillFile(SyncFlags::ExitFileName)));
    EXPECT_EQ(endRequests, 0);
    EXPECT_FALSE(form->EndRequested());

    // The receipt header comes from COMPANY and the till's branch.
    EXPECT_EQ(hws->Header.companyName, "MARRAWAY CLOTHING LTD");
    EXPECT_EQ(hws->Header.branchAddress, "14 HIGH STREET, MARRAWAY, ZZ1 4AB");
    EXPECT_EQ(hws->Header.telephone, "01632 960014");
    EXPECT_EQ(hws->Header.vatNo, "GB 999 0001 01");
    EXPECT_EQ(form->BranchIDText, "1");
    EXPECT_EQ(form->TillIDText, "2");
    EXPECT_FALSE(part<QLabel>(*form, "LabelPeripherals")->isHidden());  // HWEnabled=0: no peripherals
}

TEST_F(PosScreenTest, ADeclaredFloatIsNotAskedForAgain)
{
    {
        DbSession session;
        session.connect(DbConnectionSettings::embedded(root + "DATARETAIL"));
        session.execute("UPDATE ZREADFLOAT SET AMOUNT = 100");
    }
    scriptLogin("TOM", "2222");
    startPos();
    EXPECT_EQ(messages.dialogsAsked(), QStringList({"TFormLogin"}));
    EXPECT_EQ(floatAmount(), Money::fromText("100.0000"));
    EXPECT_EQ(fileText(SyncFlags::IdleFileName), "syncok\r\n");
}

TEST_F(PosScreenTest, GivingUpTheFloatSignsOffUntilAFloatIsDeclared)
{
    scriptLogin("TOM", "2222");
    scriptFloat(QString());  // cancelled
    scriptLogin("ANNA", "1111");
    scriptFloat("0");  // a float of 0.00 is a float
    startPos();
    EXPECT_EQ(messages.dialogsAsked(), QStringList({"TFormLogin", "TFormGetValue", "TFormLogin", "TFormGetValue"}));
    EXPECT_EQ(db->UserID, "1");
    EXPECT_EQ(floatAmount(), Money::fromText("0.0000"));
    EXPECT_EQ(floatStaff(), "1");
}

TEST_F(PosScreenTest, CancellingTheLoginEndsPosAndStopsTradepump)
{
    startPos();  // nothing scripted: the login is cancelled
    EXPECT_EQ(messages.dialogsAsked(), QStringList({"TFormLogin"}));
    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(form->EndRequested());
    EXPECT_TRUE(QFile::exists(tillFile(SyncFlags::ExitFileName)));
    EXPECT_EQ(fileText(SyncFlags::IdleFileName), "syncok\r\n");
    EXPECT_EQ(floatAmount(), Money::fromText("-1.0000"));
}

TEST_F(PosScreenTest, SigningOffDropsTheSaleAndAsksForALogin)
{
    signOnWithFloat();
    enter("5060123401011");
    ASSERT_FALSE(form->IsSaleEmpty());
    scriptLogin("ANNA", "1111");
    part<QAbstractButton>(*form, "ButtonClose")->click();
    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormLogin"}));  // the float stands
    EXPECT_EQ(db->UserID, "1");
    EXPECT_TRUE(form->IsSaleEmpty());
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "0.00");
}

TEST_F(PosScreenTest, ADeliveryThatCannotBeAppliedDoesNotStopTheTill)
{
    const QString poll = root + "HARVESTER/";
    ASSERT_TRUE(QDir().mkpath(poll));
    QFile archive(poll + "harvester.zip");
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.write(QByteArray(512, '\x17'));
    archive.close();
    QFile flag(poll + "updateok.txt");
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();

    signOn();

    EXPECT_FALSE(form->EndRequested());
    EXPECT_EQ(endRequests, 0);
    EXPECT_FALSE(form->DataUpdated);
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().first().startsWith("The new prices and products from the back office were not applied"))
        << messages.texts().join('|').toStdString();
    EXPECT_EQ(db->UserID, "2");
    EXPECT_EQ(started, QStringList({"Tradepump in " + hws->ExePath}));
    enter("5060123401011");
    EXPECT_FALSE(form->IsSaleEmpty());
}

TEST_F(PosScreenTest, ASecondPosIsRefused)
{
    SingleInstance running(PosOutside::current().instanceName, TPOSSetupClass::TillRootFolder());
    ASSERT_TRUE(running.isFirstInstance());
    form = std::make_unique<TFormPOS>();
    EXPECT_TRUE(form->EndRequested());
    EXPECT_EQ(endRequests, 1);
    EXPECT_FALSE(form->Start());
    QCoreApplication::processEvents();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(messages.dialogsAsked().isEmpty());
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(tillFile("poslogs")));  // not even the log was opened
}

TEST_F(PosScreenTest, ASecondPosWithAnotherTemporaryFolderAndHomeIsRefused)
{
    SingleInstance running(PosOutside::current().instanceName, TPOSSetupClass::TillRootFolder());
    ASSERT_TRUE(running.isFirstInstance());
    QTemporaryDir otherTemp;
    QTemporaryDir otherHome;
    const QByteArray temp = qgetenv("TMPDIR");
    const QByteArray home = qgetenv("HOME");
    qputenv("TMPDIR", otherTemp.path().toLocal8Bit());
    qputenv("HOME", otherHome.path().toLocal8Bit());
    form = std::make_unique<TFormPOS>();
    qputenv("TMPDIR", temp);
    qputenv("HOME", home);
    EXPECT_TRUE(form->EndRequested());
    EXPECT_FALSE(form->Start());
}

TEST_F(PosScreenTest, ScannedAndKeyedItemsAreRungUp)
{
    signOnWithFloat();

    enter("5060123401011");  // external barcode: jumper 49.00
    QTest::keyClicks(part<QLineEdit>(*form, "EditPLU"), "0000000600");  // keyed PLU: scarf 25.00, WINTER10 10 % off
    QTest::keyClick(part<QLineEdit>(*form, "EditPLU"), Qt::Key_Return);
    enter("9900000003006");  // in-store EAN-13 of the jeans (45.00), which carry a note
    EXPECT_EQ(messages.texts(),
              QStringList({"  Product belongs to a Promotion: WINTER10  Original Price: 25.00"
                           "  Promotion Discount: 10.00%  New Price: 22.50",
                           "CHECK LEG LENGTH ON THE LABEL"}));
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->rowCount(), 3);
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(1, 1)->text(), "LAMBSWOOL SCARF BERRY");
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(1, 3)->text(), "22.50");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "116.50");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionItems")->text(), "3");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionDiscount")->text(), "2.50");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionEuro")->text(), "135.14");
    EXPECT_TRUE(part<QLineEdit>(*form, "EditPLU")->text().isEmpty());
}

TEST_F(PosScreenTest, AScanMadeWhileANoteIsShownIsRungUpOnceTheNoteIsClosed)
{
    signOnWithFloat();
    // The till's own message form is shown: the scanner types into it while the jeans' note is up.
    TillMessagePresenter presenter;
    messages.handleNextDialog([](QDialog &note) {
        QTest::keyClicks(&note, "5060123401011");
        QTest::keyClick(&note, Qt::Key_Return);
        EXPECT_TRUE(note.isVisible());  // the scan's Enter leaves the note for the cashier
        QTest::keyClick(&note, Qt::Key_Return);
        EXPECT_FALSE(note.isVisible());
        return note.result();
    });
    enter("9900000003006");
    untilTillWaits();
    const QTableWidget *grid = part<QTableWidget>(*form, "StringGrid1");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 1)->text(), "MERINO CREW JUMPER NAVY");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "94.00");
    EXPECT_TRUE(part<QLineEdit>(*form, "EditPLU")->text().isEmpty());
}

TEST_F(PosScreenTest, AScanBehindAnyWindowIsRungUpOnceWhenTheWindowHasClosed)
{
    signOn("ANNA", "1111", "50");  // a manager: every key is hers
    TillMessagePresenter presenter;  // the till's own message and question forms
    // The next window gets the cardigan scanned into it; it stays up, and the cashier closes it.
    auto scanThen = [&](std::function<void(QDialog &)> close) {
        messages.handleNextDialog([close](QDialog &window) {
            scanInto(window, Cardigan);
            EXPECT_TRUE(window.isVisible()) << "the scan closed " << window.metaObject()->className();
            close(window);
            return window.result();
        });
    };
    auto press = [](const char *key) { return [key](QDialog &window) { part<QAbstractButton>(window, key)->click(); }; };
    struct Case
    {
        const char *window;
        std::function<void()> open;
        QStringList plus;  // the sale on the screen once the till waits again
    };
    const Case cases[] = {
        {"void last question",
         [&] {
             enter(Jumper);
             scanThen(press("SpeedButtonYes"));
             part<QAbstractButton>(*form, "ButtonVoidLast")->click();
         },
         {"0000000200"}},
        {"void all question",
         [&] {
             enter(Jumper);
             scanThen(press("SpeedButtonYes"));
             part<QAbstractButton>(*form, "ButtonVoidAll")->click();
         },
         {"0000000200"}},
        {"reason list",
         [&] {
             enter(Jumper);
             scanThen([](QDialog &window) {
                 auto &list = static_cast<TFormSimpleList &>(window);
                 EXPECT_EQ(part<QListWidget>(list, "ListBoxS")->currentRow(), 0);  // the digits moved nothing
                 list.ButtonYesClick();
             });
             part<QAbstractButton>(*form, "ButtonReturnItem")->click();
         },
         {"0000000100", "0000000200"}},
        {"message", [&] {
             scanThen(press("ButtonOK"));
             enter("999999999");  // "Invalid Product!"
         },
         {"0000000200"}},
        {"change dialog and receipts window",  // the sale is saved without them; the next begins with them
         [&] {
             enter(Jumper);
             scanThen(press("SpeedButtonOK"));
             scanThen(press("ButtonClose"));
             keyIn("50");
             form->Checkout->Panel().ButtonTendCash->click();
         },
         {"0000000200", "0000000200"}},
        {"card wait",
         [&] {
             enter(Jumper);
             TFormWaitCancel wait([] { return qint64(0); });
             wait.ShowWait("Waiting for the card terminal");
             scanInto(wait, Cardigan);
             EXPECT_TRUE(wait.isVisible());
             wait.HideWait();
         },
         {"0000000100", "0000000200"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        form->NewSale();
        c.open();
        untilTillWaits();
        EXPECT_EQ(salePlus(), c.plus);
        EXPECT_TRUE(part<QLineEdit>(*form, "EditPLU")->text().isEmpty());
    }
    EXPECT_EQ(messages.unscriptedDialogs(), 0);
    DbQuery saved(db->SessionLocal, "SELECT PLU FROM TRANSACTIONS");
    QStringList savedPlus;
    saved.execEach([&](const DbFields &row) { savedPlus << row.text("PLU"); });
    EXPECT_EQ(savedPlus, QStringList({"0000000100"}));
}

TEST_F(PosScreenTest, AScanWhoseEnterArrivesOverAMessageLeavesTheMessageForTheCashier)
{
    signOnWithFloat();  // TOM may not shift a price
    TillMessagePresenter presenter;
    QString shown;
    bool upAfterTheScan = false;
    QString entryMeanwhile = "?";
    messages.handleNextDialog([&](QDialog &note) {
        shown = shownText(note);
        QTest::keyClick(&note, Qt::Key_Return);  // the scan's Enter, right after its digits
        upAfterTheScan = note.isVisible();
        entryMeanwhile = part<QLineEdit>(*form, "EditPLU")->text();
        part<QAbstractButton>(note, "ButtonOK")->click();
        return note.result();
    });
    // The scanner's digits are in when a key is touched that brings up a message.
    QTest::keyClicks(part<QLineEdit>(*form, "EditPLU"), Cardigan);
    part<QAbstractButton>(*form, "ButtonPriceShift")->click();
    untilTillWaits();
    EXPECT_EQ(shown, "You do not have the required security level for:\n\nPrice Shift");
    EXPECT_TRUE(upAfterTheScan);
    EXPECT_EQ(entryMeanwhile, "");
    EXPECT_EQ(salePlus(), QStringList({"0000000200"}));
}

TEST_F(PosScreenTest, AScanPartlyTypedWhenAMessageClosesArrivesWhole)
{
    signOnWithFloat();
    TillMessagePresenter presenter;
    messages.handleNextDialog([](QDialog &note) {
        QTest::keyClicks(&note, Cardigan.left(6));          // the scanner has begun...
        part<QAbstractButton>(note, "ButtonOK")->click();  // ...as the cashier closes the message
        return note.result();
    });
    enter("999999999");
    // The rest reaches the sale screen.
    QTest::keyClicks(part<QLineEdit>(*form, "EditPLU"), Cardigan.mid(6));
    QTest::keyClick(part<QLineEdit>(*form, "EditPLU"), Qt::Key_Return);
    EXPECT_TRUE(part<QLineEdit>(*form, "EditPLU")->text().isEmpty());
    untilTillWaits();
    EXPECT_EQ(salePlus(), QStringList({"0000000200"}));
    // No search for a short code and no second "Invalid Product!".
    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormMsg"}));
}

TEST_F(PosScreenTest, AScanThatNoSaleCanTakeIsToldNotRungUp)
{
    const QString notRungUp = "This item was scanned while another window was open and has not been rung up: " + Cardigan;
    signOnWithFloat();
    enter(Jumper);
    keyIn("10");
    form->Checkout->Panel().ButtonTendCash->click();
    ASSERT_TRUE(form->IsTendering());
    TillMessagePresenter presenter;

    // Tendering: the sale takes no more items.
    messages.handleNextDialog([](QDialog &question) {
        EXPECT_EQ(shownText(question), "Are you sure you want to clear all tenders?");
        scanInto(question, Cardigan);
        part<QAbstractButton>(question, "SpeedButtonNo")->click();
        return question.result();
    });
    QString told;
    messages.handleNextDialog([&](QDialog &note) {
        told = shownText(note);
        part<QAbstractButton>(note, "ButtonOK")->click();
        return note.result();
    });
    form->Checkout->Panel().ButtonVoidTend->click();
    untilTillWaits();
    EXPECT_EQ(told, notRungUp);
    EXPECT_TRUE(form->IsTendering());
    EXPECT_EQ(salePlus(), QStringList({"0000000100"}));

    // Signing off: the scan belongs to no sale, and the next cashier's sale does not take it.
    told.clear();
    messages.handleNextDialog([](QDialog &note) {
        scanInto(note, Cardigan);
        part<QAbstractButton>(note, "ButtonOK")->click();
        return note.result();
    });
    messages.handleNextDialog([&](QDialog &note) {
        told = shownText(note);
        part<QAbstractButton>(note, "ButtonOK")->click();
        return note.result();
    });
    scriptLogin("ANNA", "1111");
    form->NewSale();
    enter("999999999");
    ASSERT_EQ(form->HeldScans(), QStringList({Cardigan}));
    part<QAbstractButton>(*form, "ButtonClose")->click();
    EXPECT_EQ(told, notRungUp);
    EXPECT_EQ(db->UserID, "1");
    untilTillWaits();
    EXPECT_TRUE(form->IsSaleEmpty());
}

TEST_F(PosScreenTest, AScanIntoTheFloatKeypadIsNoFloatAndIsRungUpOnceSignedOn)
{
    scriptLogin("TOM", "2222");
    QString entryAfterTheScan = "?";
    bool upAfterTheScan = false;
    messages.handleNextDialog([&](QDialog &keypad) {
        QLineEdit *entry = part<QLineEdit>(keypad, "EditValue");
        QTest::keyClicks(entry, Cardigan);
        QTest::keyClick(entry, Qt::Key_Return);
        entryAfterTheScan = entry->text();
        upAfterTheScan = keypad.isVisible();
        typeByHand(entry, "50\r");  // the cashier keys the float and presses Return
        return keypad.result();
    });
    startPos();
    EXPECT_EQ(entryAfterTheScan, "");
    EXPECT_TRUE(upAfterTheScan);
    EXPECT_EQ(floatAmount(), Money::fromText("50"));
    untilTillWaits();
    EXPECT_EQ(salePlus(), QStringList({"0000000200"}));
}

TEST_F(PosScreenTest, EntriesThatFindNothing)
{
    signOnWithFloat();
    form->EnterPressed(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList({"Please add some items to the Transaction!"}));

    messages.clear();
    enter("999999999");
    EXPECT_EQ(messages.texts(), QStringList({"Invalid Product!"}));
    EXPECT_TRUE(part<QLineEdit>(*form, "EditPLU")->text().isEmpty());
    EXPECT_TRUE(form->IsSaleEmpty());

    // With lines on the screen an empty entry does nothing; other keys never look anything up.
    enter("5060123401011");
    messages.clear();
    form->EnterPressed(Qt::Key_Return);
    part<QLineEdit>(*form, "EditPLU")->setText("5060123401011");
    form->EnterPressed(Qt::Key_Tab);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form->Sale.LineCount(), 1);
}

TEST_F(PosScreenTest, AShortEntryOpensTheSearchAndAChosenProductIsRungUp)
{
    signOnWithFloat();
    QString pluShown;
    messages.handleNextDialog([&](QDialog &) {
        Till::TFormAdvancedSearch &search = *form->FormAdvancedSearch;
        pluShown = part<QLineEdit>(search, "EditPLU")->text();
        part<QLineEdit>(search, "EditPLU")->clear();
        part<QLineEdit>(search, "EditSupplier")->setText("VELLOW");
        search.SpeedButtonYesClick();
        return search.result();
    });
    QString found;
    messages.handleNextDialog([&](QDialog &) {
        Till::TFormSearchResults &results = *form->FormSearchResults;
        found = part<QLabel>(results, "PanelFound")->text();
        EXPECT_EQ(results.SelectedRow(), 1);
        results.ButtonTendDownClick();  // past the last row: stops at the last
        EXPECT_EQ(results.SelectedRow(), 4);
        results.SelectRow(2);
        results.ButtonYesClick();
        return results.result();
    });
    enter("123");
    EXPECT_EQ(pluShown, "00000123");
    EXPECT_EQ(found, "4");
    ASSERT_EQ(form->Sale.LineCount(), 1);
    EXPECT_EQ(form->Sale.Lines().at(0).plu, "0000000500");  // second by description
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "12.00");
}

TEST_F(PosScreenTest, ACancelledSearchChangesNothing)
{
    signOnWithFloat();
    part<QLineEdit>(*form, "EditPLU")->setText("JUMPER");
    part<QAbstractButton>(*form, "ButtonFind")->click();  // not scripted: the criteria are cancelled
    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"Till::TFormAdvancedSearch"}));
    EXPECT_EQ(part<QLineEdit>(*form, "EditPLU")->text(), "JUMPER");
    EXPECT_TRUE(form->IsSaleEmpty());

    messages.handleNextDialog([&](QDialog &) {
        part<QLineEdit>(*form->FormAdvancedSearch, "EditPLU")->setText("77777");
        form->FormAdvancedSearch->SpeedButtonYesClick();
        return form->FormAdvancedSearch->result();
    });
    part<QAbstractButton>(*form, "ButtonFind")->click();
    EXPECT_TRUE(messages.sawText("Unable to find any Items!"));
    EXPECT_TRUE(form->IsSaleEmpty());
}

TEST_F(PosScreenTest, FindItemNeedsItsRight)
{
    scriptLogin("SAM", "3333");  // no security level: no rights
    scriptFloat("10");
    startPos();
    ASSERT_EQ(db->UserID, "3");
    const int signOnDialogs = int(messages.dialogsAsked().size());
    part<QAbstractButton>(*form, "ButtonFind")->click();
    EXPECT_EQ(messages.dialogsAsked().size(), signOnDialogs);
}

TEST_F(PosScreenTest, VoidLastRemovesTheLastLineWhenConfirmed)
{
    signOnWithFloat();
    enter("5060123401011");
    enter("5060123401028");
    messages.answerNext(false);
    part<QAbstractButton>(*form, "ButtonVoidLast")->click();
    EXPECT_EQ(form->Sale.LineCount(), 2);
    messages.answerNext(true);
    part<QAbstractButton>(*form, "ButtonVoidLast")->click();
    EXPECT_EQ(form->Sale.LineCount(), 1);
    EXPECT_TRUE(messages.sawText("Are you sure you want to VOID this item?"));
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "49.00");
}

TEST_F(PosScreenTest, KeypadTypesIntoTheEntry)
{
    signOnWithFloat();
    padKey(*form, 1)->click();
    part<QAbstractButton>(*form, "ButtonPad00")->click();
    part<QAbstractButton>(*form, "ButtonPadDot")->click();
    padKey(*form, 5)->click();
    EXPECT_EQ(part<QLineEdit>(*form, "EditPLU")->text(), "100.5");
    part<QAbstractButton>(*form, "ButtonClearPLU")->click();
    EXPECT_TRUE(part<QLineEdit>(*form, "EditPLU")->text().isEmpty());
}

// The touch list's next showing picks the line whose name is given; its title is kept.
void pickItem(ScriptedMessages &messages, const QString &name, QString *title = nullptr)
{
    messages.handleNextDialog([name, title](QDialog &dialog) {
        auto &list = static_cast<TFormSimpleList &>(dialog);
        if (title)
            *title = part<QLabel>(list, "PanelTop")->text();
        for (int row = 0; row < part<QListWidget>(list, "ListBoxS")->count(); ++row) {
            if (part<QListWidget>(list, "ListBoxS")->item(row)->text().startsWith(name + '='))
                part<QListWidget>(list, "ListBoxS")->setCurrentRow(row);
        }
        list.ButtonYesClick();
        return list.result();
    });
}

TEST_F(PosScreenTest, LineKeysNeedTheirRights)
{
    signOnWithFloat();  // TOM, a cashier: no price shift, discount, void or manager
    enter("5060123401011");
    for (QAbstractButton *key : {part<QAbstractButton>(*form, "ButtonPriceShift"), part<QAbstractButton>(*form, "ButtonDiscount"), part<QAbstractButton>(*form, "ButtonVoidAll"), part<QAbstractButton>(*form, "ButtonManager")}) {
        part<QLineEdit>(*form, "EditPLU")->setText("10");
        key->click();
    }
    EXPECT_EQ(messages.texts(), QStringList({"You do not have the required security level for:\n\nPrice Shift",
                                             "You do not have the required security level for:\n\nDiscount",
                                             "You do not have the required security level for:\n\nVoid",
                                             "You do not have the required security level for:\n\nManagement Access"}));
    EXPECT_TRUE(dialogsSinceSignOn().isEmpty());
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "49.00");
    EXPECT_TRUE(SyncFlags(root).IsIdle());
}

TEST_F(PosScreenTest, ShiftingAPriceDiscountingAndAnOpenDepartment)
{
    signOn("ANNA", "1111", "50");
    messages.clear();
    dialogsBefore = int(messages.dialogsAsked().size());
    enter("5060123401011");  // jumper 49.00

    QString title;
    pickItem(messages, "PRICE MATCH", &title);
    part<QLineEdit>(*form, "EditPLU")->setText("40");
    part<QAbstractButton>(*form, "ButtonPriceShift")->click();
    EXPECT_EQ(title, "Price Shift Reasons");
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(0, 7)->text(), "40.00");
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(0, 8)->text(), "9.000");
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(0, 12)->text(), "PRICE MATCH");
    EXPECT_TRUE(part<QLineEdit>(*form, "EditPLU")->text().isEmpty());

    pickItem(messages, "SCARVES", &title);
    part<QLineEdit>(*form, "EditPLU")->setText("15");
    part<QAbstractButton>(*form, "ButtonOpenDept")->click();
    EXPECT_EQ(title, "Open Department");
    ASSERT_EQ(part<QTableWidget>(*form, "StringGrid1")->rowCount(), 2);
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(1, 1)->text(), "SCARVES");
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(1, 3)->text(), "15.00");
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(1, 6)->text(), "20");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "55.00");

    part<QLineEdit>(*form, "EditPLU")->setText("10");
    part<QAbstractButton>(*form, "ButtonDiscount")->click();
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "49.50");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionDiscount")->text(), "14.50");  // 9.00 shifted, 5.50 off the sale

    part<QLineEdit>(*form, "EditPLU")->setText("100");
    part<QAbstractButton>(*form, "ButtonDiscount")->click();
    EXPECT_EQ(messages.texts(), QStringList({"Unable to apply 100% discount!"}));
    EXPECT_EQ(part<QLineEdit>(*form, "EditPLU")->text(), "49.50");
    EXPECT_EQ(part<QLineEdit>(*form, "EditPLU")->selectedText(), "49.50");
    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormSimpleList", "TFormSimpleList"}));
}

TEST_F(PosScreenTest, TheGiftVoucherKeyRingsUpAVoucherLine)
{
    signOnWithFloat();
    EXPECT_TRUE(part<QAbstractButton>(*form, "ButtonGVItem")->isEnabled());
    part<QLineEdit>(*form, "EditPLU")->setText("20");
    part<QAbstractButton>(*form, "ButtonGVItem")->click();
    ASSERT_EQ(form->Sale.LineCount(), 1);
    EXPECT_EQ(part<QTableWidget>(*form, "StringGrid1")->item(0, 1)->text(), "GIFT VOUCHER");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "20.00");
}

// A till on the default identity (its settings damaged) sells no voucher it could not issue.
TEST_F(PosScreenTest, TheGiftVoucherKeyOfATillOnTheDefaultIdentityRingsUpNothing)
{
    signOnWithFloat();
    hws->Settings->IdentityProblem = "SetupPOS.ini: [Till] TillPOSID=250 is not a till number from 1 to 99; POS uses 1.";
    messages.clear();
    part<QLineEdit>(*form, "EditPLU")->setText("20");
    part<QAbstractButton>(*form, "ButtonGVItem")->click();
    EXPECT_EQ(form->Sale.LineCount(), 0);
    EXPECT_EQ(messages.texts(), QStringList{hws->Settings->PaperMoneyRefusal()});
}

TEST_F(PosScreenTest, YesWithNoReasonChosenChangesNothing)
{
    signOnWithFloat();
    enter("5060123401011");
    messages.handleNextDialog([](QDialog &dialog) {
        auto &list = static_cast<TFormSimpleList &>(dialog);
        part<QListWidget>(list, "ListBoxS")->clearSelection();
        list.ButtonYesClick();
        return list.result();
    });
    part<QAbstractButton>(*form, "ButtonReturnItem")->click();
    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormSimpleList"}));
    EXPECT_FALSE(form->Sale.Lines().at(0).isReturn());
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "49.00");
}

TEST_F(PosScreenTest, TheManagerMenuLeavesTheSaleAndTheCashierWithoutAZRead)
{
    signOn("ANNA", "1111", "50");
    enter("5060123401011");
    messages.clear();
    bool idleWhileOpen = true;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &menu = static_cast<TFormManager &>(dialog);
        idleWhileOpen = SyncFlags(root).IsIdle();
        menu.ButtonZReadClick();  // the program handed in no Z read: nothing runs
        menu.ButtonCloseClick();
        return menu.result();
    });
    part<QAbstractButton>(*form, "ButtonManager")->click();
    EXPECT_FALSE(idleWhileOpen);
    EXPECT_TRUE(SyncFlags(root).IsIdle());
    EXPECT_EQ(db->UserID, "1");
    EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "49.00");
    EXPECT_EQ(floatAmount(), Money::fromText("50"));
}

TEST_F(PosScreenTest, ADoneZReadGivesUpTheFloatAndSignsOff)
{
    signOn("ANNA", "1111", "50");
    int zReads = 0;
    form->ManagerMenuWindows.runZRead = [&](QWidget *) {
        ++zReads;
        return true;
    };
    messages.clear();
    dialogsBefore = int(messages.dialogsAsked().size());
    messages.handleNextDialog([](QDialog &dialog) {
        auto &menu = static_cast<TFormManager &>(dialog);
        menu.ButtonZReadClick();  // closes the menu itself
        return menu.result();
    });
    scriptLogin("TOM", "2222");  // the float is asked for again
    scriptFloat("20");
    part<QAbstractButton>(*form, "ButtonManager")->click();
    EXPECT_EQ(zReads, 1);
    EXPECT_EQ(dialogsSinceSignOn(), QStringList({"TFormManager", "TFormLogin", "TFormGetValue"}));
    EXPECT_EQ(db->UserID, "2");
    EXPECT_EQ(floatAmount(), Money::fromText("20"));
    EXPECT_TRUE(SyncFlags(root).IsIdle());
}

} // namespace

namespace {

// The keys the cashier can see, each with where it lies on the screen.
QList<QPair<QAbstractButton *, QRect>> visibleKeys(QWidget &form)
{
    QList<QPair<QAbstractButton *, QRect>> keys;
    for (QAbstractButton *key : form.findChildren<QAbstractButton *>())
        if (key->isVisibleTo(&form) && key->window() == &form)
            keys.append({key, QRect(key->mapTo(&form, QPoint(0, 0)) + form.pos(), key->size())});
    return keys;
}

TEST_F(PosScreenTest, EveryKeyLiesOnTheScreenWithItsCaptionInsideFrom1024x768Up)
{
    signOnWithFloat();
    for (const QSize size : {QSize(1280, 1024), QSize(1024, 768)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QRect screen(QPoint(0, 0), size);
        form->FitTo(screen);
        form->NewSale();
        enter("5060123401011");
        ASSERT_FALSE(form->IsSaleEmpty());

        for (const bool tendering : {false, true}) {
            SCOPED_TRACE(tendering ? "tendering" : "item entry");
            if (tendering) {
                part<QLineEdit>(*form, "EditPLU")->setText("1");
                part<QAbstractButton>(*form, "ButtonTendCash")->click();
                ASSERT_TRUE(form->IsTendering()) << messages.texts().join('|').toStdString();
            }
            QCoreApplication::processEvents();
            form->layout()->activate();
            // The screen keeps its size: nothing pushes it wider on the first tender.
            EXPECT_EQ(form->geometry(), screen);
            const auto keys = visibleKeys(*form);
            EXPECT_GE(keys.size(), tendering ? 20 : 30);
            for (const auto &[key, where] : keys) {
                EXPECT_TRUE(screen.contains(where)) << key->objectName().toStdString() << " lies at "
                                                    << where.x() << "," << where.y() << " " << where.width() << "x"
                                                    << where.height();
                EXPECT_TRUE(TouchLook::captionFits(key) || !key->icon().isNull())
                    << key->objectName().toStdString() << " clips its caption";
            }
            // The sale grid shows the quantity and the line total beside the description.
            const auto *grid = part<QTableWidget>(*form, "StringGrid1");
            if (!tendering) {
                const int right = grid->columnViewportPosition(3) + grid->columnWidth(3);
                EXPECT_LE(right, grid->viewport()->width());
            }
        }
    }
}

TEST_F(PosScreenTest, TheLargestFiguresShowWholeFrom1024x768Up)
{
    // 99999 jumpers at 129.00: 12,899,871.00, the largest quantity a line takes.
    signOnWithFloat();
    enter("5060123401011");
    ASSERT_EQ(form->Sale.PriceShiftLastLine("129", "PRICE MATCH"), "");
    ASSERT_EQ(form->Sale.SetLastQuantity("99999"), "");
    enter("5060123401011");
    ASSERT_EQ(form->Sale.PriceShiftLastLine("999999.99", "PRICE MATCH"), "");
    ASSERT_EQ(form->Sale.SetLastQuantity("9986"), "");  // the sale at its largest: 9,998,899,771.14
    form->CalcTotals();
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        form->FitTo(QRect(QPoint(0, 0), size));
        QCoreApplication::processEvents();
        form->layout()->activate();
        const auto *grid = part<QTableWidget>(*form, "StringGrid1");
        EXPECT_EQ(grid->item(0, 2)->text(), "99999");
        EXPECT_EQ(grid->item(0, 3)->text(), "12899871.00");
        EXPECT_EQ(grid->item(1, 3)->text(), "9985999900.14");
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (const int column : {2, 3}) {
                const QString text = grid->item(row, column)->text();
                const QFont font = TFormPOS::SaleCellFont(grid->font(), column, text, grid->columnWidth(column));
                EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), grid->columnWidth(column) - 4) << text.toStdString();
                EXPECT_GE(font.pointSize(), 10) << text.toStdString();  // still to be read
            }
        }
        // The columns stand inside the grid.
        EXPECT_LE(grid->columnViewportPosition(3) + grid->columnWidth(3), grid->viewport()->width());
        for (const char *name : {"PanelTransactionSubTotal", "PanelTransactionItems"}) {
            const auto *panel = dynamic_cast<const FittedLabel *>(part<QLabel>(*form, name));
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_LE(QFontMetrics(panel->shownFont()).horizontalAdvance(panel->text()), panel->contentsRect().width())
                << name << " " << panel->text().toStdString();
            EXPECT_TRUE(form->rect().contains(panel->mapTo(form.get(), panel->rect().bottomRight()))) << name;
        }
        EXPECT_EQ(part<QLabel>(*form, "PanelTransactionSubTotal")->text(), "9998899771.14");
        EXPECT_EQ(part<QLabel>(*form, "PanelTransactionItems")->text(), "109985");
    }
}

TEST_F(PosScreenTest, TheTenderGridAndToPayShowTheLargestAmountsWhole)
{
    // A sale at the largest the till holds is tendered, or paid out at the largest refund: every
    // tender row, the terminal's appended ones too, may hold the whole amount either way.
    signOnWithFloat();
    enter("5060123401011");
    part<QLineEdit>(*form, "EditPLU")->setText("1");
    part<QAbstractButton>(*form, "ButtonTendCash")->click();
    ASSERT_TRUE(form->IsTendering()) << messages.texts().join('|').toStdString();
    TenderPanel &panel = form->Checkout->Panel();
    const Money largest = Money::fromText("9999999999.99");
    for (const Money &amount : {largest, -largest}) {
        TenderGrid tenders;
        tenders.Init({"AMERICAN EXPRESS", "VISA"}, false);
        for (const TenderRow &row : QList<TenderRow>(tenders.rows()))
            tenders.AddToRow(row.label, amount);
        tenders.AppendRow(TenderGrid::TerminalCardLabel, amount);
        panel.Show(tenders, amount);
        for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
            SCOPED_TRACE((amount.toText() + QString(" at %1x%2").arg(size.width()).arg(size.height())).toStdString());
            form->FitTo(QRect(QPoint(0, 0), size));
            QCoreApplication::processEvents();
            form->layout()->activate();
            const QTableWidget *grid = panel.StringGridTenders;
            ASSERT_EQ(grid->rowCount(), 7);
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QTableWidgetItem *item = grid->item(row, 1);
                // The cell is drawn in its own font where it has one, else in the grid's.
                const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : grid->font();
                EXPECT_EQ(item->text(), amount.toText());
                EXPECT_LE(QFontMetrics(font).horizontalAdvance(item->text()), grid->columnWidth(1) - 8);
                EXPECT_GE(font.pixelSize(), 16);  // still to be read at a glance
            }
            // The amount column stands inside the grid.
            EXPECT_LE(grid->columnViewportPosition(1) + grid->columnWidth(1), grid->viewport()->width());
            const auto *toPay = dynamic_cast<const FittedLabel *>(panel.PanelTendSubTotal);
            ASSERT_NE(toPay, nullptr);
            EXPECT_EQ(toPay->text(), amount.toText());
            EXPECT_LE(QFontMetrics(toPay->shownFont()).horizontalAdvance(toPay->text()), toPay->contentsRect().width());
            EXPECT_TRUE(form->rect().contains(toPay->mapTo(form.get(), toPay->rect().bottomRight())));
        }
    }
}

TEST(PosScreenKeys, KeysAsLargeAsTheDialogsWhereThereIsRoomAndSmallerOnASmallScreen)
{
    EXPECT_EQ(TFormPOS::KeySizeFor(QSize(1280, 1024)), TouchLook::KeySize);
    EXPECT_LT(TFormPOS::KeySizeFor(QSize(1024, 768)), TouchLook::KeySize);
    EXPECT_GE(TFormPOS::KeySizeFor(QSize(1024, 768)), 64);  // still a key for a finger
}

} // namespace
