#include "platform/linux/X11Workspace.h"

#include "platform/AppId.h"
#include "platform/linux/FrontWindowRule.h"
#include "platform/linux/LinuxBundleIds.h"
#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSet>
#include <QSysInfo>
#include <QWindow>

#include <algorithm>
#include <utility>

X11Workspace::X11Workspace(QObject *parent) : Workspace(parent)
{
    m_index.preload();
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return;
    m_activeWindow = XcbWindowInfo::activeWindow(c, m_watch.root());
    m_frontWindow = frontWindowFor(m_activeWindow, 0);
    m_lastApplicationWindow = m_frontWindow;
    watchForDestruction(m_activeWindow);
    m_frontApplication = applicationOf(m_frontWindow);
    m_leaveSettle = new QTimer(this);
    m_leaveSettle->setSingleShot(true);
    m_leaveSettle->setInterval(noWindowSettleMs);
    connect(m_leaveSettle, &QTimer::timeout, this, [this] {
        if (const auto left = std::exchange(m_leaving, std::nullopt))
            emit didDeactivateApplication(*left);
    });
    m_reread = new QTimer(this);
    m_reread->setSingleShot(true);
    connect(m_reread, &QTimer::timeout, this, &X11Workspace::activeWindowMayHaveChanged);
    if (m_frontApplication)
        watchForExit(*m_frontApplication, m_frontWindow);
    connect(&m_exits, &ProcessExitWatcher::exited, this, [this](qint64 pid) {
        const auto app = m_exitWatched.take(pid);
        if (app.pid > 0)
            emit didTerminateApplication(app);
    });
}

X11Workspace::~X11Workspace() = default;

QString X11Workspace::bundleIdentifierFor(const WindowIds &ids, const DesktopEntryIndex &index)
{
    QString desktopFile = ids.kdeDesktopFile;
    if (desktopFile.endsWith(QLatin1String(".desktop")))
        desktopFile.chop(8);
    // All four ids are tried for a translation before any is returned as it stands, so a known
    // window class wins over an unknown GTK id.
    for (const QString &id : {ids.gtkApplicationId, desktopFile, ids.classInstance, ids.className}) {
        const QString translated = LinuxBundleIds::bundleIdentifierFor(id);
        if (!translated.isNull())
            return translated;
    }
    // The hints name the desktop entry by convention.
    for (const QString &id : {ids.gtkApplicationId, desktopFile})
        if (!id.isEmpty())
            return id;
    // The class goes before the instance, and the spelling that matched is returned: class "Gimp"
    // with only an entry "gimp" gives "gimp".
    for (const QString &id : {ids.className, ids.classInstance}) {
        if (id.isEmpty())
            continue;
        if (index.find(id))
            return id;
        if (index.find(id.toLower()))
            return id.toLower();
    }
    // A separate loop, so that an entry id matching either name beats a window class match on the
    // first.
    for (const QString &id : {ids.className, ids.classInstance})
        if (const auto entry = index.findByWindowClass(id))
            return entry->id;
    if (!ids.className.isEmpty())
        return ids.className;
    if (!ids.classInstance.isEmpty())
        return ids.classInstance;
    return QString();
}

