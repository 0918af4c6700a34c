/*
 * Assembles the board: it builds the state, toasts and actions, the list with its strips, the
 * forms and the overlay layers, and wires them together. Input goes from the strips' signals into
 * BoardState, whose signals come back here to switch views, open the ashes, show the toast and
 * refresh the counters. Store changes and counter refreshes are gathered and handled once on the
 * next event-loop turn; view, ashes and toast changes are handled as they are signalled. State,
 * toasts and actions must outlive the child widgets, whose callbacks reach into them.
 */
#include "board/ContentView.h"

#include "look/Animation.h"
#include "services/ContextEngine.h"
#include "look/BoardPopupLook.h"
#include "look/LiquidGlass.h"
#include "services/UpdateChecker.h"
#include "board/AshesOverlay.h"
#include "board/strips/BoardHeader.h"
#include "board/strips/BoardStatsPopover.h"
#include "board/BoardListView.h"
#include "board/BoardSnapshotLayer.h"
#include "board/BoardToastChip.h"
#include "board/strips/BoardSearchBar.h"
#include "board/strips/BoardStripStyle.h"
#include "board/BoardSurfaceView.h"
#include "board/strips/BoardTabs.h"
#include "look/CardFaceFonts.h"
#include "board/DeskTray.h"
#include "board/EmptyBoardView.h"
#include "board/UndoKeyMonitor.h"
#include "board/SaveProblemNotice.h"
#include "board/strips/UpdateBanner.h"
#include "model/BoardMood.h"
#include "model/Events.h"
#include "model/Task.h"
#include "platform/DayChangeTimer.h"
#include "platform/Defaults.h"
#include "platform/store/ModelContext.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

