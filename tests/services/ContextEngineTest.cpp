/*
 * Drives ContextEngine from application activation to the published snapshot of front application,
 * document folder, repository root and branch. Fakes supply the applications and documents,
 * ManualScheduler replaces the debounce timer, and git runs as a real process or as a script that
 * hangs. The fixture's makeEngine() connects these and attaches the spies; a test then starts the
 * engine, activates applications and calls resolve(), which advances the time and waits for one
 * publication. The last tests check the engine's static rules without a fixture.
 */
#include "services/ContextEngine.h"
#include "model/Events.h"
#include "platform/AppId.h"
#include "support/FakeAccessibility.h"
#include "support/FakeWorkspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Delayed work that runs only when the test advances its time.
class ManualScheduler {
public:
    ContextEngine::Scheduler scheduler()
    {
        // The list and the cancel function share the item, so cancelling stays valid after the
        // item has run and left the list. The function also captures this, so the scheduler has to
        // outlive the engine that uses it.
        return [this](std::chrono::milliseconds delay, std::function<void()> work) {
            auto item = std::make_shared<Item>(Item{m_now + delay, std::move(work), false});
            m_items.push_back(item);
            return ContextEngine::Cancel([item] { item->cancelled = true; });
        };
    }

    int pending() const
    {
        // Cancelled items stay in the list until they fall due, so they have to be left out of the
        // count.
        int count = 0;
        for (const auto &item : m_items)
            count += item->cancelled ? 0 : 1;
        return count;
    }

    void advance(std::chrono::milliseconds by)
    {
        // Due items are moved out before any of them runs, because work may schedule more and so
        // change m_items during the loop. Such new work waits for the next advance(), even with no
        // delay.
        m_now += by;
        std::vector<std::shared_ptr<Item>> due;
        for (auto it = m_items.begin(); it != m_items.end();) {
            if ((*it)->due <= m_now) {
                due.push_back(*it);
                it = m_items.erase(it);
            } else {
                ++it;
            }
        }
        // The flag is read just before each run, so an item can still cancel a later one of the
        // same batch. Items run in the order they were scheduled, not by due time.
        for (const auto &item : due)
            if (!item->cancelled)
                item->work();
    }

private:
    struct Item {
        std::chrono::milliseconds due;
        std::function<void()> work;
        bool cancelled;
    };
    std::chrono::milliseconds m_now{0};
    std::vector<std::shared_ptr<Item>> m_items;
};

const QString vsCode = QStringLiteral("com.microsoft.VSCode");
const QString zed = QStringLiteral("dev.zed.Zed");

RunningApplication app(const QString &bundleID, qint64 pid, const QString &name = QString())
{
    return RunningApplication{bundleID, pid, name};
}

