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
#include <QWindow>

X11Workspace::X11Workspace(QObject *parent) : Workspace(parent)
{
    m_index.preload();
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return;
    m_root = XcbShell::defaultRoot();
    XcbWindowInfo::selectEvents(c, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_activeWindow = XcbWindowInfo::activeWindow(c, m_root);
    m_frontWindow = frontWindowFor(m_activeWindow, 0);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
}

X11Workspace::~X11Workspace()
{
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QString X11Workspace::bundleIdentifierFor(const WindowIds &ids, const DesktopEntryIndex &index)
{
    QString desktopFile = ids.kdeDesktopFile;
    if (desktopFile.endsWith(QLatin1String(".desktop")))
        desktopFile.chop(8);
    for (const QString &id : {ids.gtkApplicationId, desktopFile, ids.classInstance, ids.className}) {
        const QString translated = LinuxBundleIds::bundleIdentifierFor(id);
        if (!translated.isNull())
            return translated;
    }
    // The hints name the desktop entry by convention.
    for (const QString &id : {ids.gtkApplicationId, desktopFile})
        if (!id.isEmpty())
            return id;
    for (const QString &id : {ids.className, ids.classInstance}) {
        if (id.isEmpty())
            continue;
        if (index.find(id))
            return id;
        if (index.find(id.toLower()))
            return id.toLower();
    }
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
    if (app.bundleIdentifier.isNull() && app.pid == 0)
        return std::nullopt;

    if (const auto entry = desktopEntry(app.bundleIdentifier); entry && !entry->name.isEmpty())
        app.localizedName = entry->name;
    else if (!ids.className.isEmpty())
        app.localizedName = ids.className;
    return app;
}

quint32 X11Workspace::frontWindowFor(quint32 active, quint32 previousFront)
{
    if (active && !FrontWindowRule::countsAsApplication(FrontWindowRule::windowTypes(XcbShell::connection(), active)))
        return previousFront;
    return active;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return std::nullopt;
    return applicationOf(frontWindowFor(XcbWindowInfo::activeWindow(c, m_root), m_frontWindow));
}

QList<RunningApplication> X11Workspace::runningApplications() const
{
    QList<RunningApplication> out;
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return out;
    QSet<qint64> seenPids;
    QSet<QString> seenIds;
    const QList<xcb_window_t> stacking = XcbWindowInfo::clientListStacking(c, m_root);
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

bool X11Workspace::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

std::optional<DesktopEntry> X11Workspace::desktopEntry(const QString &bundleIdentifier) const
{
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    QStringList candidates = LinuxBundleIds::linuxIdsFor(bundleIdentifier);
    candidates.append(bundleIdentifier);
    for (const QString &id : candidates)
        if (auto entry = m_index.find(id))
            return entry;
    return std::nullopt;
}

void X11Workspace::activeWindowMayHaveChanged()
{
    const quint32 active = XcbWindowInfo::activeWindow(XcbShell::connection(), m_root);
    if (active == m_activeWindow)
        return;
    m_activeWindow = active;
    // A panel or menu taking the focus leaves the application in front as it was.
    const quint32 front = frontWindowFor(active, m_frontWindow);
    if (front == m_frontWindow && active != front)
        return;
    m_frontWindow = front;
    emit didActivateApplication(applicationOf(front));
}

bool X11Workspace::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (property->window == m_root && property->atom == XcbShell::atom("_NET_ACTIVE_WINDOW"))
        activeWindowMayHaveChanged();
    return false;
}

std::unique_ptr<Workspace> Workspace::create(QObject *parent) { return std::make_unique<X11Workspace>(parent); }
