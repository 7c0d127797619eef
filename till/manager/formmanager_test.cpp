#include "till/manager/formmanager.h"

#include "testsupport/qstringprinter.h"
#include "till/foundation/formsimplelist.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/simulatedprinter.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/tilldatabasetest.h"
#include "till/foundation/xzswitches.h"
#include "till/manager/formconfig.h"
#include "till/sale/testing/signonscript.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <stdexcept>
#include "testsupport/formparts.h"

namespace {

const QString Dashes(56, u'-');

// A manager signed on at till 2 of branch 3, with the drawer reasons of a shop (names of
// several words among them) and every right of the menu.
class ManagerMenuTest : public TillDatabaseTest
{
protected:
    void SetUp() override
    {
        TillDatabaseTest::SetUp();
        for (const char *type_name : {"NOSALE|CHANGE GIVEN", "NOSALE|CHECK DRAWER", "PAYOUT|WINDOW CLEANER", "PAYOUT|MILK",
                                      "PAYIN|FLOAT TOP UP"}) {
            const QStringList parts = QString::fromLatin1(type_name).split('|');
            run("INSERT INTO PARAMETERS (TYPE, NAME) VALUES (:TYPE, :NAME)", {{":TYPE", parts[0]}, {":NAME", parts[1]}});
        }
        for (const char *right : {"No Sale", "Pay out", "Pay in", "Journal", "X-Read", "Z-Read", "X/Z Config"})
            run("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', :F)", {{":F", right}});
        db->UserID = "1";
        db->FirstName = "ANNA";
        db->SecurityLevel = "MANAGER";
        menu = std::make_unique<TFormManager>(*hws, *db, windows);
    }

    void TearDown() override
    {
        menu.reset();
        TillDatabaseTest::TearDown();
    }

    void remakeMenu() { menu = std::make_unique<TFormManager>(*hws, *db, windows); }

    // The next keypad gets the amount (null: closed unanswered).
    void keyAmount(const QString &amount) { scriptAmount(messages, amount); }

    // The next touch list: the reason of that name is chosen (null: No; empty: Yes with
    // nothing selected). The title it showed is kept.
    void pickReason(const QString &name)
    {
        messages.handleNextDialog([this, name](QDialog &dialog) {
            auto &list = static_cast<TFormSimpleList &>(dialog);
            listTitles << part<QLabel>(list, "PanelTop")->text();
            listItems << list.Items().join(',');
            if (name.isNull()) {
                list.ButtonNoClick();
            } else if (name.isEmpty()) {
                part<QListWidget>(list, "ListBoxS")->clearSelection();
                list.ButtonYesClick();
            } else {
                for (int row = 0; row < part<QListWidget>(list, "ListBoxS")->count(); ++row) {
                    if (part<QListWidget>(list, "ListBoxS")->item(row)->text().startsWith(name + '='))
                        part<QListWidget>(list, "ListBoxS")->setCurrentRow(row);
                }
                list.ButtonYesClick();
            }
            return list.result();
        });
    }

    // "ID TYPE AMOUNT REASON_ID-is-the-reason's REASON STAFF" per row.
    QStringList drawerEvents(const QString &table)
    {
        DbQuery query(session(), "SELECT O.ID, O.TYPE, O.AMOUNT, O.REASON, O.STAFF, P.NAME FROM " + table
                                     + " O LEFT JOIN PARAMETERS P ON P.ID = O.REASON_ID ORDER BY O.ID");
        query.exec();
        QStringList rows;
        for (; !query.eof(); query.next()) {
            rows << QStringList({query.text("ID"), query.text("TYPE"), query.money("AMOUNT").toText(),
                                 query.text("REASON"), query.text("STAFF"), query.text("NAME")})
                        .join('|');
        }
        return rows;
    }

    QString receiptPath(const QString &folder, const QString &file) const
    {
        return hws->Settings->GetDataPath() + "receipts/" + folder + "/" + file;
    }

