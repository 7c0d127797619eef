#pragma once

#include <functional>

// The sale screen's call points for work still to come: the keys and events the screen routes
// but nothing handles yet. Each is empty until a later feature sets it; the screen calls them
// through call(), so an empty point does nothing.
struct PosCallPoints
{
    std::function<void()> blankKey;         // ButtonBlank
    std::function<void()> blank2Key;        // ButtonBlank2
    std::function<void()> logoDoubleClick;  // a double click on the logo
    std::function<void()> screenClosing;    // the sale screen closes

    static void call(const std::function<void()> &point)
    {
        if (point)
            point();
    }
};
