#pragma once

class TPOSPrinter;

// The cash drawer on the receipt printer's kick-out connector, with the till's two switches:
// whether a drawer is fitted (DrwUse) and whether the till waits until it is closed
// (DrwWaitClosed).
class TPOSCashDrawer
{
public:
    TPOSCashDrawer(TPOSPrinter *printer, bool useDrawer = true, bool waitUntilClosed = true)
        : m_printer(printer), m_useDrawer(useDrawer), m_waitUntilClosed(waitUntilClosed)
    {
    }

    void Open();
    bool IsOpen();
    // One status request per call: true while the till should go on waiting for the drawer.
    bool KeepWaiting();

    void SetUseDrawer(bool use) { m_useDrawer = use; }
    void SetWaitUntilClosed(bool wait) { m_waitUntilClosed = wait; }
    bool UseDrawer() const { return m_useDrawer; }
    bool WaitUntilClosed() const { return m_waitUntilClosed; }

private:
    TPOSPrinter *m_printer;
    bool m_useDrawer;
    bool m_waitUntilClosed;
};
