/*
 * Builds the service structs through which the views, windows and scheduler reach the engines, the
 * delegate and the shared singletons. Many closures hold bare pointers to the wiring, its undo
 * store or an engine, so these must outlive whatever keeps the struct. contentView() nests
 * boardActions() and cardCrush(), and desktopNotes() nests desktopNote(). Card and desktop note
 * crushes write their snapshot to the same CrushUndoStore that the board's undo reads.
 * installCrushEffects() sets static services, which the destructor resets.
 */
#include "app/ViewWiring.h"

#include "app/AppDelegate.h"
#include "desktop/AppIdentity.h"
#include "desktop/CrushToTrashAnimator.h"
#include "desktop/DockTrashLocator.h"
#include "desktop/GhostController.h"
#include "editors/AddTaskView.h"
#include "editors/TaskNoteView.h"
#include "model/AppNotesPrefs.h"
#include "model/CrushUndoStore.h"
#include "model/Events.h"
#include "model/NotificationEngine.h"
#include "model/PendingCrushes.h"
#include "model/SettingsKeys.h"
#include "model/Task.h"
#include "platform/Accessibility.h"
#include "platform/Compositor.h"
#include "platform/Defaults.h"
#include "platform/Haptics.h"
#include "platform/PointerState.h"
#include "platform/SystemSound.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"
#include "platform/WindowTraits.h"
#include "platform/Workspace.h"
#include "platform/store/ModelContainer.h"
#include "services/ContextEngine.h"
#include "services/SoundEngine.h"
#include "services/UpdateChecker.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QTimer>

namespace {
// Looks up the shared haptics at each tap; as a plain function it can be handed to the services by
// address, with nothing captured.
void hapticTap() { Haptics::shared().perform(Haptics::FeedbackPattern::generic); }
} // namespace

ViewWiring::ViewWiring(Engines engines, AppDelegate &delegate) : m_engines(engines), m_delegate(delegate)
{
    const ViewWiring *self = this;
    // noteWindows() only stores the delegate's address at this point and asks for the registry at
    // each use, so the registry need not exist yet.
    m_undo = std::make_unique<CrushUndoStore>(
        noteWindows(), [self](Task &task) { self->scheduleReminders(task); }, &m_engines.defaults);
}

ViewWiring::~ViewWiring()
{
    // The crush's effects hold the engines, which may go with the wiring.
    DockTrashLocator::resetServices();
    CrushToTrashAnimator::resetServices();
}

// The closures built below reach the notification engine through this method and
// cancelReminders(), so cards, editors, desktop notes and undo share one route.
void ViewWiring::scheduleReminders(const Task &task) const { NotificationEngine::shared().schedule(task); }

void ViewWiring::cancelReminders(const QString &key) const { NotificationEngine::shared().cancel(key); }

void ViewWiring::activateOwnApplication() const
{
    // A null workspace makes this a no-op, so the closures that call it need no test of their own.
    if (Workspace *workspace = m_engines.workspace)
        workspace->activateOwnApplication();
}

NoteWindowRegistryProvider ViewWiring::noteWindows() const
{
    // The provider asks the delegate on each call instead of keeping a registry pointer, so it
    // follows a registry that is created or replaced later.
    AppDelegate *delegate = &m_delegate;
    return [delegate]() -> NoteWindowRegistry * { return delegate->noteWindows(); };
}