// An ASSERT here ends only this helper: the test is marked as failed but goes on.
void git(const QString &dir, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    // The identity is passed with the command, so a commit works on a machine without any git
    // configuration.
    process.start(QStringLiteral("/usr/bin/git"),
                  QStringList{QStringLiteral("-c"), QStringLiteral("user.name=Test"), QStringLiteral("-c"),
                              QStringLiteral("user.email=test@example.invalid")}
                      + arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
}

class ContextEngineTest : public ::testing::Test {
protected:
    void makeEngine(const QString &gitProgram = QString(), std::chrono::milliseconds gitTimeout = 5000ms)
    {
        ContextEngine::Services services;
        services.workspace = &workspace;
        services.accessibility = &accessibility;
        // Read through the fixture when the engine asks, so a test can change the flag without
        // building new services.
        services.hasSeenWelcome = [this] { return hasSeenWelcome; };
        services.scheduler = scheduler.scheduler();
        services.gitProgram = gitProgram;
        services.gitTimeout = gitTimeout;
        services.events = &events;
        engine = std::make_unique<ContextEngine>(std::move(services));
        // The spies are attached before the test calls start(), so they miss no publication.
        changed = std::make_unique<QSignalSpy>(engine.get(), &ContextEngine::contextChanged);
        posted = std::make_unique<QSignalSpy>(&events, &Events::contextChanged);
    }

    // Runs the debounced resolution and waits for its publication.
    void resolve()
    {
        // The publication may come during advance() or later, once git has finished, so the count
        // is compared before waiting; a signal that had already arrived would otherwise be waited
        // for in vain. The second check demands exactly one. Something must be scheduled
        // beforehand, or the wait runs its 15 seconds and fails.
        const qsizetype before = changed->count();
        scheduler.advance(ContextEngine::debounceDelay);
        ASSERT_TRUE(changed->count() > before || changed->wait(15000));
        ASSERT_EQ(changed->count(), before + 1);
    }

    // A repository at <tmp>/repo on branch "trunk" with one commit, and a folder <tmp>/repo/src.
    QString makeRepository()
    {
        const QString repo = tmp.filePath(QStringLiteral("repo"));
        QDir().mkpath(repo + QStringLiteral("/src"));
        // Naming the branch keeps the result independent of the default branch configured on the
        // machine.
        git(repo, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("trunk")});
        git(repo,
            {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("--allow-empty"), QStringLiteral("-m"),
             QStringLiteral("first")});
        // The expected values are compared with the root the engine reports, so symbolic links in
        // the temporary path are resolved here once.
        return QFileInfo(repo).canonicalFilePath();
    }

    FakeWorkspace workspace;
    FakeAccessibility accessibility;
    Events events;
    ManualScheduler scheduler;
    bool hasSeenWelcome = true;
    QTemporaryDir tmp;
    // Members are destroyed in reverse order, so the engine goes before the fakes, the events and
    // the scheduler it points to. Keep it declared after them.
    std::unique_ptr<ContextEngine> engine;
    std::unique_ptr<QSignalSpy> changed;
    std::unique_ptr<QSignalSpy> posted;
};

TEST_F(ContextEngineTest, EditorInRepositoryThenOwnBoardKeepsLastExternalApp)
{
    const QString root = makeRepository();
    // Documents are looked up by process id, so 42 has to match the application put in front
    // below. The file itself is never created; its folder is enough to find the repository.
    accessibility.documents[42] = QUrl::fromLocalFile(root + QStringLiteral("/src/main.c")).toString();
    workspace.front = app(vsCode, 42, QStringLiteral("Visual Studio Code"));
    makeEngine();

    engine->start();
    ASSERT_TRUE(engine->lastExternalApp().has_value());
    EXPECT_EQ(engine->lastExternalApp()->bundleIdentifier, vsCode);
    EXPECT_EQ(changed->count(), 0) << "the first resolution waits for the debounce";
    resolve();
    EXPECT_EQ(engine->snapshot(),
              (ContextSnapshot{vsCode, root + QStringLiteral("/src"), root, QStringLiteral("trunk")}));
    EXPECT_EQ(changed->last().at(0).toString(), root);
    EXPECT_EQ(changed->last().at(1).toString(), vsCode);
    ASSERT_EQ(posted->count(), 1);
    EXPECT_EQ(posted->last().at(0).toString(), root);

    // The board's own window now comes to the front. The snapshot follows it, while
    // lastExternalApp must go on naming the editor.
    workspace.activate(app(AppId::id(), QCoreApplication::applicationPid()));
    resolve();
    EXPECT_EQ(engine->lastExternalApp()->bundleIdentifier, vsCode);
    EXPECT_EQ(engine->snapshot(), (ContextSnapshot{AppId::id(), QString(), QString(), QString()}));
    // Asks for null because a null QString compares equal to an empty one, so the snapshot
    // comparison above cannot tell them apart.
    EXPECT_TRUE(changed->last().at(0).toString().isNull());
    EXPECT_TRUE(posted->last().at(0).toString().isNull());
    EXPECT_EQ(posted->last().at(1).toString(), AppId::id());
}

