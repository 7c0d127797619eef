#pragma once

#include "common/dialogs/formloading.h"

#include <QPointer>
#include <QString>

// Holder of the busy window, kept as a local object around slow work so that the window goes
// away when the work ends by any path (an exception included).
class TWaitClass
{
public:
    TWaitClass();
    ~TWaitClass();
    TWaitClass(const TWaitClass &) = delete;
    TWaitClass &operator=(const TWaitClass &) = delete;

    // Creates the window on first use; later calls only change the text (and reset the bar
    // when asked).
    void Show(const QString &text, bool resetColourBar = false);
    // Closes and frees the window; a later Show creates a new one.
    void Close();

    TFormLoading *Window() const { return m_window; }

private:
    QPointer<TFormLoading> m_window;
};
