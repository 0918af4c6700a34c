/*
 * Opens a pidfd per process and pairs it with a socket notifier, so the event loop reports the
 * exit and the watch is dropped before the signal goes out.
 */
#include "platform/linux/ProcessExitWatcher.h"

#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

ProcessExitWatcher::~ProcessExitWatcher()
{
    for (const Watch &watch : std::as_const(m_watched))
        ::close(watch.fd);
}

bool ProcessExitWatcher::watch(qint64 pid)
{
    if (pid < 1)
        return false;
    if (m_watched.contains(pid))
        return true;
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return false;
    Watch watch;
    watch.fd = fd;
    watch.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(watch.notifier, &QSocketNotifier::activated, this, [this, pid] {
        // Dropped first, so a slot connected to exited finds the pid unwatched and can watch it
        // again.
        drop(pid);
        emit exited(pid);
    });
    m_watched.insert(pid, watch);
    return true;
}

void ProcessExitWatcher::drop(qint64 pid)
{
    const auto it = m_watched.find(pid);
    if (it == m_watched.end())
        return;
    it->notifier->setEnabled(false);
    // Deletion waits for the event loop because this runs inside the notifier's own activated
    // signal.
    it->notifier->deleteLater();
    ::close(it->fd);
    m_watched.erase(it);
}
