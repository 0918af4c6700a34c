/*
 * Finds a folder's repository root and current branch by running git twice on one low-priority
 * thread, the second time from the root that the first run printed. resolve() queues the work to
 * an object living on that thread, and the finished work queues its answer back, so resolved is
 * emitted on the worker's own thread. The program, the time limit and the request's texts are
 * copied into the queued work, while the abort flag is read in place. The destructor raises that
 * flag and then joins the thread.
 */
#include "services/GitQueryWorker.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QProcess>
#include <QStringDecoder>
#include <QThread>

namespace {
// How often a waiting git checks whether the worker is being torn down.
constexpr int abortPollMs = 50;
} // namespace

GitQueryWorker::GitQueryWorker(QString gitProgram, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent), m_program(std::move(gitProgram)), m_timeout(timeout)
{
}

GitQueryWorker::~GitQueryWorker()
{
    if (!m_thread)
        return;
    // Set before the join, because quit() takes effect only once the running request returns. A
    // waiting git sees the flag within about 50 ms and is killed.
    m_abort = true;
    m_thread->quit();
    m_thread->wait();
    // The thread has ended, so nothing can still be running on this object.
    delete m_runner;
}

void GitQueryWorker::resolve(quint64 ticket, const QString &bundleID, const QString &folderPath)
{
    // The thread starts with the first request, so nothing of git is on the launch path.
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("vastrelkin.context.git"));
        // It has no parent, since moveToThread refuses an object that has one, so the destructor
        // deletes it.
        m_runner = new QObject;
        m_runner->moveToThread(m_thread.get());
        m_thread->start(QThread::LowPriority);
    }
    const QString program = m_program;
    const auto timeout = m_timeout;
    const std::atomic_bool *abort = &m_abort;
    QMetaObject::invokeMethod(
        m_runner,
        [this, program, timeout, abort, ticket, bundleID, folderPath] {
            // Both stay null unless git answers. A folder outside a repository gives a null root
            // and skips the branch query, yet is still reported.
            QString root;
            QString branch;
            if (!folderPath.isNull() && !*abort) {
                root = runGit(
                    program,
                    {QStringLiteral("-C"), folderPath, QStringLiteral("rev-parse"), QStringLiteral("--show-toplevel")},
                    timeout, abort);
                if (!root.isNull() && !*abort)
                    branch =
                        runGit(program,
                               {QStringLiteral("-C"), root, QStringLiteral("branch"), QStringLiteral("--show-current")},
                               timeout, abort);
            }
            // An aborted request reports nothing, since its null texts would read as "no
            // repository".
            if (*abort)
                return;
            // The worker outlives this thread (its destructor joins it), and a queued call to a
            // deleted object is dropped, so posting to it here is safe.
            QMetaObject::invokeMethod(
                this,
                [this, ticket, bundleID, folderPath, root, branch] {
                    emit resolved(ticket, bundleID, folderPath, root, branch);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

QString GitQueryWorker::runGit(const QString &program, const QStringList &arguments, std::chrono::milliseconds timeout,
                               const std::atomic_bool *abort)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(timeout.count())))
        return QString();

    QElapsedTimer elapsed;
    elapsed.start();
    bool finished = false;
    while (!finished) {
        // The last slice shrinks to fit: 4980 ms into a 5000 ms limit, the wait is 20 ms instead
        // of 50.
        const qint64 left = timeout.count() - elapsed.elapsed();
        if (left <= 0 || (abort && *abort))
            break;
        // Waiting reads both pipes into the process's buffers, so git never blocks on a full one.
        finished = process.waitForFinished(int(std::min<qint64>(left, abortPollMs)));
        // waitForFinished also returns false for a process that has already ended, so the state
        // tells that from a slice running out.
        if (!finished && process.state() == QProcess::NotRunning)
            finished = true;
    }
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();

    const QByteArray bytes = process.readAllStandardOutput();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    text = text.trimmed();
    // On a detached HEAD git prints no branch name and exits with 0, which becomes a null branch
    // here.
    if (text.isEmpty())
        return QString();
    return text;
}