    QStringList receiptLines(const QString &folder, const QString &file) const
    {
        QFile text(receiptPath(folder, file));
        if (!text.open(QIODevice::ReadOnly))
            return {"<missing>"};
        QStringList lines = QString::fromLatin1(text.readAll()).split("\r\n");
        if (lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    int receiptFiles()
    {
        int files = 0;
        for (const char *folder : {"nosale", "payout", "payin"})
            files += int(QDir(hws->Settings->GetDataPath() + "receipts/" + folder).entryList(QDir::Files).size());
        return files;
    }

    ManagerWindows windows;
    std::unique_ptr<TFormManager> menu;
    QStringList listTitles;
    QStringList listItems;
};

TEST_P(ManagerMenuTest, NoSalePayOutAndPayInAreRecordedWithTheirReceipts)
{
    pickReason("CHECK DRAWER");
    menu->ButtonNoSaleClick();
    keyAmount("12.50");
    pickReason("WINDOW CLEANER");
    menu->ButtonPayoutClick();
    keyAmount("12.5");
    pickReason("FLOAT TOP UP");
    menu->ButtonPayinClick();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(messages.dialogsAsked(), QStringList({"TFormSimpleList", "TFormGetValue", "TFormSimpleList",
                                                    "TFormGetValue", "TFormSimpleList"}));
    EXPECT_EQ(listTitles, QStringList({"No Sale", "Payout", "Payin"}));
    EXPECT_TRUE(listItems[1].startsWith("MILK=")) << listItems[1].toStdString();  // by name

    const QStringList rows = drawerEvents("OPENTILL");
    ASSERT_EQ(rows.size(), 3);
    const int first = rows[0].section('|', 0, 0).toInt();
    const QString noSale = QString::number(first), payOut = QString::number(first + 1),
                  payIn = QString::number(first + 2);
    EXPECT_EQ(rows, QStringList({noSale + "|NOSALE|0.00|CHECK DRAWER|1|CHECK DRAWER",
                                 payOut + "|PAYOUT|-12.50|WINDOW CLEANER|1|WINDOW CLEANER",
                                 payIn + "|PAYIN|12.50|FLOAT TOP UP|1|FLOAT TOP UP"}));
    QStringList zRead = drawerEvents("OPENTILLZREAD");
    for (QString &row : zRead)
        row = row.section('|', 1);
    EXPECT_EQ(zRead, QStringList({"NOSALE|0.00|CHECK DRAWER|1|CHECK DRAWER", "PAYOUT|-12.50|WINDOW CLEANER|1|WINDOW CLEANER",
                                  "PAYIN|12.50|FLOAT TOP UP|1|FLOAT TOP UP"}));

    // The files, line by line; the title line carries the date and time of the moment.
    const auto titleOf = [](const QStringList &lines, const QString &title) {
        const QString line = lines.value(1);
        EXPECT_TRUE(line.endsWith(" B3 T2 " + title)) << line.toStdString();
        return line;
    };
    const QStringList noSaleFile = receiptLines("nosale", noSale + ".TXT");
    EXPECT_EQ(noSaleFile, QStringList({Dashes, titleOf(noSaleFile, ""), Dashes, "                    NO SALE RECEIPT", Dashes,
                                       "", "REASON: CHECK DRAWER", "", Dashes, "PRINTED BY: ANNA", Dashes}));
    const QStringList payOutFile = receiptLines("payout", payOut + ".txt");
    EXPECT_EQ(payOutFile, QStringList({Dashes, titleOf(payOutFile, "PAYOUT"), Dashes, "", "Reason: WINDOW CLEANER",
                                       "Amount: -12.50", "", Dashes, "PRINTED BY: ANNA", Dashes}));
    const QStringList payInFile = receiptLines("payin", payIn + ".txt");
    EXPECT_EQ(payInFile, QStringList({Dashes, titleOf(payInFile, "PAYIN"), Dashes, "", "Reason: FLOAT TOP UP",
                                      "Amount: 12.50", "", Dashes, "PRINTED BY: ANNA", Dashes}));
    EXPECT_EQ(receiptFiles(), 3);
}

// A reason holding "=" shows in the touch list as it is stored, "TILL=CHECK"; the event and its
// receipt keep it so, read by the chosen ID.
TEST_P(ManagerMenuTest, AReasonWithAnEqualsSignIsStoredAsTyped)
{
    run("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('NOSALE', 'TILL=CHECK')");
    run("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('PAYOUT', 'SIZE=WRONG')");
    // The lists show the names as stored.
    pickReason("TILL=CHECK");
    menu->ButtonNoSaleClick();
    keyAmount("3");
    pickReason("SIZE=WRONG");
    menu->ButtonPayoutClick();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    QStringList rows = drawerEvents("OPENTILL");
    for (QString &row : rows)
        row = row.section('|', 1);
    EXPECT_EQ(rows, QStringList({"NOSALE|0.00|TILL=CHECK|1|TILL=CHECK", "PAYOUT|-3.00|SIZE=WRONG|1|SIZE=WRONG"}));
    const QString noSale = drawerEvents("OPENTILL").value(0).section('|', 0, 0);
    EXPECT_TRUE(receiptLines("nosale", noSale + ".TXT").contains("REASON: TILL=CHECK"));
}

TEST_P(ManagerMenuTest, CancelsMissingReasonsAndRefusalsLeaveNothing)
{
    struct Case
    {
        const char *name;
        std::function<void()> script;
        std::function<void(TFormManager &)> press;
        QStringList messages;
    };
    const QString refusedPayOut = "You do not have the required security level for:\n\nPay out";
    const Case cases[] = {
        {"no sale list cancelled", [this] { pickReason(QString()); }, &TFormManager::ButtonNoSaleClick, {}},
        {"no sale, Yes with nothing chosen", [this] { pickReason(""); }, &TFormManager::ButtonNoSaleClick, {}},
        {"pay out keypad cancelled", [this] { keyAmount(QString()); }, &TFormManager::ButtonPayoutClick, {}},
        {"pay out reason cancelled after its amount",
         [this] {
             keyAmount("12.50");
             pickReason(QString());
         },
         &TFormManager::ButtonPayoutClick,
         {}},
        {"pay in, Yes with nothing chosen",
         [this] {
             keyAmount("3");
             pickReason("");
         },
         &TFormManager::ButtonPayinClick,
         {}},
        {"no right", [this] { db->SecurityLevel = "CASHIER"; }, &TFormManager::ButtonPayoutClick, {refusedPayOut}},
        {"no reasons",
         [this] { run("DELETE FROM PARAMETERS WHERE TYPE = 'PAYIN'"); },
         &TFormManager::ButtonPayinClick,
         {"There are no Payin Reasons."}},
    };
    for (const Case &c : cases) {
        messages.clear();
        c.script();
        c.press(*menu);
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_EQ(count("OPENTILL"), 0) << c.name;
        EXPECT_EQ(count("OPENTILLZREAD"), 0) << c.name;
        EXPECT_EQ(receiptFiles(), 0) << c.name;
        db->SecurityLevel = "MANAGER";
    }
    EXPECT_EQ(messages.unscriptedDialogs(), 0);
}

TEST_P(ManagerMenuTest, AFailedSaveWritesNoFileAndPrintsNothing)
{
    execute("DROP TABLE OPENTILLZREAD");
    hws->PrintModulePresent = false;
    pickReason("CHANGE GIVEN");
    menu->ButtonNoSaleClick();
    keyAmount("5");
    pickReason("MILK");
    menu->ButtonPayoutClick();
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].startsWith("TDMDB::SaveNoSale")) << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[1].startsWith("TDMDB::SavePayoutPayIn"));
    EXPECT_EQ(count("OPENTILL"), 0);
    EXPECT_EQ(receiptFiles(), 0);  // and no "cannot open file" from the printing
}

