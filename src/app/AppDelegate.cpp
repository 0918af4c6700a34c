#include "app/AppDelegate.h"

#include "app/DesktopNoteRegistry.h"
#include "app/FloatingPanel.h"
#include "app/SaveFailureAlert.h"
#include "app/HotkeyManager.h"
#include "app/StatusBarController.h"
#include "app/ViewWiring.h"
#include "app/WakeResurfaceController.h"
#include "board/ContentView.h"
#include "services/ContextEngine.h"
#include "services/UpdateChecker.h"
#include "model/ClipboardItem.h"
#include "desktop/AppIdentity.h"
#include "desktop/GhostController.h"
#include "model/CrushUndoStore.h"
#include "model/PendingCrushes.h"
#include "model/Events.h"
#include "model/NoteRowsPreload.h"
#include "model/NotificationEngine.h"
#include "model/SettingsKeys.h"
#include "model/Task.h"
#include "model/TaskScheduler.h"
#include "model/Theme.h"
#include "model/WelcomeFlag.h"
#include "platform/Accessibility.h"
#include "platform/Defaults.h"
#include "platform/LoginItem.h"
#include "platform/PointerState.h"
#include "platform/SessionEvents.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"
#include "platform/WindowTraits.h"
#include "platform/Workspace.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreLocation.h"
#include "settings/SettingsView.h"
#include "settings/WelcomeWindowController.h"

#include "platform/HotKey.h"
#include "platform/StatusItem.h"
#include "platform/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
QPointer<AppDelegate> sharedDelegate;

constexpr int launchNudgeDelayMs = 800;
constexpr int wakeNudgeDelayMs = 1200;
} // namespace

// Declared in the order they are made; destroyed in reverse (board before store, the
// engines and the wiring last).
struct AppDelegate::Services {
    std::unique_ptr<GhostController> ghost;
    std::unique_ptr<AppIdentity> apps;
    std::unique_ptr<ViewWiring> wiring;
    std::unique_ptr<ModelContainer> container;
    // The board's rows, read from the launch on until the board takes them.
    std::unique_ptr<NoteRowsPreload> rowsPreload;
    std::unique_ptr<TaskScheduler> scheduler;
    std::unique_ptr<FloatingPanel> panel;
    std::unique_ptr<DesktopNoteRegistry> noteWindows;
    std::unique_ptr<StatusBarController> statusBar;
    std::unique_ptr<HotkeyManager> hotkey;
    std::unique_ptr<SessionEvents> session;
    std::unique_ptr<WakeResurfaceController> wakeResurface;
    std::unique_ptr<UserNotificationCenter> notificationCenter;
    std::unique_ptr<NotificationEngine> notifications;
    std::unique_ptr<SaveFailureAlert> saveAlert;
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<SettingsView> settings;
    std::unique_ptr<WelcomeWindowController> welcome;
    bool contextEngineStarted = false;
    bool terminated = false;
    // The launch's steps after the tray icon: waiting, or run (they run once).
    bool launchPending = false;
    bool finishingLaunch = false;
    // Where the board hangs, handed over by the status item before the board exists.
    StatusBarController::AnchorButton anchor;

    ~Services()
    {
        // The desktop note windows and the board hold notes of the main context.
        noteWindows.reset();
        panel.reset();
        if (notifications && &NotificationEngine::shared() == notifications.get())
            NotificationEngine::setShared(nullptr);
    }
};

