#pragma once

class TDMHWS;
class TPOSPrinter;
class TPOSCashDrawer;
class TPHCustDisplay;

// The serial receipt printer, cash drawer and customer display plug into the till through this
// interface. They live in their own library (peripherals/), which links this one; the program
// installs them with TDMHWS::SetPeripheralDevices before the start-up runs. Without them the
// till behaves as a till whose serial ports cannot be opened.
class PeripheralDevices
{
public:
    // Frees the display, the drawer and the printer, in this order.
    virtual ~PeripheralDevices() = default;

    // Creates the printer and opens the ports named by the settings of hws (the display port
    // first; the printer shares it when both names are equal). When the printer port is open,
    // creates the drawer (DrwUse, DrwWaitClosed) and the display (its custdisplay.ini in the
    // work folder) and initialises the display. Returns whether the printer port is open.
    // May throw; TDMHWS logs the exception and switches the peripherals off.
    virtual bool Open(TDMHWS &hws) = 0;

    // The objects made by Open; null before it, and the drawer and display stay null when the
    // printer port did not open.
    virtual TPOSPrinter *Printer() const = 0;
    virtual TPOSCashDrawer *Drawer() const = 0;
    virtual TPHCustDisplay *Display() const = 0;

    // At exit: clear the customer display, set its clock to the current hour and minute,
    // switch it to the clock and close the printer port. Only called when Printer() exists.
    virtual void ShowClock() = 0;
};
