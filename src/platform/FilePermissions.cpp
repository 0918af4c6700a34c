/*
 * Clears the group and other bits of a path's mode and keeps the rest, so 0755 becomes 0700 while
 * 0500 is left without a chmod.
 */
#include "platform/FilePermissions.h"

#include <QFile>

#include <sys/stat.h>

namespace FilePermissions {

bool removeGroupAndOtherAccess(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return false;
    const mode_t mode = st.st_mode & 07777;
    const mode_t tightened = mode & ~mode_t(S_IRWXG | S_IRWXO);
    if (tightened == mode)
        return true;
    return ::chmod(native.constData(), tightened) == 0;
}

} // namespace FilePermissions