AppDelegate::AppDelegate(Clock clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_services(std::make_unique<Services>())
{
}

AppDelegate::~AppDelegate()
{
    if (sharedDelegate == this)
        sharedDelegate.clear();
}

AppDelegate *AppDelegate::shared() { return sharedDelegate.data(); }

ModelContainer *AppDelegate::container() const { return m_services->container.get(); }
FloatingPanel *AppDelegate::panel() const
{
    const_cast<AppDelegate *>(this)->finishLaunchingNow();
    return m_services->panel.get();
}
DesktopNoteRegistry *AppDelegate::noteWindows() const
{
    const_cast<AppDelegate *>(this)->finishLaunchingNow();
    return m_services->noteWindows.get();
}
bool AppDelegate::isLaunchPending() const { return m_services->launchPending; }
StatusBarController *AppDelegate::statusBar() const { return m_services->statusBar.get(); }
HotkeyManager *AppDelegate::hotkey() const { return m_services->hotkey.get(); }
TaskScheduler *AppDelegate::scheduler() const { return m_services->scheduler.get(); }
WakeResurfaceController *AppDelegate::wakeResurface() const { return m_services->wakeResurface.get(); }

void AppDelegate::registerDefaults()
{
    Defaults::standard().registerDefaults({
        {SettingsKeys::noteDisplayMode, QStringLiteral("alwaysOnTop")},
        {SettingsKeys::dailyBurn, true},
        {SettingsKeys::soundEffectsEnabled, true},
        {SettingsKeys::clipboardCaptureEnabled, false},
        {SettingsKeys::completionEffect, QStringLiteral("crush")},
        {SettingsKeys::wakeResurface, true},
    });
}

void AppDelegate::applyOnceOnlyDefaults()
{
    Defaults &defaults = Defaults::standard();
    if (defaults.boolOr(SettingsKeys::v1SellableDefaultsApplied, false))
        return;
    defaults.setValue(SettingsKeys::noteDisplayMode, QStringLiteral("alwaysOnTop"));
    defaults.setValue(SettingsKeys::clipboardCaptureEnabled, false);
    defaults.setValue(SettingsKeys::v1SellableDefaultsApplied, true);
}

bool AppDelegate::openStore()
{
    m_storePath = StoreLocation::storeFilePath();
    QString error;
    m_services->container = ModelContainer::open(m_storePath, {&Task::entitySchema(), &ClipboardItem::entitySchema()},
                                                 &error, &m_storeLocked);
    if (!m_services->container) {
        m_storeError = error;
        return false;
    }
    return true;
}

bool AppDelegate::applicationDidFinishLaunching()
{
    Services &s = *m_services;
    sharedDelegate = this;
    // Tray only: every window of ours is a tool window (no taskbar entry, no main window).
    registerDefaults();
    applyOnceOnlyDefaults();
    if (!openStore())
        return false;
    // Before the nightly burn: what it saves is read again when the board takes the rows.
    s.rowsPreload = std::make_unique<NoteRowsPreload>(*s.container);

    QPointer<AppDelegate> self(this);
    // The engines the views share, and the one place that hands them over.
    PointerState &pointer = PointerState::shared();
    s.ghost = std::make_unique<GhostController>([&pointer] { return pointer.sample(); }, Events::shared());
    s.apps = std::make_unique<AppIdentity>(Workspace::shared(), WindowList::shared());
    s.wiring = std::make_unique<ViewWiring>(
        ViewWiring::Engines{Defaults::standard(), Events::shared(), PendingCrushes::shared(), *s.ghost, *s.apps,
                            pointer, Workspace::shared(), Accessibility::shared(), WindowList::shared()},
        *this);
    s.wiring->installCrushEffects();

    // The nightly burn on a context of its own; its first burn runs before the board exists.
    s.scheduler = std::make_unique<TaskScheduler>(s.container->makeContext(), s.wiring->scheduler(m_clock));

    // The status item. Its callbacks ask for the board, which finishes the launch first
    // when a click or the hot key comes before the idle turns below.
    s.statusBar = std::make_unique<StatusBarController>(s.wiring->statusBarActions(), nullptr, nullptr, nullptr,
                                                        WindowTraits::canHideFromScreenCapture());

    // The global chord.
    s.hotkey = std::make_unique<HotkeyManager>([self] {
        if (FloatingPanel *board = self ? self->boardFirst() : nullptr)
            board->toggleVisible();
    });
    s.hotkey->start();

    // Return after wake.
    s.session = SessionEvents::create(m_clock);
    s.wakeResurface = std::make_unique<WakeResurfaceController>(
        [self] {
            if (self && self->noteWindows())
                self->noteWindows()->resurfaceTornNotes();
        },
        s.session.get());
    s.wakeResurface->start();

    // What the user waits for is the tray icon: the board, the reminders and the rest of
    // the launch follow, in their order, in the first idle turns after it is painted.
    s.launchPending = true;
    s.statusBar->item()->whenShown([self] {
        if (self)
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->buildBoard();
                QTimer::singleShot(0, self, [self] {
                    if (self)
                        self->finishLaunchingNow();
                });
            });
    });
    return true;
}

