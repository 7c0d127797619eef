#pragma once

#include "platform/serial/serialline.h"

#include <functional>

// What the peripherals need of the machine: a serial line for each port they open and the
// pauses that pace a printer without flow control. Tests put recording lines and pauses that
// do not sleep in their place.
struct PeripheralIo
{
    SerialLineFactory newLine;
    std::function<void(int milliseconds)> pause;

    // Termios serial lines and real sleeps.
    static PeripheralIo System();
};
