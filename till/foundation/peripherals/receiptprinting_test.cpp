#include "till/foundation/peripherals/receiptprinting.h"

#include "platform/files/inifile.h"
#include "platform/log/logwriter.h"
#include "till/foundation/peripherals/poscashdrawer.h"
#include "till/foundation/peripherals/posprinter.h"
#include "till/foundation/peripherals/recordingline.h"
#include "till/foundation/peripherals/simulatedprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The printer's bytes, as the receipt printer sends them.
const QByteArray sel("\x1B\x3D\x01\x1B\x3D\x01", 6);
const QByteArray centre = sel + "\x1B\x61\x01";
const QByteArray left = sel + QByteArray("\x1B\x61\x00", 3);
const QByteArray smallFont = sel + "\x1B\x4D\x01";
const QByteArray cut = sel + "\n" + QByteArray("\x1D\x56\x42\x00", 4);
const QByteArray statusRequest = sel + "\x10\x04\x01";
const QByteArray kick = QByteArray("\x1B\x70\x00\x0A\x14", 5);

QByteArray line(const QByteArray &text)
{
    return sel + text + sel + "\n";
}

QByteArray barcode(const QByteArray &text)
{
    return sel + "\x1D\x77\x02" + sel + "\x1D\x68\x5A" + sel + "\n" + "\x1D\x6B\x45" + char(text.size()) + text;
}

QByteArray header()
{
    return centre + smallFont + line("") + line("Quorlan Shop") + line("1 High Street") + line("01234 567890")
           + line("VAT No: GB123") + left;
}

class ReceiptPrintingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir top(root.path());
        for (const char *folder : {"work/receipts/transaction", "work/receipts/nosale", "work/receipts/payout",
                                   "work/receipts/payin", "work/receipts/xread", "work/receipts/zread",
                                   "work/receipts/creditnote", "work/receipts/giftvoucher", "work/prtmod", "Images",
                                   "programs/prtmod"})
            ASSERT_TRUE(top.mkpath(QString::fromLatin1(folder)));
        ASSERT_TRUE(device.isValid());
        ASSERT_TRUE(printer.OpenPorts(device.port(), 38400, QStringLiteral("missing"), 9600, 25));
        device.received();
        sentBefore = device.received().size();
        log.setLogFileName(root.filePath(QStringLiteral("pos.log")));
        log.setLogEnabled(true);
    }

    ReceiptSite site()
    {
        ReceiptSite s;
        s.printer = &printer;
        s.drawer = &drawer;
        s.peripheralsOn = true;
        s.programsFolder = root.filePath(QStringLiteral("programs")) + u'/';
        s.printModuleName = QStringLiteral("printmod");
        s.branchId = 7;
        s.posId = 3;
        s.dataPath = root.filePath(QStringLiteral("work")) + u'/';
        s.imagesPath = root.filePath(QStringLiteral("Images")) + u'/';
        s.header = {QStringLiteral("Quorlan Shop"), QStringLiteral("1 High Street"), QStringLiteral("01234 567890"),
                    QStringLiteral("GB123")};
        s.printList = &printList;
        s.log = &log;
        s.showMessage = [this](const QString &text, const QString &caption) { shown << caption + u'|' + text; };
        s.pause = [this](int milliseconds) { pauses << milliseconds; };
        s.processEvents = [this] { ++eventRounds; };
        return s;
    }

    void writeReceipt(const QString &relativePath, const QStringList &lines)
    {
        QFile file(root.filePath(QStringLiteral("work/receipts/") + relativePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString &text : lines)
            file.write(text.toUtf8() + "\r\n");
    }

    // A stand-in print module that keeps a copy of every hand-off it is given.
    void installModule(const QByteArray &body = "n=$(ls \"$1\".seen* 2>/dev/null | wc -l)\ncp \"$1\" \"$1.seen$n\"\n")
    {
        QFile file(root.filePath(QStringLiteral("programs/prtmod/printmod")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    QString handOff(const QString &type, int run = 0) const
    {
        return root.filePath(QStringLiteral("work/prtmod/rcttmp%1.ini.seen%2").arg(type).arg(run));
    }

    QStringList handOffLines(const QString &file) const
    {
        const IniFile ini(file);
        QStringList lines;
        const int count = ini.readInteger(QStringLiteral("rct"), QStringLiteral("count"), -1);
        for (int index = 0; index < count; ++index)
            lines << ini.readString(QStringLiteral("rct"), QStringLiteral("line%1").arg(index), QStringLiteral("?"));
        return lines;
    }

    QByteArray sentSince()
    {
        const QByteArray all = device.received();
        const QByteArray fresh = all.mid(sentBefore);
        sentBefore = all.size();
        return fresh;
    }

    QString logText() const
    {
        QFile file(root.filePath(QStringLiteral("pos.log")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir root;
    SimulatedPrinter device;
    TPOSPrinter printer{device.io()};
    TPOSCashDrawer drawer{&printer, true, true};
    LogWriter log;
    QStringList printList;
    QStringList shown;
    QList<int> pauses;
    int eventRounds = 0;
    qsizetype sentBefore = 0;
};

TEST_F(ReceiptPrintingTest, SaleReceiptIsPrintedByteForByte)
{
    const QString dashes(56, u'-');
    const QString longLine = QStringLiteral("Blue shirt M") + QString(40, u' ') + QStringLiteral("19.99X");
    writeReceipt(QStringLiteral("transaction/0101000123.TXT"),
                 {dashes, QStringLiteral("01/02/2026 10:00:00 B7 T3 "), dashes, longLine, QStringLiteral("0101000123")});

    ReceiptPrinting(site()).PrintTransactionReceipt(QStringLiteral("0101000123"), false);

    const QByteArray expected = header() + line(dashes.toLatin1()) + line("01/02/2026 10:00:00 B7 T3 ")
                                + line(dashes.toLatin1()) + line(longLine.left(56).toLatin1()) + centre
                                + barcode("0101000123") + line("0101000123") + cut
                                + statusRequest;  // a re-print still checks the drawer once
    EXPECT_EQ(sentSince(), expected);
    EXPECT_EQ(device.kicks, 0);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ReceiptPrintingTest, SaleOpensTheDrawerFirstAndWaitsUntilItIsClosed)
{
    writeReceipt(QStringLiteral("transaction/5.TXT"), {QStringLiteral("Thank you"), QStringLiteral("5")});
    device.closesAfterOpenAnswers = 2;

    ReceiptPrinting(site()).PrintTransactionReceipt(QStringLiteral("5"), true);

    const QByteArray sent = sentSince();
    EXPECT_EQ(device.kicks, 1);
    EXPECT_EQ(eventRounds, 1);
    EXPECT_LT(sent.indexOf(kick), sent.indexOf(header()));
    EXPECT_TRUE(sent.endsWith(cut + statusRequest + statusRequest));
    EXPECT_FALSE(device.drawerOpen);
}

TEST_F(ReceiptPrintingTest, NoSaleKicksPrintsAndWaits)
{
    writeReceipt(QStringLiteral("nosale/17.TXT"), {QStringLiteral("NO SALE RECEIPT"), QStringLiteral("REASON: Change")});
    device.closesAfterOpenAnswers = 1;

    ReceiptPrinting(site()).PrintNoSaleReceipt(QStringLiteral("17"));

    const QByteArray sent = sentSince();
    EXPECT_EQ(device.kicks, 1);
    EXPECT_EQ(eventRounds, 1);
    EXPECT_TRUE(sent.contains(header() + line("NO SALE RECEIPT") + line("REASON: Change") + cut + statusRequest));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ReceiptPrintingTest, ZReadPrintsHeaderLinesAndCutWithoutDrawer)
{
    writeReceipt(QStringLiteral("zread/2026-01-02 10-00-000.txt"), {QStringLiteral("Z READ 12")});
    ReceiptPrinting(site()).PrintZReadReceipt(QStringLiteral("2026-01-02 10-00-000"));
    EXPECT_EQ(sentSince(), header() + line("Z READ 12") + cut);
    EXPECT_EQ(device.kicks, 0);
}

TEST_F(ReceiptPrintingTest, TrainingAndEmptyTelephoneShapeTheHeader)
{
    ReceiptSite training = site();
    training.training = true;
    training.header.telephone.clear();
    training.printModulePresent = true;
    installModule();
    writeReceipt(QStringLiteral("xread/stamp.TXT"), {QStringLiteral("X READ")});

    ReceiptPrinting(training).PrintXReadReceipt(QStringLiteral("stamp"));

    EXPECT_EQ(sentSince(), centre + smallFont + line("") + line("Quorlan Shop") + line("1 High Street")
                               + line("VAT No: GB123") + line("") + line("STAFF TRAINING RECEIPT - NOT VALID") + left
                               + line("X READ") + cut);
    EXPECT_EQ(handOffLines(handOff(QStringLiteral("XRead"))),
              QStringList({"Quorlan Shop", "1 High Street", "VAT No: GB123", "", "STAFF TRAINING RECEIPT - NOT VALID",
                           "X READ"}));
}

TEST_F(ReceiptPrintingTest, HandOffCarriesTheSaleForTheModule)
{
    ReceiptSite withModule = site();
    withModule.printModulePresent = true;
    installModule();
    writeReceipt(QStringLiteral("transaction/0101000123.TXT"), {QStringLiteral("Item 1.00"), QStringLiteral("0101000123")});

    ReceiptPrinting(withModule).PrintTransactionReceipt(QStringLiteral("0101000123"), false);

    const IniFile ini(handOff(QStringLiteral("Transaction")));
    EXPECT_EQ(ini.readSections(), QStringList({"head", "rct"}));
    EXPECT_EQ(ini.readSection(QStringLiteral("head")), QStringList({"Type", "Code", "HasBarcode", "Logo"}));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("Type"), QString()), QStringLiteral("Transaction"));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("Code"), QString()), QStringLiteral("0101000123"));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("HasBarcode"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("Logo"), QString()),
              root.filePath(QStringLiteral("Images/logo.jpg")));
    EXPECT_EQ(handOffLines(handOff(QStringLiteral("Transaction"))),
              QStringList({"Quorlan Shop", "1 High Street", "01234 567890", "VAT No: GB123", "Item 1.00", "0101000123"}));
    EXPECT_EQ(pauses.last(), 100);
    EXPECT_FALSE(sentSince().isEmpty());  // the paper receipt too
}

TEST_F(ReceiptPrintingTest, EachHandOffOfATypeReplacesTheLast)
{
    ReceiptSite withModule = site();
    withModule.printModulePresent = true;
    withModule.peripheralsOn = false;
    installModule();
    writeReceipt(QStringLiteral("payout/1.txt"), {QStringLiteral("first"), QStringLiteral("receipt")});
    writeReceipt(QStringLiteral("payout/2.txt"), {QStringLiteral("second")});

    ReceiptPrinting(withModule).PrintPayReceipt(QStringLiteral("PAYOUT"), QStringLiteral("1"));
    ReceiptPrinting(withModule).PrintPayReceipt(QStringLiteral("PAYOUT"), QStringLiteral("2"));

    const IniFile last(root.filePath(QStringLiteral("work/prtmod/rcttmpPAYOUT.ini")));
    EXPECT_EQ(last.readString(QStringLiteral("head"), QStringLiteral("Code"), QString()), QStringLiteral("2"));
    EXPECT_EQ(last.readString(QStringLiteral("head"), QStringLiteral("HasBarcode"), QString()), QStringLiteral("0"));
    EXPECT_EQ(handOffLines(last.fileName()).last(), QStringLiteral("second"));
    EXPECT_EQ(handOffLines(last.fileName()).size(), 5);
    EXPECT_EQ(handOffLines(handOff(QStringLiteral("PAYOUT"), 1)).last(), QStringLiteral("second"));
    EXPECT_EQ(device.kicks, 0);  // peripherals off: no drawer
    EXPECT_TRUE(sentSince().isEmpty());
}

TEST_F(ReceiptPrintingTest, PrinterGoesFirstThenTheModule)
{
    Transcript transcript;
    TPOSPrinter recorded(transcript.io());
    ASSERT_TRUE(recorded.OpenPorts(QStringLiteral("COM1:"), 38400, QStringLiteral("missing"), 9600, 25));
    ReceiptSite both = site();
    both.printer = &recorded;
    both.drawer = nullptr;
    both.printModulePresent = true;
    both.pause = [&transcript](int milliseconds) { transcript.events << QStringLiteral("till pause %1").arg(milliseconds); };
    installModule();
    writeReceipt(QStringLiteral("creditnote/0103100042.txt"), {QStringLiteral("CREDIT NOTE"), QStringLiteral("0103100042")});

    ReceiptPrinting(both).PrintPaperMoneyReceipt(QStringLiteral("CREDITNOTE"), QStringLiteral("0103100042"));

    const qsizetype cutAt = transcript.events.lastIndexOf(QStringLiteral("COM1: 1D 56 42 00"));
    const qsizetype moduleDone = transcript.events.indexOf(QStringLiteral("till pause 100"));
    ASSERT_GE(cutAt, 0);
    EXPECT_GT(moduleDone, cutAt);
    EXPECT_TRUE(QFile::exists(handOff(QStringLiteral("CREDITNOTE"))));
    const IniFile ini(handOff(QStringLiteral("CREDITNOTE")));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("Code"), QString()), QStringLiteral("0103100042"));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("HasBarcode"), QString()), QStringLiteral("1"));
}

