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
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

// Pictures of widgets painted while they come and go: the view switches and the ashes
// overlay's entrance run on snapshots, so the real widgets never paint half-laid-out.
class BoardSnapshotLayer : public QWidget {
public:
    struct Item {
        QPixmap pixmap;
        qreal opacity = 1;
        qreal scale = 1;
        qreal dx = 0;
    };

    explicit BoardSnapshotLayer(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("BoardSnapshotLayer"));
        hide();
    }

    QList<Item> items;
    QPointer<QVariantAnimation> animation;

    // Runs `frame(t)` for t from 0 to 1 along the ease-in-out, then `done`.
    void run(int ms, std::function<void(qreal)> frame, std::function<void()> done, bool reduceMotion)
    {
        setGeometry(parentWidget()->rect());
        raise();
        show();
        frame(0);
        update();
        animation = Animation::eased(
            this, 0.0, 1.0, ms, Animation::easeInOut(),
            [this, frame](const QVariant &v) {
                frame(v.toReal());
                update();
            },
            [this, done] {
                if (!m_pressing)
                    hide();
                items.clear();
                update();
                if (done)
                    done();
            },
            reduceMotion);
    }
    void complete()
    {
        if (running())
            animation->setCurrentTime(animation->duration());
    }
    // A stopped animation is deleted later; it no longer counts.
    bool running() const { return animation && animation->state() == QAbstractAnimation::Running; }

protected:
    // A press while the snapshots move ends the move and goes to what now shows under the
    // pointer, so a quick click is never lost. The layer, empty by then, stays until the
    // release: the rest of that press reaches only the widget that keeps it.
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressing = true;
        complete();
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pressTarget = parentWidget()->childAt(mapToParent(event->position().toPoint()));
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        forward(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        forward(event);
        endPress();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override { forward(event); }

    // Keys typed while the snapshots move (right after the click that opened a form) end
    // the move and go to the view that now has the focus, so none is lost. Tab too, which
    // would otherwise move the focus before any key handler sees it.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && hasFocus()) {
            complete();
            QWidget *target = QApplication::focusWidget();
            if (target && target != this) {
                QCoreApplication::sendEvent(target, event);
                return true;
            }
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF c = QRectF(rect()).center();
        for (const Item &item : items) {
            p.save();
            p.setOpacity(std::clamp<qreal>(item.opacity, 0, 1));
            p.translate(c.x() + item.dx, c.y());
            p.scale(item.scale, item.scale);
            p.translate(-c);
            p.drawPixmap(0, 0, item.pixmap);
            p.restore();
        }
    }

private:
    QPointer<QWidget> m_pressTarget;
    bool m_pressing = false;

    void endPress()
    {
        m_pressing = false;
        m_pressTarget = nullptr;
        if (!running())
            hide();
    }

    void forward(QMouseEvent *event)
    {
        if (!m_pressTarget) {
            event->ignore();
            return;
        }
        QMouseEvent copy(event->type(), m_pressTarget->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                         event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                         event->pointingDevice());
        QCoreApplication::sendEvent(m_pressTarget, &copy);
    }
};

// The toast: the text on a glass capsule at the bottom centre, fading in and out. It never
// takes a click.
class BoardToastChip : public QWidget {
public:
    explicit BoardToastChip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("BoardToastChip"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        hide();
    }

    QString text() const { return m_text; }
    qreal opacity() const { return m_opacity; }
    QPointer<QVariantAnimation> fade;

    void setText(const QString &text)
    {
        m_text = text;
        const QFontMetricsF fm = CardFaceFonts::metrics(font());
        resize(qCeil(fm.horizontalAdvance(text)) + 24, qCeil(fm.height()) + 12);
        update();
    }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = r.height() / 2; // a capsule whatever radius is asked for
        LiquidGlass::paintBackground(p, r, radius, false);
        LiquidGlass::paintSheen(p, r, radius);
        LiquidGlass::paintRim(p, r, radius);
        p.setFont(font());
        p.setPen(BoardStripStyle::primary());
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    qreal m_opacity = 0;
};

