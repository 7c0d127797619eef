#include "till/foundation/peripherals/simulatedprinter.h"

#include "platform/serial/termiosserialline.h"

PeripheralIo SimulatedPrinter::io()
{
    PeripheralIo io;
    io.newLine = [] { return std::make_unique<TermiosSerialLine>(); };
    io.pause = [this](int milliseconds) {
        pauses << milliseconds;
        serve();
    };
    return io;
}

QByteArray SimulatedPrinter::received()
{
    serve();
    return m_received;
}

void SimulatedPrinter::serve()
{
    m_received += m_terminal.readAvailable();
    qsizetype index = m_scanned;
    while (index < m_received.size()) {
        const QByteArray rest = m_received.mid(index);
        if (rest.startsWith("\x1B\x70")) {
            if (rest.size() < 5)
                break;  // the rest of the kick is still on its way
            ++kicks;
            if (opensOnKick)
                drawerOpen = true;
            index += 5;
        } else if (rest.startsWith(QByteArray("\x10\x04\x01", 3))) {
            ++statusRequests;
            if (answersStatus) {
                if (drawerOpen && closesAfterOpenAnswers >= 0 && m_openAnswers >= closesAfterOpenAnswers)
                    drawerOpen = false;
                if (drawerOpen)
                    ++m_openAnswers;
                m_terminal.send(QByteArray(1, drawerOpen ? drawerOpenStatus : drawerClosedStatus));
            }
            index += 3;
        } else if ((rest == "\x1B" || rest == "\x10" || rest == QByteArray("\x10\x04", 2))) {
            break;  // a command cut between two reads
        } else {
            ++index;
        }
    }
    m_scanned = index;
}