TEST_P(ManagerMenuTest, OnePayOutKicksTheDrawerAndPrintsItsLines)
{
    SimulatedPrinter device;
    ASSERT_TRUE(device.isValid());
    hws->Settings->HWEnabled = true;
    hws->Settings->PrtCOMPort = device.port();
    hws->Settings->PrtBaudRate = 38400;
    hws->Settings->DisCOMPort = QStringLiteral("COM99:");
    hws->Settings->DrwUse = true;
    hws->Settings->DrwWaitClosed = false;
    hws->SetPeripheralDevices(std::make_unique<TillPeripheralDevices>(device.io()));
    ASSERT_TRUE(hws->StartPeripherals());
    const qsizetype before = device.received().size();

    keyAmount("12.50");
    pickReason("MILK");
    menu->ButtonPayoutClick();

    EXPECT_EQ(device.kicks, 1);
    const QByteArray sent = device.received().mid(before);
    qsizetype at = 0;
    for (const QByteArray &text : {QByteArray("Reason: MILK"), QByteArray("Amount: -12.50"),
                                  QByteArray("PRINTED BY: ANNA")}) {
        const qsizetype found = sent.indexOf(text, at);
        EXPECT_GT(found, at) << text.constData();  // in the order of the file
        at = found;
    }
    EXPECT_TRUE(sent.contains(QByteArray("\x1D\x56\x42\x00", 4)));  // the cut
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_P(ManagerMenuTest, EndOfDayButtonsCheckTheirRightsThenOpenTheProgramsWindows)
{
    QStringList opened;
    windows.openJournal = [&](QWidget *parent) { opened << "journal over " + parent->objectName(); };
    windows.openXRead = [&](QWidget *) { opened << "x read"; };
    windows.runZRead = [&](QWidget *) {
        opened << "z read";
        return false;
    };
    remakeMenu();
    menu->ButtonJournalClick();
    menu->ButtonXReadClick();
    menu->ButtonZReadClick();
    EXPECT_EQ(opened, QStringList({"journal over FormManager", "x read", "z read"}));
    EXPECT_FALSE(menu->ZReadDone);

    opened.clear();
    db->SecurityLevel = "CASHIER";
    menu->ButtonJournalClick();
    menu->ButtonXReadClick();
    menu->ButtonZReadClick();
    menu->ButtonXZConfigClick();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList({"You do not have the required security level for:\n\nJournal",
                                             "You do not have the required security level for:\n\nX-Read",
                                             "You do not have the required security level for:\n\nZ-Read",
                                             "You do not have the required security level for:\n\nX/Z Config"}));
    EXPECT_TRUE(messages.dialogsAsked().isEmpty());

    // Windows the program has not handed in open nothing.
    db->SecurityLevel = "MANAGER";
    messages.clear();
    windows = {};
    remakeMenu();
    menu->ButtonJournalClick();
    menu->ButtonXReadClick();
    menu->ButtonZReadClick();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(menu->ZReadDone);
}