void AppDelegate::buildBoard()
{
    Services &s = *m_services;
    if (s.panel || !s.container || s.terminated)
        return;
    QPointer<AppDelegate> self(this);
    // The board, hidden, and the registry of its desktop notes.
    ContentView::Services board = s.wiring->contentView(s.container->mainContext());
    board.clock = m_clock;
    if (s.rowsPreload) {
        NoteRowsPreload *preload = s.rowsPreload.get();
        ModelContext *context = &s.container->mainContext();
        board.firstRows = [preload, context] { return preload->take(*context); };
    }
    s.panel = std::make_unique<FloatingPanel>(new ContentView(std::move(board)), s.wiring->boardWindow());
    s.rowsPreload.reset();
    s.panel->hide();
    if (s.anchor)
        s.panel->setAnchorButton(std::move(s.anchor));
    s.noteWindows = std::make_unique<DesktopNoteRegistry>(s.wiring->desktopNotes(
        [self]() -> QRectF { return self && self->m_services->panel ? self->m_services->panel->frame() : QRectF(); }));
}

void AppDelegate::setBoardAnchor(StatusBarController::AnchorButton anchor)
{
    if (FloatingPanel *board = m_services->panel.get())
        board->setAnchorButton(std::move(anchor));
    else
        m_services->anchor = std::move(anchor);
}

FloatingPanel *AppDelegate::boardFirst()
{
    Services &s = *m_services;
    if (s.launchPending && !s.finishingLaunch) {
        buildBoard();
        // The board shows in this turn; the remaining steps follow in their order.
        QPointer<AppDelegate> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->finishLaunchingNow();
        });
    }
    return s.panel.get();
}

void AppDelegate::finishLaunchingNow()
{
    Services &s = *m_services;
    if (!s.launchPending || s.finishingLaunch || s.terminated)
        return;
    s.finishingLaunch = true;
    buildBoard();
    QPointer<AppDelegate> self(this);

    // The editor context.
    ContextEngine::shared().start();
    s.contextEngineStarted = true;

    // Reminders: permission, then rebuilt from every note that can still have one.
    startNotifications();
    s.saveAlert = std::make_unique<SaveFailureAlert>(s.container->mainContext(), s.notificationCenter.get(), [self] {
        return self && self->panel() && self->panel()->isVisible();
    });
    rebuildReminders();

    restickDueNotes();

    // The change of day: desktop notes come back, and the update check.
    connect(s.session.get(), &SessionEvents::calendarDayChanged, this, [self] {
        if (!self)
            return;
        self->restickDueNotes();
        UpdateChecker::shared().checkIfDue();
    });
    // Off the path to the first frame: the network stack is made on the next turn.
    QTimer::singleShot(0, this, [] { UpdateChecker::shared().checkIfDue(); });

    if (WelcomeFlag::isSet(Defaults::standard())) {
        scheduleNudge(launchNudgeDelayMs);
    } else {
        s.welcome = std::make_unique<WelcomeWindowController>(s.wiring->welcome());
        s.welcome->show([self] {
            if (self && self->panel())
                self->panel()->present();
        });
    }
    for (auto signal :
         {&SessionEvents::didWake, &SessionEvents::screensDidWake, &SessionEvents::sessionDidBecomeActive})
        connect(s.session.get(), signal, this, [this] { scheduleNudge(wakeNudgeDelayMs); });
    s.launchPending = false;
    s.finishingLaunch = false;
}

void AppDelegate::scheduleNudge(int delayMs)
{
    // Owned by this delegate: it never runs after the delegate died.
    QTimer::singleShot(delayMs, this, &AppDelegate::planNudgeIfDue);
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (reopenPresentsBoard(panel() != nullptr, hasVisibleWindows))
        panel()->present();
    return true;
}

bool AppDelegate::ownWindowShowing() const
{
    const auto showing = [](const QWidget *window) { return window && window->isVisible() && !window->isMinimized(); };
    const Services &s = *m_services;
    return showing(panel()) || showing(s.settings.get()) || (s.welcome && showing(s.welcome->window()));
}

void AppDelegate::applicationWillTerminate()
{
    Services &s = *m_services;
    if (s.terminated)
        return;
    s.terminated = true;
    if (s.container) {
        // One more try for changes an earlier save could not write; what is still pending
        // makes the exit status say so.
        ModelContext &context = s.container->mainContext();
        if (!context.save() && !context.save())
            m_unsavedAtQuit =
                context.lastSaveError().isEmpty() ? QStringLiteral("unknown error") : context.lastSaveError();
    }
    if (s.hotkey)
        s.hotkey->stop();
    stopScheduler();
    if (s.wakeResurface)
        s.wakeResurface->stop();
    if (s.contextEngineStarted)
        ContextEngine::shared().stop();
}

