#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>

class QThread;

// One serial worker thread that asks git for a folder's repository root and branch.
// Requests run one at a time in their order; each answer comes back on the thread that
// owns the worker (the main thread) through a queued signal.
class GitQueryWorker : public QObject {
    Q_OBJECT
public:
    static constexpr const char *defaultGitProgram = "/usr/bin/git";

    explicit GitQueryWorker(QString gitProgram = QString::fromLatin1(defaultGitProgram),
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(5000),
                            QObject *parent = nullptr);
    // Kills a running git and waits for the thread to end.
    ~GitQueryWorker() override;

    // Queues a resolution for `folderPath` (null: no git at all, the answer is empty).
    void resolve(quint64 ticket, const QString &bundleID, const QString &folderPath);

    // Runs git with the arguments (no shell, standard input closed, both outputs drained) and
    // waits at most `timeout`. The trimmed UTF-8 standard output when git exits with 0 and
    // prints something; null otherwise (not started, failed, timed out and killed, not UTF-8,
    // empty, or `abort` set while waiting).
    static QString runGit(const QString &program, const QStringList &arguments, std::chrono::milliseconds timeout,
                          const std::atomic_bool *abort = nullptr);

signals:
    void resolved(quint64 ticket, const QString &bundleID, const QString &folderPath, const QString &gitRoot,
                  const QString &gitBranch);

private:
    QString m_program;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QThread> m_thread;
    QObject *m_runner = nullptr; // lives on m_thread
    std::atomic_bool m_abort{false};
};