TEST_F(ReceiptPrintingTest, NothingSwitchedOnPrintsNothing)
{
    ReceiptSite off = site();
    off.peripheralsOn = false;
    writeReceipt(QStringLiteral("nosale/3.TXT"), {QStringLiteral("NO SALE")});
    ReceiptPrinting(off).PrintNoSaleReceipt(QStringLiteral("3"));
    EXPECT_TRUE(sentSince().isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(device.kicks, 0);

    ReceiptPrinting(off).PrintNoSaleReceipt(QStringLiteral("4"));  // no such file
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Message|Cannot open file")));
    EXPECT_TRUE(logText().contains(QStringLiteral("Cannot open file")));
}

TEST_F(ReceiptPrintingTest, MissingXReadNamesTheOperation)
{
    ReceiptPrinting(site()).PrintXReadReceipt(QStringLiteral("none"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Message|TDMHWS::PrintXReadReceiptCannot open file")));
    EXPECT_TRUE(sentSince().isEmpty());
}

TEST_F(ReceiptPrintingTest, EmptySaleFileIsAnErrorAndPrintsNothing)
{
    writeReceipt(QStringLiteral("transaction/9.TXT"), {});
    ReceiptPrinting(site()).PrintTransactionReceipt(QStringLiteral("9"), false);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("is empty")));
    EXPECT_EQ(sentSince(), statusRequest);  // only the drawer check
}

TEST_F(ReceiptPrintingTest, ReceiptNamesCannotLeaveTheirFolder)
{
    writeReceipt(QStringLiteral("secret.TXT"), {QStringLiteral("not a receipt")});
    ReceiptPrinting(site()).PrintTransactionReceipt(QStringLiteral("../secret"), false);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(sentSince().contains("not a receipt"));
}

TEST_F(ReceiptPrintingTest, LogoHeadsTheReceiptAndABrokenOneIsLeftOut)
{
    QImage picture(8, 1, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString logo = root.filePath(QStringLiteral("Images/logoprinter.bmp"));
    ASSERT_TRUE(picture.save(logo, "BMP"));

    ReceiptPrinting printing(site());
    printing.PrintReceiptHeader();
    const QByteArray raster = sel + "\n" + QByteArray("\x1D\x76\x30\x00\x01\x00\x01\x00", 8) + "\xFF";
    EXPECT_TRUE(sentSince().startsWith(centre + raster + smallFont));

    QFile broken(logo);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("garbage");
    broken.close();
    printing.PrintReceiptHeader();
    EXPECT_EQ(sentSince(), header());
}

TEST_F(ReceiptPrintingTest, ListPrintsItsLastLineAsBarcodeWhenAsked)
{
    ReceiptSite both = site();
    both.printModulePresent = true;
    installModule();

    // The journal hands over the till's own print list.
    printList = {QStringLiteral("DUPLICATE"), QStringLiteral("0101000999")};
    QString error;
    EXPECT_TRUE(ReceiptPrinting(both).PrintList(printList, QStringLiteral("Transaction"), true, &error));
    EXPECT_EQ(sentSince(), header() + line("DUPLICATE") + centre + barcode("0101000999") + line("0101000999") + cut);
    const IniFile first(handOff(QStringLiteral("Transaction")));
    EXPECT_EQ(first.readString(QStringLiteral("head"), QStringLiteral("Code"), QString()), QStringLiteral("0101000999"));
    EXPECT_EQ(handOffLines(first.fileName()).mid(4), QStringList({"DUPLICATE", "0101000999"}));

    EXPECT_TRUE(ReceiptPrinting(both).PrintList({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("Transaction"), false));
    EXPECT_EQ(sentSince(), header() + line("A") + line("B") + cut);
    const IniFile second(handOff(QStringLiteral("Transaction"), 1));
    // A list hands over HasBarcode 1 either way; only the code tells the barcode apart.
    EXPECT_EQ(first.readString(QStringLiteral("head"), QStringLiteral("HasBarcode"), QString()), QStringLiteral("1"));
    EXPECT_EQ(second.readString(QStringLiteral("head"), QStringLiteral("HasBarcode"), QString()), QStringLiteral("1"));
    EXPECT_EQ(second.readString(QStringLiteral("head"), QStringLiteral("Code"), QStringLiteral("?")), QString());

    EXPECT_FALSE(ReceiptPrinting(both).PrintList({}, QStringLiteral("Transaction"), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(shown.isEmpty());  // the caller reports
}

TEST_F(ReceiptPrintingTest, AListWithNowhereToGoSaysNoPrinterIsSetUp)
{
    ReceiptSite none = site();
    none.peripheralsOn = false;
    none.printModulePresent = false;
    QString error;
    EXPECT_FALSE(ReceiptPrinting(none).PrintList({QStringLiteral("DUPLICATE"), QStringLiteral("0101000999")},
                                                 QStringLiteral("Transaction"), true, &error));
    EXPECT_EQ(error, ReceiptPrinting::NoPrinterText);
    EXPECT_TRUE(sentSince().isEmpty());
    EXPECT_TRUE(shown.isEmpty());  // the caller reports

    // The print module alone is a way out.
    none.printModulePresent = true;
    installModule();
    EXPECT_TRUE(ReceiptPrinting(none).PrintList({QStringLiteral("DUPLICATE")}, QStringLiteral("Transaction"), false, &error));
}

TEST_F(ReceiptPrintingTest, ModuleThatHangsIsStoppedAndTheTillGoesOn)
{
    ReceiptSite withModule = site();
    withModule.printModulePresent = true;
    withModule.peripheralsOn = false;
    withModule.printModuleTimeLimitMs = 200;
    installModule("exec sleep 60\n");
    writeReceipt(QStringLiteral("payin/8.txt"), {QStringLiteral("PAYIN")});

    ReceiptPrinting(withModule).PrintPayReceipt(QStringLiteral("PAYIN"), QStringLiteral("8"));

    EXPECT_TRUE(logText().contains(QStringLiteral("The print module printmod did not finish within 0.2 seconds and was stopped.")));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ReceiptPrintingTest, ModuleThatCannotStartIsOnlyLogged)
{
    ReceiptSite gone = site();
    gone.printModulePresent = true;  // found at start-up, removed since
    gone.peripheralsOn = false;
    writeReceipt(QStringLiteral("payin/8.txt"), {QStringLiteral("PAYIN")});
    ReceiptPrinting(gone).PrintPayReceipt(QStringLiteral("PAYIN"), QStringLiteral("8"));
    EXPECT_TRUE(logText().contains(QStringLiteral("The print module printmod could not be started.")));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ReceiptPrintingTest, TitleBlockIsDashesStampDashes)
{
    QStringList list = {QStringLiteral("kept")};
    ReceiptPrinting(site()).AddReceiptTitle(list, QStringLiteral("PAYOUT"));
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.at(1), QString(56, u'-'));
    EXPECT_EQ(list.at(3), QString(56, u'-'));
    EXPECT_TRUE(list.at(2).endsWith(QStringLiteral(" B7 T3 PAYOUT")));
    EXPECT_TRUE(list.at(2).startsWith(ReceiptPrinting::TitleDateTime().section(u' ', 0, 0)));

    QStringList empty;
    ReceiptPrinting(site()).AddReceiptTitle(empty, QString());
    EXPECT_TRUE(empty.at(1).endsWith(QStringLiteral(" B7 T3 ")));
}

TEST_F(ReceiptPrintingTest, ReceiptFilesReadInEitherEncoding)
{
    QFile file(root.filePath(QStringLiteral("work/receipts/legacy.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Total \xA3" "5\r\nlast");  // Windows code page, no line break at the end
    file.close();
    EXPECT_EQ(ReceiptPrinting::LoadReceiptFile(file.fileName()), QStringList({QStringLiteral("Total £5"), QStringLiteral("last")}));
}

} // namespace

TEST_F(ReceiptPrintingTest, CardTerminalSlipInNormalFontCutTo56AndHandedOffAsPDQ)
{
    ReceiptSite both = site();
    both.printModulePresent = true;
    installModule();
    const QString longLine = QString(60, u'X');
    ReceiptPrinting(both).PrintCardTerminalSlip({QStringLiteral("CUSTOMER COPY"), longLine},
                                                QStringLiteral("pdq2026-01-02 103000"));

    const QByteArray normalFont = sel + QByteArray("\x1B\x4D\x00", 3);
    EXPECT_EQ(sentSince(), header() + line("") + normalFont + line("CUSTOMER COPY") + line(QByteArray(56, 'X')) + cut);
    const IniFile ini(handOff(QStringLiteral("PDQ")));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("Type"), QString()), QStringLiteral("PDQ"));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("Code"), QString()), QStringLiteral("pdq2026-01-02 103000"));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("HasBarcode"), QString()), QStringLiteral("0"));
    EXPECT_EQ(handOffLines(handOff(QStringLiteral("PDQ"))),
              QStringList({"Quorlan Shop", "1 High Street", "01234 567890", "VAT No: GB123", "CUSTOMER COPY", longLine}));
    EXPECT_TRUE(shown.isEmpty());
    // The terminal's receipt lines never reach the till log.
    EXPECT_FALSE(logText().contains(QStringLiteral("CUSTOMER COPY")));
}
