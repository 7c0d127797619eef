#include "till/foundation/peripherals/peripheralio.h"

#include "platform/serial/termiosserialline.h"

#include <QThread>

PeripheralIo PeripheralIo::System()
{
    PeripheralIo io;
    io.newLine = [] { return std::make_unique<TermiosSerialLine>(); };
    io.pause = [](int milliseconds) {
        if (milliseconds > 0)
            QThread::msleep(static_cast<unsigned long>(milliseconds));
    };
    return io;
}
