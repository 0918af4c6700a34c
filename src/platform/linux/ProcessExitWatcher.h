#pragma once

#include <QHash>
#include <QObject>

class QSocketNotifier;

// Tells when local processes end, without polling: a pidfd per process becomes readable
// when it exits.
class ProcessExitWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ProcessExitWatcher() override;

    // Starts watching; false when the process is not there (or the kernel has no pidfd).
    // Watching a process twice is one watch.
    bool watch(qint64 pid);
    bool isWatching(qint64 pid) const { return m_watched.contains(pid); }

signals:
    void exited(qint64 pid);

private:
    struct Watch {
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
    };
    void drop(qint64 pid);

    QHash<qint64, Watch> m_watched;
};
