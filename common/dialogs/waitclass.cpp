#include "common/dialogs/waitclass.h"

#include "common/dialogs/formloading.h"

#include <QTimer>

TWaitClass::TWaitClass() = default;

TWaitClass::~TWaitClass()
{
    Close();
}

void TWaitClass::Show(const QString &text, bool resetColourBar)
{
    if (!m_window)
        m_window = new TFormLoading();
    // The bar runs as fast as the event loop lets it while slow work holds the thread.
    m_window->Timer1->setInterval(1);
    m_window->ShowText(text, resetColourBar);
}

void TWaitClass::Close()
{
    if (!m_window)
        return;
    m_window->close();
    // Freed from the event loop: Close may be reached from inside the window's own timer tick,
    // which lets pending messages run.
    m_window->deleteLater();
    m_window = nullptr;
}
