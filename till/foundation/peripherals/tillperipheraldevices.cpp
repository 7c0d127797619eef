#include "till/foundation/peripherals/tillperipheraldevices.h"

#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/phcustdisplay.h"
#include "till/foundation/peripherals/poscashdrawer.h"
#include "till/foundation/peripherals/posprinter.h"

#include <QTime>

TillPeripheralDevices::TillPeripheralDevices(PeripheralIo io)
    : m_io(std::move(io))
{
}

TillPeripheralDevices::~TillPeripheralDevices()
{
    m_display.reset();
    m_drawer.reset();
    m_printer.reset();
}

bool TillPeripheralDevices::Open(TDMHWS &hws)
{
    m_display.reset();
    m_drawer.reset();
    m_printer = std::make_unique<TPOSPrinter>(m_io);

    const TPOSSetupClass &settings = *hws.Settings;
    m_printer->OpenPorts(settings.PrtCOMPort, settings.PrtBaudRate, settings.DisCOMPort, settings.DisBaudRate,
                         settings.PrtDelay);
    if (!m_printer->IsOpen())
        return false;

    m_drawer = std::make_unique<TPOSCashDrawer>(m_printer.get(), settings.DrwUse, settings.DrwWaitClosed);
    m_display = std::make_unique<TPHCustDisplay>();
    m_display->SetInterface(&m_printer->HWInterface());
    m_display->SetIniFolder(settings.GetDataPath());
    m_display->Init();
    return true;
}

void TillPeripheralDevices::ShowClock()
{
    if (!m_printer)
        return;
    TPHWInterface &hardware = m_printer->HWInterface();
    const QTime now = QTime::currentTime();
    hardware.ClearDisplay();
    hardware.SetDisplayClock(now.hour(), now.minute());
    hardware.ShowDisplayClock();
    hardware.ClosePrinterPort();
}