TEST_F(ContextEngineTest, ActivationsWithinTheDebounceResolveOnceForTheLastApplication)
{
    makeEngine();
    engine->start();
    workspace.activate(app(QStringLiteral("org.gnome.Nautilus"), 10));
    scheduler.advance(100ms);
    workspace.activate(app(QStringLiteral("firefox"), 11));
    // The second activation comes at 100 ms and the clock now stands at 399 ms, still within its
    // wait. One pending item shows that each activation cancelled the wait before it.
    scheduler.advance(299ms);
    EXPECT_EQ(changed->count(), 0);
    EXPECT_EQ(scheduler.pending(), 1);
    resolve();
    EXPECT_EQ(scheduler.pending(), 0);
    EXPECT_EQ(engine->snapshot(), (ContextSnapshot{QStringLiteral("firefox"), QString(), QString(), QString()}));
    EXPECT_EQ(engine->lastExternalApp()->bundleIdentifier, QStringLiteral("firefox"));
    EXPECT_EQ(accessibility.documentReads, 0) << "only code editors have their document read";
}

TEST_F(ContextEngineTest, NoApplicationOrNoTrustLeavesValuesAbsent)
{
    const QString root = makeRepository();
    // This document would lead to a repository if it were read, so the absent values below come
    // from the missing trust and not from a missing document.
    accessibility.documents[7] = root + QStringLiteral("/src/main.c");
    makeEngine();
    engine->start();
    // With no application in front, the engine still publishes once, with each value absent.
    resolve();
    EXPECT_EQ(engine->snapshot(), ContextSnapshot{});
    EXPECT_FALSE(engine->lastExternalApp().has_value());
    EXPECT_TRUE(changed->last().at(0).toString().isNull());
    EXPECT_TRUE(changed->last().at(1).toString().isNull());

    accessibility.trusted = false;
    workspace.activate(app(zed, 7));
    resolve();
    EXPECT_EQ(engine->snapshot(), (ContextSnapshot{zed, QString(), QString(), QString()}));
    EXPECT_EQ(accessibility.documentReads, 0);

    // An activation that names no application keeps the last external one.
    workspace.activate(std::nullopt);
    resolve();
    EXPECT_EQ(engine->lastExternalApp()->bundleIdentifier, zed);
    EXPECT_TRUE(engine->snapshot().frontBundleID.isNull());
}

