#include "app/VastrelkinApp.h"

#include "app/AppDelegate.h"
#include "app/AppIcon.h"
#include "app/FontPreload.h"
#include "look/BoardPopupLook.h"
#include "look/InputlessToolTips.h"
#include "services/AppVersion.h"
#include "platform/AppId.h"
#include "platform/Defaults.h"
#include "platform/SingleInstance.h"
#include "platform/Accessibility.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QThreadPool>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

// SIGTERM, SIGINT and SIGHUP become an orderly quit: the handler only writes a byte
// to a socket pair, which the event loop reads.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    const auto written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

class SignalQuitter {
public:
    explicit SignalQuitter(QCoreApplication &app)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
            return;
        m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(m_notifier, &QSocketNotifier::activated, &app, [] {
            char buffer[16];
            while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {}
            // exit(), not quit(): quit() first asks every window to close, and the board refuses.
            QCoreApplication::exit(0);
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(sig, &action, nullptr);
    }

private:
    QSocketNotifier *m_notifier = nullptr;
};

enum class StoreWait { opened, gaveUp, quit };

// Another program (a backup, a sync tool) holding the store for a while is waited for, with a
// note that says so, rather than reported as unreadable. Each try blocks at most the store's
// busy wait.
StoreWait waitForStore(AppDelegate &delegate)
{
    std::fprintf(stderr, "vastrelkin: the note store is locked by another program; waiting for it\n");
    QMessageBox note(QMessageBox::Information, VastrelkinApp::storeErrorTitle(),
                     VastrelkinApp::storeWaitText(delegate.storePath()), QMessageBox::NoButton);
    note.setObjectName(QStringLiteral("storeWaitNotice"));
    note.setTextFormat(Qt::PlainText);
    note.addButton(QMessageBox::tr("Quit"), QMessageBox::RejectRole);
    note.setModal(false);
    note.show();

    StoreWait result = StoreWait::quit;
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer retry;
    retry.setInterval(500);
    QObject::connect(&retry, &QTimer::timeout, &loop, [&] {
        if (delegate.applicationDidFinishLaunching()) {
            result = StoreWait::opened;
            loop.quit();
        } else if (!delegate.storeLocked() || waited.elapsed() >= VastrelkinApp::storeWaitLimitMs) {
            result = StoreWait::gaveUp;
            loop.quit();
        }
    });
    // The Quit button, the window's close or a signal's quit end the wait.
    QObject::connect(&note, &QDialog::finished, &loop, &QEventLoop::quit);
    retry.start();
    loop.exec();
    return result;
}

} // namespace

QByteArray VastrelkinApp::platformToUse(const QByteArray &current)
{
    return current.trimmed().isEmpty() ? QByteArrayLiteral("xcb") : current;
}

QString VastrelkinApp::storeErrorTitle() { return QStringLiteral("Vastrelkin"); }

QString VastrelkinApp::storeErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("Your notes could not be opened.\n\nStore: %1\nReason: %2\n\n"
                          "The file was left as it is. Vastrelkin will quit when you close this message.")
        .arg(path, reason.isEmpty() ? QStringLiteral("unknown") : reason);
}

QString VastrelkinApp::storeWaitText(const QString &path)
{
    return QStringLiteral("Another program is using your notes.\n\nStore: %1\n\n"
                          "Vastrelkin starts as soon as it lets go.")
        .arg(path);
}

int VastrelkinApp::run(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", platformToUse(qgetenv("QT_QPA_PLATFORM")));

    QApplication app(argc, argv);
    // Qt's raster engine splits each fill of more than a few dozen spans over the global
    // pool and waits for the parts. For windows of this size the wake-ups cost the main
    // thread more than the fills (a tilted card's layer: 0.19 ms against 0.03 with one
    // pooled thread). Nothing else here uses that pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setApplicationName(QString::fromLatin1(AppId::applicationName));
    QApplication::setApplicationVersion(AppVersion::current());
    QGuiApplication::setDesktopFileName(AppId::id());
    // The resources live in a static library: registered by hand.
    Q_INIT_RESOURCE(resources);
    // Windows and notifications show it even where the installed icon is not found.
    QApplication::setWindowIcon(AppIcon::icon());
    // A tray application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    switch (instance.start()) {
    case SingleInstance::Role::secondary:
        return 0;
    case SingleInstance::Role::blocked:
        std::fprintf(stderr, "vastrelkin: not starting: %s\n", qPrintable(instance.failureReason()));
        return 1;
    case SingleInstance::Role::failed:
        std::fprintf(stderr, "vastrelkin: %s; a second start cannot reach this one, and is refused while it runs\n",
                     qPrintable(instance.failureReason().isEmpty()
                                    ? QStringLiteral("no runtime folder for the single-instance socket")
                                    : instance.failureReason()));
        break;
    case SingleInstance::Role::primary:
        break;
    }

    // Only the instance that runs needs the fonts; it loads them beside the launch.
    const FontPreload fonts;

    Defaults defaults(Defaults::standardFilePath());
    Defaults::setStandard(&defaults);

    // The desktop services the rest of the application reaches through shared().
    const std::unique_ptr<Workspace> workspace = Workspace::create();
    Workspace::setShared(workspace.get());
    const std::unique_ptr<Accessibility> accessibility = Accessibility::create();
    Accessibility::setShared(accessibility.get());
    const std::unique_ptr<WindowList> windowList = WindowList::create();
    WindowList::setShared(windowList.get());

    InputlessToolTips::install();
    BoardPopupLook::applyToToolTips();

    SignalQuitter quitter(app);
    // The session manager ending the session: an orderly quit as well.
    auto quitSoon = [&app](QSessionManager &) { QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); }); };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, quitSoon);
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, quitSoon);

    AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate, &defaults] {
        delegate.applicationWillTerminate();
        defaults.flush();
    });
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(delegate.ownWindowShowing()); });

    bool launched = delegate.applicationDidFinishLaunching();
    if (!launched && delegate.storeLocked()) {
        switch (waitForStore(delegate)) {
        case StoreWait::opened:
            launched = true;
            break;
        case StoreWait::gaveUp:
            break;
        case StoreWait::quit:
            std::fprintf(stderr, "vastrelkin: quit while waiting for the note store\n");
            delegate.applicationWillTerminate();
            defaults.flush();
            Defaults::setStandard(nullptr);
            return 1;
        }
    }
    if (!launched) {
        QMessageBox box(QMessageBox::Critical, storeErrorTitle(), QString(), QMessageBox::Ok);
        box.setObjectName(QStringLiteral("storeErrorDialog"));
        box.setTextFormat(Qt::PlainText);
        box.setText(storeErrorText(delegate.storePath(), delegate.storeError()));
        box.exec();
        delegate.applicationWillTerminate();
        defaults.flush();
        Defaults::setStandard(nullptr);
        return 1;
    }

    int status = app.exec();
    if (!delegate.unsavedAtQuit().isEmpty()) {
        std::fprintf(stderr, "vastrelkin: quitting with notes that could not be saved: %s\n",
                     qPrintable(delegate.unsavedAtQuit()));
        status = status == 0 ? 2 : status;
    }
    if (!defaults.unsavedReason().isEmpty()) {
        std::fprintf(stderr, "vastrelkin: quitting with settings that could not be saved: %s\n",
                     qPrintable(defaults.unsavedReason()));
        status = status == 0 ? 2 : status;
    }
    Defaults::setStandard(nullptr);
    return status;
}