NoteEditorServices ViewWiring::noteEditor() const
{
    const ViewWiring *self = this;
    AppDelegate *delegate = &m_delegate;
    AppIdentity *apps = &m_engines.apps;
    Events *events = &m_engines.events;
    NoteEditorServices s;
    s.clock = systemClock();
    s.defaults = &m_engines.defaults;
    // Null while the delegate has no container, so a caller has to test the result each time.
    s.context = [delegate]() -> ModelContext * {
        return delegate->container() ? &delegate->container()->mainContext() : nullptr;
    };
    // No known application and one with an empty bundle identifier both become nullopt, so the
    // editor has a single case for unknown and does not receive an empty string.
    s.lastExternalBundleID = []() -> std::optional<QString> {
        const auto app = ContextEngine::shared().lastExternalApp();
        if (!app || app->bundleIdentifier.isEmpty())
            return std::nullopt;
        return app->bundleIdentifier;
    };
    // The receiver is the connection's context object: Qt drops the connection when it is
    // destroyed, so changed may refer to it. The returned connection allows an earlier disconnect.
    s.observeLastExternalApp = [](QObject *receiver, std::function<void()> changed) {
        return QObject::connect(&ContextEngine::shared(), &ContextEngine::lastExternalAppChanged, receiver,
                                std::move(changed));
    };
    s.scheduleReminders = [self](const Task &task) { self->scheduleReminders(task); };
    s.cancelReminders = [self](const QString &key) { self->cancelReminders(key); };
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.playCrush = [] { SoundEngine::shared().playCrush(); };
    s.hapticTap = &hapticTap;
    // A missing panel gives nullopt, which a caller can tell apart from a real but empty
    // rectangle.
    s.boardFrame = [delegate]() -> std::optional<QRectF> {
        if (!delegate->panel())
            return std::nullopt;
        return delegate->panel()->frame();
    };
    s.noteWindows = noteWindows();
    s.hideBoard = [delegate] {
        if (delegate->panel())
            delegate->panel()->hide();
    };
    s.postTaskDidUpdate = [events](const QString &key) { emit events->taskDidUpdate(key); };
    s.appName = [apps](const std::optional<QString> &id) { return apps->name(id); };
    s.appIcon = [apps](const std::optional<QString> &id) { return apps->icon(id); };
    s.canHideFromScreenCapture = [] { return WindowTraits::canHideFromScreenCapture(); };
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    return s;
}

BoardActions::Services ViewWiring::boardActions() const
{
    // The bare pointer holds for the wiring's life, provided m_undo is not replaced after the
    // constructor has set it.
    CrushUndoStore *undo = m_undo.get();
    BoardActions::Services s;
    s.clock = systemClock();
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.playCrush = [] { SoundEngine::shared().playCrush(); };
    s.noteWindows = noteWindows();
    s.undo = [undo](ModelContext &context) { return undo->undo(context); };
    return s;
}

CardCrush::Services ViewWiring::cardCrush() const
{
    const ViewWiring *self = this;
    CrushUndoStore *undo = m_undo.get();
    Events *events = &m_engines.events;
    Defaults *defaults = &m_engines.defaults;
    CardCrush::Services s;
    s.clock = systemClock();
    s.defaults = defaults;
    s.events = events;
    s.pending = &m_engines.pending;
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.playCrush = [] { SoundEngine::shared().playCrush(); };
    s.hapticTap = &hapticTap;
    s.noteWindows = noteWindows();
    s.play = [](const QRectF &from, const QColor &paper, bool reduceMotion, std::function<void()> completion) {
        CrushToTrashAnimator::play(from, paper, reduceMotion, std::move(completion));
    };
    s.cancelReminders = [self](const QString &key) { self->cancelReminders(key); };
    s.scheduleReminders = [self](const Task &task) { self->scheduleReminders(task); };
    // Overwrites the previous snapshot: after crushing note A and then note B, last describes B
    // alone.
    s.storeSnapshot = [undo](const CrushUndoStore::Snapshot &snapshot) { undo->last = snapshot; };
    s.postCrushDidComplete = [events] { emit events->crushDidComplete(); };
    s.postTaskDidUpdate = [events](const QString &key) { emit events->taskDidUpdate(key); };
    // Read at call time, so a changed setting counts from the next call on without rebuilding the
    // services.
    s.dailyBurn = [defaults] { return defaults->value(SettingsKeys::dailyBurn); };
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    // The timer gets no context object, so then runs even if whoever asked for it has been
    // destroyed; it must guard its own captures.
    s.after = [](int ms, std::function<void()> then) { QTimer::singleShot(ms, std::move(then)); };
    return s;
}

