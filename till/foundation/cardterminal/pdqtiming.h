#pragma once

#include <QtGlobal>
#include <functional>

// The card terminal's pauses, its processing of pending screen events and its clock, in one
// place so that tests replace them: a test never sleeps, it moves its own clock.
struct PdqTiming
{
    std::function<void(int milliseconds)> pause;
    std::function<void()> processEvents;
    std::function<qint64()> nowMs;  // a monotonic clock in milliseconds

    // Real sleeps, the application's pending events and a steady clock.
    static PdqTiming System();
};
