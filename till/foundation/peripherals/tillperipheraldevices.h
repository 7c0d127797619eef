#pragma once

#include "till/foundation/dmhws.h"
#include "till/foundation/peripheraldevices.h"
#include "till/foundation/peripherals/peripheralio.h"
#include "till/foundation/peripherals/receiptprinting.h"

#include <memory>

// The till's serial peripherals as the hardware data module sees them: the receipt printer
// with its serial ports, the cash drawer and the customer display.
class TillPeripheralDevices : public PeripheralDevices
{
public:
    explicit TillPeripheralDevices(PeripheralIo io = PeripheralIo::System());
    ~TillPeripheralDevices() override;

    bool Open(TDMHWS &hws) override;
    TPOSPrinter *Printer() const override { return m_printer.get(); }
    TPOSCashDrawer *Drawer() const override { return m_drawer.get(); }
    TPHCustDisplay *Display() const override { return m_display.get(); }
    void ShowClock() override;

    // What the receipt printing needs of the till, as it stands now. Defined here in the
    // header so that the hardware data module can use it without linking this library.
    static ReceiptSite ReceiptSiteOf(TDMHWS &hws);

private:
    PeripheralIo m_io;
    std::unique_ptr<TPOSPrinter> m_printer;
    std::unique_ptr<TPOSCashDrawer> m_drawer;
    std::unique_ptr<TPHCustDisplay> m_display;
};

inline ReceiptSite TillPeripheralDevices::ReceiptSiteOf(TDMHWS &hws)
{
    const TPOSSetupClass &settings = *hws.Settings;
    ReceiptSite site;
    site.printer = hws.Printer;
    site.drawer = hws.Drawer;
    site.peripheralsOn = settings.HWEnabled;
    site.printModulePresent = hws.PrintModulePresent;
    site.printModuleName = settings.StdPrtExeName;
    site.programsFolder = hws.ExePath;
    site.training = settings.TillIsTrain;
    site.branchId = settings.TillBranchID;
    site.posId = settings.TillPOSID;
    site.dataPath = settings.GetDataPath();
    site.imagesPath = settings.GetImagesPath();
    site.header = hws.Header;
    site.printList = &hws.PrintList;
    site.log = &hws.Log();
    site.showMessage = [&hws](const QString &text, const QString &caption) { hws.ShowMsg(text, caption); };
    return site;
}
