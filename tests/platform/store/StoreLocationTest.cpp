/*
 * Checks which path StoreLocation::storeFilePath gives for a data folder and a home folder, and
 * that the call creates the folder with owner-only access. Each case works in its own temporary
 * home, and modeOf reads the resulting permissions back from the file system.
 */
#include "platform/store/StoreLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
int modeOf(const QString &path)
{
    // The mask keeps the permission bits and drops the file type. A failed stat gives -1, which
    // equals no real mode.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
} // namespace

TEST(StoreLocation, StoreLivesInTheAppIdFolderOfTheDataFolder)
{
    QTemporaryDir home;
    // Neither xdg nor share exists yet, so the call has to create the whole chain.
    const QString data = QDir(home.path()).filePath(QStringLiteral("xdg/share"));
    const QString path = StoreLocation::storeFilePath(data, home.path());
    EXPECT_EQ(path, data + QStringLiteral("/app.vastrelkin.Vastrelkin/Vastrelkin.store"));
    const QString folder = QFileInfo(path).path();
    ASSERT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_FALSE(QFile::exists(path)); // the container creates the file
}

TEST(StoreLocation, FallsBackToTheUsersHomeWhenNoDataFolderIsReported)
{
    QTemporaryDir home;
    const QString path = StoreLocation::storeFilePath(QString(), home.path());
    EXPECT_EQ(path, home.path() + QStringLiteral("/.local/share/app.vastrelkin.Vastrelkin/Vastrelkin.store"));
    EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).isDir());
}

TEST(StoreLocation, AnExistingFolderLosesGroupAndOtherAccessButGainsNoWriteBit)
{
    // Existing mode, mode after a launch.
    for (const auto &[before, after] :
         {std::pair{0755, 0700}, std::pair{0500, 0500}, std::pair{0555, 0500}, std::pair{0700, 0700}}) {
        QTemporaryDir home;
        const QString folder = QDir(home.path()).filePath(QStringLiteral("app.vastrelkin.Vastrelkin"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Set explicitly, because the mode mkpath gives depends on the process's umask.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(before)), 0);
        StoreLocation::storeFilePath(home.path(), home.path());
        // The result is the old mode masked with 0700: 0555 becomes 0500, and a read-only owner
        // stays read-only.
        EXPECT_EQ(modeOf(folder), after) << std::oct << before;
        ::chmod(QFile::encodeName(folder).constData(), 0700); // so the folder can be removed
    }
}