ContentView::ContentView(Services services, QWidget *parent) : QWidget(parent), m_services(std::move(services))
{
    // These objects and both form factories are required. The clock, context engine, update
    // checker, first rows, tab sound and settings opener may be left out; their uses check for
    // them.
    Q_ASSERT(m_services.context && m_services.defaults && m_services.events);
    Q_ASSERT(m_services.makeAddTaskView && m_services.makeTaskNoteView);
    if (!m_services.clock)
        m_services.clock = systemClock();
    // Has to come before buildStrips(), which copies this function into the strips.
    m_services.reduceMotion = BoardStripStyle::orDesktopReduceMotion(m_services.reduceMotion);
    // The actions fall back to the board's clock, so a test clock given once governs both.
    if (!m_services.actions.clock)
        m_services.actions.clock = m_services.clock;

    setObjectName(QStringLiteral("ContentView"));
    setFixedSize(BoardGeometry::boardSize, BoardGeometry::boardSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(BoardPopupLook::palette());
    setAutoFillBackground(false);

    // The order matters: the toasts hold a reference to the state, and the actions take the state
    // and the toasts.
    m_state = std::make_unique<BoardState>(m_services.defaults, m_services.clock);
    m_toasts = std::make_unique<BoardToasts>(*m_state, m_services.toastScheduler);
    m_actions = std::make_unique<BoardActions>(*m_state, *m_services.context, *m_toasts, m_services.actions);

    m_surface = new BoardSurfaceView(
        fromRawValue<BoardMood>(std::optional<QString>(m_state->boardMoodRaw()), BoardMood::obsidian), this);
    m_surface->setObjectName(QStringLiteral("BoardSurfaceView"));
    m_contentHost = new QWidget(this);
    m_contentHost->setObjectName(QStringLiteral("BoardContentHost"));

    buildStrips();
    // Qt hides a widget when its parent changes, which is why the constructor ends by showing the
    // list.
    m_list->setParent(m_contentHost);

    m_viewLayer = new BoardSnapshotLayer(this);
    m_ashesLayer = new BoardSnapshotLayer(this);
    // The surface is the board's glass material; the light on its face and edge goes over
    // every layer.
    m_sheen = new LiquidGlassSheen(BoardGeometry::cornerRadius, this);
    m_rim = new LiquidGlassRim(BoardGeometry::cornerRadius, this);
    m_toast = new BoardToastChip(this);
    m_toast->setFont(CardFaceFonts::font(11, QFont::DemiBold));
    m_saveNotice = new SaveProblemNotice(this);
    m_saveNotice->follow(m_services.context);
    layoutLayers();

    // The store: notes come and go with the context, fields change in place.
    // Inserts, deletions and other contexts' saves; field writes reach the state per note.
    connect(m_services.context, &ModelContext::contentsChanged, this, &ContentView::scheduleTaskReload);
    if (m_services.contextEngine) {
        // Read once here, so the repository root is known before the first snapshotChanged
        // arrives.
        m_state->setGitRoot(m_services.contextEngine->snapshot().gitRoot);
        connect(m_services.contextEngine, &ContextEngine::snapshotChanged, this,
                [this](const ContextSnapshot &snapshot) { m_state->setGitRoot(snapshot.gitRoot); });
    }

    // The board's events.
    connect(m_services.events, &Events::showAddTask, this, [this] { m_state->setViewState(AppViewState::add()); });
    connect(m_services.events, &Events::crushDidComplete, this, [this] { m_toasts->showCrushed(); });
    if (m_services.followDayChange) {
        m_dayTimer = new DayChangeTimer(m_services.clock, this);
        connect(m_dayTimer, &DayChangeTimer::dayChanged, this, &ContentView::calendarDayChanged);
    }
    m_undoMonitor = new UndoKeyMonitor([this] { m_actions->undo(); }, this);

    connect(m_state.get(), &BoardState::viewStateChanged, this, &ContentView::showContent);
    connect(m_state.get(), &BoardState::showBurnedChanged, this, &ContentView::updateAshes);
    connect(m_state.get(), &BoardState::undoToastChanged, this, &ContentView::updateToast);
    connect(m_state.get(), &BoardState::changed, this, &ContentView::scheduleStripRefresh);
    connect(m_state.get(), &BoardState::settingsChanged, this, [this] {
        m_surface->setMood(
            fromRawValue<BoardMood>(std::optional<QString>(m_state->boardMoodRaw()), BoardMood::obsidian));
    });

    // Comes after the connections, so signals sent while the notes load find their receivers. The
    // direct refreshStrips() below clears the pending flag, and a refresh those signals have
    // queued then does nothing.
    m_state->setContext(m_services.context, m_services.firstRows ? m_services.firstRows() : std::optional<NoteRows>());
    m_list->reload();
    refreshStrips();
    m_list->show();
}

ContentView::~ContentView()
{
    // The children's callbacks reach into the state; let them go first.
    delete m_undoMonitor;
    m_undoMonitor = nullptr;
    // Waiting for QWidget's destructor to delete the children would be too late: it runs after
    // this class's members, the state among them, are destroyed. findChildren() returns its own
    // list, so the deletions do not disturb the walk.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

BoardHeader *ContentView::header() const { return m_header.data(); }

BoardTabs *ContentView::tabs() const { return m_tabs.data(); }

BoardSearchBar *ContentView::searchBar() const { return m_searchBar.data(); }

UpdateBanner *ContentView::updateBanner() const { return m_banner.data(); }

EmptyBoardView *ContentView::emptyState() const { return m_empty.data(); }

DeskTray *ContentView::deskTray() const { return m_tray.data(); }

AshesOverlay *ContentView::ashesOverlay() const { return m_ashes.data(); }

QWidget *ContentView::formView() const { return m_form.data(); }

QWidget *ContentView::toastChip() const { return m_toast; }

QWidget *ContentView::saveProblemNotice() const { return m_saveNotice; }

bool ContentView::reduceMotion() const { return m_services.reduceMotion && m_services.reduceMotion(); }

// --- The strips ---------------------------------------------------------------------------

void ContentView::buildStrips()
{
    // Each factory makes one strip when it is called, keeps it in a member for the accessors and
    // refreshStrips(), and connects its signals to the state. A member can be null, so code
    // outside the factories checks it first. The slots hold the state by reference, which relies
    // on the destructor deleting the strips before the state.
    BoardStrips strips;
    Defaults &defaults = *m_services.defaults;
    Events &events = *m_services.events;
    const auto motion = m_services.reduceMotion;
    strips.header = [this, &defaults, &events, motion](BoardState &state, QWidget *parent) -> QWidget * {
        auto *header = new BoardHeader(defaults, events, parent, motion);
        m_header = header;
        connect(header, &BoardHeader::showStatsChanged, this, [&state](bool show) { state.setShowStats(show); });
        connect(header, &BoardHeader::searchToggled, this, [&state](bool show) {
            // Closing the field also empties the search; otherwise the list would stay filtered by
            // a text no longer in view.
            state.setShowSearch(show);
            if (!show)
                state.setSearch(QString());
        });
        connect(header, &BoardHeader::settingsRequested, this, [this] {
            if (QWidget *w = window())
                w->activateWindow();
            if (m_services.openSettings)
                m_services.openSettings();
        });
        return header;
    };
    strips.tabBar = [this, motion](BoardState &state, QWidget *parent) -> QWidget * {
        auto *tabs = new BoardTabs(parent, motion);
        m_tabs = tabs;
        tabs->setBoards(BoardState::boards());
        // The first selection is set without animation, as there is no earlier tab to move from.
        tabs->setSelectedBoard(state.selectedBoard(), false);
        connect(tabs, &BoardTabs::boardSelected, this, [this, &state](const QString &board) {
            // The state goes first and the tabs follow at once, so the later refreshStrips() finds
            // them equal and starts no second animation. The sound belongs to this signal; a board
            // chosen through the state alone plays none.
            state.setSelectedBoard(board);
            if (m_tabs)
                m_tabs->setSelectedBoard(board, true);
            if (m_services.playStick)
                m_services.playStick();
        });
        return tabs;
    };
    strips.filterBar = [this](BoardState &state, QWidget *parent) -> QWidget * {
        auto *bar = new BoardSearchBar(parent);
        m_searchBar = bar;
        bar->setSearch(state.search());
        connect(bar, &BoardSearchBar::searchChanged, this, [&state](const QString &text) { state.setSearch(text); });
        return bar;
    };
    strips.updateBanner = [this, motion](BoardState &, QWidget *parent) -> QWidget * {
        auto *banner = new UpdateBanner(parent, motion);
        m_banner = banner;
        // Without an update checker the banner is told there is no release.
        if (m_services.updates)
            banner->attach(m_services.updates);
        else
            banner->setRelease(std::nullopt);
        return banner;
    };
    strips.emptyState = [this, motion](BoardState &state, QWidget *parent) -> QWidget * {
        auto *empty = new EmptyBoardView(m_services.clock, parent, motion);
        m_empty = empty;
        connect(empty, &EmptyBoardView::newNoteRequested, this, [&state] { state.setViewState(AppViewState::add()); });
        connect(empty, &EmptyBoardView::showAshesRequested, this, [&state] { state.setShowBurned(true); });
        return empty;
    };
    strips.deskTray = [this, motion](BoardState &state, QWidget *parent) -> QWidget * {
        auto *tray = new DeskTray(m_services.clock, parent, motion);
        m_tray = tray;
        connect(tray, &DeskTray::ashesToggled, this, [&state] { state.setShowBurned(!state.showBurned()); });
        connect(tray, &DeskTray::stickClicked, this, [&state] { state.setViewState(AppViewState::add()); });
        return tray;
    };

    BoardListView::Services listServices;
    listServices.context = m_services.context;
    listServices.cardServices = m_services.cardServices;
    // The cards hear crush requests on the board's events.
    Events *cardEvents = m_services.cardServices.events;
    listServices.postCrush = [cardEvents](const QString &id) { emit cardEvents->crushTaskRequested(id); };
    m_list = new BoardListView(*m_state, std::move(strips), std::move(listServices), this);
}

// Any number of changes within one turn lead to a single refresh. If refreshStrips() is called
// directly in the meantime it clears the flag, and the queued call finds nothing left to do.
void ContentView::scheduleStripRefresh()
{
    if (m_stripRefreshPending)
        return;
    m_stripRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_stripRefreshPending)
            refreshStrips();
    });
}

