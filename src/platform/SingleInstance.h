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
        failed,    // neither: the folder or socket could not be made (run anyway)
    };

    static inline const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
    // A peer that sends nothing complete within this time is dropped.
    static constexpr int peerTimeoutMs = 2000;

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
    QString socketPath() const { return m_socketPath; }
    bool isListening() const;

    // Whether `data` (all a peer sent) is the accepted message.
    static bool isReopenMessage(const QByteArray &data) { return data == reopenMessage; }

signals:
    void reopenRequested();

private:
    bool tellRunningInstance();
    bool listen();
    void acceptPeer(QLocalSocket *socket);

    QString m_socketPath;
    Role m_role = Role::failed;
    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
};
