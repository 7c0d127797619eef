#pragma once

#include "platform/serial/serialline.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The till's access to one serial (COM) port. Every call is synchronous on the user interface
// thread; nothing is ever shown: a failure answers false or 0 and leaves a text in LastError().
// Parity and stop bits use the old platform's codes (parity 0 none, 1 odd, 2 even, 3 mark,
// 4 space; stop bits 0 one, 1 one and a half, 2 two), as the settings and callers know them.
class TSerialCOM
{
public:
    // The port's line; a termios serial line when none is given.
    explicit TSerialCOM(std::unique_ptr<SerialLine> line = nullptr);
    ~TSerialCOM();
    TSerialCOM(const TSerialCOM &) = delete;
    TSerialCOM &operator=(const TSerialCOM &) = delete;

    // Last error and port name emptied, the stored port state zeroed.
    void Reset();
    // Opens the named port ("COM1:", "/dev/ttyUSB0") for exclusive use and sets the time-outs;
    // the name is kept as given.
    bool Open(const QString &portName);
    void Close();
    // False (with "INVALID_HANDLE_VALUE") when the port is not open.
    bool IsOpen();
    // Reads wait at most 10 ms for the first byte; writes wait until every byte is taken.
    bool SetTimeouts();
    // baudRate -1, parity 255 and stopBits 255 keep the port's current value; the byte size
    // is always set. DTR and RTS are raised; output flow control is off.
    bool Setup(int baudRate, quint8 parity, quint8 stopBits, quint8 byteSize);
    // Drops what waits to be read, then what waits to be sent.
    bool Purge();
    // Bytes read (0 when closed or nothing arrived) and written (0 when closed).
    qint64 Read(char *buffer, qint64 count);
    qint64 Write(const char *buffer, qint64 count);
    qint64 Write(const QByteArray &bytes) { return Write(bytes.constData(), bytes.size()); }
    // The modem status bits (MS_CTS_ON ...); 0 when closed or on failure.
    quint32 GetModemStatus();
    void SetError(const QString &text) { m_lastError = text; }

    const QString &LastError() const { return m_lastError; }
    const QString &PortName() const { return m_portName; }
    // The port state as last read and changed by Setup.
    const SerialLineSettings &PortState() const { return m_portState; }

    static constexpr quint32 MS_CTS_ON = 0x0010;
    static constexpr quint32 MS_DSR_ON = 0x0020;
    static constexpr quint32 MS_RING_ON = 0x0040;
    static constexpr quint32 MS_RLSD_ON = 0x0080;

    static constexpr int readTimeoutMs = 10;

private:
    std::unique_ptr<SerialLine> m_line;
    SerialLineSettings m_portState;
    QString m_lastError;
    QString m_portName;
};
