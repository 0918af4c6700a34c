/*
 * Connects the note forms' service callbacks to the application's shared objects. The callbacks
 * look these objects up when they are called and not when standard() runs, so a services value
 * made early starts to work once the delegate, store and board exist. Until then, those that need
 * the delegate return nothing or do nothing.
 */
#include "editors/NoteEditorServices.h"

#include "app/AppDelegate.h"
#include "services/ContextEngine.h"
#include "app/FloatingPanel.h"
#include "services/SoundEngine.h"
#include "desktop/AppIdentity.h"
#include "model/Events.h"
#include "model/NotificationEngine.h"
#include "model/Task.h"
#include "platform/Accessibility.h"
#include "platform/Haptics.h"
#include "platform/WindowTraits.h"
#include "platform/store/ModelContainer.h"

NoteEditorServices NoteEditorServices::standard()
{
    NoteEditorServices s;
    s.clock = systemClock();
    // The return type is spelled out because the branches yield nullptr and a pointer. The context
    // is borrowed from the container, so callers must not delete it, and they must expect null
    // while there is no delegate or no store.
    s.context = []() -> ModelContext * {
        AppDelegate *delegate = AppDelegate::shared();
        if (!delegate || !delegate->container())
            return nullptr;
        return &delegate->container()->mainContext();
    };
    // An application without a bundle identifier counts as none, so callers don't have to test for
    // an empty text as well.
    s.lastExternalBundleID = []() -> std::optional<QString> {
        const auto app = ContextEngine::shared().lastExternalApp();
        if (!app || app->bundleIdentifier.isEmpty())
            return std::nullopt;
        return app->bundleIdentifier;
    };
    s.observeLastExternalApp = [](QObject *receiver, std::function<void()> changed) {
        // With the receiver as context, Qt drops the connection when the receiver is destroyed,
        // and changed is not called after that. The returned handle allows disconnecting earlier.
        return QObject::connect(&ContextEngine::shared(), &ContextEngine::lastExternalAppChanged, receiver,
                                std::move(changed));
    };
    s.scheduleReminders = [](const Task &task) { NotificationEngine::shared().schedule(task); };
    s.cancelReminders = [](const QUuid &id) { NotificationEngine::shared().cancel(id); };
    s.playStick = [] { SoundEngine::shared().playStick(); };
    s.playCrush = [] { SoundEngine::shared().playCrush(); };
    s.hapticTap = [] { Haptics::shared().perform(Haptics::FeedbackPattern::generic); };
    // Read at each call, so it gives the board's current place. No value, rather than an empty
    // rectangle, means there is no board.
    s.boardFrame = []() -> std::optional<QRectF> {
        AppDelegate *delegate = AppDelegate::shared();
        if (!delegate || !delegate->panel())
            return std::nullopt;
        return delegate->panel()->frame();
    };
    s.tearOff = [](Task *task, std::optional<QRectF> near) {
        AppDelegate *delegate = AppDelegate::shared();
        if (!task || !delegate || !delegate->container() || !delegate->panel())
            return;
        delegate->panel()->tearOffTask(task, delegate->container(), near);
    };
    // Does nothing when there is no board window, so callers need no check of their own.
    s.hideBoard = [] {
        AppDelegate *delegate = AppDelegate::shared();
        if (delegate && delegate->panel())
            delegate->panel()->hide();
    };
    s.closePanel = [](const QUuid &id) {
        AppDelegate *delegate = AppDelegate::shared();
        if (delegate && delegate->panel())
            delegate->panel()->closePanel(id);
    };
    s.postTaskDidUpdate = [](const QUuid &id) { emit Events::shared().taskDidUpdate(id); };
    // The optional identifier is passed on as it is, and the name and icon lookups return an
    // optional too, so callers need a fallback for an application that isn't found.
    s.appName = [](const std::optional<QString> &id) { return AppIdentity::shared().name(id); };
    s.appIcon = [](const std::optional<QString> &id) { return AppIdentity::shared().icon(id); };
    s.canHideFromScreenCapture = [] { return WindowTraits::canHideFromScreenCapture(); };
    // Stores the function and not its present answer, so a changed setting is seen at the next
    // call.
    s.reduceMotion = &Accessibility::sharedReduceMotion;
    return s;
}
