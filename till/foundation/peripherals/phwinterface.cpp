#include "till/foundation/peripherals/phwinterface.h"

#include "till/foundation/peripherals/phbitmap.h"
#include "till/foundation/peripherals/serialcom.h"

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(static_cast<char>(value));
    return result;
}

const char LF = 0x0A;

} // namespace

TPHWInterface::TPHWInterface(int commandDelay, PeripheralIo io)
    : m_io(std::move(io))
{
    SetDelay(commandDelay);
}

TPHWInterface::~TPHWInterface()
{
    CloseDisplayPort();
    ClosePrinterPort();
}

void TPHWInterface::SetDelay(int milliseconds)
{
    m_delay = milliseconds <= 0 ? 1 : milliseconds;
}

void TPHWInterface::Pause(int milliseconds) const
{
    if (m_io.pause)
        m_io.pause(milliseconds);
}

TSerialCOM *TPHWInterface::PrinterPort() const
{
    return m_shared ? m_displayPort.get() : m_ownPrinterPort.get();
}

// ---- ports ----

bool TPHWInterface::OpenPrinterPort(const QString &portName)
{
    m_currentDevice = NoDevice;
    if (PrinterPort())
        return false;
    m_ownPrinterPort = std::make_unique<TSerialCOM>(m_io.newLine ? m_io.newLine() : nullptr);
    return m_ownPrinterPort->Open(portName);
}

bool TPHWInterface::setupPort(TSerialCOM *port, int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize)
{
    if (byteSize != 7 && byteSize != 8)
        byteSize = 8;
    const bool done = port->Setup(baudRate, parity, stopBits, byteSize);
    port->Purge();
    return done;
}

bool TPHWInterface::SetupPrinterPort(int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize)
{
    m_currentDevice = NoDevice;
    TSerialCOM *port = PrinterPort();
    if (!port || m_shared || !port->IsOpen())
        return false;
    const bool done = setupPort(port, baudRate, parity, stopBits, byteSize);
    SelectDevice(PrinterDevice);
    return done;
}

bool TPHWInterface::OpenAndSetupPrinterPort(const QString &portName, int baudRate, quint8 parity, quint8 stopBits,
                                            quint8 byteSize)
{
    const bool opened = OpenPrinterPort(portName);
    const bool setUp = SetupPrinterPort(baudRate, parity, stopBits, byteSize);
    return opened && setUp;
}

bool TPHWInterface::OpenDisplayPort(const QString &portName)
{
    m_currentDevice = NoDevice;
    if (m_displayPort)
        return false;
    m_displayPort = std::make_unique<TSerialCOM>(m_io.newLine ? m_io.newLine() : nullptr);
    return m_displayPort->Open(portName);
}

bool TPHWInterface::SetupDisplayPort(int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize)
{
    m_currentDevice = NoDevice;
    if (!m_displayPort || !m_displayPort->IsOpen())
        return false;
    const bool done = setupPort(m_displayPort.get(), baudRate, parity, stopBits, byteSize);
    SelectDevice(DisplayDevice);
    return done;
}

bool TPHWInterface::OpenAndSetupDisplayPort(const QString &portName, int baudRate, quint8 parity, quint8 stopBits,
                                            quint8 byteSize)
{
    const bool opened = OpenDisplayPort(portName);
    const bool setUp = SetupDisplayPort(baudRate, parity, stopBits, byteSize);
    return opened && setUp;
}

bool TPHWInterface::SharePrinterPort()
{
    m_currentDevice = NoDevice;
    if (!m_displayPort)
        return false;
    m_ownPrinterPort.reset();
    m_shared = true;
    return IsPrinterOpen();
}

bool TPHWInterface::IsPrinterOpen() const
{
    TSerialCOM *port = PrinterPort();
    return port && port->IsOpen();
}

void TPHWInterface::ClosePrinterPort()
{
    m_currentDevice = NoDevice;
    if (m_shared)
        return;
    m_ownPrinterPort.reset();
}

void TPHWInterface::CloseDisplayPort()
{
    m_currentDevice = NoDevice;
    m_displayPort.reset();
    m_shared = false;
}

// ---- device selection ----

void TPHWInterface::SelectDevice(int device)
{
    const bool changed = device != m_currentDevice;
    m_currentDevice = device;
    if (changed)
        Pause(m_delay);
    if (TSerialCOM *printer = PrinterPort()) {
        const QByteArray select = bytes({0x1B, 0x3D, device});
        printer->Write(select);
        printer->Write(select);
    }
    if (device == DisplayDevice) {
        if (changed)
            Pause(m_delay);
        if (m_displayPort)
            m_displayPort->Write(bytes({0x1B, 0x3D, 0x02}));
    }
}

void TPHWInterface::sendToPrinter(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    if (TSerialCOM *printer = PrinterPort())
        printer->Write(data);
}

void TPHWInterface::sendToDisplay(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    if (m_displayPort)
        m_displayPort->Write(data);
}

// ---- printer ----

void TPHWInterface::PrintText(const QByteArray &text)
{
    SelectDevice(PrinterDevice);
    sendToPrinter(text);
}

void TPHWInterface::PrintLine(const QByteArray &text)
{
    PrintText(text);
    FeedLines(1);
}

