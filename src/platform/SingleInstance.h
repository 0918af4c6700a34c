#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running instance per user. The first start listens on a local socket in the
// per-user runtime folder (user-only access); a later start sends the one fixed
// message and the first emits reopenRequested(). Anything else a peer sends is dropped.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,   // this process listens: it is the one instance
        secondary, // another instance runs and was told to re-open
        // No socket could be made, and this process holds the instance lock for its whole
        // life: it runs, but a later start cannot ask it to re-open.
        failed,
        // No socket could be made, and another process holds the instance lock without
        // answering on the socket: this one must not run a second instance on the store.
        blocked,
    };

    static inline const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
    // A peer that sends nothing complete within this time is dropped.
    static constexpr int peerTimeoutMs = 2000;
    // How long a start waits for another start to finish checking and listening.
    static constexpr int lockWaitMs = 2000;

    // `socketPath` empty: defaultSocketPath().
    explicit SingleInstance(QString socketPath = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The per-user runtime folder: $XDG_RUNTIME_DIR when it is a folder of this user
    // with mode 0700, else a 0700 folder of our own under the user's cache folder. Never
    // a shared temporary folder. Empty when none could be made.
    static QString runtimeFolder();
    // <runtime folder>/<application id>.socket
    static QString defaultSocketPath();

    // Becomes the one instance, or tells the running one to re-open. Blocks only
    // for a local connect and one short write.
    Role start();
    Role role() const { return m_role; }
    // Why the role is failed or blocked, for stderr.
    QString failureReason() const { return m_failureReason; }
    QString socketPath() const { return m_socketPath; }
    bool isListening() const;

    // Whether `data` (all a peer sent) is the accepted message.
    static bool isReopenMessage(const QByteArray &data) { return data == reopenMessage; }

signals:
    void reopenRequested();

private:
    bool tellRunningInstance();
    bool listen();
    bool lockInstance();
    void acceptPeer(QLocalSocket *socket);

    QString m_socketPath;
    Role m_role = Role::failed;
    QString m_failureReason;
    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
};
