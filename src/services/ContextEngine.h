#pragma once

#include "platform/Workspace.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Accessibility;
class Events;
class GitQueryWorker;

// The last resolved editor context. Every text is null when absent.
struct ContextSnapshot {
    QString frontBundleID;
    QString folderPath;
    QString gitRoot;
    QString gitBranch;

    bool operator==(const ContextSnapshot &) const = default;
};

// Follows the front application: remembers the last other application that came to the
// front and, for the known code editors, the repository of the focused document. Lives
// on the main thread; git runs on one serial worker thread.
class ContextEngine : public QObject {
    Q_OBJECT
public:
    // Runs `work` once after `delay` on the main thread; calling the returned function
    // cancels it if it has not run yet.
    using Cancel = std::function<void()>;
    using Scheduler = std::function<Cancel(std::chrono::milliseconds delay, std::function<void()> work)>;

    struct Services {
        Workspace *workspace = nullptr;
        Accessibility *accessibility = nullptr;
        // The setting hasSeenWelcome (absent = false).
        std::function<bool()> hasSeenWelcome;
        // Empty: single-shot QTimers owned by the engine.
        Scheduler scheduler;
        QString ownBundleID; // empty: AppId
        QString gitProgram;  // empty: "/usr/bin/git"
        std::chrono::milliseconds gitTimeout{5000};
        // Where contextChanged is also posted; null: only the engine's own signal.
        Events *events = nullptr;
    };

    static constexpr std::chrono::milliseconds debounceDelay{300};

    explicit ContextEngine(Services services, QObject *parent = nullptr);
    ~ContextEngine() override;

    // The process-wide engine. The application installs one built over its services;
    // without that, the first call makes one over Workspace::shared(),
    // Accessibility::shared() and the standard defaults.
    static ContextEngine &shared();
    static void setShared(ContextEngine *engine);

    ContextSnapshot snapshot() const { return m_snapshot; }
    std::optional<RunningApplication> lastExternalApp() const { return m_lastExternalApp; }

    // Once at launch: the permission prompt (only after the welcome pages), the activation
    // observer, and a first resolution 0.3 s later (never on the launch path itself).
    void start();
    // At termination: removes the observer and cancels a pending resolution. A resolution
    // already handed to git still publishes.
    void stop();

    // The editors whose document folder is read. Exact text equality.
    static bool isCodeEditor(const QString &bundleID);
    // An application that is not this one (two null identifiers count as this one).
    static bool isOtherApplication(const QString &bundleID, const QString &ownBundleID);
    // A document given as a URL or a path, to its folder; null when the folder is empty.
    static QString folderOfDocument(const QString &document);

signals:
    void snapshotChanged(const ContextSnapshot &snapshot);
    void lastExternalAppChanged();
    // After every resolution, whether or not anything changed; null texts for absent values.
    void contextChanged(const QString &gitRoot, const QString &bundleID);

private:
    void handleActivation(const std::optional<RunningApplication> &application);
    void scheduleUpdate();
    void publish(quint64 ticket, const QString &bundleID, const QString &folderPath, const QString &gitRoot,
                 const QString &gitBranch);
    QString extractFolderPath(qint64 pid) const;
    Cancel scheduleOnTimer(std::chrono::milliseconds delay, std::function<void()> work);

    Services m_services;
    ContextSnapshot m_snapshot;
    std::optional<RunningApplication> m_lastExternalApp;
    QMetaObject::Connection m_workspaceObserver;
    bool m_observing = false;
    Cancel m_debounceWork;
    std::unique_ptr<GitQueryWorker> m_git;
    quint64 m_nextTicket = 0;
};

Q_DECLARE_METATYPE(ContextSnapshot)
