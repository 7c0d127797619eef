#include "till/foundation/peripherals/phwinterface.h"

#include "till/foundation/peripherals/phbitmap.h"
#include "till/foundation/peripherals/recordingline.h"
#include "till/foundation/peripherals/serialcom.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// How the ports are wired before the operation runs.
enum class Wiring {
    PrinterOnly,      // printer on COM1:, last device selected: printer
    TwoPorts,         // display on COM3:, printer on COM1:, last device selected: printer
    DisplayShared,    // display and printer on COM1:, last device selected: display
};

struct OperationCase
{
    const char *name;
    Wiring wiring;
    std::function<void(TPHWInterface &)> operation;
    QStringList expected;
};

void PrintTo(const OperationCase &c, std::ostream *out)
{
    *out << c.name;
}

const QString P1 = QStringLiteral("COM1: 1B 3D 01");  // select the printer, on the printer's port
const QString P0 = QStringLiteral("COM1: 1B 3D 00");  // select the display, on the printer's port
const QString pause20 = QStringLiteral("pause 20");

void wire(TPHWInterface &hardware, Wiring wiring)
{
    switch (wiring) {
    case Wiring::PrinterOnly:
        ASSERT_TRUE(hardware.OpenAndSetupPrinterPort(QStringLiteral("COM1:"), 38400, 0, 0, 8));
        break;
    case Wiring::TwoPorts:
        ASSERT_TRUE(hardware.OpenAndSetupDisplayPort(QStringLiteral("COM3:"), 9600, 0, 0, 8));
        ASSERT_TRUE(hardware.OpenAndSetupPrinterPort(QStringLiteral("COM1:"), 38400, 0, 0, 8));
        break;
    case Wiring::DisplayShared:
        ASSERT_TRUE(hardware.OpenAndSetupDisplayPort(QStringLiteral("COM1:"), 38400, 0, 0, 8));
        ASSERT_TRUE(hardware.SharePrinterPort());
        hardware.SelectDevice(TPHWInterface::DisplayDevice);
        break;
    }
}

class OperationBytes : public ::testing::TestWithParam<OperationCase>
{
};

TEST_P(OperationBytes, SendsExactlyTheseBytesAndPauses)
{
    const OperationCase &c = GetParam();
    Transcript transcript;
    TPHWInterface hardware(20, transcript.io());
    wire(hardware, c.wiring);
    transcript.events.clear();

    c.operation(hardware);
    EXPECT_EQ(transcript.events, c.expected) << c.name;
}

QByteArray text(const char *value)
{
    return QByteArray(value);
}

