/*
 * Tests that one running instance owns a socket in a private runtime folder and that later starts
 * reach it or are turned away. The fixture points XDG_RUNTIME_DIR at a fresh temporary folder, so
 * sockets and locks never meet those of a real session. Both ends live in one thread, so a message
 * is handled only when a test runs the event loop, usually through QSignalSpy::wait.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        // Saved before the override; TearDown puts the values back for tests that run later in the
        // same process.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        // A null array means the variable was not set, which differs from set but empty, so it is
        // removed again.
        if (savedCache.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", savedCache);
    }

    // Sends `data` as a peer would and hangs up.
    void send(const QString &path, const QByteArray &data)
    {
        QLocalSocket peer;
        // This succeeds before the listener runs its event loop, because the kernel queues the
        // connection on the listening socket.
        peer.connectToServer(path);
        ASSERT_TRUE(peer.waitForConnected(1000));
        peer.write(data);
        peer.waitForBytesWritten(1000);
        peer.disconnectFromServer();
    }

    QTemporaryDir dir;
    QByteArray savedRuntime;
    QByteArray savedCache;
};

TEST_F(SingleInstanceTest, SecondStartTellsTheFirstToReopen)
{
    SingleInstance first;
    EXPECT_EQ(first.socketPath(), dir.path() + "/app.vastrelkin.Vastrelkin.socket");
    ASSERT_EQ(first.start(), SingleInstance::Role::primary);
    EXPECT_TRUE(first.isListening());
    // Only this user may connect.
    EXPECT_EQ(QFileInfo(first.socketPath()).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // The spy has to exist before the second start, or a signal emitted early would go uncounted.
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
    SingleInstance second;
    EXPECT_EQ(second.start(), SingleInstance::Role::secondary);
    EXPECT_FALSE(second.isListening());
    // The second start returned without waiting for the first to react; the message is read while
    // this wait runs the loop.
    EXPECT_TRUE(reopen.wait(2000));
    EXPECT_EQ(reopen.count(), 1);
}

TEST_F(SingleInstanceTest, AcceptsOnlyTheExactMessage)
{
    SingleInstance first;
    ASSERT_EQ(first.start(), SingleInstance::Role::primary);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);

    // Near misses: no newline, the message twice, wrong case, another word, a trailing zero byte
    // (7 + 1 = 8, hence the explicit size), nothing at all, and 64 KiB of filler.
    const QByteArray refused[] = {
        "reopen", "reopen\nreopen\n",        "REOPEN\n", "quit\n", QByteArray("reopen\n\0", 8),
        "",       QByteArray(64 * 1024, 'x')};
    for (const QByteArray &data : refused)
        send(first.socketPath(), data);
    // The accepted message last: once it is through, the others were read before it.
    send(first.socketPath(), "reopen\n");
    ASSERT_TRUE(reopen.wait(2000));
    // Gives any further signal a chance to arrive, so that a count of 1 means the refused messages
    // caused none.
    QCoreApplication::processEvents();
    EXPECT_EQ(reopen.count(), 1);
}

TEST_F(SingleInstanceTest, StaleSocketFileIsReplaced)
{
    // A socket file whose process died: bound, then closed without removal.
    const QString path = dir.path() + "/app.vastrelkin.Vastrelkin.socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, so the path copied below without its terminator still ends in a zero byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // Binding creates the socket file, and closing the descriptor does not remove it. A new bind
    // to an existing path fails, so start() has to clear the leftover first.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    SingleInstance instance;
    EXPECT_EQ(instance.start(), SingleInstance::Role::primary);
    EXPECT_TRUE(instance.isListening());
}

TEST_F(SingleInstanceTest, WithoutASocketTheFirstStartKeepsTheLockAndASecondIsRefused)
{
    // A folder where the socket should be: nothing can listen there.
    const QString path = dir.path() + "/app.vastrelkin.Vastrelkin.socket";
    ASSERT_TRUE(QDir().mkpath(path));
    {
        // The inner block sets the lifetime: the lock is released when `first` is destroyed at its
        // end.
        SingleInstance first;
        ASSERT_EQ(first.start(), SingleInstance::Role::failed);
        EXPECT_FALSE(first.isListening());
        EXPECT_TRUE(first.failureReason().contains(path));

        SingleInstance second;
        // `failed` means the lock was obtained but no socket could be opened; `blocked` means
        // another instance holds the lock and cannot be reached.
        EXPECT_EQ(second.start(), SingleInstance::Role::blocked);
        EXPECT_FALSE(second.failureReason().isEmpty());
    }
    // The first one gone, a new start may run (still without a socket).
    SingleInstance later;
    // Getting `failed` again and not `blocked` shows that the lock was free.
    EXPECT_EQ(later.start(), SingleInstance::Role::failed);
    EXPECT_TRUE(QFileInfo(path).isDir()); // the folder is left alone
}

TEST_F(SingleInstanceTest, RuntimeFolderIsPrivate)
{
    EXPECT_EQ(SingleInstance::runtimeFolder(), dir.path());

    // A runtime folder others can enter, or none: a 0700 folder of our own under the cache.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // Unset or empty, open to other users, and not absolute: each of these is passed over for the
    // cache folder.
    for (const QByteArray &runtime : {QByteArray(), QByteArray("/tmp"), QByteArray("relative/path")}) {
        SCOPED_TRACE(runtime.constData());
        qputenv("XDG_RUNTIME_DIR", runtime);
        const QString folder = SingleInstance::runtimeFolder();
        EXPECT_EQ(folder, cache.path() + "/app.vastrelkin.Vastrelkin/run");
        struct stat info {};
        // A successful stat shows that the call created the folder. The later rounds find it
        // already there and must accept it.
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask drops the file type bits, leaving the permissions to be compared exactly.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

} // namespace
