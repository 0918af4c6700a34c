#pragma once

#include "model/NoteWindowRegistry.h"
#include "app/PanelPlacement.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ContextEngine;
class DesktopNoteRegistry;
class FloatingPanel;
class HotkeyManager;
class ModelContainer;
class StatusBarController;
class Task;
class TaskScheduler;
class WakeResurfaceController;

// The application delegate: runs the launch sequence, owns the long-lived
// services (the shared engines and the wiring, store container, board window, desktop
// notes, status item, hot key, burn scheduler, wake controller) and answers re-open and
// termination. The wiring (ViewWiring) is given this delegate.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(Clock clock = systemClock(), QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running process; null before the launch began and after it died.
    static AppDelegate *shared();

    ModelContainer *container() const;
    // The board window. The launch makes it in an idle turn after the tray icon is
    // painted; asking for it earlier finishes the launch's remaining steps first.
    FloatingPanel *panel() const;
    // The desktop note windows; made with the board window (asking for them finishes the launch too).
    DesktopNoteRegistry *noteWindows() const;
    // The launch returned, and its steps after the tray icon have not run yet.
    bool isLaunchPending() const;
    StatusBarController *statusBar() const;
    HotkeyManager *hotkey() const;
    TaskScheduler *scheduler() const;
    WakeResurfaceController *wakeResurface() const;

    // The launch sequence. False when the store could not be opened; then
    // storeError() tells why and nothing after the store step ran.
    bool applicationDidFinishLaunching();
    QString storeError() const { return m_storeError; }
    // The store failed because another program holds its lock: the launch may be tried again.
    bool storeLocked() const { return m_storeLocked; }
    QString storePath() const { return m_storePath; }
    // A second start while this one runs. Always answered as handled.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // What a re-open counts as a visible window: the board, the settings or the welcome
    // window. Desktop notes do not count: one is nearly always on screen, and a second start
    // is the way to the board where no tray shows the icon.
    bool ownWindowShowing() const;
    // The termination steps (save, hot key, burn timer, wake controller, editor context).
    void applicationWillTerminate();
    // After termination: why notes could not be saved at the last try; empty when all were.
    QString unsavedAtQuit() const { return m_unsavedAtQuit; }

    // The board for the hot key and the tray click: built now if still pending, while the
    // launch's other steps wait for the next idle turn instead of delaying its show.
    FloatingPanel *boardFirst();
    // Where the board hangs from, handed over by the status item before the board exists.
    void setBoardAnchor(std::function<PanelPlacement::TrayIconHint()> anchor);

    void showAddTask();
    // Brings the application to the front and shows the settings window, made on the first call.
    void showSettings();
    void restickDueNotes();
    void planNudgeIfDue();

    // The decisions above, on their own.
    // The stamp of the day for lastPlanNudgeDay: the local calendar day, yyyy-MM-dd.
    static QString planNudgeDay(const QDateTime &now);
    static bool planNudgeDue(const QVariant &planNudge, bool hasSeenWelcome, const QDateTime &now, bool boardVisible,
                             const QVariant &lastPlanNudgeDay);
    // Re-open drops the board only when one exists and no window of ours is visible.
    static bool reopenPresentsBoard(bool hasBoard, bool hasVisibleWindows);
    // Launch and change-of-day re-opening: torn off, not finished, not burned, not sleeping.
    static bool shouldRestick(const Task &task, const QDateTime &now);

private:
    void registerDefaults();
    void applyOnceOnlyDefaults();
    bool openStore();
    void stopScheduler();
    void rebuildReminders();
    void buildBoard();
    // The launch's steps from the board on (editor context, reminders, desktop notes,
    // observers, update check, welcome or nudge), once.
    void finishLaunchingNow();
    void startNotifications();
    void scheduleNudge(int delayMs);

    Clock m_clock;
    struct Services; // the owned services, complete only in the .cpp
    std::unique_ptr<Services> m_services;
    QString m_storeError;
    bool m_storeLocked = false;
    QString m_storePath;
    QString m_unsavedAtQuit;
};