TEST_F(ContextEngineTest, RepositoryStatesThroughRealGit)
{
    const QString root = makeRepository();
    const QString outside = QFileInfo(tmp.path()).canonicalFilePath() + QStringLiteral("/loose");
    QDir().mkpath(outside);
    git(root, {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("feature/x")});
    makeEngine();
    engine->start();

    struct Case {
        const char *name;
        std::function<void()> prepare;
        QString document;
        ContextSnapshot expected;
    };
    // The cases run in order on one repository: the detached head stays in place for those after
    // it, so a case that expects the branch name has to come earlier.
    const std::vector<Case> cases = {
        {"branch",
         [] {},
         root + QStringLiteral("/src/main.c"),
         {zed, root + QStringLiteral("/src"), root, QStringLiteral("feature/x")}},
        {"document at the root",
         [] {},
         root + QStringLiteral("/README"),
         {zed, root, root, QStringLiteral("feature/x")}},
        {"detached head",
         [&] {
             git(root, {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("--detach")});
         },
         root + QStringLiteral("/src/main.c"),
         {zed, root + QStringLiteral("/src"), root, QString()}},
        {"outside any repository", [] {}, outside + QStringLiteral("/notes.txt"), {zed, outside, QString(), QString()}},
        {"missing folder",
         [] {},
         outside + QStringLiteral("/gone/notes.txt"),
         {zed, outside + QStringLiteral("/gone"), QString(), QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        accessibility.documents[99] = c.document;
        // The same application is activated each time, so an unchanged front application must
        // still be resolved afresh.
        workspace.activate(app(zed, 99));
        resolve();
        EXPECT_EQ(engine->snapshot(), c.expected);
        EXPECT_EQ(changed->last().at(0).toString().isNull(), c.expected.gitRoot.isNull());
    }
}

TEST_F(ContextEngineTest, HangingGitIsKilledAndCountsAsNone)
{
    const QString script = tmp.filePath(QStringLiteral("hanging-git"));
    const QString pidFile = tmp.filePath(QStringLiteral("pid"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // $$ is the shell's process id, and exec turns that same process into sleep. The recorded
        // id is therefore the process the engine started, with no child left to outlive it.
        file.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 60\n").arg(pidFile).toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    accessibility.documents[5] = tmp.path() + QStringLiteral("/main.c");
    workspace.front = app(vsCode, 5);
    // The 200 ms run in real time and are not governed by the manual scheduler.
    makeEngine(script, 200ms);
    engine->start();
    resolve();
    EXPECT_EQ(engine->snapshot(), (ContextSnapshot{vsCode, tmp.path(), QString(), QString()}));

    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const QString proc = QStringLiteral("/proc/") + QString::fromUtf8(pid.readAll().trimmed());
    // An ended process keeps its /proc entry until its parent has collected it, so the engine must
    // wait for the killed git as well. An empty pid file would give "/proc/", which exists, and so
    // fail the check too.
    EXPECT_FALSE(QFileInfo::exists(proc)) << "the hanging git was left running";
}

TEST_F(ContextEngineTest, PermissionPromptOnlyAfterWelcomeAndWithoutTrust)
{
    struct Case {
        bool seenWelcome;
        bool trusted;
        int prompts;
    };
    for (const Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "welcome " << c.seenWelcome << " trusted " << c.trusted);
        // The fake lives through all three cases, so its counter starts again for each new engine.
        accessibility.trustRequests = 0;
        accessibility.trusted = c.trusted;
        hasSeenWelcome = c.seenWelcome;
        makeEngine();
        engine->start();
        EXPECT_EQ(accessibility.trustRequests, c.prompts);
    }
}

TEST_F(ContextEngineTest, StopCancelsThePendingResolutionAndTheObserver)
{
    makeEngine();
    engine->start();
    workspace.activate(app(QStringLiteral("firefox"), 3));
    engine->stop();
    EXPECT_EQ(scheduler.pending(), 0);
    // After stop() an activation is neither scheduled nor remembered: the last external
    // application stays "firefox".
    workspace.activate(app(QStringLiteral("gimp"), 4));
    EXPECT_EQ(scheduler.pending(), 0);
    EXPECT_EQ(engine->lastExternalApp()->bundleIdentifier, QStringLiteral("firefox"));
}

TEST(ContextEngineRules, OtherApplicationComparison)
{
    const QString own = AppId::id();
    EXPECT_FALSE(ContextEngine::isOtherApplication(own, own));
    EXPECT_TRUE(ContextEngine::isOtherApplication(vsCode, own));
    // One missing identifier counts as a different application, but two missing ones count as the
    // same.
    EXPECT_TRUE(ContextEngine::isOtherApplication(QString(), own));
    EXPECT_TRUE(ContextEngine::isOtherApplication(own, QString()));
    EXPECT_FALSE(ContextEngine::isOtherApplication(QString(), QString()));
    EXPECT_TRUE(ContextEngine::isCodeEditor(QStringLiteral("com.todesktop.230313mzl4w4u92")));
    // The identifier is matched exactly, including upper and lower case.
    EXPECT_FALSE(ContextEngine::isCodeEditor(QStringLiteral("com.microsoft.vscode")));
}

TEST(ContextEngineRules, FolderOfDocument)
{
    // The folder is the part before the last slash, so "/Users/a/src/app/" gives its parent
    // "/Users/a/src" if the path has no final slash kept, and "/main.c" gives "/". Percent escapes
    // in a file URL are decoded, and a document without an absolute path has no folder.
    const struct {
        const char *document;
        const char *folder; // nullptr: none
    } cases[] = {
        {"file:///Users/a/src/app/main.c", "/Users/a/src/app"},
        {"/Users/a/src/app/main.c", "/Users/a/src/app"},
        {"/Users/a/src/app/", "/Users/a/src"},
        {"file:///home/a/my%20project/x.c", "/home/a/my project"},
        {"/home/a/my project/x.c", "/home/a/my project"},
        {"/main.c", "/"},
        {"main.c", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        const QString folder = ContextEngine::folderOfDocument(QString::fromUtf8(c.document));
        if (c.folder)
            EXPECT_EQ(folder, QString::fromUtf8(c.folder));
        else
            EXPECT_TRUE(folder.isNull());
    }
}

} // namespace
