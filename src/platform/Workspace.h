#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// A running application as the rest of the system sees it. `bundleIdentifier`
// is our translated id: the known code editors carry the identifiers the editor
// context expects, our own windows carry AppId, any other application its
// desktop-entry id; null when nothing identifies it.
struct RunningApplication {
    QString bundleIdentifier;
    qint64 pid = 0;        // 0 when the window carries no process id
    QString localizedName; // the desktop entry's Name, else the window class; may be null

    bool operator==(const RunningApplication &) const = default;
    // The same application: the same process when both name one, else the same identifier.
    bool isSameApplication(const RunningApplication &other) const
    {
        if (pid > 0 && other.pid > 0)
            return pid == other.pid;
        return pid == other.pid && bundleIdentifier == other.bundleIdentifier;
    }
};

// What a .desktop file says about an application.
struct DesktopEntry {
    QString id;       // file name without ".desktop", sub-folders joined with '-'
    QString name;     // Name of [Desktop Entry]
    QString iconName; // Icon: a theme name or an absolute path
    QString exec;     // Exec, as written
    QString filePath;

    bool operator==(const DesktopEntry &) const = default;
};

// The desktop's workspace: which application is in front, activation of our own
// application, opening URLs, and the installed applications' desktop entries.
// Lives on the main thread; signals are emitted there.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Workspace() override = default;

    // The process-wide instance; the application installs it at launch. Null before.
    static Workspace *shared();
    static void setShared(Workspace *workspace);
    // The desktop's own (EWMH over xcb).
    static std::unique_ptr<Workspace> create(QObject *parent = nullptr);

    // The application owning the active window; none when no window is active.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // Applications with at least one managed window, front-most first, one per process.
    virtual QList<RunningApplication> runningApplications() const = 0;
    // Brings our own application to the front (its visible top-level window, if any).
    virtual void activateOwnApplication() = 0;
    // Opens a URL with the desktop's handler; false when none could be started.
    virtual bool openUrl(const QUrl &url) = 0;
    // The desktop entry installed for a bundle identifier (a translated editor id maps
    // back to its Linux entry; any other id is looked up as a desktop-entry id).
    virtual std::optional<DesktopEntry> desktopEntry(const QString &bundleIdentifier) const = 0;

signals:
    // Another window became active. The application is none when the active window
    // went away or belongs to nothing we can identify.
    void didActivateApplication(const std::optional<RunningApplication> &application);
    // The front application changed away from this one (once per change of application,
    // not per window of it), just before the next one is announced as activated.
    void didDeactivateApplication(const RunningApplication &application);
    // An application that was in front since launch has quit: its process ended or, for a
    // process we cannot watch, its last window went away. Once per application.
    void didTerminateApplication(const RunningApplication &application);
};

Q_DECLARE_METATYPE(RunningApplication)
