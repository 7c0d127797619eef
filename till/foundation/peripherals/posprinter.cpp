#include "till/foundation/peripherals/posprinter.h"

#include "platform/serial/serialportname.h"
#include "till/foundation/peripherals/devicetext.h"
#include "till/foundation/peripherals/printerror.h"

#include <QFileInfo>

namespace {

constexpr quint8 noParity = 0;
constexpr quint8 oneStopBit = 0;
constexpr quint8 eightDataBits = 8;

// "COM1:" and "COM1" are one device; so are a setting and the device path it maps to.
bool sameDevice(const QString &first, const QString &second)
{
    if (first == second)
        return true;
    const QString device = SerialPortName::deviceFor(first);
    return !device.isEmpty() && device == SerialPortName::deviceFor(second);
}

} // namespace

TPOSPrinter::TPOSPrinter(PeripheralIo io)
    : m_interface(commandDelay, std::move(io))
{
}

bool TPOSPrinter::OpenPorts(const QString &printerPort, int printerBaud, const QString &displayPort, int displayBaud,
                            int /*delay*/)
{
    m_interface.OpenAndSetupDisplayPort(displayPort, displayBaud, m_parity, oneStopBit, eightDataBits);
    if (sameDevice(printerPort, displayPort))
        m_interface.SharePrinterPort();
    else
        m_interface.OpenAndSetupPrinterPort(printerPort, printerBaud, noParity, oneStopBit, eightDataBits);
    return IsOpen();
}

void TPOSPrinter::PrintLine(const QString &text)
{
    m_interface.PrintLine(DeviceText(text, columns));
}

void TPOSPrinter::PrintLines(const QStringList &lines)
{
    for (const QString &line : lines)
        PrintLine(line);
}

bool TPOSPrinter::PrintBarcode(const QString &text, int /*number*/, int height)
{
    m_interface.SetBarcodeWidth(2);
    m_interface.SetBarcodeHeight(height);
    return m_interface.PrintBarcode(DeviceText(text, int(text.size())), 'E');
}

bool TPOSPrinter::PrintLogo(const QString &bitmapFile)
{
    if (!QFileInfo::exists(bitmapFile))
        throw PrintError(bitmapFile + QStringLiteral(" does not exist!!!"));
    // A logo that cannot be read prints nothing; the raster of an earlier logo must not be
    // printed in its place.
    if (!m_logo.LoadFromFile(bitmapFile)) {
        m_logo.Clear();
        return false;
    }
    return m_interface.PrintBitmap(&m_logo, logoPause);
}

void TPOSPrinter::OpenDrawer()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_interface.OpenDrawer();
        if (m_interface.IsDrawerOpen())
            return;
        m_interface.Pause(drawerRetryPause);
    }
}
