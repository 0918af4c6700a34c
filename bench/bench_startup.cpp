// Start-up figures of the application shell, each measured in a fresh child process:
//  - launch to the tray icon shown, with an empty store and with 1,000 notes;
//  - the hot key's toggle to the board's first painted frame;
//  - resident memory after the launch with 1,000 notes.
// Prints figures only. The children run on X11: the DISPLAY given, else a private Xvfb.

#include "app/AppDelegate.h"
#include "app/FloatingPanel.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreLocation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void pointAt(const QString &root)
{
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
}

// Prepares a folder with settings (no welcome, no nudge, no update check) and a store of `notes`.
void seed(const QString &root, int notes)
{
    pointAt(root);
    QDir().mkpath(root + "/config/app.vastrelkin.Vastrelkin");
    QFile settings(root + "/config/app.vastrelkin.Vastrelkin/settings.json");
    settings.open(QIODevice::WriteOnly);
    settings.write(R"({"hasSeenWelcome": true, "planNudge": false, "autoCheckUpdates": false, "soundEffectsEnabled": false})");
    settings.close();
    auto container = ModelContainer::open(StoreLocation::storeFilePath(), Task::storeSchemas());
    if (!container)
        return;
    ModelContext &context = container->mainContext();
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < notes; ++i) {
        // Dated notes: nothing burns, so every launch sees the same store.
        auto *task = new Task(QStringLiteral("Note %1").arg(i), QStringLiteral("#FFE169"), now.addDays(2 + i % 30),
                              Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                              PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false, false, {}, 0, now);
        context.insert(task);
    }
    context.save();
}

// The child: one launch, measured from the start of main.
int child(int argc, char **argv, QElapsedTimer &sinceMain)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vastrelkin"));
    QApplication::setQuitOnLastWindowClosed(false);
    Defaults defaults(Defaults::standardFilePath());
    Defaults::setStandard(&defaults);
    int status = 0;
    {
        AppDelegate delegate;
        if (!delegate.applicationDidFinishLaunching())
            return 2;
        QCoreApplication::processEvents(); // the tray icon is shown on this turn
        const double launchMs = sinceMain.nsecsElapsed() / 1e6;
        const long rss = residentKb();

        std::vector<double> frames;
        FloatingPanel *panel = delegate.panel();
        for (int i = 0; i < 15 && panel; ++i) {
            QEventLoop loop;
            QObject::connect(panel, &FloatingPanel::firstFramePresented, &loop, &QEventLoop::quit);
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            QElapsedTimer t;
            t.start();
            panel->toggleVisible(); // what the hot key does
            loop.exec();
            frames.push_back(t.nsecsElapsed() / 1e6);
            panel->toggleVisible();
            panel->completeAnimations();
            QCoreApplication::processEvents();
        }
        std::sort(frames.begin(), frames.end());
        std::printf("%.3f %ld %.3f\n", launchMs, rss, frames.empty() ? -1.0 : frames[frames.size() / 2]);
        delegate.applicationWillTerminate();
    }
    defaults.flush();
    Defaults::setStandard(nullptr);
    return status;
}

struct Figures {
    double launchMs = -1;
    long rssKb = -1;
    double frameMs = -1;
};

Figures runChild(const QString &self, const QString &root)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + "/config");
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + "/data");
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + "/cache");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.start(self, {QStringLiteral("--child")});
    if (!process.waitForFinished(120000))
        process.kill();
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    Figures f;
    if (fields.size() == 3) {
        f.launchMs = fields[0].toDouble();
        f.rssKb = fields[1].toLong();
        f.frameMs = fields[2].toDouble();
    }
    return f;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, sinceMain);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    constexpr int runs = 5;

    // A display of our own when none is given.
    QProcess xvfb;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(5000) || !xvfb.waitForReadyRead(10000)) {
            std::printf("no X display and no Xvfb: nothing measured\n");
            return 0;
        }
        qputenv("DISPLAY", ":" + xvfb.readAllStandardOutput().trimmed());
    }
    std::printf("display %s (no tray host: the status item is created, not docked)\n", qgetenv("DISPLAY").constData());
    for (int notes : {0, 1000}) {
        QTemporaryDir root;
        seed(root.path(), notes);
        std::vector<double> launch, frame, rss;
        for (int i = 0; i < runs; ++i) {
            const Figures f = runChild(self, root.path());
            launch.push_back(f.launchMs);
            frame.push_back(f.frameMs);
            rss.push_back(double(f.rssKb));
        }
        std::printf("notes=%-5d start-up to tray icon shown: median %.1f ms (min %.1f, max %.1f)\n", notes,
                    median(launch), *std::min_element(launch.begin(), launch.end()),
                    *std::max_element(launch.begin(), launch.end()));
        std::printf("notes=%-5d hot key to the board's first frame: median %.2f ms\n", notes, median(frame));
        std::printf("notes=%-5d resident memory after launch: median %.1f MB\n", notes, median(rss) / 1024.0);
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }
    return 0;
}
