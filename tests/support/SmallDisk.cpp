/*
 * Mounts a size-limited tmpfs over a temporary folder, uses up its space through one filler file
 * and frees it by deleting that file.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
QString fillerPath(const QString &root) { return QDir(root).filePath(QStringLiteral(".filler")); }
} // namespace

SmallDisk::SmallDisk(int kibibytes)
{
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        m_reason =
            QStringLiteral("cannot mount a small tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Runs before m_dir is destroyed, so the folder is no longer a mount point when QTemporaryDir
    // deletes it; MNT_DETACH works even with files still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    // O_APPEND lets a repeated fill() extend the existing filler instead of overwriting it.
    const int fd = ::open(QFile::encodeName(fillerPath(path())).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    char block[512] = {};
    // A short write counts as progress; the loop ends once write returns 0 or -1.
    while (::write(fd, block, sizeof block) > 0) {}
    // Single bytes into the last partial block.
    while (::write(fd, block, 1) > 0) {}
    ::close(fd);
}

void SmallDisk::release() { QFile::remove(fillerPath(path())); }