namespace {

// Until the note editors are there: a plain form with its back button.
QWidget *standInForm(const QString &title, std::function<void()> back, QWidget *parent)
{
    auto *form = new QWidget(parent);
    form->setObjectName(QStringLiteral("BoardFormStandIn"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(18, 18, 18, 18);
    auto *backButton = new QPushButton(QStringLiteral("Wall"), form);
    backButton->setObjectName(QStringLiteral("BoardFormBack"));
    backButton->setFlat(true);
    QObject::connect(backButton, &QPushButton::clicked, form, [back] {
        if (back)
            back();
    });
    auto *label = new QLabel(title, form);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,217);"));
    layout->addWidget(backButton, 0, Qt::AlignLeft);
    layout->addWidget(label, 1, Qt::AlignCenter);
    return form;
}

} // namespace

ContentView::ContentView(Services services, QWidget *parent) : QWidget(parent), m_services(std::move(services))
{
    Q_ASSERT(m_services.context && m_services.defaults);
    if (!m_services.events)
        m_services.events = &Events::shared();
    if (!m_services.clock)
        m_services.clock = systemClock();
    m_services.reduceMotion = BoardStripStyle::orDesktopReduceMotion(m_services.reduceMotion);
    if (!m_services.actions.clock)
        m_services.actions.clock = m_services.clock;

    setObjectName(QStringLiteral("ContentView"));
    setFixedSize(boardSize, boardSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(BoardPopupLook::palette());
    setAutoFillBackground(false);

    m_state = std::make_unique<BoardState>(m_services.defaults, m_services.clock);
    m_toasts = std::make_unique<BoardToasts>(*m_state, m_services.toastScheduler);
    m_actions = std::make_unique<BoardActions>(*m_state, *m_services.context, *m_toasts, m_services.actions);

    m_surface = new BoardSurfaceView(
        fromRawValue<BoardMood>(std::optional<QString>(m_state->boardMoodRaw()), BoardMood::obsidian), this);
    m_surface->setObjectName(QStringLiteral("BoardSurfaceView"));
    m_contentHost = new QWidget(this);
    m_contentHost->setObjectName(QStringLiteral("BoardContentHost"));

    buildStrips();
    m_list->setParent(m_contentHost);

    m_viewLayer = new BoardSnapshotLayer(this);
    m_ashesLayer = new BoardSnapshotLayer(this);
    // The surface is the board's glass material; the light on its face and edge goes over
    // every layer.
    m_sheen = new LiquidGlassSheen(cornerRadius, this);
    m_rim = new LiquidGlassRim(cornerRadius, this);
    m_toast = new BoardToastChip(this);
    m_toast->setFont(CardFaceFonts::font(11, QFont::DemiBold));
    m_saveNotice = new SaveProblemNotice(this);
    m_saveNotice->follow(m_services.context);
    layoutLayers();

    // The store: notes come and go with the context, fields change in place.
    // Inserts, deletions and other contexts' saves; field writes reach the state per note.
    connect(m_services.context, &ModelContext::contentsChanged, this, &ContentView::scheduleTaskReload);
    if (m_services.contextEngine) {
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

    m_state->setContext(m_services.context);
    m_list->reload();
    refreshStrips();
    m_list->show();
}

ContentView::~ContentView()
{
    // The children's callbacks reach into the state; let them go first.
    delete m_undoMonitor;
    m_undoMonitor = nullptr;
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
    BoardStrips strips;
    Defaults &defaults = *m_services.defaults;
    Events &events = *m_services.events;
    const auto motion = m_services.reduceMotion;
    strips.header = [this, &defaults, &events, motion](BoardState &state, QWidget *parent) -> QWidget * {
        auto *header = new BoardHeader(defaults, events, parent, motion);
        m_header = header;
        connect(header, &BoardHeader::showStatsChanged, this, [&state](bool show) { state.setShowStats(show); });
        connect(header, &BoardHeader::searchToggled, this, [&state](bool show) {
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
        tabs->setSelectedBoard(state.selectedBoard(), false);
        connect(tabs, &BoardTabs::boardSelected, this, [this, &state](const QString &board) {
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
    // The cards hear crush requests on the process-wide events.
    listServices.postCrush = [](const QString &id) { emit Events::shared().crushTaskRequested(id); };
    m_list = new BoardListView(*m_state, std::move(strips), std::move(listServices), this);
}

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

QWidget *ContentView::makeContent(const AppViewState &state)
{
    QPointer<BoardState> board(m_state.get());
    auto backToList = [board] {
        if (board)
            board->setViewState(AppViewState::list());
    };
    if (state.isList())
        return m_list;
    QWidget *form = nullptr;
    if (state.isAdd()) {
        form = m_services.makeAddTaskView ? m_services.makeAddTaskView(backToList, backToList, m_contentHost)
                                          : standInForm(QStringLiteral("New note"), backToList, m_contentHost);
    } else {
        Task *task = state.task();
        form = m_services.makeTaskNoteView ? m_services.makeTaskNoteView(task, backToList, m_contentHost)
                                           : standInForm(task ? task->text() : QString(), backToList, m_contentHost);
    }
    form->setParent(m_contentHost);
    form->setGeometry(m_contentHost->rect());
    return form;
}

void ContentView::showContent(const AppViewState &from, const AppViewState &to)
{
    m_viewLayer->complete();
    if (to.isEdit() && !to.task()) {
        // The note went away before its form could show.
        QTimer::singleShot(0, this, [this] {
            if (m_state->viewState().isEdit() && !m_state->viewState().task())
                m_state->setViewState(AppViewState::list());
        });
        return;
    }
    QWidget *outgoing = m_form ? m_form.data() : m_list;
    QWidget *incoming = makeContent(to);
    QPointer<QWidget> oldForm = m_form;
    m_form = incoming == m_list ? nullptr : incoming;

    auto finish = [this, oldForm, incoming] {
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

    if (reduceMotion() || !isVisible() || outgoing == incoming) {
        if (outgoing != incoming)
            outgoing->hide();
        finish();
        return;
    }

    incoming->setGeometry(m_contentHost->rect());
    const QPixmap outPix = outgoing->grab();
    const QPixmap inPix = incoming->grab();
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
    if (!focus || focus->window() == window())
        m_viewLayer->setFocus(Qt::OtherFocusReason);
    layoutLayers();
}

void ContentView::updateAshes(bool show, bool animated)
{
    m_ashesLayer->complete();
    const bool animate = animated && !reduceMotion() && isVisible();
    if (show) {
        if (m_ashes)
            return;
        QPointer<BoardState> board(m_state.get());
        BoardActions *actions = m_actions.get();
        auto *overlay = new AshesOverlay(
            m_state->burnedTasks(),
            [board] {
                if (board)
                    board->setShowBurned(false);
            },
            [actions](Task &task) { actions->revive(task); }, [actions] { actions->sweep(); }, this);
        overlay->setGeometry(rect());
        m_ashes = overlay;
        if (!animate) {
            overlay->show();
            layoutLayers();
            return;
        }
        const QPixmap pix = overlay->grab();
        overlay->hide();
        m_ashesLayer->items = {BoardSnapshotLayer::Item{pix, 0, 0.96}};
        QPointer<AshesOverlay> guarded(overlay);
        m_ashesLayer->run(
            overlayMs,
            [this](qreal t) {
                if (m_ashesLayer->items.isEmpty())
                    return;
                m_ashesLayer->items[0].opacity = t;
                m_ashesLayer->items[0].scale = 0.96 + 0.04 * t;
            },
            [this, guarded] {
                if (guarded) {
                    guarded->show();
                    layoutLayers();
                }
            },
            false);
        return;
    }
    if (!m_ashes)
        return;
    QPointer<AshesOverlay> overlay = m_ashes;
    m_ashes = nullptr;
    // The overlay may be inside its own button's click: let it go on the next turn.
    const QPixmap pix = animate ? overlay->grab() : QPixmap();
    overlay->hide();
    overlay->deleteLater();
    if (!animate)
        return;
    m_ashesLayer->items = {BoardSnapshotLayer::Item{pix}};
    m_ashesLayer->run(
        overlayMs,
        [this](qreal t) {
            if (m_ashesLayer->items.isEmpty())
                return;
            m_ashesLayer->items[0].opacity = 1 - t;
            m_ashesLayer->items[0].scale = 1 - 0.04 * t;
        },
        {}, false);
}

void ContentView::updateToast()
{
    if (m_toast->fade && m_toast->fade->state() == QAbstractAnimation::Running)
        m_toast->fade->setCurrentTime(m_toast->fade->duration());
    const std::optional<QString> text = m_state->undoToast();
    const bool animate = !reduceMotion() && isVisible();
    if (text) {
        const bool wasShown = m_toast->isVisible();
        m_toast->setText(*text);
        layoutLayers();
        m_toast->show();
        if (wasShown) {
            m_toast->setOpacity(1);
            return;
        }
        BoardToastChip *chip = m_toast;
        m_toast->fade = Animation::eased(
            m_toast, 0.0, 1.0, toastFadeMs, Animation::easeInOut(),
            [chip](const QVariant &v) { chip->setOpacity(v.toReal()); }, {}, !animate);
        return;
    }
    if (!m_toast->isVisible())
        return;
    BoardToastChip *chip = m_toast;
    m_toast->fade = Animation::eased(
        m_toast, m_toast->opacity(), 0.0, toastFadeMs, Animation::easeInOut(),
        [chip](const QVariant &v) { chip->setOpacity(v.toReal()); },
        [chip, this] {
            if (!m_state->undoToast())
                chip->hide();
        },
        !animate);
}

void ContentView::completeAnimations()
{
    m_viewLayer->complete();
    m_ashesLayer->complete();
    if (m_toast->fade && m_toast->fade->state() == QAbstractAnimation::Running)
        m_toast->fade->setCurrentTime(m_toast->fade->duration());
}

bool ContentView::isAnimating() const
{
    return m_viewLayer->running() || m_ashesLayer->running()
        || (m_toast->fade && m_toast->fade->state() == QAbstractAnimation::Running);
}
