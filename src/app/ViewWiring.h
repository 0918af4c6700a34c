#pragma once

#include "app/DesktopNoteRegistry.h"
#include "app/FloatingPanel.h"
#include "board/BoardActions.h"
#include "board/ContentView.h"
#include "board/card/CardCrush.h"
#include "editors/NoteEditorServices.h"
#include "model/NoteWindowRegistry.h"
#include "settings/SettingsView.h"

class ModelContext;

// The one place that wires the application's shared instances into the views and the
// shell's windows. Views never reach the shell: everything they need comes in here.
namespace ViewWiring {

// The running delegate's desktop note registry; null before the board window exists.
NoteWindowRegistryProvider noteWindows();

NoteEditorServices noteEditor();
BoardActions::Services boardActions();
CardCrush::Services cardCrush();
// The board over the store's main context.
ContentView::Services contentView(ModelContext &context);

FloatingPanel::Services boardWindow();
// `boardFrame`: the board window's frame in up space, the placement's last resort.
DesktopNoteRegistry::Services desktopNotes(std::function<QRectF()> boardFrame);
// A desktop note's engines (the registry adds its own close).
DesktopNoteServices desktopNote();

// The settings window over the standard defaults, the shared engines and `loginItem`.
SettingsView::Services settingsView(LoginItem &loginItem);

} // namespace ViewWiring