ContentView::Services ViewWiring::contentView(ModelContext &context) const
{
    const ViewWiring *self = this;
    AppDelegate *delegate = &m_delegate;
    ContentView::Services s;
    // Only the address is kept, so the context must outlive the view that receives these services.
    s.context = &context;
    s.defaults = &m_engines.defaults;
    s.events = &m_engines.events;
    s.contextEngine = &ContextEngine::shared();
    s.updates = &UpdateChecker::shared();
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.actions = boardActions();
    s.cardServices = cardCrush();
    // noteEditor() runs when a view is made, not when the services are built, so each new editor
    // gets its own struct. The factory captures self and therefore depends on the wiring still
    // being there.
    s.makeAddTaskView = [self](std::function<void()> onCancel, std::function<void()> onCreated, QWidget *parent) {
        return new AddTaskView(std::move(onCancel), std::move(onCreated), self->noteEditor(), parent);
    };
    s.makeTaskNoteView = [self](Task *task, std::function<void()> onClosed, QWidget *parent) {
        return new TaskNoteView(task, std::move(onClosed), self->noteEditor(), parent);
    };
    // Takes the same route as the tray menu: StatusBarController::openSettings() calls the action
    // set in statusBarActions(), which ends in showSettings(). Without a status bar nothing
    // happens.
    s.openSettings = [delegate] {
        if (StatusBarController *status = delegate->statusBar())
            status->openSettings();
    };
    return s;
}

FloatingPanel::Services ViewWiring::boardWindow() const
{
    const ViewWiring *self = this;
    Defaults *defaults = &m_engines.defaults;
    FloatingPanel::Services s;
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    s.compositorActive = [] { return ::compositorActive(); };
    // Asks the preferences at each call, so the value that the tray's privacy item has just
    // written is the one returned.
    s.hideFromScreenShare = [defaults] { return AppNotesPrefs::hideFromCapture(*defaults); };
    s.activateApplication = [self] { self->activateOwnApplication(); };
    return s;
}

DesktopNoteRegistry::Services ViewWiring::desktopNotes(std::function<QRectF()> boardFrame) const
{
    const ViewWiring *self = this;
    Workspace *workspace = m_engines.workspace;
    DesktopNoteRegistry::Services s;
    s.cursorPosition = [] { return QCursor::pos(); };
    s.boardFrame = std::move(boardFrame);
    // Here unknown is an empty string, both without a workspace and without a frontmost
    // application, unlike the nullopt of lastExternalBundleID in noteEditor().
    s.frontmostBundleID = [workspace] {
        if (workspace) {
            if (const auto app = workspace->frontmostApplication())
                return app->bundleIdentifier;
        }
        return QString();
    };
    s.playTear = [] { SoundEngine::shared().playTear(); };
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.activateApplication = [self] { self->activateOwnApplication(); };
    s.note = desktopNote();
    return s;
}

DesktopNoteServices ViewWiring::desktopNote() const
{
    const ViewWiring *self = this;
    CrushUndoStore *undo = m_undo.get();
    AppIdentity *apps = &m_engines.apps;
    PointerState *pointer = &m_engines.pointer;
    DesktopNoteServices s;
    s.clock = systemClock();
    s.defaults = &m_engines.defaults;
    s.events = &m_engines.events;
    s.pending = &m_engines.pending;
    s.ghost = &m_engines.ghost;
    // Takes a new sample at each call; the engine stays the owner of the pointer state.
    s.pointer = [pointer] { return pointer->sample(); };
    s.appIcon = [apps](const std::optional<QString> &id) { return apps->icon(id); };
    s.playCrush = [] { SoundEngine::shared().playCrush(); };
    s.hapticTap = &hapticTap;
    s.play = [](const QRectF &from, const QColor &paper, const QImage &picture, bool reduceMotion,
                std::function<void()> completion) {
        // The service takes the picture before reduceMotion, while play() takes it last, after the
        // completion. cardCrush() leaves that argument out.
        CrushToTrashAnimator::play(from, paper, reduceMotion, std::move(completion), picture);
    };
    s.cancelReminders = [self](const QString &key) { self->cancelReminders(key); };
    s.scheduleReminders = [self](const Task &task) { self->scheduleReminders(task); };
    s.storeSnapshot = [undo](const CrushUndoStore::Snapshot &snapshot) { undo->last = snapshot; };
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    // The workspace, accessibility and window list are passed on as they are, null included, so
    // the note's code has to allow for a missing one.
    s.workspace = m_engines.workspace;
    s.windows.accessibility = m_engines.accessibility;
    s.windows.windowList = m_engines.windowList;
    s.windows.timers = &Timers::main();
    return s;
}

