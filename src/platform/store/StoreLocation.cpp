/*
 * Works out the folder for the store from the reported data location, the home folder or the
 * runtime folder, in that order, and prepares it for its owner alone. An empty result means that
 * no base was found.
 */
#include "platform/store/StoreLocation.h"

#include "platform/AppId.h"
#include "platform/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace StoreLocation {

QString storeFolder(const QString &dataLocation, const QString &homePath)
{
    QString base = dataLocation;
    // A relative home path is refused, as the store would then depend on the current directory.
    if (base.isEmpty()) {
        // Per user, like the usual data folder; the runtime folder is per user too but is wiped at logout.
        if (!homePath.isEmpty() && QDir::isAbsolutePath(homePath))
            base = QDir(homePath).filePath(QStringLiteral(".local/share"));
        else
            base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(AppId::id());
}

QString storeFilePath(const QString &dataLocation, const QString &homePath)
{
    const QString folder = storeFolder(dataLocation, homePath);
    if (folder.isEmpty())
        return {};
    const QFile::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QDir dir(folder);
    if (!dir.exists()) {
        // The missing ancestors get default permissions; only the last folder is created with the
        // owner's mode.
        QDir parent = QFileInfo(folder).dir();
        parent.mkpath(QStringLiteral("."));
        parent.mkdir(dir.dirName(), owner);
    } else {
        // A folder that already exists may have been made with wider access, so it is narrowed on
        // each call.
        FilePermissions::removeGroupAndOtherAccess(folder);
    }
    return dir.filePath(QString::fromLatin1(fileName));
}

QString storeFilePath()
{
    return storeFilePath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QDir::homePath());
}

} // namespace StoreLocation