void TPHWInterface::FeedLines(int count)
{
    SelectDevice(PrinterDevice);
    for (int index = 0; index < count; ++index) {
        sendToPrinter(QByteArray(1, LF));
        if (index % 5 == 0)
            Pause(m_delay);
    }
}

void TPHWInterface::FeedAndCut()
{
    FeedLines(1);
    sendToPrinter(bytes({0x1D, 0x56, 0x42, 0x00}));
    Pause(cutPause);
}

void TPHWInterface::SetFont(quint8 font)
{
    SelectDevice(PrinterDevice);
    sendToPrinter(bytes({0x1B, 0x4D, font}));
}

void TPHWInterface::SetJustification(quint8 justification)
{
    SelectDevice(PrinterDevice);
    sendToPrinter(bytes({0x1B, 0x61, justification}));
}

void TPHWInterface::SetBarcodeHeight(int dots)
{
    if (dots < 1 || dots > 255)
        return;
    SelectDevice(PrinterDevice);
    sendToPrinter(bytes({0x1D, 0x68, dots}));
}

void TPHWInterface::SetBarcodeWidth(int moduleWidth)
{
    if (moduleWidth < 2 || moduleWidth > 6)
        return;
    SelectDevice(PrinterDevice);
    sendToPrinter(bytes({0x1D, 0x77, moduleWidth}));
}

int TPHWInterface::BarcodeLength(const QByteArray &text, char system)
{
    const int length = static_cast<int>(text.size());
    if (length == 0)
        return 0;
    const auto within = [length](int lowest, int highest) { return length >= lowest && length <= highest ? length : 0; };
    switch (system) {
    case 'A':
    case 'B': return within(11, 12);
    case 'C': return within(12, 13);
    case 'D': return within(7, 8);
    case 'E':
    case 'G':
    case 'H': return within(1, 255);
    case 'F': {
        // ITF encodes digit pairs: an odd length loses its last character.
        const int fitting = within(1, 255);
        return fitting - fitting % 2;
    }
    case 'I': return within(2, 255);
    default: return 0;
    }
}

bool TPHWInterface::PrintBarcode(const QByteArray &text, char system)
{
    FeedLines(1);
    const int length = BarcodeLength(text, system);
    if (length == 0 || system == 'I')
        return false;
    sendToPrinter(bytes({0x1D, 0x6B, system, length}) + text.left(length));
    Pause(m_delay);
    return true;
}

bool TPHWInterface::PrintBitmap(const TPHBitmap *bitmap, int extraPause)
{
    m_currentDevice = NoDevice;
    FeedLines(1);
    if (!bitmap)
        return false;
    bitmap->SendRaster(PrinterPort(), m_delay, extraPause, [this](int milliseconds) { Pause(milliseconds); });
    m_currentDevice = NoDevice;
    return true;
}

void TPHWInterface::KickDrawer(int pin, int onTime, int offTime)
{
    if (onTime < 0 || onTime > 255)
        onTime = 10;
    if (offTime < 0 || offTime > 255)
        offTime = 20;
    sendToPrinter(bytes({0x1B, 0x70, pin, onTime, offTime}));
    Pause(m_delay);
}

void TPHWInterface::OpenDrawer()
{
    m_currentDevice = NoDevice;
    SelectDevice(PrinterDevice);
    KickDrawer(0, 10, 20);
}

void TPHWInterface::ReadStatus()
{
    SelectDevice(PrinterDevice);
    Pause(m_delay);
    sendToPrinter(bytes({0x10, 0x04, 0x01}));
    Pause(m_delay);
    if (TSerialCOM *printer = PrinterPort()) {
        char answer = 0;
        if (printer->Read(&answer, 1) == 1)
            m_status.PrinterStatus = static_cast<quint8>(answer);
    }
}

bool TPHWInterface::IsDrawerOpen()
{
    m_status.Clear();
    if (TSerialCOM *printer = PrinterPort())
        m_status.ModemStatus = printer->GetModemStatus();
    ReadStatus();
    return m_status.IsDrawerOpen();
}

// ---- display ----

void TPHWInterface::InitDisplay()
{
    m_currentDevice = NoDevice;
    SelectDevice(DisplayDevice);
    sendToDisplay(bytes({0x1B, 0x40}));
}

void TPHWInterface::ClearDisplay()
{
    SelectDevice(DisplayDevice);
    sendToDisplay(bytes({0x0C}));
}

void TPHWInterface::ShowDisplayLines(const QByteArray &line1, const QByteArray &line2)
{
    ClearDisplay();
    sendToDisplay(line1);
    // A full first line wraps to the second by itself.
    if (line1.size() < displayColumns)
        sendToDisplay(bytes({0x0A, 0x0D}));
    sendToDisplay(line2);
    Pause(m_delay);
}

void TPHWInterface::SetDisplayClock(int hour, int minute)
{
    SelectDevice(DisplayDevice);
    sendToDisplay(bytes({0x1F, 0x54, qBound(0, hour, 23), qBound(0, minute, 59)}));
}

void TPHWInterface::ShowDisplayClock()
{
    SelectDevice(DisplayDevice);
    sendToDisplay(bytes({0x1F, 0x55}));
}
