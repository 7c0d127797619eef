#include "till/foundation/peripherals/posprinter.h"

#include "till/foundation/peripherals/poscashdrawer.h"
#include "till/foundation/peripherals/printerror.h"
#include "till/foundation/peripherals/recordingline.h"
#include "till/foundation/peripherals/simulatedprinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

const QByteArray selectPrinter("\x1B\x3D\x01\x1B\x3D\x01", 6);
const QByteArray selectDisplay("\x1B\x3D\x00\x1B\x3D\x00\x1B\x3D\x02", 9);

// A printer on a real serial port: the far end of a pseudo-terminal.
class TPOSPrinterOnPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.isValid());
        printer = std::make_unique<TPOSPrinter>(device.io());
        ASSERT_TRUE(printer->OpenPorts(device.port(), 38400, QStringLiteral("missing-display"), 9600, 25));
        device.received();
        device.pauses.clear();
        sentBefore = device.received().size();
    }

    QByteArray sentSince()
    {
        const QByteArray all = device.received();
        const QByteArray fresh = all.mid(sentBefore);
        sentBefore = all.size();
        return fresh;
    }

    SimulatedPrinter device;
    std::unique_ptr<TPOSPrinter> printer;
    qsizetype sentBefore = 0;
};

TEST_F(TPOSPrinterOnPort, LongLineIsCutTo56Characters)
{
    const QString line = QString(56, u'x') + u'Y';
    printer->PrintLine(line);
    EXPECT_EQ(sentSince(), selectPrinter + QByteArray(56, 'x') + selectPrinter + "\n");
}

TEST_F(TPOSPrinterOnPort, TextGoesOutInTheTillCodePage)
{
    printer->PrintLine(QStringLiteral("Total £5 €2"));
    EXPECT_EQ(sentSince(), selectPrinter + QByteArray("Total \xA3" "5 \x80" "2") + selectPrinter + "\n");
}

// A description pasted with printer commands into an older back office: ESC ! 0 (print
// mode), GS V A (cut), DLE EOT (status request) and a NUL. None of them reaches the printer.
TEST_F(TPOSPrinterOnPort, ControlCharactersInATextNeverReachThePrinter)
{
    const QString hostile = QStringLiteral("JUMPER\x1b!0\x1dV") + QChar(u'A') + QStringLiteral("\x10\x04") + QChar(u'\0')
                            + QStringLiteral(" 49.00");
    printer->PrintLine(hostile);
    EXPECT_EQ(sentSince(), selectPrinter + QByteArray("JUMPER!0VA 49.00") + selectPrinter + "\n");

    // The 56 columns are counted without them.
    printer->PrintLine(QString(10, QChar(27)) + QString(56, u'x'));
    EXPECT_EQ(sentSince(), selectPrinter + QByteArray(56, 'x') + selectPrinter + "\n");
}

TEST_F(TPOSPrinterOnPort, FontAlignmentAndCut)
{
    printer->SmallFontOn();
    printer->AlignCentre();
    printer->AlignLeft();
    printer->SmallFontOff();
    printer->Cut();
    EXPECT_EQ(sentSince(), selectPrinter + "\x1B\x4D\x01" + selectPrinter + "\x1B\x61\x01" + selectPrinter
                               + QByteArray("\x1B\x61\x00", 3) + selectPrinter + QByteArray("\x1B\x4D\x00", 3)
                               + selectPrinter + "\n" + QByteArray("\x1D\x56\x42\x00", 4));
    EXPECT_EQ(device.pauses.last(), 600);
}

TEST_F(TPOSPrinterOnPort, BarcodeIsCode39OfWidth2)
{
    EXPECT_TRUE(printer->PrintBarcode(QStringLiteral("0101000123"), 7, 90));
    EXPECT_EQ(sentSince(), selectPrinter + "\x1D\x77\x02" + selectPrinter + "\x1D\x68\x5A" + selectPrinter + "\n"
                               + "\x1D\x6B\x45\x0A" + "0101000123");
}

TEST_F(TPOSPrinterOnPort, DrawerConfirmedAtFirstKickIsKickedOnce)
{
    printer->OpenDrawer();
    EXPECT_EQ(device.kicks, 1);
    EXPECT_EQ(device.statusRequests, 1);
    EXPECT_FALSE(device.pauses.contains(100));
}

TEST_F(TPOSPrinterOnPort, DrawerNeverConfirmedIsKickedTwice100msApart)
{
    device.opensOnKick = false;
    printer->OpenDrawer();
    EXPECT_EQ(device.kicks, 2);
    EXPECT_EQ(device.statusRequests, 2);
    EXPECT_EQ(device.pauses.count(100), 2);
    const QByteArray sent = sentSince();
    EXPECT_EQ(sent.count(QByteArray("\x1B\x70\x00\x0A\x14", 5)), 2);
}

