/*
 * Replaces serial hardware with in-memory lines. The lines made by one Transcript hold a reference
 * to it, so writes from several ports and the pauses between them land in one ordered event list.
 * Reads take their bytes from the transcript's input, filled in advance or by the onWrite
 * callback, and its fail flags make single calls fail. The Transcript must outlive both the
 * PeripheralIo and its lines.
 */
#include "till/foundation/peripherals/recordingline.h"

PeripheralIo Transcript::io()
{
    PeripheralIo io;
    io.newLine = [this] { return std::make_unique<RecordingLine>(*this); };
    io.pause = [this](int milliseconds) { events << QStringLiteral("pause %1").arg(milliseconds); };
    return io;
}

QString Transcript::hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QByteArray Transcript::bytesTo(const QString &port) const
{
    QByteArray all;
    // The two lists run in parallel: write() appends to both, so one index names the same write in
    // each.
    for (qsizetype index = 0; index < writes.size(); ++index) {
        if (writePorts.at(index) == port)
            all += writes.at(index);
    }
    return all;
}

bool RecordingLine::open(const QString &portName)
{
    m_name = portName;
    m_open = !portName.startsWith(QStringLiteral("missing"));
    return m_open;
}

bool RecordingLine::setReadTimeout(int milliseconds)
{
    readTimeout = milliseconds;
    return m_open;
}

std::optional<SerialLineSettings> RecordingLine::settings()
{
    if (!m_open || m_transcript.failGetState)
        return std::nullopt;
    return m_settings;
}

bool RecordingLine::applySettings(const SerialLineSettings &settings)
{
    if (!m_open || m_transcript.failSetState)
        return false;
    m_settings = settings;
    m_transcript.applied[m_name] = settings;
    return true;
}

bool RecordingLine::discardInput()
{
    if (!m_open)
        return false;
    m_transcript.input.remove(m_name);
    return true;
}

qint64 RecordingLine::read(char *data, qint64 maxSize)
{
    if (!m_open)
        return -1;
    // Looking up a port without input inserts an empty entry, so the read answers 0 rather than
    // failing. With two bytes waiting, a request for four returns those two.
    QByteArray &waiting = m_transcript.input[m_name];
    const qint64 count = qMin<qint64>(maxSize, waiting.size());
    std::copy_n(waiting.constData(), count, data);
    waiting.remove(0, count);
    return count;
}

qint64 RecordingLine::write(const char *data, qint64 size)
{
    if (!m_open)
        return -1;
    const QByteArray bytes(data, size);
    m_transcript.events << m_name + u' ' + Transcript::hex(bytes);
    m_transcript.writes << bytes;
    m_transcript.writePorts << m_name;
    // Runs after the bytes are recorded and before write() returns, so an answer added to input is
    // ready for the caller's next read.
    if (m_transcript.onWrite)
        m_transcript.onWrite(m_name, bytes);
    return size;
}

std::optional<SerialModemLines> RecordingLine::modemLines()
{
    if (!m_open || m_transcript.failModemStatus)
        return std::nullopt;
    SerialModemLines lines;
    lines.clearToSend = true;
    lines.dataSetReady = true;
    return lines;
}