std::optional<RunningApplication> X11Workspace::applicationOf(quint32 window) const
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || !window)
        return std::nullopt;
    RunningApplication app;
    app.pid = XcbWindowInfo::pid(c, window);

    // A window is ours by its pid or by its id among Qt's windows. handle() is tested first
    // because winId() would create a native window for a QWindow that has none yet.
    bool ours = app.pid == QCoreApplication::applicationPid();
    if (!ours)
        for (QWindow *own : QGuiApplication::topLevelWindows())
            if (own->handle() && own->winId() == window) {
                ours = true;
                break;
            }
    if (ours) {
        app.pid = QCoreApplication::applicationPid();
        app.bundleIdentifier = AppId::id();
        app.localizedName = QString::fromLatin1(AppId::displayName);
        return app;
    }

    WindowIds ids;
    ids.gtkApplicationId = XcbWindowInfo::utf8Property(c, window, "_GTK_APPLICATION_ID");
    ids.kdeDesktopFile = XcbWindowInfo::utf8Property(c, window, "_KDE_NET_WM_DESKTOP_FILE");
    const auto wmClass = XcbWindowInfo::wmClass(c, window);
    ids.classInstance = wmClass.first;
    ids.className = wmClass.second;
    app.bundleIdentifier = bundleIdentifierFor(ids, m_index);
    // A window with a pid but no ids still counts, with a null identifier.
    if (app.bundleIdentifier.isNull() && app.pid == 0)
        return std::nullopt;

    if (const auto entry = desktopEntry(app.bundleIdentifier); entry && !entry->name.isEmpty())
        app.localizedName = entry->name;
    else if (!ids.className.isEmpty())
        app.localizedName = ids.className;
    return app;
}

quint32 X11Workspace::frontWindowFor(quint32 active, quint32 previousFront, bool *typeKnown)
{
    if (!active)
        return active;
    const auto types = FrontWindowRule::windowTypes(XcbShell::connection(), active);
    if (typeKnown)
        *typeKnown = types.has_value();
    return FrontWindowRule::countsAsApplication(types) ? active : previousFront;
}

void X11Workspace::watchForDestruction(quint32 window)
{
    if (window && window != goneWindow)
        XcbWindowInfo::selectEvents(XcbShell::connection(), window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void X11Workspace::windowDestroyed(quint32 window)
{
    // X reuses the ids of destroyed windows: a new window under the same id is another one.
    if (window == m_activeWindow)
        m_activeWindow = goneWindow;
    if (window == m_frontWindow)
        m_frontWindow = 0;
    if (window == m_lastApplicationWindow)
        m_lastApplicationWindow = 0;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return std::nullopt;
    return applicationOf(frontWindowFor(XcbWindowInfo::activeWindow(c, m_watch.root()), m_lastApplicationWindow));
}

QList<RunningApplication> X11Workspace::runningApplications() const
{
    QList<RunningApplication> out;
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return out;
    QSet<qint64> seenPids;
    QSet<QString> seenIds;
    const QList<xcb_window_t> stacking = XcbWindowInfo::clientListStacking(c, m_watch.root());
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        const auto app = applicationOf(*it);
        if (!app)
            continue;
        if (app->pid > 0 ? seenPids.contains(app->pid) : seenIds.contains(app->bundleIdentifier))
            continue;
        seenPids.insert(app->pid);
        seenIds.insert(app->bundleIdentifier);
        out.append(*app);
    }
    return out;
}

void X11Workspace::activateOwnApplication()
{
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->isVisible())
            continue;
        window->raise();
        window->requestActivate();
        return;
    }
}

bool X11Workspace::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

std::optional<DesktopEntry> X11Workspace::desktopEntry(const QString &bundleIdentifier) const
{
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    // The identifier itself comes last, which covers the desktop entry ids that
    // bundleIdentifierFor returns untranslated.
    QStringList candidates = LinuxBundleIds::linuxIdsFor(bundleIdentifier);
    candidates.append(bundleIdentifier);
    for (const QString &id : candidates)
        if (auto entry = m_index.find(id))
            return entry;
    return std::nullopt;
}

void X11Workspace::activeWindowMayHaveChanged()
{
    // A read with no answer is unknown, not "no window": the front stays as it was, and the
    // active window is read again at the next change.
    const std::optional<quint32> read = XcbWindowInfo::readActiveWindow(XcbShell::connection(), m_watch.root());
    if (!read) {
        rereadLater();
        return;
    }
    const quint32 active = *read;
    m_reread->setInterval(0);
    if (active == m_activeWindow)
        return;
    // A panel or menu taking the focus leaves the application in front as it was; so does a
    // window whose type came too late, read again at the next change.
    bool typeKnown = true;
    const quint32 front = frontWindowFor(active, m_lastApplicationWindow, &typeKnown);
    m_activeWindow = typeKnown ? active : goneWindow;
    if (!typeKnown)
        rereadLater();
    watchForDestruction(active);
    if (front != 0 && front == active)
        m_lastApplicationWindow = front;
    if (front == m_frontWindow && active != front)
        return;
    m_frontWindow = front;
    const auto application = applicationOf(front);
    applicationMayHaveChanged(application, front);
    emit didActivateApplication(application);
}

