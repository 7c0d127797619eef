#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for tests: the code under test opens devicePath() as its serial port,
// the test holds the other end and reads exactly what was written, or answers like a device.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_device >= 0; }
    // The serial device the code under test opens.
    const QString &devicePath() const { return m_path; }

    // Whatever has arrived so far.
    QByteArray readAvailable();
    // Bytes until count have arrived (or guardMs passed without them: then what came).
    QByteArray readExactly(int count, int guardMs = 2000);
    // Everything that arrives until the line stays silent for quietMs.
    QByteArray readUntilQuiet(int quietMs = 100);

    // Sends bytes to the code under test, as the device would.
    bool send(const QByteArray &bytes);

private:
    int m_device = -1;  // the test's end
    int m_port = -1;    // the serial end, kept open so the pair lives while the port closes
    QString m_path;
};
