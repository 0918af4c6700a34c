// Time from an application coming to the front to contextChanged, without the 0.3 s
// debounce: the front application and its document read, the hop to the git thread, git
// itself (for an editor in a repository) and the answer's way back to the main thread.
#include "BenchMain.h"
#include "services/ContextEngine.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class BenchWorkspace : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() const override { return front; }
    QList<RunningApplication> runningApplications() const override { return {}; }
    void activateOwnApplication() override {}
    bool openUrl(const QUrl &) override { return false; }
    std::optional<DesktopEntry> desktopEntry(const QString &) const override { return std::nullopt; }
    // front is set before the signal goes out, so a slot that asks frontmostApplication() during
    // the emit already gets the new application.
    void activate(const RunningApplication &app)
    {
        front = app;
        emit didActivateApplication(app);
    }
    std::optional<RunningApplication> front;
};

class BenchAccessibility : public Accessibility {
public:
    bool isProcessTrusted() const override { return true; }
    void requestTrust() override {}
    bool hasTrustPermission() const override { return false; }
    bool reduceMotion() const override { return false; }
    WindowRef focusedWindow(qint64) const override { return 0; }
    std::optional<QRect> windowFrame(WindowRef) const override { return std::nullopt; }
    QString focusedWindowDocument(qint64) const override { return document; }
    std::unique_ptr<AccessibilityObserver> createObserver(qint64) override { return nullptr; }
    QString document;
};

void runActivations(benchmark::State &state, const RunningApplication &app, const QString &document)
{
    BenchWorkspace workspace;
    BenchAccessibility accessibility;
    accessibility.document = document;
    ContextEngine::Services services;
    services.workspace = &workspace;
    services.accessibility = &accessibility;
    services.hasSeenWelcome = [] { return false; };
    // No debounce: the work runs as soon as it is scheduled.
    services.scheduler = [](std::chrono::milliseconds, std::function<void()> work) {
        // The work has finished before the scheduler returns, which leaves the returned Cancel
        // nothing to undo.
        work();
        return ContextEngine::Cancel([] {});
    };
    ContextEngine engine(std::move(services));
    QEventLoop loop;
    QObject::connect(&engine, &ContextEngine::contextChanged, &loop, &QEventLoop::quit);
    engine.start();
    // Takes in the contextChanged that follows start(), so the first timed pass does not end on
    // it. A quit that comes before exec() is lost, so here and in the timed loop the signal has to
    // arrive once exec() is running.
    loop.exec();

    for (auto _ : state) {
        workspace.activate(app);
        loop.exec();
    }
    benchmark::DoNotOptimize(engine.snapshot());
    state.SetLabel(engine.snapshot().gitRoot.isNull() ? "no repository" : "repository");
}

void BM_ActivationToContextChanged_OtherApplication(benchmark::State &state)
{
    runActivations(state, RunningApplication{QStringLiteral("firefox"), 4242, QStringLiteral("Firefox")}, QString());
}

void BM_ActivationToContextChanged_EditorInRepository(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString repo = dir.filePath(QStringLiteral("repo"));
    // Makes the folder but not main.rs, which is passed on as a path alone.
    QDir().mkpath(repo + QStringLiteral("/src"));
    QProcess::execute(
        QStringLiteral("/usr/bin/git"),
        {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main"), repo});
    // canonicalFilePath() resolves symbolic links in the temporary path and returns an empty
    // string for a path that does not exist, so the folder has to be made first.
    runActivations(state, RunningApplication{QStringLiteral("dev.zed.Zed"), 4243, QStringLiteral("Zed")},
                   QFileInfo(repo).canonicalFilePath() + QStringLiteral("/src/main.rs"));
}

void BM_ActivationToContextChanged_EditorOutsideRepository(benchmark::State &state)
{
    QTemporaryDir dir;
    runActivations(state, RunningApplication{QStringLiteral("com.sublimetext.4"), 4244, QStringLiteral("Sublime Text")},
                   dir.path() + QStringLiteral("/notes.txt"));
}

} // namespace

BENCHMARK(BM_ActivationToContextChanged_OtherApplication)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActivationToContextChanged_EditorInRepository)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivationToContextChanged_EditorOutsideRepository)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    runBenchmarks<QGuiApplication>(argc, argv);
    return 0;
}
