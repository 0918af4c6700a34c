#pragma once

#include "app/DesktopNoteRegistry.h"
#include "app/FloatingPanel.h"
#include "app/StatusBarController.h"
#include "board/BoardActions.h"
#include "board/ContentView.h"
#include "board/card/CardCrush.h"
#include "editors/NoteEditorServices.h"
#include "model/NoteWindowRegistry.h"
#include "model/TaskScheduler.h"
#include "settings/SettingsView.h"
#include "settings/WelcomeWindowController.h"

#include <memory>

class Accessibility;
class AppDelegate;
class AppIdentity;
class ContextEngine;
class CrushUndoStore;
class Defaults;
class Events;
class GhostController;
class LoginItem;
class ModelContext;
class PendingCrushes;
class PointerState;
class SoundEngine;
class UpdateChecker;
class WindowList;
class Workspace;

// The one place that wires the application's shared engines into the views and the
// shell's windows. Views never reach the shell: everything they need comes in here. The
// shell owns the engines and the wiring, and the engines outlive it. The sound, update,
// editor-context and reminder engines are made at their first use, so that the launch
// makes none of them before the tray icon: the wiring asks for them only then.
class ViewWiring {
public:
    struct Engines {
        Defaults &defaults;
        Events &events;
        PendingCrushes &pending;
        GhostController &ghost;
        AppIdentity &apps;
        PointerState &pointer;
        Workspace *workspace = nullptr; // null: no desktop to ask
        Accessibility *accessibility = nullptr;
        WindowList *windowList = nullptr;
    };

    ViewWiring(Engines engines, AppDelegate &delegate);
    ~ViewWiring();

    // The one-level crush undo: it puts a restored note's reminders and docked offset back
    // and reopens its desktop window.
    CrushUndoStore &undoStore() const { return *m_undo; }

    // The delegate's desktop note registry; null before the board window exists.
    NoteWindowRegistryProvider noteWindows() const;

    NoteEditorServices noteEditor() const;
    BoardActions::Services boardActions() const;
    CardCrush::Services cardCrush() const;
    // The board over the store's main context.
    ContentView::Services contentView(ModelContext &context) const;

    FloatingPanel::Services boardWindow() const;
    // `boardFrame`: the board window's frame in up space, the placement's last resort.
    DesktopNoteRegistry::Services desktopNotes(std::function<QRectF()> boardFrame) const;
    // A desktop note's engines (the registry adds its own close).
    DesktopNoteServices desktopNote() const;

    // The settings window over the standard defaults, the shared engines and `loginItem`.
    SettingsView::Services settingsView(LoginItem &loginItem) const;
    WelcomeWindowController::Services welcome() const;

    // The tray icon's actions, each asking the delegate for the board.
    StatusBarController::Actions statusBarActions() const;
    // The nightly burn's collaborators.
    TaskScheduler::Services scheduler(Clock clock) const;
    // The desktop's Trash and the crush's landing sound and tap, for every crush, until the
    // wiring goes.
    void installCrushEffects() const;

private:
    void scheduleReminders(const Task &task) const;
    void cancelReminders(const QString &key) const;
    void activateOwnApplication() const;

    Engines m_engines;
    AppDelegate &m_delegate;
    std::unique_ptr<CrushUndoStore> m_undo;
};
