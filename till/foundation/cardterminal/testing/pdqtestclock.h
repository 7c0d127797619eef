#pragma once

#include "till/foundation/cardterminal/pdqtiming.h"

#include <QCoreApplication>
#include <QList>
#include <functional>

// A card terminal's time in a test: pauses move the clock instead of sleeping, and the test
// may act at each pause (press a button, release the responder).
struct PdqTestClock
{
    qint64 now = 0;
    QList<int> pauses;
    std::function<void()> atPause;

    PdqTiming timing()
    {
        PdqTiming timing;
        timing.pause = [this](int milliseconds) {
            now += milliseconds;
            pauses << milliseconds;
            if (atPause)
                atPause();
        };
        timing.processEvents = [] { QCoreApplication::processEvents(); };
        timing.nowMs = [this] { return now; };
        return timing;
    }
};
