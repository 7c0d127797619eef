#pragma once

#include "platform/messages/messages.h"

#include <QList>
#include <QString>

// What one press of "Setup" came to: the messages to show, in order, and whether every
// database asked for is complete. The window shows the messages; an unattended run also
// prints them.
class SetupOutcome
{
public:
    void warn(const QString &text) { m_messages.append({MessageKind::Warning, QString(), text}); }
    void fail(const QString &text) { m_messages.append({MessageKind::Error, QString(), text}); }
    void setComplete(bool complete) { m_complete = complete; }

    bool isComplete() const { return m_complete; }
    const QList<MessageRequest> &messages() const { return m_messages; }

    // Shows every message through the message seam with the window's caption.
    void show(const QString &caption) const;

    // "folder/" for "folder" (and "folder\" written for the old platform stays as it is).
    static QString withTrailingSlash(const QString &folder);

private:
    QList<MessageRequest> m_messages;
    bool m_complete = false;
};
