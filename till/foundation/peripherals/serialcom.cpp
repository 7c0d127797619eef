/*
 * Puts a small, error-code style interface over one SerialLine. Setup, Purge, Read, Write and
 * GetModemStatus first pass through IsOpen, which also stores the error text for a closed port. A
 * later success in these calls does not clear that text, so it describes the latest recorded
 * failure, not the latest call. Reset empties it, on construction and when an open port is closed.
 */
#include "till/foundation/peripherals/serialcom.h"

#include "platform/serial/termiosserialline.h"

namespace {

const QString invalidHandle = QStringLiteral("INVALID_HANDLE_VALUE");

bool parityFromCode(quint8 code, SerialParity &parity)
{
    switch (code) {
    case 0: parity = SerialParity::None; return true;
    case 1: parity = SerialParity::Odd; return true;
    case 2: parity = SerialParity::Even; return true;
    case 3: parity = SerialParity::Mark; return true;
    case 4: parity = SerialParity::Space; return true;
    default: return false;
    }
}

bool stopBitsFromCode(quint8 code, SerialStopBits &stopBits)
{
    switch (code) {
    case 0: stopBits = SerialStopBits::One; return true;
    case 1: stopBits = SerialStopBits::OneAndHalf; return true;
    case 2: stopBits = SerialStopBits::Two; return true;
    default: return false;
    }
}

} // namespace

// A null line is replaced here, so m_line is never null and the other methods use it unchecked.
TSerialCOM::TSerialCOM(std::unique_ptr<SerialLine> line)
    : m_line(line ? std::move(line) : std::make_unique<TermiosSerialLine>())
{
    Reset();
}

TSerialCOM::~TSerialCOM()
{
    Close();
}

void TSerialCOM::Reset()
{
    m_lastError.clear();
    m_portName.clear();
    m_portState = SerialLineSettings{};
}

bool TSerialCOM::Open(const QString &portName)
{
    // Closing comes first because its Reset would wipe the new name. The name is stored before the
    // attempt, so a failed open still reports which port was tried.
    Close();
    m_portName = portName;
    if (!m_line->open(portName)) {
        SetError(invalidHandle);
        return false;
    }
    return SetTimeouts();
}

void TSerialCOM::Close()
{
    // Returning early leaves the name and error text of a failed Open readable.
    if (!m_line->isOpen())
        return;
    m_line->close();
    Reset();
}

bool TSerialCOM::IsOpen()
{
    if (m_line->isOpen())
        return true;
    SetError(invalidHandle);
    return false;
}

bool TSerialCOM::SetTimeouts()
{
    if (!IsOpen())
        return false;
    return m_line->setReadTimeout(readTimeoutMs);
}

bool TSerialCOM::Setup(int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize)
{
    if (!IsOpen())
        return false;
    const std::optional<SerialLineSettings> current = m_line->settings();
    if (!current) {
        SetError(QStringLiteral("GetCommState failed."));
        return false;
    }
    // Starting from the line's own settings is what lets the "keep" values work. The stored state
    // then holds the requested values even if applying them fails.
    m_portState = *current;

    // An unknown code leaves its field unchanged and blocks applySettings: parity 9 makes valid
    // false, so nothing reaches the line.
    bool valid = true;
    if (baudRate != -1)
        m_portState.baudRate = baudRate;
    if (parity != 255)
        valid = parityFromCode(parity, m_portState.parity) && valid;
    if (stopBits != 255)
        valid = stopBitsFromCode(stopBits, m_portState.stopBits) && valid;
    m_portState.dataBits = byteSize;

    if (!valid || !m_line->applySettings(m_portState)) {
        SetError(QStringLiteral("SetCommState failed."));
        return false;
    }
    return true;
}

bool TSerialCOM::Purge()
{
    if (!IsOpen())
        return false;
    // Both results are taken before they are combined; joining the calls directly with && would
    // skip the output when the input fails.
    const bool input = m_line->discardInput();
    const bool output = m_line->discardOutput();
    return input && output;
}

qint64 TSerialCOM::Read(char *buffer, qint64 count)
{
    if (!IsOpen())
        return 0;
    const qint64 read = m_line->read(buffer, count);
    // A negative count, such as RecordingLine's -1, becomes 0.
    return read > 0 ? read : 0;
}

qint64 TSerialCOM::Write(const char *buffer, qint64 count)
{
    if (!IsOpen())
        return 0;
    const qint64 written = m_line->write(buffer, count);
    return written > 0 ? written : 0;
}

quint32 TSerialCOM::GetModemStatus()
{
    if (!IsOpen())
        return 0;
    const std::optional<SerialModemLines> lines = m_line->modemLines();
    if (!lines) {
        SetError(QStringLiteral("GetCommModemStatus failed."));
        return 0;
    }
    // Clear to send with data set ready gives 0x0010 | 0x0020 = 0x0030. With no line raised the
    // result is 0 and no error is set.
    quint32 status = 0;
    if (lines->clearToSend)
        status |= MS_CTS_ON;
    if (lines->dataSetReady)
        status |= MS_DSR_ON;
    if (lines->ring)
        status |= MS_RING_ON;
    if (lines->carrierDetect)
        status |= MS_RLSD_ON;
    return status;
}
