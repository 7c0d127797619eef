#pragma once

#include "platform/serial/pseudoterminal.h"
#include "till/foundation/peripherals/peripheralio.h"

#include <QByteArray>
#include <QList>

// For tests: a receipt printer with a cash drawer at the far end of a pseudo-terminal. The till
// opens port() as its real serial port; during each of the till's pauses the printer takes
// what has arrived, opens its drawer on a kick and answers status requests (DLE EOT 1) with
// the drawer's state.
class SimulatedPrinter
{
public:
    static constexpr char drawerOpenStatus = 0x12;    // fixed bits 1 and 4; bit 2 clear: open
    static constexpr char drawerClosedStatus = 0x16;

    bool isValid() const { return m_terminal.isValid(); }
    QString port() const { return m_terminal.devicePath(); }

    // Termios lines, and pauses that let the printer serve instead of sleeping.
    PeripheralIo io();
    void serve();
    // Everything the till has sent so far.
    QByteArray received();

    bool answersStatus = true;
    bool opensOnKick = true;
    // The drawer reports open this many times, then the cashier has closed it (-1: never).
    int closesAfterOpenAnswers = -1;
    bool drawerOpen = false;

    int kicks = 0;
    int statusRequests = 0;
    QList<int> pauses;

private:
    PseudoTerminal m_terminal;
    QByteArray m_received;
    qsizetype m_scanned = 0;
    int m_openAnswers = 0;
};