INSTANTIATE_TEST_SUITE_P(
    Printer, OperationBytes,
    ::testing::Values(
        OperationCase{"PrintText", Wiring::PrinterOnly, [](TPHWInterface &h) { h.PrintText(text("AB")); },
                      {P1, P1, "COM1: 41 42"}},
        OperationCase{"PrintLine", Wiring::PrinterOnly, [](TPHWInterface &h) { h.PrintLine(text("AB")); },
                      {P1, P1, "COM1: 41 42", P1, P1, "COM1: 0A", pause20}},
        OperationCase{"FeedLines7", Wiring::PrinterOnly, [](TPHWInterface &h) { h.FeedLines(7); },
                      {P1, P1, "COM1: 0A", pause20, "COM1: 0A", "COM1: 0A", "COM1: 0A", "COM1: 0A", "COM1: 0A",
                       pause20, "COM1: 0A"}},
        OperationCase{"FeedAndCut", Wiring::PrinterOnly, [](TPHWInterface &h) { h.FeedAndCut(); },
                      {P1, P1, "COM1: 0A", pause20, "COM1: 1D 56 42 00", "pause 600"}},
        OperationCase{"SmallFont", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetFont(1); },
                      {P1, P1, "COM1: 1B 4D 01"}},
        OperationCase{"NormalFont", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetFont(0); },
                      {P1, P1, "COM1: 1B 4D 00"}},
        OperationCase{"Centre", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetJustification(1); },
                      {P1, P1, "COM1: 1B 61 01"}},
        OperationCase{"Left", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetJustification(0); },
                      {P1, P1, "COM1: 1B 61 00"}},
        OperationCase{"BarcodeHeight90", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetBarcodeHeight(90); },
                      {P1, P1, "COM1: 1D 68 5A"}},
        OperationCase{"BarcodeHeight0", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetBarcodeHeight(0); }, {}},
        OperationCase{"BarcodeHeight256", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetBarcodeHeight(256); }, {}},
        OperationCase{"BarcodeWidth2", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetBarcodeWidth(2); },
                      {P1, P1, "COM1: 1D 77 02"}},
        OperationCase{"BarcodeWidth1", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetBarcodeWidth(1); }, {}},
        OperationCase{"BarcodeWidth7", Wiring::PrinterOnly, [](TPHWInterface &h) { h.SetBarcodeWidth(7); }, {}},
        OperationCase{"Code39", Wiring::PrinterOnly, [](TPHWInterface &h) { EXPECT_TRUE(h.PrintBarcode(text("01020"), 'E')); },
                      {P1, P1, "COM1: 0A", pause20, "COM1: 1D 6B 45 05 30 31 30 32 30", pause20}},
        OperationCase{"Code39Empty", Wiring::PrinterOnly, [](TPHWInterface &h) { EXPECT_FALSE(h.PrintBarcode(text(""), 'E')); },
                      {P1, P1, "COM1: 0A", pause20}},
        OperationCase{"ItfOddLength", Wiring::PrinterOnly, [](TPHWInterface &h) { EXPECT_TRUE(h.PrintBarcode(text("1234567"), 'F')); },
                      {P1, P1, "COM1: 0A", pause20, "COM1: 1D 6B 46 06 31 32 33 34 35 36", pause20}},
        OperationCase{"Code128Refused", Wiring::PrinterOnly, [](TPHWInterface &h) { EXPECT_FALSE(h.PrintBarcode(text("1234"), 'I')); },
                      {P1, P1, "COM1: 0A", pause20}},
        OperationCase{"KickDrawerOutOfRange", Wiring::PrinterOnly, [](TPHWInterface &h) { h.KickDrawer(0, 300, -1); },
                      {"COM1: 1B 70 00 0A 14", pause20}},
        OperationCase{"OpenDrawer", Wiring::PrinterOnly, [](TPHWInterface &h) { h.OpenDrawer(); },
                      {pause20, P1, P1, "COM1: 1B 70 00 0A 14", pause20}},
        OperationCase{"ReadStatus", Wiring::PrinterOnly, [](TPHWInterface &h) { h.ReadStatus(); },
                      {P1, P1, pause20, "COM1: 10 04 01", pause20}},
        OperationCase{"BitmapWithout", Wiring::PrinterOnly, [](TPHWInterface &h) { EXPECT_FALSE(h.PrintBitmap(nullptr, 75)); },
                      {pause20, P1, P1, "COM1: 0A", pause20}}),
    [](const ::testing::TestParamInfo<OperationCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Display, OperationBytes,
    ::testing::Values(
        OperationCase{"InitDisplay", Wiring::TwoPorts, [](TPHWInterface &h) { h.InitDisplay(); },
                      {pause20, P0, P0, pause20, "COM3: 1B 3D 02", "COM3: 1B 40"}},
        OperationCase{"ClearAfterPrinting", Wiring::TwoPorts, [](TPHWInterface &h) { h.ClearDisplay(); },
                      {pause20, P0, P0, pause20, "COM3: 1B 3D 02", "COM3: 0C"}},
        OperationCase{"TwoLines", Wiring::TwoPorts,
                      [](TPHWInterface &h) {
                          h.SelectDevice(TPHWInterface::DisplayDevice);
                          h.ShowDisplayLines(text("TOTAL"), text("9.99"));
                      },
                      {pause20, P0, P0, pause20, "COM3: 1B 3D 02", P0, P0, "COM3: 1B 3D 02", "COM3: 0C",
                       "COM3: 54 4F 54 41 4C", "COM3: 0A 0D", "COM3: 39 2E 39 39", pause20}},
        OperationCase{"FullFirstLineWraps", Wiring::DisplayShared,
                      [](TPHWInterface &h) { h.ShowDisplayLines(text("ABCDEFGHIJKLMNOPQRST"), text("X")); },
                      {P0, P0, "COM1: 1B 3D 02", "COM1: 0C", "COM1: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54",
                       "COM1: 58", pause20}},
        OperationCase{"ClockCapped", Wiring::DisplayShared, [](TPHWInterface &h) { h.SetDisplayClock(25, 61); },
                      {P0, P0, "COM1: 1B 3D 02", "COM1: 1F 54 17 3B"}},
        OperationCase{"Clock", Wiring::DisplayShared, [](TPHWInterface &h) { h.SetDisplayClock(9, 5); },
                      {P0, P0, "COM1: 1B 3D 02", "COM1: 1F 54 09 05"}},
        OperationCase{"ShowClock", Wiring::DisplayShared, [](TPHWInterface &h) { h.ShowDisplayClock(); },
                      {P0, P0, "COM1: 1B 3D 02", "COM1: 1F 55"}},
        OperationCase{"SharedPrinterLine", Wiring::DisplayShared, [](TPHWInterface &h) { h.PrintLine(text("A")); },
                      {pause20, P1, P1, "COM1: 41", P1, P1, "COM1: 0A", pause20}}),
    [](const ::testing::TestParamInfo<OperationCase> &info) { return std::string(info.param.name); });

