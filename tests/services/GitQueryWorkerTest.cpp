/*
 * Runs GitQueryWorker against small shell scripts that play the part of git, so each output, exit
 * status or hang can be produced at will. The first test calls the static runGit directly and
 * blocks on it. The other two go through a worker object: resolve queues a request, and the answer
 * comes back as a resolved signal once the event loop turns. The last test relies on the worker's
 * destructor to end a script that is still running.
 */
#include "services/GitQueryWorker.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A stand-in git: a shell script whose behaviour each case sets.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + body + "\n");
    // Closing comes before the script is used, because Linux refuses to execute a file that is
    // still open for writing, and buffered bytes might not have reached the disk.
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(GitQueryWorker, HowGitOutputIsRead)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray body;
        const char *expected; // nullptr: none
    } cases[] = {
        {"trimmed", "printf '  /home/a/repo \\n\\n'", "/home/a/repo"},
        {"arguments passed one by one, no shell", "printf '%s|' \"$@\"", "-C|/a b;$(x)|rev-parse|"},
        {"failure status", "echo /home/a/repo; exit 128", nullptr},
        {"killed by a signal", "kill -9 $$", nullptr},
        {"empty output", "exit 0", nullptr},
        {"only line breaks", "printf '\\n\\n'", nullptr},
        {"not UTF-8", "printf '/home/\\377/repo'", nullptr},
        {"UTF-8 kept", "printf '/home/\\303\\244/repo'", "/home/\xc3\xa4/repo"},
        // With standard input left open, cat would wait for the time-out.
        {"standard input closed", "cat; echo done", "done"},
        // A full standard-error pipe would block the script until the time-out.
        {"standard error drained", "head -c 1000000 /dev/zero >&2; echo done", "done"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is used for each case. WriteOnly truncates the file, so nothing of the
        // previous body is left behind.
        const QString script = writeScript(dir, QStringLiteral("git"), c.body);
        const QString result = GitQueryWorker::runGit(
            script, {QStringLiteral("-C"), QStringLiteral("/a b;$(x)"), QStringLiteral("rev-parse")}, 3000ms);
        if (c.expected)
            EXPECT_EQ(result, QString::fromUtf8(c.expected));
        else
            EXPECT_TRUE(result.isNull()) << result.toStdString();
    }
    // A program that cannot be started gives the same null string as one that fails, so callers
    // have one result to test for.
    EXPECT_TRUE(GitQueryWorker::runGit(dir.filePath(QStringLiteral("missing")), {}, 1000ms).isNull());
}

TEST(GitQueryWorker, ResolutionsRunInOrderAndAnswerOnTheOwningThread)
{
    QTemporaryDir dir;
    // rev-parse answers the folder it was given; branch answers "b" plus that root.
    const QString script =
        writeScript(dir, QStringLiteral("git"), "if [ \"$3\" = rev-parse ]; then echo \"$2\"; else echo \"b$2\"; fi");
    GitQueryWorker worker(script, 3000ms);
    QSignalSpy spy(&worker, &GitQueryWorker::resolved);
    worker.resolve(1, QStringLiteral("dev.zed.Zed"), QStringLiteral("/one"));
    // A request without a folder still takes its turn and is answered, with a null root and a null
    // branch, so three signals come for three requests.
    worker.resolve(2, QStringLiteral("firefox"), QString());
    worker.resolve(3, QString(), QStringLiteral("/three"));
    // One wait may end after a single signal, so the loop repeats it until three have arrived.
    // Each wait has its own limit of 10 seconds.
    while (spy.count() < 3)
        ASSERT_TRUE(spy.wait(10000));

    EXPECT_EQ(spy.at(0).at(0).toULongLong(), 1u);
    EXPECT_EQ(spy.at(0).at(3).toString(), QStringLiteral("/one"));
    EXPECT_EQ(spy.at(0).at(4).toString(), QStringLiteral("b/one"));
    EXPECT_EQ(spy.at(1).at(0).toULongLong(), 2u);
    EXPECT_TRUE(spy.at(1).at(3).toString().isNull());
    EXPECT_TRUE(spy.at(1).at(4).toString().isNull());
    EXPECT_EQ(spy.at(2).at(0).toULongLong(), 3u);
    EXPECT_TRUE(spy.at(2).at(1).toString().isNull());
}

TEST(GitQueryWorker, TearDownDuringAHangingGitReturnsPromptly)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    // The shell writes its own process id and then becomes sleep through exec, which keeps that
    // id. The file therefore names the very process the worker has to end.
    const QString script =
        writeScript(dir, QStringLiteral("git"), "echo $$ > '" + pidFile.toUtf8() + "'; exec sleep 60");
    {
        // A time-out far beyond the test's own limit: only the tear-down can end the wait.
        GitQueryWorker worker(script, 600000ms);
        worker.resolve(1, QString(), QStringLiteral("/x"));
        // A non-empty file proves that the script is running. Leaving the block earlier could
        // destroy the worker before there was any process to stop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(pidFile).size() > 0; }, 10000));
    }
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // A killed child keeps its /proc entry until its parent has waited for it, so a missing entry
    // shows that it was both ended and reaped.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/") + QString::fromUtf8(pid.readAll().trimmed())));
}

} // namespace
