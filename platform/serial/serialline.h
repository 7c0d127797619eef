#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };

// The line settings of a serial port.
struct SerialLineSettings
{
    int baudRate = 0;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    int dataBits = 8;
};

// The modem status inputs of a serial port.
struct SerialModemLines
{
    bool clearToSend = false;
    bool dataSetReady = false;
    bool ring = false;
    bool carrierDetect = false;
};

// One serial port, used synchronously: every call blocks until it is done and there is no
// reader thread and no event loop behind it. The till's devices talk to their ports through
// this interface so that tests can put a recording line in place of a real one.
class SerialLine
{
public:
    virtual ~SerialLine() = default;

    // portName is the name from the settings ("COM1:", "/dev/ttyUSB0"); see SerialPortName.
    virtual bool open(const QString &portName) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // How long read() waits for the first byte when nothing is buffered.
    virtual bool setReadTimeout(int milliseconds) = 0;

    virtual std::optional<SerialLineSettings> settings() = 0;
    // Applies the settings, raw 8-bit transfer without flow control, and raises the DTR and
    // RTS lines where the device has them.
    virtual bool applySettings(const SerialLineSettings &settings) = 0;

    virtual bool discardInput() = 0;
    virtual bool discardOutput() = 0;

    // Returns what is buffered (up to maxSize), waiting at most the read time-out for the
    // first byte; 0 when nothing came. -1 on a failure.
    virtual qint64 read(char *data, qint64 maxSize) = 0;
    // Returns once every byte was handed to the driver; the count written, -1 on a failure.
    virtual qint64 write(const char *data, qint64 size) = 0;

    // Empty when the device cannot report its modem lines.
    virtual std::optional<SerialModemLines> modemLines() = 0;
};

using SerialLineFactory = std::function<std::unique_ptr<SerialLine>()>;
