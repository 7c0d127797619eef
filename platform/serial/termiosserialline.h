#pragma once

#include "platform/serial/serialline.h"

struct termios;

// A serial port driven through termios. The port is opened for exclusive use, switched to raw
// 8-bit transfer (no line-end translation, no software or hardware flow control) and used
// without blocking the process for ever: reads wait at most the read time-out, and a write
// that the device stops taking is given up after the write stall limit.
class TermiosSerialLine : public SerialLine
{
public:
    TermiosSerialLine() = default;
    ~TermiosSerialLine() override;
    TermiosSerialLine(const TermiosSerialLine &) = delete;
    TermiosSerialLine &operator=(const TermiosSerialLine &) = delete;

    bool open(const QString &portName) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    bool setReadTimeout(int milliseconds) override;
    std::optional<SerialLineSettings> settings() override;
    bool applySettings(const SerialLineSettings &settings) override;
    bool discardInput() override;
    bool discardOutput() override;
    qint64 read(char *data, qint64 maxSize) override;
    qint64 write(const char *data, qint64 size) override;
    std::optional<SerialModemLines> modemLines() override;

    // How long a write may make no progress before it gives up and returns what it wrote.
    // A real port without flow control never stalls; this only guards the till against a
    // device that has stopped taking bytes.
    void setWriteStallLimit(int milliseconds) { m_writeStallLimit = milliseconds; }

    static constexpr int defaultWriteStallLimit = 10000;

    // The termios speed for a baud rate, and back; 0 when there is none.
    static unsigned speedFor(int baudRate);
    static int baudRateFor(unsigned speed);

    // Line settings into and out of a terminal mode; false for a rate or size termios lacks.
    // (A pseudo-terminal keeps only rate and stop bits: it always runs 8 bits without parity.)
    static bool writeMode(const SerialLineSettings &settings, termios &mode);
    static SerialLineSettings readMode(const termios &mode);

private:
    int m_fd = -1;
    int m_readTimeout = 0;
    int m_writeStallLimit = defaultWriteStallLimit;
};
