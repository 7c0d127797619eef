#pragma once

#include "platform/serial/serialline.h"
#include "till/foundation/peripherals/peripheralio.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// For tests: serial lines that record every write, with the pauses between them, in one
// transcript ("COM1: 1B 3D 01", "pause 20"), so byte sequences and pacing can be compared with
// a table. A port named "missing..." does not open.
class Transcript
{
public:
    // Lines and pauses for the interface under test.
    PeripheralIo io();

    QStringList events;
    // Bytes a port answers to its next reads, by port name.
    QMap<QString, QByteArray> input;
    // Called after each write; may add to input (a device answering a request).
    std::function<void(const QString &port, const QByteArray &bytes)> onWrite;

    bool failGetState = false;
    bool failSetState = false;
    bool failModemStatus = false;
    // The settings applied last, by port name.
    QMap<QString, SerialLineSettings> applied;

    static QString hex(const QByteArray &bytes);
    // The events of one port only, writes joined: everything that port received.
    QByteArray bytesTo(const QString &port) const;
    QList<QByteArray> writes;  // every write's bytes, in order
    QStringList writePorts;    // the port of each write
};

class RecordingLine : public SerialLine
{
public:
    explicit RecordingLine(Transcript &transcript) : m_transcript(transcript) {}

    bool open(const QString &portName) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool setReadTimeout(int milliseconds) override;
    std::optional<SerialLineSettings> settings() override;
    bool applySettings(const SerialLineSettings &settings) override;
    bool discardInput() override;
    bool discardOutput() override { return m_open; }
    qint64 read(char *data, qint64 maxSize) override;
    qint64 write(const char *data, qint64 size) override;
    std::optional<SerialModemLines> modemLines() override;

    int readTimeout = -1;

private:
    Transcript &m_transcript;
    QString m_name;
    bool m_open = false;
    SerialLineSettings m_settings{38400, SerialParity::None, SerialStopBits::One, 8};
};
