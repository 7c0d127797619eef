#pragma once

#include <QtGlobal>

// One answer of the receipt printer to its status request (DLE EOT 1), with the port's modem
// status read at the same time.
class TPHStatus
{
public:
    void Clear()
    {
        ModemStatus = 0;
        PrinterStatus = 0;
    }

    // The fixed bits of the answer: bit 0 clear, bit 1 set, bit 4 set, bit 7 clear. A printer
    // that did not answer leaves 0, which is not valid.
    bool IsValid() const
    {
        return (PrinterStatus & 0x01) == 0 && (PrinterStatus & 0x02) != 0 && (PrinterStatus & 0x10) != 0
               && (PrinterStatus & 0x80) == 0;
    }

    // Bit 2 is the drawer kick-out connector (pin 3): clear while the drawer is open.
    bool IsDrawerOpen() const { return IsValid() && (PrinterStatus & 0x04) == 0; }

    quint32 ModemStatus = 0;
    quint8 PrinterStatus = 0;
};
