#include "platform/SingleInstance.h"

#include "platform/AppId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only this user can enter: ours, a real folder (not a link), mode 0700.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

bool peerIsThisUser(const QLocalSocket *socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_socketPath);
    }
}

QString SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;

    // No usable runtime folder: one of our own under the user's cache folder.
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString appFolder = cache + u'/' + AppId::id();
    const QString own = appFolder + QStringLiteral("/run");
    if (!QDir().mkpath(own))
        return {};
    ::chmod(QFile::encodeName(appFolder).constData(), 0700);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

QString SingleInstance::defaultSocketPath()
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + AppId::id() + QStringLiteral(".socket");
}

SingleInstance::Role SingleInstance::start()
{
    if (m_server)
        return m_role;
    // Two starts at the same moment: the lock lets one of them check and listen first,
    // so neither removes the socket the other just made.
    const bool locked = lockInstance();
    if (!m_socketPath.isEmpty() && tellRunningInstance()) {
        m_role = Role::secondary;
    } else if (!m_socketPath.isEmpty() && listen()) {
        m_role = Role::primary;
    } else if (locked) {
        // Without a socket the lock is all that keeps a second start away: held until exit.
        m_role = Role::failed;
        return m_role;
    } else {
        m_role = Role::blocked;
        m_failureReason = QStringLiteral("another Vastrelkin holds the instance lock %1 but does not answer on %2 (%3)")
                              .arg(m_lock ? m_lock->fileName() : QString(), m_socketPath, m_failureReason);
    }
    if (locked)
        m_lock->unlock();
    return m_role;
}

bool SingleInstance::lockInstance()
{
    // Beside the socket; where that folder takes no file, in the user's cache folder.
    QStringList paths;
    if (!m_socketPath.isEmpty())
        paths << m_socketPath + QStringLiteral(".lock");
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    paths << cache + u'/' + AppId::id() + QStringLiteral("/instance.lock");
    for (const QString &path : std::as_const(paths)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_lock = std::make_unique<QLockFile>(path);
        m_lock->setStaleLockTime(0); // stale only when its process is gone
        if (m_lock->tryLock(lockWaitMs))
            return true;
        if (m_lock->error() == QLockFile::LockFailedError)
            return false; // held by another process
    }
    return false;
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

bool SingleInstance::tellRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(500))
        return false; // none there, or a socket file left by a process that died
    socket.write(reopenMessage);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(500);
    return true;
}

bool SingleInstance::listen()
{
    QLocalServer::removeServer(m_socketPath);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        m_failureReason = QStringLiteral("cannot listen on %1: %2").arg(m_socketPath, server->errorString());
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            acceptPeer(socket);
    });
    return true;
}

void SingleInstance::acceptPeer(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto received = std::make_shared<QByteArray>();
    auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    // Reads at most one byte more than the message: enough to tell it is something else.
    auto readSome = [socket, received, drop]() -> bool {
        const qint64 room = reopenMessage.size() + 1 - received->size();
        if (room > 0)
            received->append(socket->read(room));
        if (received->size() > reopenMessage.size() || !reopenMessage.startsWith(*received)) {
            drop();
            return false;
        }
        return true;
    };
    connect(socket, &QLocalSocket::readyRead, socket, readSome);
    // The whole message is what the peer sent before it hung up.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, received, readSome] {
        if (socket->bytesAvailable() > 0 && !readSome())
            return;
        if (isReopenMessage(*received)) {
            received->clear();
            emit reopenRequested();
        }
    });
    QTimer::singleShot(peerTimeoutMs, socket, drop);
}
