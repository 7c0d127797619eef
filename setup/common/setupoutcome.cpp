#include "setup/common/setupoutcome.h"

void SetupOutcome::show(const QString &caption) const
{
    for (const MessageRequest &message : m_messages)
        Messages::show(message.text, caption, message.kind);
}

QString SetupOutcome::withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}