struct LengthCase
{
    char system;
    int length;
    int sent;
};

TEST(TPHWInterfaceBarcode, LengthsFollowTheSymbology)
{
    const LengthCase cases[] = {
        {'A', 10, 0}, {'A', 11, 11}, {'A', 12, 12}, {'A', 13, 0}, {'B', 11, 11}, {'B', 12, 12}, {'B', 13, 0},
        {'C', 11, 0}, {'C', 12, 12},  {'C', 13, 13}, {'C', 14, 0}, {'D', 6, 0},   {'D', 7, 7},   {'D', 8, 8},
        {'D', 9, 0},  {'E', 0, 0},    {'E', 1, 1},   {'E', 255, 255}, {'E', 256, 0}, {'F', 7, 6}, {'F', 8, 8}, {'F', 255, 254}, {'F', 256, 0}, {'F', 257, 0},
        {'F', 1, 0},  {'G', 255, 255}, {'H', 1, 1},  {'I', 1, 0},  {'I', 2, 2},   {'J', 5, 0},   {'e', 5, 0},
    };
    for (const LengthCase &c : cases) {
        EXPECT_EQ(TPHWInterface::BarcodeLength(QByteArray(c.length, '1'), c.system), c.sent)
            << c.system << " with " << c.length;
    }
}

TEST(TPHWInterfaceBarcode, Code39Of255CharactersIsPrinted)
{
    Transcript transcript;
    TPHWInterface hardware(20, transcript.io());
    hardware.OpenAndSetupPrinterPort(QStringLiteral("COM1:"), 38400, 0, 0, 8);
    EXPECT_TRUE(hardware.PrintBarcode(QByteArray(255, 'A'), 'E'));
    EXPECT_EQ(transcript.bytesTo(QStringLiteral("COM1:")).right(259), QByteArray("\x1D\x6B\x45\xFF") + QByteArray(255, 'A'));
}

class TPHWInterfacePorts : public ::testing::Test
{
protected:
    Transcript transcript;
    TPHWInterface hardware{20, transcript.io()};
};

TEST_F(TPHWInterfacePorts, DelayIsAtLeastOneMillisecond)
{
    hardware.SetDelay(0);
    EXPECT_EQ(hardware.Delay(), 1);
    hardware.SetDelay(-5);
    EXPECT_EQ(hardware.Delay(), 1);
}

TEST_F(TPHWInterfacePorts, SetupTakesSevenOrEightDataBits)
{
    ASSERT_TRUE(hardware.OpenAndSetupPrinterPort(QStringLiteral("COM1:"), 19200, 0, 0, 5));
    EXPECT_EQ(transcript.applied.value(QStringLiteral("COM1:")).dataBits, 8);
    EXPECT_EQ(transcript.applied.value(QStringLiteral("COM1:")).baudRate, 19200);
    ASSERT_TRUE(hardware.SetupPrinterPort(-1, 255, 255, 7));
    EXPECT_EQ(transcript.applied.value(QStringLiteral("COM1:")).dataBits, 7);
}