void ContentView::refreshStrips()
{
    m_stripRefreshPending = false;
    // One walk gives every counter; no note is fetched for them.
    const BoardState::Listing listing = m_state->listing();
    const int active = int(listing.active.size());
    const int burned = int(listing.burned.size());
    const bool dailyBurn = m_state->dailyBurn();
    if (m_header) {
        m_header->setCompletedCount(listing.completedTasksCount);
        m_header->setBurnedCount(burned);
        m_header->setActiveCount(active);
        m_header->setShowSearch(m_state->showSearch());
        m_header->setShowStats(m_state->showStats());
    }
    // Tabs and search field are written only when they differ from the state. Otherwise each
    // refresh would restart the tab animation or write the user's own typing back into the field.
    if (m_tabs && m_tabs->selectedBoard() != m_state->selectedBoard())
        m_tabs->setSelectedBoard(m_state->selectedBoard(), true);
    if (m_searchBar && m_searchBar->search() != m_state->search())
        m_searchBar->setSearch(m_state->search());
    if (m_empty) {
        m_empty->setDailyBurn(dailyBurn);
        m_empty->setAshesFromLastNight(listing.ashesFromLastNight);
    }
    if (m_tray) {
        m_tray->setBurnedCount(burned);
        m_tray->setBurnableTonight(listing.burnableTonight);
        m_tray->setActiveCount(active);
        m_tray->setDailyBurn(dailyBurn);
    }
    if (m_ashes) {
        QList<Task *> tasks;
        tasks.reserve(listing.burned.size());
        // The listing holds places in the rows, not notes. taskAt() gives null for a note that is
        // gone, and such a place is skipped. Notes are fetched here just while the overlay exists.
        for (qsizetype i : listing.burned) {
            if (Task *t = m_state->taskAt(i))
                tasks.append(t);
        }
        m_ashes->setBurned(tasks);
    }
}

