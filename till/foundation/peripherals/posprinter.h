#pragma once

#include "till/foundation/peripherals/peripheralio.h"
#include "till/foundation/peripherals/phbitmap.h"
#include "till/foundation/peripherals/phwinterface.h"

#include <QString>
#include <QStringList>

// The till's receipt printer: a 56-column ESC/POS printer on a serial port, with the cash
// drawer on its kick-out connector and, optionally, the customer display behind the same port.
class TPOSPrinter
{
public:
    static constexpr int commandDelay = 20;
    static constexpr int columns = 56;
    static constexpr int logoPause = 75;
    static constexpr int drawerRetryPause = 100;
    static constexpr int barcodeHeight = 90;

    explicit TPOSPrinter(PeripheralIo io = PeripheralIo::System());

    // Opens the display port first; the printer shares it when both names denote the same
    // device, otherwise opens its own. Both run without parity, with one stop bit and 8 data
    // bits. The delay argument is not used: the printer paces itself by its own command delay.
    // Returns IsOpen(): only the printer port decides whether the peripherals start.
    bool OpenPorts(const QString &printerPort, int printerBaud, const QString &displayPort, int displayBaud,
                   int delay);
    bool IsOpen() const { return m_interface.IsPrinterOpen(); }

    // The text cut to its first 56 characters, then a line feed.
    void PrintLine(const QString &text);
    void PrintLines(const QStringList &lines);
    void SmallFontOn() { m_interface.SetFont(1); }
    void SmallFontOff() { m_interface.SetFont(0); }
    void AlignCentre() { m_interface.SetJustification(1); }
    void AlignLeft() { m_interface.SetJustification(0); }
    void Cut() { m_interface.FeedAndCut(); }
    // A CODE39 barcode of module width 2; number is not used.
    bool PrintBarcode(const QString &text, int number, int height);
    // Throws PrintError ("<path> does not exist!!!") for a missing file. A file that cannot
    // be read as a bitmap prints no logo at all; false then.
    bool PrintLogo(const QString &bitmapFile);
    bool IsDrawerOpen() { return m_interface.IsDrawerOpen(); }
    // Kicks the drawer; when the printer does not report it open, kicks once more.
    void OpenDrawer();

    void SetParity(quint8 parity) { m_parity = parity; }
    TPHWInterface &HWInterface() { return m_interface; }
    const TPHBitmap &Logo() const { return m_logo; }

private:
    TPHWInterface m_interface;
    TPHBitmap m_logo;
    quint8 m_parity = 0;
};
