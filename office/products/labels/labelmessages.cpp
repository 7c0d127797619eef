/*
 * Passes label print messages to the data module when there is one and straight to Messages
 * otherwise, so both functions work without it.
 */
#include "office/products/labels/labelmessages.h"

#include "office/framework/dmdb.h"
#include "platform/messages/messages.h"

namespace Labels {

void showMessage(const QString &text)
{
    if (Office::DMDB)
        Office::DMDB->ShowMsg(text);
    else
        Messages::show(text);
}

void showFailure(const QString &text)
{
    if (Office::DMDB)
        Office::DMDB->LogException(text, QStringLiteral("Label printing"));
    showMessage(text);
}

} // namespace Labels
