#include "app/ViewWiring.h"

#include "app/AppDelegate.h"
#include "app/StatusBarController.h"
#include "desktop/AppIdentity.h"
#include "desktop/CrushToTrashAnimator.h"
#include "editors/AddTaskView.h"
#include "editors/TaskNoteView.h"
#include "model/AppNotesPrefs.h"
#include "model/CrushUndoStore.h"
#include "model/Events.h"
#include "model/NotificationEngine.h"
#include "model/SettingsKeys.h"
#include "model/Task.h"
#include "platform/Accessibility.h"
#include "platform/Compositor.h"
#include "platform/Defaults.h"
#include "platform/Haptics.h"
#include "platform/WindowTraits.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"
#include "platform/store/ModelContainer.h"
#include "services/ContextEngine.h"
#include "services/SoundEngine.h"
#include "services/UpdateChecker.h"

#include <QCursor>
#include <QDesktopServices>
#include <QTimer>

namespace {
void playStick() { SoundEngine::shared().playStick(); }
void playCrush() { SoundEngine::shared().playCrush(); }
void hapticTap() { Haptics::shared().perform(Haptics::FeedbackPattern::generic); }
void scheduleReminders(const Task &task) { NotificationEngine::shared().schedule(task); }
void cancelReminders(const QString &key) { NotificationEngine::shared().cancel(key); }
void postTaskDidUpdate(const QString &key) { emit Events::shared().taskDidUpdate(key); }

void activateOwnApplication()
{
    if (Workspace *workspace = Workspace::shared())
        workspace->activateOwnApplication();
}

bool hideFromScreenShare() { return AppNotesPrefs::hideFromCapture(Defaults::standard()); }
} // namespace

