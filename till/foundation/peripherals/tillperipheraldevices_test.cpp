#include "till/foundation/peripherals/tillperipheraldevices.h"

#include "platform/messages/messages.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/phcustdisplay.h"
#include "till/foundation/peripherals/poscashdrawer.h"
#include "till/foundation/peripherals/posprinter.h"
#include "till/foundation/peripherals/simulatedprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TillPeripheralDevicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.isValid());
        hws.Settings->RootPath = root.path() + u'/';
        hws.Settings->HWEnabled = true;
        hws.Settings->PrtCOMPort = device.port();
        hws.Settings->PrtBaudRate = 38400;
        hws.Settings->DisCOMPort = device.port();
        hws.Settings->DisBaudRate = 9600;
        hws.Settings->DrwUse = true;
        hws.Settings->DrwWaitClosed = false;
        auto devices = std::make_unique<TillPeripheralDevices>(device.io());
        installed = devices.get();
        hws.SetPeripheralDevices(std::move(devices));
    }

    QTemporaryDir root;
    SimulatedPrinter device;
    TDMHWS hws;
    TillPeripheralDevices *installed = nullptr;
    ScriptedMessages messages;
};

TEST_F(TillPeripheralDevicesTest, StartUpOpensPrinterDrawerAndDisplay)
{
    QFile ini(root.filePath(QStringLiteral("custdisplay.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[login]\nLine0=Hello\n");
    ini.close();

    EXPECT_TRUE(hws.StartPeripherals());
    ASSERT_NE(hws.Printer, nullptr);
    ASSERT_NE(hws.Drawer, nullptr);
    ASSERT_NE(hws.Display, nullptr);
    EXPECT_TRUE(hws.Printer->HWInterface().IsShared());
    EXPECT_TRUE(hws.Drawer->UseDrawer());
    EXPECT_FALSE(hws.Drawer->WaitUntilClosed());
    EXPECT_TRUE(messages.requests().isEmpty());

    // The display was initialised and reads its texts from the work folder.
    EXPECT_TRUE(device.received().endsWith(QByteArray("\x1B\x3D\x02\x1B\x40", 5)));
    hws.Display->ShowMessage(QStringLiteral("login"));
    EXPECT_TRUE(device.received().endsWith(QByteArray("\x0C") + "Hello" + "\x0A\x0D"));
}

TEST_F(TillPeripheralDevicesTest, NoPrinterPortSwitchesThePeripheralsOff)
{
    hws.Settings->PrtCOMPort = QStringLiteral("COM99:");
    hws.Settings->DisCOMPort = device.port();
    EXPECT_FALSE(hws.StartPeripherals());
    EXPECT_FALSE(hws.Settings->HWEnabled);
    EXPECT_NE(hws.Printer, nullptr);  // the printer object stays, without a port
    EXPECT_EQ(hws.Drawer, nullptr);
    EXPECT_EQ(hws.Display, nullptr);
    EXPECT_EQ(messages.requests().size(), 1);
}

TEST_F(TillPeripheralDevicesTest, ClockAtExitThenPrinterPortClosed)
{
    hws.Settings->DisCOMPort = QStringLiteral("COM99:");  // printer on its own port
    ASSERT_TRUE(hws.StartPeripherals());
    device.received();
    const qsizetype before = device.received().size();

    hws.ShowDisplayClock();

    const QByteArray sent = device.received().mid(before);
    // Without a display port only the printer's selections reach the wire: clear, clock, show.
    EXPECT_EQ(sent.count(QByteArray("\x1B\x3D\x00", 3)), 6);
    EXPECT_FALSE(hws.Printer->IsOpen());
}

TEST_F(TillPeripheralDevicesTest, ReceiptSiteFollowsTheTill)
{
    ASSERT_TRUE(hws.StartPeripherals());
    hws.Header.companyName = QStringLiteral("Quorlan Shop");
    hws.Settings->TillBranchID = 4;
    hws.Settings->TillIsTrain = true;
    hws.PrintModulePresent = true;
    hws.Settings->StdPrtExeName = QStringLiteral("printmod.exe");

    const ReceiptSite site = TillPeripheralDevices::ReceiptSiteOf(hws);
    EXPECT_EQ(site.printer, hws.Printer);
    EXPECT_EQ(site.drawer, hws.Drawer);
    EXPECT_TRUE(site.peripheralsOn);
    EXPECT_TRUE(site.printModulePresent);
    EXPECT_EQ(site.printModuleName, QStringLiteral("printmod.exe"));
    EXPECT_EQ(site.programsFolder, hws.ExePath);
    EXPECT_EQ(site.header.companyName, QStringLiteral("Quorlan Shop"));
    EXPECT_EQ(site.branchId, 4);
    EXPECT_TRUE(site.training);
    EXPECT_EQ(site.dataPath, hws.Settings->GetDataPath());
    EXPECT_EQ(site.imagesPath, hws.Settings->GetImagesPath());
    EXPECT_EQ(site.printList, &hws.PrintList);
    EXPECT_EQ(site.log, &hws.Log());

    site.showMessage(QStringLiteral("Paper out"), QStringLiteral("Message"));
    EXPECT_TRUE(messages.sawText(QStringLiteral("Paper out")));
}

} // namespace
