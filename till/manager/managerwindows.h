#pragma once

#include <functional>

class QWidget;

// The windows of the till's end of day that the manager menu opens, set by the program. Each
// is called after the menu has checked the button's right, with the menu as the parent of the
// window it opens modally; one left unset opens nothing. An error the call throws is logged
// (and, for the X and Z reads, shown) by the menu.
struct ManagerWindows
{
    // The journal of past transactions ("Journal").
    std::function<void(QWidget *parent)> openJournal;
    // The X read window, its title "X Read" ("X-Read").
    std::function<void(QWidget *parent)> openXRead;
    // The Z read, run to its end or abandoned ("Z-Read"): true when it was done, which closes
    // the menu and signs the cashier off with the float given up.
    std::function<bool(QWidget *parent)> runZRead;
};