void AppDelegate::showAddTask()
{
    FloatingPanel *board = panel();
    if (board && !board->isVisible())
        board->present();
    if (Workspace *workspace = Workspace::shared())
        workspace->activateOwnApplication();
    emit Events::shared().showAddTask();
}

void AppDelegate::showSettings()
{
    Services &s = *m_services;
    if (!s.settings) {
        s.loginItem = LoginItem::create();
        s.settings = std::make_unique<SettingsView>(s.wiring->settingsView(*s.loginItem));
    }
    if (Workspace *workspace = Workspace::shared())
        workspace->activateOwnApplication();
    s.settings->present();
}

void AppDelegate::restickDueNotes()
{
    ModelContainer *store = container();
    DesktopNoteRegistry *windows = noteWindows();
    if (!store || !windows)
        return;
    QString error;
    // Only the notes that can be torn off: the board makes objects only for its cards.
    const QList<Task *> tasks = Task::fetchTornOff(store->mainContext(), &error);
    if (!error.isEmpty() || tasks.isEmpty())
        return;
    const QDateTime now = m_clock();
    for (Task *task : tasks) {
        if (shouldRestick(*task, now))
            windows->tearOffTask(task, store);
    }
}

void AppDelegate::planNudgeIfDue()
{
    FloatingPanel *board = panel();
    if (!board)
        return;
    Defaults &defaults = Defaults::standard();
    const QDateTime now = m_clock();
    if (!planNudgeDue(defaults.value(SettingsKeys::planNudge), WelcomeFlag::isSet(defaults), now, board->isVisible(),
                      defaults.value(SettingsKeys::lastPlanNudgeDay)))
        return;
    defaults.setValue(SettingsKeys::lastPlanNudgeDay, planNudgeDay(now));
    board->present();
}

QString AppDelegate::planNudgeDay(const QDateTime &now) { return now.toLocalTime().date().toString(Qt::ISODate); }

bool AppDelegate::planNudgeDue(const QVariant &planNudge, bool hasSeenWelcome, const QDateTime &now, bool boardVisible,
                               const QVariant &lastPlanNudgeDay)
{
    // Only a stored Boolean false turns the nudge off.
    if (planNudge.typeId() == QMetaType::Bool && !planNudge.toBool())
        return false;
    if (!hasSeenWelcome)
        return false;
    if (now.toLocalTime().time().hour() < 5)
        return false;
    if (boardVisible)
        return false;
    const bool stampedToday =
        lastPlanNudgeDay.typeId() == QMetaType::QString && lastPlanNudgeDay.toString() == planNudgeDay(now);
    return !stampedToday;
}

bool AppDelegate::reopenPresentsBoard(bool hasBoard, bool hasVisibleWindows) { return hasBoard && !hasVisibleWindows; }

bool AppDelegate::shouldRestick(const Task &task, const QDateTime &now)
{
    return !task.isCompleted() && task.isBurned() != true && task.isTornOff() == true && !task.isSleeping(now);
}

void AppDelegate::stopScheduler()
{
    if (m_services->scheduler)
        m_services->scheduler->stop();
}

void AppDelegate::rebuildReminders()
{
    // Only the fields reminders are made of, and only of the notes whose reminders fall in
    // the stretch armed: no note is made into an object for this. Read on the main context,
    // so a later stretch sees the edits not saved yet.
    ModelContext *context = &m_services->container->mainContext();
    NotificationEngine::shared().armAhead(
        [context](const QDateTime &from, const QDateTime &until, QString *error) {
            return NotificationEngine::notesWithRemindersBetween(*context, from, until, error);
        },
        Timers::main());
}

void AppDelegate::startNotifications()
{
    Services &s = *m_services;
    s.notificationCenter = UserNotificationCenter::createSystem(m_clock);
    s.notifications = std::make_unique<NotificationEngine>(s.notificationCenter.get(), m_clock);
    NotificationEngine::setShared(s.notifications.get());
    s.notificationCenter->setDelegate(s.notifications.get());
    s.notifications->requestAuthorization();
    // Our own timers keep the calendar triggers: set them again when the clock may have jumped.
    UserNotificationCenter *center = s.notificationCenter.get();
    NotificationEngine *engine = s.notifications.get();
    for (auto signal : {&SessionEvents::didWake, &SessionEvents::calendarDayChanged})
        connect(s.session.get(), signal, this, [engine, center] {
            engine->keepAhead();
            center->rearm();
        });
}
