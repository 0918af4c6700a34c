#pragma once

#include "board/BoardActions.h"
#include "board/BoardState.h"
#include "board/BoardToasts.h"
#include "board/card/CardCrush.h"
#include "look/BoardGeometry.h"
#include "platform/Clock.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AshesOverlay;
class BoardSnapshotLayer;
class BoardToastChip;
class BoardHeader;
class BoardListView;
class BoardSearchBar;
class BoardSurfaceView;
class BoardTabs;
class ContextEngine;
class DayChangeTimer;
class DeskTray;
class Defaults;
class EmptyBoardView;
class Events;
class LiquidGlassRim;
class LiquidGlassSheen;
class ModelContext;
class Task;
class UndoKeyMonitor;
class UpdateBanner;
class UpdateChecker;

// The board inside the board window: a 390 x 390 rounded square on the board surface
// showing the note list, the new-note form or the edit form of one note, with the ashes
// overlay and the toast chip above them. It holds the board state for the life of the
// process, follows the store's main context, the editor context and the change of day,
// and takes Ctrl+Z application-wide for the crush undo.
class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr int viewSwitchMs = 220;
    static constexpr int overlayMs = 180;
    static constexpr int toastBottomInset = 56;

    using MakeAddTaskView =
        std::function<QWidget *(std::function<void()> onCancel, std::function<void()> onCreated, QWidget *parent)>;
    using MakeTaskNoteView = std::function<QWidget *(Task *task, std::function<void()> onClosed, QWidget *parent)>;

    struct Services {
        ModelContext *context = nullptr; // the store's main context; required
        Defaults *defaults = nullptr;    // required
        Clock clock = systemClock();
        Events *events = nullptr;               // required
        ContextEngine *contextEngine = nullptr; // null: no repository comes first
        UpdateChecker *updates = nullptr;       // null: no update banner
        std::function<bool()> reduceMotion;     // empty: the desktop's
        // The header's settings button (after the application was brought to the front).
        std::function<void()> openSettings;
        std::function<void()> playStick; // a tab click
        BoardActions::Services actions;
        CardCrush::Services cardServices;
        BoardToasts::Scheduler toastScheduler; // empty: timers of the board
        // The two note forms; required.
        MakeAddTaskView makeAddTaskView;
        MakeTaskNoteView makeTaskNoteView;
        bool followDayChange = true; // a timer to each local midnight
        // The context's rows read ahead (at launch); empty, or no value: the board reads them.
        std::function<std::optional<NoteRows>()> firstRows;
    };
    explicit ContentView(Services services, QWidget *parent = nullptr);
    ~ContentView() override;

    BoardState &state() { return *m_state; }
    BoardListView *listView() const { return m_list; }
    // The form shown for add or edit; null while the list shows.
    QWidget *formView() const;
    AshesOverlay *ashesOverlay() const;
    BoardSurfaceView *surface() const { return m_surface; }
    QWidget *toastChip() const;
    QWidget *saveProblemNotice() const;
    BoardHeader *header() const;
    BoardTabs *tabs() const;
    BoardSearchBar *searchBar() const;
    UpdateBanner *updateBanner() const;
    EmptyBoardView *emptyState() const;
    DeskTray *deskTray() const;
    BoardActions &actions() { return *m_actions; }
    BoardToasts &toasts() { return *m_toasts; }

    // Re-reads the notes of the main context now (it otherwise follows on the next turn).
    void reloadTasks();
    // The calendar day changed: the lists are computed again.
    void calendarDayChanged();
    // Ends running view, overlay and toast animations at once (tests, screenshots).
    void completeAnimations();
    bool isAnimating() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildStrips();
    void scheduleTaskReload();
    void scheduleStripRefresh();
    void refreshStrips();
    void showContent(const AppViewState &from, const AppViewState &to);
    QWidget *makeContent(const AppViewState &state);
    void updateAshes(bool show, bool animated);
    void updateToast();
    void layoutLayers();
    bool reduceMotion() const;

    Services m_services;
    std::unique_ptr<BoardState> m_state;
    std::unique_ptr<BoardToasts> m_toasts;
    std::unique_ptr<BoardActions> m_actions;
    UndoKeyMonitor *m_undoMonitor = nullptr;
    DayChangeTimer *m_dayTimer = nullptr;

    BoardSurfaceView *m_surface = nullptr;
    QWidget *m_contentHost = nullptr;
    BoardListView *m_list = nullptr;
    QPointer<QWidget> m_form;
    QPointer<AshesOverlay> m_ashes;
    LiquidGlassSheen *m_sheen = nullptr;
    LiquidGlassRim *m_rim = nullptr;
    BoardToastChip *m_toast = nullptr;
    BoardSnapshotLayer *m_viewLayer = nullptr;
    BoardSnapshotLayer *m_ashesLayer = nullptr;

    QPointer<BoardHeader> m_header;
    QPointer<BoardTabs> m_tabs;
    QPointer<BoardSearchBar> m_searchBar;
    QPointer<UpdateBanner> m_banner;
    class SaveProblemNotice *m_saveNotice = nullptr;
    QPointer<EmptyBoardView> m_empty;
    QPointer<DeskTray> m_tray;

    bool m_taskReloadPending = false;
    bool m_stripRefreshPending = false;
};