TEST_P(ManagerMenuTest, ADoneZReadClosesTheMenu)
{
    windows.runZRead = [](QWidget *) { return true; };
    remakeMenu();
    int result = -1;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &shown = static_cast<TFormManager &>(dialog);
        shown.ButtonZReadClick();
        result = shown.result();
        return shown.result();
    });
    menu->Execute();
    EXPECT_TRUE(menu->ZReadDone);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_P(ManagerMenuTest, ErrorsOfTheReadsAreLoggedAndShown)
{
    windows.openXRead = [](QWidget *) { throw std::runtime_error("The X read could not be read"); };
    windows.runZRead = [](QWidget *) -> bool { throw std::runtime_error("The Z read failed"); };
    windows.openJournal = [](QWidget *) { throw std::runtime_error("The journal failed"); };
    remakeMenu();
    menu->ButtonXReadClick();
    menu->ButtonZReadClick();
    menu->ButtonJournalClick();
    EXPECT_EQ(messages.texts(), QStringList({"The X read could not be read", "The Z read failed"}));
    EXPECT_FALSE(menu->ZReadDone);
    const QString log = logText();
    for (const char *text : {"The X read could not be read", "The Z read failed", "The journal failed"})
        EXPECT_TRUE(log.contains(text)) << text;
}

TEST_P(ManagerMenuTest, TheSwitchesOfTheLiveAndTheTrainingTillAreApart)
{
    const QString live = hws->Settings->GetDataPath();
    const auto tapCashier = [this] {
        messages.handleNextDialog([](QDialog &dialog) {
            auto &config = static_cast<TFormConfig &>(dialog);
            config.CheckListBoxXZReportsMouseUp(Qt::LeftButton,
                                                part<QListWidget>(config, "CheckListBoxXZReports")->visualItemRect(part<QListWidget>(config, "CheckListBoxXZReports")->item(0)).center());
            config.ButtonCloseClick();
            return config.result();
        });
        menu->ButtonXZConfigClick();
    };
    tapCashier();
    hws->Settings->TillIsTrain = true;
    const QString training = hws->Settings->GetDataPath();
    ASSERT_NE(training, live);
    ASSERT_TRUE(QDir().mkpath(training));
    EXPECT_FALSE(QFile::exists(XZSwitches::filePath(training)));
    tapCashier();
    tapCashier();
    EXPECT_TRUE(XZSwitches::load(live).cashier);
    EXPECT_FALSE(XZSwitches::load(training).cashier);
    EXPECT_TRUE(QFile::exists(XZSwitches::filePath(training)));
}

INSTANTIATE_DATABASE_TEST(ManagerMenuTest);

} // namespace