// --- The notes ------------------------------------------------------------------------------

void ContentView::scheduleTaskReload()
{
    if (m_taskReloadPending)
        return;
    m_taskReloadPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_taskReloadPending)
            reloadTasks();
    });
}

void ContentView::reloadTasks()
{
    m_taskReloadPending = false;
    m_state->reloadTasks();
}

// No note changes at midnight, but what the lists make of the notes' dates does, so the tick makes
// their readers ask again.
void ContentView::calendarDayChanged() { m_state->incrementDayTick(); }

// --- Layers -----------------------------------------------------------------------------------

void ContentView::layoutLayers()
{
    const QRect r = rect();
    m_surface->setGeometry(r);
    m_contentHost->setGeometry(r);
    m_list->setGeometry(m_contentHost->rect());
    if (m_form)
        m_form->setGeometry(m_contentHost->rect());
    if (m_ashes)
        m_ashes->setGeometry(r);
    m_surface->lower();
    m_contentHost->raise();
    if (m_ashes)
        m_ashes->raise();
    if (m_ashesLayer->isVisible())
        m_ashesLayer->raise();
    m_viewLayer->raise();
    if (m_ashes)
        m_ashes->raise();
    m_sheen->setGeometry(r);
    m_rim->setGeometry(r);
    m_sheen->raise();
    m_rim->raise();
    if (m_toast) {
        // Centred by the chip's present width, so a new text has to be set before this runs: on a
        // board 400 wide, a chip of 100 starts at 150.
        m_toast->move((r.width() - m_toast->width()) / 2, r.height() - toastBottomInset - m_toast->height());
        m_toast->raise();
    }
    if (m_saveNotice)
        m_saveNotice->place();
}

void ContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

// The list is one lasting widget and is returned as it is; a form is made anew on each call and
// belongs to the content host. The forms leave through backToList, which does nothing once the
// state is gone.
QWidget *ContentView::makeContent(const AppViewState &state)
{
    QPointer<BoardState> board(m_state.get());
    auto backToList = [board] {
        if (board)
            board->setViewState(AppViewState::list());
    };
    if (state.isList())
        return m_list;
    QWidget *form = state.isAdd() ? m_services.makeAddTaskView(backToList, backToList, m_contentHost)
                                  : m_services.makeTaskNoteView(state.task(), backToList, m_contentHost);
    form->setParent(m_contentHost);
    form->setGeometry(m_contentHost->rect());
    return form;
}

void ContentView::showContent(const AppViewState &from, const AppViewState &to)
{
    // Ends a switch still under way, so its finish step settles which view is shown before this
    // one picks its outgoing view.
    m_viewLayer->complete();
    if (to.isEdit() && !to.task()) {
        // The note went away before its form could show.
        QTimer::singleShot(0, this, [this] {
            // Deferred because this runs inside the state's own signal, and checked again because
            // the state may have moved on by the next turn. From the list, the return then has the
            // list as both outgoing and incoming view, so nothing is swapped.
            if (m_state->viewState().isEdit() && !m_state->viewState().task())
                m_state->setViewState(AppViewState::list());
        });
        return;
    }
    QWidget *outgoing = m_form ? m_form.data() : m_list;
    QWidget *incoming = makeContent(to);
    QPointer<QWidget> oldForm = m_form;
    // Set before the animation starts: formView() and layoutLayers() already work with the new
    // form while the old one lives on in oldForm.
    m_form = incoming == m_list ? nullptr : incoming;

    auto finish = [this, oldForm, incoming] {
        // deleteLater() because the switch may have been started by the old form's own callback,
        // which still has to return into it.
        if (oldForm && oldForm != incoming) {
            oldForm->hide();
            oldForm->deleteLater();
        }
        if (incoming != m_list)
            m_list->hide();
        incoming->show();
        if (incoming == m_list)
            m_list->setFocus(Qt::OtherFocusReason);
        else
            incoming->setFocus(Qt::OtherFocusReason);
    };

    // With reduced motion, a hidden board or an unchanged view there is nothing to animate, and
    // the same finish step runs at once.
    if (reduceMotion() || !isVisible() || outgoing == incoming) {
        if (outgoing != incoming)
            outgoing->hide();
        finish();
        return;
    }

    // The new view needs its final size before it is grabbed, or the picture would not match what
    // is shown at the end.
    incoming->setGeometry(m_contentHost->rect());
    const QPixmap outPix = outgoing->grab();
    const QPixmap inPix = incoming->grab();
    // During the switch just the two pictures move. Both widgets stay hidden until finish, so
    // neither shows through beneath them.
    outgoing->hide();
    incoming->hide();
    const bool outIsList = outgoing == m_list;
    const bool inIsList = incoming == m_list;
    const qreal w = width();
    m_viewLayer->items = {BoardSnapshotLayer::Item{outPix}, BoardSnapshotLayer::Item{inPix}};
    Q_UNUSED(from);
    m_viewLayer->run(
        viewSwitchMs,
        [this, outIsList, inIsList, w](qreal t) {
            if (m_viewLayer->items.size() < 2)
                return;
            BoardSnapshotLayer::Item &out = m_viewLayer->items[0];
            BoardSnapshotLayer::Item &in = m_viewLayer->items[1];
            // Halfway from the list to a form, at t = 0.5, both pictures have opacity 0.5, the
            // list is at scale 0.99 and the form is half a board width to the right. Going back
            // runs the same path the other way.
            out.opacity = 1 - t;
            in.opacity = t;
            // The list fades and shrinks to 98 %; a form slides from and to the trailing edge.
            if (outIsList)
                out.scale = 1 - 0.02 * t;
            else
                out.dx = w * t;
            if (inIsList)
                in.scale = 0.98 + 0.02 * t;
            else
                in.dx = w * (1 - t);
        },
        finish, false);
    // The outgoing view is hidden and the incoming one not shown yet: the layer holds the
    // keyboard until then, as the incoming view will.
    QWidget *focus = QApplication::focusWidget();
    // Focus held in another window of the application is left where it is.
    if (!focus || focus->window() == window())
        m_viewLayer->setFocus(Qt::OtherFocusReason);
    // The new form and the running snapshot layer have to take their places in the stack.
    layoutLayers();
}