void X11Workspace::rereadLater()
{
    if (m_reread->isActive())
        return;
    m_reread->setInterval(std::clamp(m_reread->interval() * 2, rereadFirstMs, rereadLongestMs));
    m_reread->start();
}

void X11Workspace::applicationMayHaveChanged(const std::optional<RunningApplication> &front, quint32 window)
{
    auto before = m_frontApplication;
    m_frontApplication = front;
    if (m_leaving) {
        // The application left for "no window" a moment ago.
        m_leaveSettle->stop();
        // m_frontApplication is already empty here, so the newcomer is compared with the pending
        // application: A, none, A within the wait sends no deactivation, while A, none, B sends
        // the one for A at once.
        before = std::exchange(m_leaving, std::nullopt);
    }
    if (before && front && before->isSameApplication(*front))
        return;
    if (before && !front) {
        m_leaving = before;
        m_leaveSettle->start();
        return;
    }
    if (before)
        emit didDeactivateApplication(*before);
    if (front)
        watchForExit(*front, window);
}

void X11Workspace::watchForExit(const RunningApplication &application, quint32 window)
{
    if (application.bundleIdentifier == AppId::id())
        return;
    if (application.pid > 0 && m_exitWatched.contains(application.pid))
        return;
    for (const RunningApplication &watched : std::as_const(m_windowWatched))
        if (watched.isSameApplication(application))
            return;
    // A pid names a local process only when the window's client runs on this host.
    QByteArray machine =
        XcbWindowInfo::property(XcbShell::connection(), window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING);
    while (machine.endsWith('\0'))
        machine.chop(1);
    const bool local = machine.isEmpty() || QString::fromLocal8Bit(machine) == QSysInfo::machineHostName();
    if (local && m_exits.watch(application.pid)) {
        m_exitWatched.insert(application.pid, application);
        return;
    }
    m_windowWatched.append(application);
    XcbWindowInfo::selectEvents(XcbShell::connection(), m_watch.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
}

void X11Workspace::clientListChanged()
{
    if (m_windowWatched.isEmpty())
        return;
    xcb_connection_t *c = XcbShell::connection();
    QList<xcb_window_t> clients;
    for (quint32 w : XcbWindowInfo::cardinals(c, m_watch.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
        clients.append(w);
    const QList<qint64> pids = XcbWindowInfo::pids(c, clients);
    QList<RunningApplication> gone;
    for (const RunningApplication &watched : std::as_const(m_windowWatched)) {
        bool present = false;
        for (qsizetype i = 0; i < clients.size() && !present; ++i) {
            if (watched.pid > 0)
                present = pids.at(i) == watched.pid;
            else if (pids.at(i) == 0)
                present = applicationOf(clients.at(i)).value_or(RunningApplication{}).isSameApplication(watched);
        }
        if (!present)
            gone.append(watched);
    }
    for (const RunningApplication &app : std::as_const(gone)) {
        m_windowWatched.removeIf([&](const RunningApplication &w) { return w.isSameApplication(app); });
        emit didTerminateApplication(app);
    }
}

bool X11Workspace::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY) {
        windowDestroyed(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        return false;
    }
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (property->window == m_watch.root() && property->atom == XcbShell::atom("_NET_ACTIVE_WINDOW"))
        activeWindowMayHaveChanged();
    else if (property->window == m_watch.root() && property->atom == XcbShell::atom("_NET_CLIENT_LIST"))
        clientListChanged();
    return false;
}

std::unique_ptr<Workspace> Workspace::create(QObject *parent) { return std::make_unique<X11Workspace>(parent); }
