#include "till/foundation/peripherals/poscashdrawer.h"

#include "till/foundation/peripherals/posprinter.h"

void TPOSCashDrawer::Open()
{
    if (m_useDrawer && m_printer)
        m_printer->OpenDrawer();
}

bool TPOSCashDrawer::IsOpen()
{
    return m_useDrawer && m_printer && m_printer->IsDrawerOpen();
}

bool TPOSCashDrawer::KeepWaiting()
{
    return m_useDrawer && m_waitUntilClosed && m_printer && m_printer->IsDrawerOpen();
}