void ContentView::updateAshes(bool show, bool animated)
{
    // Ends a zoom still under way first, so opening and closing in quick succession do not
    // overlap.
    m_ashesLayer->complete();
    const bool animate = animated && !reduceMotion() && isVisible();
    if (show) {
        // One overlay at a time; a second request to show keeps the open one with its notes.
        if (m_ashes)
            return;
        QPointer<BoardState> board(m_state.get());
        // A plain pointer is enough for the overlay's callbacks, since the destructor deletes the
        // child widgets before the actions.
        BoardActions *actions = m_actions.get();
        auto *overlay = new AshesOverlay(
            m_state->burnedTasks(),
            [board] {
                if (board)
                    board->setShowBurned(false);
            },
            [actions](Task &task) { actions->revive(task); }, [actions] { actions->sweep(); }, this);
        overlay->setGeometry(rect());
        // Set before the zoom, so refreshStrips() keeps the overlay's notes current even while its
        // picture stands in for it.
        m_ashes = overlay;
        if (!animate) {
            overlay->show();
            layoutLayers();
            return;
        }
        const QPixmap pix = overlay->grab();
        overlay->hide();
        // The overlay may be closed and deleted before the zoom ends; the guard then reads null
        // and nothing is shown.
        QPointer<AshesOverlay> guarded(overlay);
        m_ashesLayer->zoomIn(pix, overlayMs, [this, guarded] {
            if (guarded) {
                guarded->show();
                layoutLayers();
            }
        });
        return;
    }
    if (!m_ashes)
        return;
    QPointer<AshesOverlay> overlay = m_ashes;
    // Cleared before the old overlay is deleted: refreshStrips() stops feeding it, and a new
    // request to show builds a fresh one.
    m_ashes = nullptr;
    // The overlay may be inside its own button's click: let it go on the next turn.
    const QPixmap pix = animate ? overlay->grab() : QPixmap();
    overlay->hide();
    overlay->deleteLater();
    if (!animate)
        return;
    m_ashesLayer->zoomOut(pix, overlayMs);
}

void ContentView::updateToast()
{
    // Ends a running fade before the text is read. If that fade was on its way out and a new toast
    // is set, the `stays` check keeps the chip visible, and appear() then brings it back to full
    // opacity without a second fade.
    m_toast->completeFade();
    const std::optional<QString> text = m_state->undoToast();
    const bool animate = !reduceMotion() && isVisible();
    if (!text) {
        // A toast shown again meanwhile stays.
        m_toast->disappear(animate, [this] { return m_state->undoToast().has_value(); });
        return;
    }
    m_toast->setText(*text);
    // The new text has changed the chip's width, so it is centred again before it appears.
    layoutLayers();
    m_toast->appear(animate);
}

// Brings the view switch, the ashes zoom and the toast's fade to their end states, the same three
// that isAnimating() asks about.
void ContentView::completeAnimations()
{
    m_viewLayer->complete();
    m_ashesLayer->complete();
    m_toast->completeFade();
}

bool ContentView::isAnimating() const { return m_viewLayer->running() || m_ashesLayer->running() || m_toast->fading(); }
