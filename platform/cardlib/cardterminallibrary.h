#pragma once

#include "platform/cardlib/eftposoneway.h"

#include <QLibrary>
#include <QString>

// The card-terminal library loaded at run time. The bare name is looked for in the programs'
// folder first, then on the system's library path (LD_LIBRARY_PATH, the linker cache, the
// standard folders); never in the current folder. On Linux the file of "pdq_eftpos_oneway" is
// libpdq_eftpos_oneway.so.
//
// Each entry point is bound when the library has it and null otherwise; a library that
// cannot be loaded leaves all four null.
class CardTerminalLibrary
{
public:
    CardTerminalLibrary() = default;
    ~CardTerminalLibrary();
    CardTerminalLibrary(const CardTerminalLibrary &) = delete;
    CardTerminalLibrary &operator=(const CardTerminalLibrary &) = delete;

    // Loads the library once; true when it is loaded. programsFolder empty: the running
    // program's folder.
    bool load(const QString &bareName = QStringLiteral(EFTPOS_ONEWAY_LIBRARY_NAME),
              const QString &programsFolder = QString());
    void unload();
    bool isLoaded() const { return m_library.isLoaded(); }
    // The file that was loaded, or why nothing was.
    QString fileName() const { return m_library.fileName(); }
    const QString &errorString() const { return m_error; }

    EftposOneWaySetupFunction setup = nullptr;
    EftposOneWayLogFunction log = nullptr;
    EftposOneWayPurchaseFunction purchase = nullptr;
    EftposOneWayRefundFunction refund = nullptr;

private:
    bool tryLoad(const QString &name);

    QLibrary m_library;
    QString m_error;
};
