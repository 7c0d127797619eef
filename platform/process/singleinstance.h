#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// Lets only one instance of a program run per user session. The first instance holds a lock
// file in the temporary folder and listens on a local socket named from the same key; a second
// instance finds the lock taken and may ask the first, over that socket, to show itself. A lock
// and socket left behind by a crashed instance are taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    bool isFirstInstance() const { return m_first; }

    // From a second instance: asks the running one to show itself. False when none answers.
    bool askRunningInstanceToShow();

    // The local socket's name (also the lock file's base name) for key, unique per user.
    static QString serverName(const QString &key);

signals:
    // Emitted in the first instance when a second one asks it to show itself.
    void showRequested();

private:
    void acceptConnections();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_first = false;
};
