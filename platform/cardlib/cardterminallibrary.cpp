#include "platform/cardlib/cardterminallibrary.h"

#include "platform/files/paths.h"

#include <QDir>

CardTerminalLibrary::~CardTerminalLibrary()
{
    unload();
}

bool CardTerminalLibrary::tryLoad(const QString &name)
{
    m_library.setFileName(name);
    if (m_library.load())
        return true;
    m_error = m_library.errorString();
    return false;
}

bool CardTerminalLibrary::load(const QString &bareName, const QString &programsFolder)
{
    if (isLoaded())
        return true;
    // Only a bare name: a name with a folder in it would load from anywhere.
    if (bareName.isEmpty() || bareName.contains(u'/') || bareName.contains(u'\\') || bareName.startsWith(u'.')) {
        m_error = QStringLiteral("\"%1\" is not a library name.").arg(bareName);
        return false;
    }
    const QString folder = programsFolder.isEmpty() ? Paths::programsFolder() : programsFolder;
    // An absolute path in the programs' folder first (QLibrary adds "lib" and ".so"); then the
    // bare name, which the system loader looks for on its library path only.
    if (!tryLoad(QDir(folder).absoluteFilePath(bareName)) && !tryLoad(bareName))
        return false;
    m_error.clear();
    setup = reinterpret_cast<EftposOneWaySetupFunction>(m_library.resolve(EFTPOS_ONEWAY_SETUP));
    log = reinterpret_cast<EftposOneWayLogFunction>(m_library.resolve(EFTPOS_ONEWAY_LOG));
    purchase = reinterpret_cast<EftposOneWayPurchaseFunction>(m_library.resolve(EFTPOS_ONEWAY_PURCHASE));
    refund = reinterpret_cast<EftposOneWayRefundFunction>(m_library.resolve(EFTPOS_ONEWAY_REFUND));
    return true;
}

void CardTerminalLibrary::unload()
{
    setup = nullptr;
    log = nullptr;
    purchase = nullptr;
    refund = nullptr;
    if (m_library.isLoaded())
        m_library.unload();
}
