#include "till/foundation/cardterminal/pdqtiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

PdqTiming PdqTiming::System()
{
    PdqTiming timing;
    timing.pause = [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
    timing.processEvents = [] { QCoreApplication::processEvents(); };
    timing.nowMs = [] {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.elapsed();
    };
    return timing;
}