TEST_F(TPOSPrinterOnPort, SilentPrinterCountsAsClosedDrawer)
{
    device.answersStatus = false;
    device.drawerOpen = true;
    EXPECT_FALSE(printer->IsDrawerOpen());
    TPOSCashDrawer drawer(printer.get(), true, true);
    EXPECT_FALSE(drawer.KeepWaiting());
}

TEST_F(TPOSPrinterOnPort, TillWaitsUntilTheDrawerIsClosed)
{
    device.closesAfterOpenAnswers = 3;
    TPOSCashDrawer drawer(printer.get(), true, true);
    drawer.Open();
    EXPECT_TRUE(drawer.IsOpen());
    int waits = 0;
    while (drawer.KeepWaiting())
        ++waits;
    EXPECT_EQ(waits, 1);  // open answers: confirm the kick, IsOpen, one wait; then closed
    EXPECT_FALSE(device.drawerOpen);
}

TEST_F(TPOSPrinterOnPort, DrawerSwitches)
{
    TPOSCashDrawer unused(printer.get(), false, true);
    unused.Open();
    EXPECT_EQ(device.kicks, 0);
    device.drawerOpen = true;
    EXPECT_FALSE(unused.IsOpen());
    EXPECT_FALSE(unused.KeepWaiting());
    EXPECT_EQ(device.statusRequests, 0);

    TPOSCashDrawer noWait(printer.get(), true, false);
    noWait.Open();
    EXPECT_EQ(device.kicks, 1);
    EXPECT_TRUE(noWait.IsOpen());
    EXPECT_FALSE(noWait.KeepWaiting());
}

TEST_F(TPOSPrinterOnPort, LogoIsPrintedAndAnUnreadableOneIsNotReplacedByIt)
{
    QTemporaryDir folder;
    QImage picture(8, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    const QString logo = folder.filePath(QStringLiteral("LOGOPRINTER.BMP"));
    ASSERT_TRUE(picture.save(logo, "BMP"));

    EXPECT_TRUE(printer->PrintLogo(logo));
    EXPECT_EQ(sentSince(), selectPrinter + "\n" + QByteArray("\x1D\x76\x30\x00\x01\x00\x02\x00", 8)
                               + QByteArray("\x80\x00", 2));
    EXPECT_EQ(device.pauses.last(), 75);

    QFile broken(logo);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    EXPECT_FALSE(printer->PrintLogo(logo));
    EXPECT_TRUE(sentSince().isEmpty());
    EXPECT_FALSE(printer->Logo().IsReady());

    try {
        printer->PrintLogo(folder.filePath(QStringLiteral("gone.bmp")));
        FAIL() << "a missing logo is an error";
    } catch (const PrintError &error) {
        EXPECT_EQ(error.text(), folder.filePath(QStringLiteral("gone.bmp")) + QStringLiteral(" does not exist!!!"));
    }
}

TEST(TPOSPrinterPorts, OnePortServesPrinterAndDisplayWhenNamesMatch)
{
    SimulatedPrinter device;
    ASSERT_TRUE(device.isValid());
    TPOSPrinter printer(device.io());
    ASSERT_TRUE(printer.OpenPorts(device.port(), 38400, device.port(), 9600, 25));
    EXPECT_TRUE(printer.HWInterface().IsShared());
    device.received();

    const qsizetype before = device.received().size();
    printer.HWInterface().ShowDisplayLines("HELLO", "");
    EXPECT_EQ(device.received().mid(before), selectDisplay + "\x0C" + "HELLO" + "\x0A\x0D");
}

TEST(TPOSPrinterPorts, ComNamesOfOneDeviceShareIt)
{
    Transcript transcript;
    TPOSPrinter printer(transcript.io());
    ASSERT_TRUE(printer.OpenPorts(QStringLiteral("COM1"), 38400, QStringLiteral("COM1:"), 9600, 25));
    EXPECT_TRUE(printer.HWInterface().IsShared());
    // Both opened without parity, one stop bit and 8 data bits; the display's rate wins.
    const SerialLineSettings used = transcript.applied.value(QStringLiteral("COM1:"));
    EXPECT_EQ(used.baudRate, 9600);
    EXPECT_EQ(used.parity, SerialParity::None);
    EXPECT_EQ(used.stopBits, SerialStopBits::One);
    EXPECT_EQ(used.dataBits, 8);
}

TEST(TPOSPrinterPorts, OnlyThePrinterPortDecides)
{
    Transcript transcript;
    TPOSPrinter printer(transcript.io());
    EXPECT_TRUE(printer.OpenPorts(QStringLiteral("COM1:"), 38400, QStringLiteral("missing"), 9600, 25));
    EXPECT_EQ(transcript.applied.value(QStringLiteral("COM1:")).baudRate, 38400);

    TPOSPrinter noPrinter(transcript.io());
    EXPECT_FALSE(noPrinter.OpenPorts(QStringLiteral("missing"), 38400, QStringLiteral("COM3:"), 9600, 25));
    EXPECT_FALSE(noPrinter.IsOpen());
}

} // namespace
