#pragma once

#include "till/foundation/peripherals/peripheralio.h"
#include "till/foundation/peripherals/phstatus.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TPHBitmap;
class TSerialCOM;

// Turns the till's printing, drawer and display requests into ESC/POS bytes on up to two serial
// ports: the receipt printer's and the customer display's. The two may be one port (a pole
// display behind the printer); the printer then shares the display's port object.
//
// Before each operation the wanted device is selected: ESC = n twice on the printer port
// (1 printer, 0 display), and for the display ESC = 2 on the display port. A pause of the
// command delay precedes a selection that changes the device, and follows line feeds, barcodes,
// drawer kicks and rasters, because the printer has no flow control.
//
// Writes to a port that is not open are lost; only the open and set-up operations and
// PrintBarcode answer false.
class TPHWInterface
{
public:
    enum Device { NoDevice = -1, DisplayDevice = 0, PrinterDevice = 1 };

    explicit TPHWInterface(int commandDelay, PeripheralIo io = PeripheralIo::System());
    ~TPHWInterface();
    TPHWInterface(const TPHWInterface &) = delete;
    TPHWInterface &operator=(const TPHWInterface &) = delete;

    // Raises 0 or less to 1 ms.
    void SetDelay(int milliseconds);
    int Delay() const { return m_delay; }

    // Ports.
    bool OpenPrinterPort(const QString &portName);
    bool SetupPrinterPort(int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize);
    bool OpenAndSetupPrinterPort(const QString &portName, int baudRate, quint8 parity, quint8 stopBits,
                                 quint8 byteSize);
    bool OpenDisplayPort(const QString &portName);
    bool SetupDisplayPort(int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize);
    bool OpenAndSetupDisplayPort(const QString &portName, int baudRate, quint8 parity, quint8 stopBits,
                                 quint8 byteSize);
    bool SharePrinterPort();
    bool IsPrinterOpen() const;
    void ClosePrinterPort();
    void CloseDisplayPort();

    // Printer.
    void PrintText(const QByteArray &text);
    void PrintLine(const QByteArray &text);
    void FeedLines(int count);
    void FeedAndCut();
    void SetFont(quint8 font);
    void SetJustification(quint8 justification);
    void SetBarcodeHeight(int dots);
    void SetBarcodeWidth(int moduleWidth);
    bool PrintBarcode(const QByteArray &text, char system);
    bool PrintBitmap(const TPHBitmap *bitmap, int extraPause);
    void KickDrawer(int pin, int onTime, int offTime);
    void OpenDrawer();
    void ReadStatus();
    bool IsDrawerOpen();

    // Display.
    void InitDisplay();
    void ClearDisplay();
    void ShowDisplayLines(const QByteArray &line1, const QByteArray &line2);
    void SetDisplayClock(int hour, int minute);
    void ShowDisplayClock();

    void SelectDevice(int device);

    // The number of barcode data bytes to send for the text in the barcode system ('A'..'I'),
    // 0 when the text is empty or its length is outside the system's range.
    static int BarcodeLength(const QByteArray &text, char system);

    TSerialCOM *PrinterPort() const;
    TSerialCOM *DisplayPort() const { return m_displayPort.get(); }
    bool IsShared() const { return m_shared; }
    int CurrentDevice() const { return m_currentDevice; }
    const TPHStatus &Status() const { return m_status; }
    void Pause(int milliseconds) const;

    static constexpr int cutPause = 600;
    static constexpr int displayColumns = 20;

private:
    bool setupPort(TSerialCOM *port, int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize);
    void sendToPrinter(const QByteArray &bytes);
    void sendToDisplay(const QByteArray &bytes);

    PeripheralIo m_io;
    std::unique_ptr<TSerialCOM> m_ownPrinterPort;
    std::unique_ptr<TSerialCOM> m_displayPort;
    TPHStatus m_status;
    bool m_shared = false;
    int m_delay = 1;
    int m_currentDevice = NoDevice;
};