namespace ViewWiring {

NoteWindowRegistryProvider noteWindows()
{
    return []() -> NoteWindowRegistry * {
        AppDelegate *delegate = AppDelegate::shared();
        return delegate ? delegate->noteWindows() : nullptr;
    };
}

NoteEditorServices noteEditor()
{
    NoteEditorServices s;
    s.clock = systemClock();
    s.context = []() -> ModelContext * {
        AppDelegate *delegate = AppDelegate::shared();
        if (!delegate || !delegate->container())
            return nullptr;
        return &delegate->container()->mainContext();
    };
    s.lastExternalBundleID = []() -> std::optional<QString> {
        const auto app = ContextEngine::shared().lastExternalApp();
        if (!app || app->bundleIdentifier.isEmpty())
            return std::nullopt;
        return app->bundleIdentifier;
    };
    s.observeLastExternalApp = [](QObject *receiver, std::function<void()> changed) {
        return QObject::connect(&ContextEngine::shared(), &ContextEngine::lastExternalAppChanged, receiver,
                                std::move(changed));
    };
    s.scheduleReminders = &scheduleReminders;
    s.cancelReminders = &cancelReminders;
    s.playStick = &playStick;
    s.playCrush = &playCrush;
    s.hapticTap = &hapticTap;
    s.boardFrame = []() -> std::optional<QRectF> {
        AppDelegate *delegate = AppDelegate::shared();
        if (!delegate || !delegate->panel())
            return std::nullopt;
        return delegate->panel()->frame();
    };
    s.noteWindows = noteWindows();
    s.hideBoard = [] {
        AppDelegate *delegate = AppDelegate::shared();
        if (delegate && delegate->panel())
            delegate->panel()->hide();
    };
    s.postTaskDidUpdate = &postTaskDidUpdate;
    s.appName = [](const std::optional<QString> &id) { return AppIdentity::shared().name(id); };
    s.appIcon = [](const std::optional<QString> &id) { return AppIdentity::shared().icon(id); };
    s.canHideFromScreenCapture = [] { return WindowTraits::canHideFromScreenCapture(); };
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    return s;
}

BoardActions::Services boardActions()
{
    BoardActions::Services s;
    s.clock = systemClock();
    s.playStick = &playStick;
    s.playCrush = &playCrush;
    s.noteWindows = noteWindows();
    s.undo = [](ModelContext &context) { return CrushUndoStore::shared().undo(context); };
    return s;
}

CardCrush::Services cardCrush()
{
    CardCrush::Services s;
    s.clock = systemClock();
    s.defaults = &Defaults::standard();
    s.playStick = &playStick;
    s.playCrush = &playCrush;
    s.hapticTap = &hapticTap;
    s.noteWindows = noteWindows();
    s.play = [](const QRectF &from, const QColor &paper, bool reduceMotion, std::function<void()> completion) {
        CrushToTrashAnimator::play(from, paper, reduceMotion, std::move(completion));
    };
    s.cancelReminders = &cancelReminders;
    s.scheduleReminders = &scheduleReminders;
    s.storeSnapshot = [](const CrushUndoStore::Snapshot &snapshot) { CrushUndoStore::shared().last = snapshot; };
    s.postCrushDidComplete = [] { emit Events::shared().crushDidComplete(); };
    s.postTaskDidUpdate = &postTaskDidUpdate;
    s.dailyBurn = [] { return Defaults::standard().value(SettingsKeys::dailyBurn); };
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    s.after = [](int ms, std::function<void()> then) { QTimer::singleShot(ms, std::move(then)); };
    return s;
}

ContentView::Services contentView(ModelContext &context)
{
    ContentView::Services s;
    s.context = &context;
    s.defaults = &Defaults::standard();
    s.contextEngine = &ContextEngine::shared();
    s.updates = &UpdateChecker::shared();
    s.playStick = &playStick;
    s.actions = boardActions();
    s.cardServices = cardCrush();
    s.makeAddTaskView = [](std::function<void()> onCancel, std::function<void()> onCreated, QWidget *parent) {
        return new AddTaskView(std::move(onCancel), std::move(onCreated), noteEditor(), parent);
    };
    s.makeTaskNoteView = [](Task *task, std::function<void()> onClosed, QWidget *parent) {
        return new TaskNoteView(task, std::move(onClosed), noteEditor(), parent);
    };
    s.openSettings = [] {
        if (AppDelegate *delegate = AppDelegate::shared()) {
            if (StatusBarController *status = delegate->statusBar())
                status->openSettings();
        }
    };
    return s;
}

FloatingPanel::Services boardWindow()
{
    FloatingPanel::Services s;
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    s.compositorActive = [] { return ::compositorActive(); };
    s.hideFromScreenShare = &hideFromScreenShare;
    s.activateApplication = &activateOwnApplication;
    return s;
}

DesktopNoteRegistry::Services desktopNotes(std::function<QRectF()> boardFrame)
{
    DesktopNoteRegistry::Services s;
    s.cursorPosition = [] { return QCursor::pos(); };
    s.boardFrame = std::move(boardFrame);
    s.frontmostBundleID = [] {
        if (Workspace *workspace = Workspace::shared()) {
            if (const auto app = workspace->frontmostApplication())
                return app->bundleIdentifier;
        }
        return QString();
    };
    s.playTear = [] { SoundEngine::shared().playTear(); };
    s.playStick = &playStick;
    s.activateApplication = &activateOwnApplication;
    s.note = desktopNote();
    return s;
}

DesktopNoteServices desktopNote()
{
    DesktopNoteServices s;
    s.clock = systemClock();
    s.playCrush = &playCrush;
    s.hapticTap = &hapticTap;
    s.play = [](const QRectF &from, const QColor &paper, const QImage &picture, bool reduceMotion,
                std::function<void()> completion) {
        CrushToTrashAnimator::play(from, paper, reduceMotion, std::move(completion), picture);
    };
    s.cancelReminders = &cancelReminders;
    s.scheduleReminders = &scheduleReminders;
    s.storeSnapshot = [](const CrushUndoStore::Snapshot &snapshot) { CrushUndoStore::shared().last = snapshot; };
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    s.workspace = Workspace::shared();
    s.windows.accessibility = Accessibility::shared();
    s.windows.windowList = WindowList::shared();
    s.windows.timers = &Timers::main();
    return s;
}

SettingsView::Services settingsView(LoginItem &loginItem)
{
    SettingsView::Services s;
    s.defaults = &Defaults::standard();
    s.events = &Events::shared();
    s.loginItem = &loginItem;
    s.updates = &UpdateChecker::shared();
    s.playStick = playStick;
    s.playTear = [] { SoundEngine::shared().playTear(); };
    s.playCrush = playCrush;
    s.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    s.canHideFromCapture = WindowTraits::canHideFromScreenCapture();
    return s;
}

} // namespace ViewWiring