SettingsView::Services ViewWiring::settingsView(LoginItem &loginItem) const
{
    SettingsView::Services s;
    s.defaults = &m_engines.defaults;
    s.events = &m_engines.events;
    // Kept as a pointer: the login item must live as long as the settings view uses it.
    s.loginItem = &loginItem;
    s.updates = &UpdateChecker::shared();
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.playTear = [] { SoundEngine::shared().playTear(); };
    s.playCrush = [] { SoundEngine::shared().playCrush(); };
    s.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // Evaluated once, when the struct is built, whereas noteEditor() hands over a closure that
    // asks again at each call.
    s.canHideFromCapture = WindowTraits::canHideFromScreenCapture();
    return s;
}

WelcomeWindowController::Services ViewWiring::welcome() const
{
    WelcomeWindowController::Services s;
    s.defaults = &m_engines.defaults;
    s.accessibility = m_engines.accessibility;
    s.workspace = m_engines.workspace;
    return s;
}

StatusBarController::Actions ViewWiring::statusBarActions() const
{
    // Each asks for the board, which finishes the launch first when a click or the hot
    // key comes before the launch's idle turns.
    QPointer<AppDelegate> delegate(&m_delegate);
    // The actions hold the delegate through a QPointer, unlike the bare captures above, so a click
    // that arrives after the delegate is gone does nothing.
    StatusBarController::Actions actions;
    // Called from within the StatusBarController constructor, so setBoardAnchor() runs before that
    // controller is fully built and must not rely on it.
    actions.setAnchor = [delegate](StatusBarController::AnchorButton anchor) {
        if (delegate)
            delegate->setBoardAnchor(std::move(anchor));
    };
    actions.toggleRelativeTo = [delegate](StatusBarController::AnchorButton anchor) {
        // One null test covers both a delegate that is gone and a boardFirst() that returns no
        // board.
        if (FloatingPanel *board = delegate ? delegate->boardFirst() : nullptr)
            board->toggleVisible(std::move(anchor));
    };
    actions.toggleDesk = [delegate] {
        if (FloatingPanel *board = delegate ? delegate->boardFirst() : nullptr)
            board->toggleVisible();
    };
    actions.addTask = [delegate] {
        if (delegate)
            delegate->showAddTask();
    };
    actions.openSettings = [delegate] {
        if (delegate)
            delegate->showSettings();
    };
    actions.quit = [] { QCoreApplication::exit(0); }; // quit() would ask the board to close
    return actions;
}

TaskScheduler::Services ViewWiring::scheduler(Clock clock) const
{
    TaskScheduler::Services with;
    with.defaults = &m_engines.defaults;
    with.registry = noteWindows();
    // The caller chooses the clock here, where the other builders take systemClock(), so the
    // scheduler can run on a different time source.
    with.clock = std::move(clock);
    return with;
}

void ViewWiring::installCrushEffects() const
{
    // Both setServices() calls act on static state, so the effects apply to crushes from the board
    // and from desktop notes alike. The locator's services are built from the engines' defaults
    // and workspace, which must stay alive until the destructor resets them.
    DockTrashLocator::setServices(DockTrashLocator::desktopServices(m_engines.defaults, m_engines.workspace));
    CrushToTrashAnimator::Services effects;
    // Captures nothing and looks up both singletons when it runs, so this closure does not depend
    // on the wiring's lifetime.
    effects.landingFeedback = [] {
        Haptics::shared().perform(Haptics::FeedbackPattern::levelChange);
        SystemSound::shared().play(QStringLiteral("Pop"));
    };
    CrushToTrashAnimator::setServices(std::move(effects));
}
