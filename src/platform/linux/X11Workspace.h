#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/ProcessExitWatcher.h"
#include "platform/linux/XcbRootWatch.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <memory>

// The workspace of an X11 desktop: the front application follows the root window's
// _NET_ACTIVE_WINDOW; the window's application id comes from _GTK_APPLICATION_ID,
// _KDE_NET_WM_DESKTOP_FILE or WM_CLASS, translated by LinuxBundleIds, with our own
// windows as AppId. Panels, menus and the like never stand for the front application
// (FrontWindowRule): while one is active, the application before it stays in front. Without an X connection (offscreen, Wayland) nothing is in front.
// Each application that was in front is watched until it quits: a local process through its
// pidfd, any other (another host's, or one without a pid) by its windows leaving
// _NET_CLIENT_LIST.
class X11Workspace : public Workspace, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11Workspace(QObject *parent = nullptr);
    ~X11Workspace() override;

    std::optional<RunningApplication> frontmostApplication() const override;
    QList<RunningApplication> runningApplications() const override;
    void activateOwnApplication() override;
    bool openUrl(const QUrl &url) override;
    std::optional<DesktopEntry> desktopEntry(const QString &bundleIdentifier) const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // What identifies a window's application, as read from its properties.
    struct WindowIds {
        QString gtkApplicationId;
        QString kdeDesktopFile;
        QString classInstance;
        QString className;
    };
    // The bundle identifier for those ids: a known editor's translated id, else a desktop
    // entry's id (by id, lower-cased id or StartupWMClass), else the window class; null
    // when the window names nothing.
    static QString bundleIdentifierFor(const WindowIds &ids, const DesktopEntryIndex &index);

private:
    std::optional<RunningApplication> applicationOf(quint32 window) const;
    void activeWindowMayHaveChanged();
    // The window standing for the front application: the active one, unless it is a
    // panel, menu or the like (FrontWindowRule), which leaves the previous one.
    // `typeKnown` tells whether the active window's type was read in time.
    static quint32 frontWindowFor(quint32 active, quint32 previousFront, bool *typeKnown = nullptr);
    // A window we remember is followed until it is destroyed, so that a new window that
    // gets its id is told apart from it.
    void watchForDestruction(quint32 window);
    void windowDestroyed(quint32 window);

    void applicationMayHaveChanged(const std::optional<RunningApplication> &front, quint32 window);
    void watchForExit(const RunningApplication &application, quint32 window);
    void clientListChanged();

    DesktopEntryIndex m_index;
    std::optional<RunningApplication> m_frontApplication;
    // Window managers clear the active window for a moment between two windows of one
    // application; a deactivation waits that long before it counts.
    static constexpr int noWindowSettleMs = 120;
    // A read of the active window (or of its type) that got no answer is tried again after
    // this, doubling up to the longest, until one is answered: no later change may come.
    static constexpr int rereadFirstMs = 250;
    static constexpr int rereadLongestMs = 4000;
    std::optional<RunningApplication> m_leaving;
    QTimer *m_leaveSettle = nullptr;
    QTimer *m_reread = nullptr;
    void rereadLater();
    ProcessExitWatcher m_exits;
    QHash<qint64, RunningApplication> m_exitWatched; // by pid, watched through pidfds
    QList<RunningApplication> m_windowWatched;       // watched through the client list
    XcbRootWatch m_watch{this};
    // No X window has this id (ids use 29 bits): the active window went away, or must be
    // read again.
    static constexpr quint32 goneWindow = 0xFFFFFFFF;
    quint32 m_activeWindow = 0;
    quint32 m_frontWindow = 0;
    // The last active window that stood for an application: a panel or menu taking the focus
    // right after a moment of no active window still leaves that application in front.
    quint32 m_lastApplicationWindow = 0;
};
