#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// Lets only one instance of a program run per key and folder. The first instance holds a lock
// file in that folder and listens on a local socket beside it, named from the same key; a
// second instance finds the lock taken and may ask the first, over that socket, to show itself.
// A lock and socket left behind by a crashed instance are taken over.
//
// A till's programs pass the till's root folder, so one till has one POS and one Tradepump
// whatever the environment of whoever starts them (TMPDIR, HOME). Without a folder, or when
// the folder does not exist, the lock is kept in the temporary folder for this user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &key, const QString &folder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    bool isFirstInstance() const { return m_first; }

    // From a second instance: asks the running one to show itself. False when none answers.
    bool askRunningInstanceToShow();

    // The local socket's full path for key and folder; the lock file is this path + ".lock".
    static QString serverName(const QString &key, const QString &folder = QString());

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
