#pragma once

#include <QString>
#include <QTemporaryDir>

// A tmpfs of a few kilobytes mounted on a fresh temporary folder, to run out of space on
// purpose. Mounting needs root (or CAP_SYS_ADMIN); where it is refused, isMounted() is false
// and reason() says why, so a test can skip.
class SmallDisk {
public:
    explicit SmallDisk(int kibibytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }

    // Fills every free byte with a filler file, so the next write fails with ENOSPC.
    void fill();
    // Removes the filler: space is back.
    void release();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