TEST_F(TPHWInterfacePorts, SecondPrinterPortIsRefused)
{
    ASSERT_TRUE(hardware.OpenPrinterPort(QStringLiteral("COM1:")));
    EXPECT_FALSE(hardware.OpenPrinterPort(QStringLiteral("COM2:")));
    EXPECT_EQ(hardware.PrinterPort()->PortName(), QStringLiteral("COM1:"));
}

TEST_F(TPHWInterfacePorts, PrinterThatDidNotOpenLosesItsBytes)
{
    EXPECT_FALSE(hardware.OpenAndSetupPrinterPort(QStringLiteral("missing"), 38400, 0, 0, 8));
    EXPECT_FALSE(hardware.IsPrinterOpen());
    hardware.PrintLine("lost");
    hardware.OpenDrawer();
    EXPECT_FALSE(hardware.IsDrawerOpen());
    EXPECT_TRUE(transcript.writes.isEmpty());
}

TEST_F(TPHWInterfacePorts, SharedPortFollowsTheDisplay)
{
    ASSERT_TRUE(hardware.OpenAndSetupDisplayPort(QStringLiteral("COM1:"), 38400, 0, 0, 8));
    ASSERT_TRUE(hardware.SharePrinterPort());
    EXPECT_TRUE(hardware.IsShared());
    EXPECT_EQ(hardware.PrinterPort(), hardware.DisplayPort());
    EXPECT_FALSE(hardware.SetupPrinterPort(38400, 0, 0, 8));

    hardware.ClosePrinterPort();  // a shared port is the display's: it stays
    EXPECT_TRUE(hardware.IsPrinterOpen());

    hardware.CloseDisplayPort();
    EXPECT_FALSE(hardware.IsShared());
    EXPECT_EQ(hardware.PrinterPort(), nullptr);
    EXPECT_FALSE(hardware.IsPrinterOpen());
}

TEST_F(TPHWInterfacePorts, SharingNeedsADisplayPort)
{
    ASSERT_TRUE(hardware.OpenPrinterPort(QStringLiteral("COM1:")));
    EXPECT_FALSE(hardware.SharePrinterPort());
    EXPECT_TRUE(hardware.IsPrinterOpen());
}

struct StatusCase
{
    QByteArray answer;
    bool drawerOpen;
};

TEST_F(TPHWInterfacePorts, DrawerStateComesFromTheStatusByte)
{
    ASSERT_TRUE(hardware.OpenAndSetupPrinterPort(QStringLiteral("COM1:"), 38400, 0, 0, 8));
    const StatusCase cases[] = {
        {QByteArray(1, 0x12), true},   // fixed bits right, pin 3 low
        {QByteArray(1, 0x16), false},  // pin 3 high
        {QByteArray(), false},         // silent printer
        {QByteArray(1, 0x13), false},  // bit 0 set: no valid answer
        {QByteArray(1, 0x10), false},  // bit 1 clear
        {QByteArray(1, 0x02), false},  // bit 4 clear
        {QByteArray(1, char(0x92)), false},  // bit 7 set
    };
    for (const StatusCase &c : cases) {
        transcript.input[QStringLiteral("COM1:")] = c.answer;
        EXPECT_EQ(hardware.IsDrawerOpen(), c.drawerOpen) << Transcript::hex(c.answer).toStdString();
        EXPECT_EQ(hardware.Status().ModemStatus, TSerialCOM::MS_CTS_ON | TSerialCOM::MS_DSR_ON);
    }
}

TEST_F(TPHWInterfacePorts, BitmapIsFramedByFeedAndDelays)
{
    ASSERT_TRUE(hardware.OpenAndSetupPrinterPort(QStringLiteral("COM1:"), 38400, 0, 0, 8));
    transcript.events.clear();
    // A raster needs a picture: one all-white row of 8 dots.
    TPHBitmap empty;
    EXPECT_TRUE(hardware.PrintBitmap(&empty, 75));  // not ready: only the feed goes out
    EXPECT_EQ(transcript.events, QStringList({pause20, P1, P1, "COM1: 0A", pause20}));
    EXPECT_EQ(hardware.CurrentDevice(), TPHWInterface::NoDevice);
}

} // namespace
