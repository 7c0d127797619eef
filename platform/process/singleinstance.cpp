#include "platform/process/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>

namespace {

const QByteArray ShowRequest = "show\n";
const int AnswerWaitMs = 5000;  // a running instance answers at once; this only bounds a hung one
const int MaxSocketPathBytes = 100;

} // namespace

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName(key, folder))
    , m_lock(std::make_unique<QLockFile>(m_serverName + QStringLiteral(".lock")))
{
    // Only a lock whose owner has gone counts as stale, never one merely old: the first
    // instance may run for weeks.
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
    if (!m_first)
        return;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    // We hold the lock, so a socket under our name can only be a crashed instance's leftover.
    QLocalServer::removeServer(m_serverName);
    m_server->listen(m_serverName);
}

SingleInstance::~SingleInstance()
{
    // Stop listening before the lock goes, so a next first instance never finds our socket.
    delete m_server;
    m_server = nullptr;
    m_lock.reset();
}

bool SingleInstance::askRunningInstanceToShow()
{
    if (m_first)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(AnswerWaitMs))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(AnswerWaitMs) && socket.bytesToWrite() > 0)
        return false;
    socket.disconnectFromServer();
    return true;
}

QString SingleInstance::serverName(const QString &key, const QString &folder)
{
    const QFileInfo folderInfo(folder);
    const bool ownFolder = !folder.isEmpty() && folderInfo.isDir();
    // In a folder of its own the key and the folder name the instance; in the temporary folder,
    // shared by all users, the home folder tells this user's apart.
    const QString place = ownFolder ? folderInfo.canonicalFilePath() : QDir::homePath();
    const QByteArray owner = (key + QLatin1Char('\n') + place).toUtf8();
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(owner, QCryptographicHash::Sha256).toHex().left(12));
    QString readable = key;
    readable.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    const QString name = QStringLiteral("brisko-") + readable.left(40) + QLatin1Char('-') + tag;
    if (!ownFolder)
        return QDir::temp().filePath(name);
    const QString beside = QDir(place).filePath(QLatin1Char('.') + name);
    // A local socket's path has a small limit; a deep folder keeps its socket in /tmp, still
    // named from the folder.
    if (QFile::encodeName(beside).size() < MaxSocketPathBytes)
        return beside;
    return QStringLiteral("/tmp/") + name;
}

void SingleInstance::acceptConnections()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        const auto readRequest = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == ShowRequest)
                    emit showRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readRequest();  // the request may have arrived with the connection
    }
}
