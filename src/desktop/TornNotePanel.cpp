#include "desktop/TornNotePanel.h"

#include "desktop/AppPinRules.h"
#include "desktop/AppWindowTracker.h"
#include "desktop/DesktopNoteRules.h"
#include "desktop/DockGeometry.h"
#include "desktop/PolledWindowTracker.h"
#include "desktop/DraggableHostingView.h"
#include "desktop/GhostController.h"
#include "desktop/HoverBridge.h"
#include "desktop/TornStickyNoteView.h"
#include "model/AppNoteOffset.h"
#include "model/AppNotesPrefs.h"
#include "model/Events.h"
#include "model/Task.h"
#include "model/Theme.h"
#include "platform/AppId.h"
#include "platform/Compositor.h"
#include "platform/Defaults.h"
#include "platform/ScreenCoordinates.h"
#include "platform/WindowTraits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TornNotePanel::TornNotePanel(Task *task, ModelContainer *container, std::function<void()> onRedock,
                             DesktopNoteServices services, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_taskKey(task ? task->idText() : QString()),
      m_pinnedBundleID(task ? task->pinnedBundleID() : std::nullopt),
      m_gitRepoPath(task ? task->gitRepoPath() : std::nullopt),
      m_isDaily3(task ? task->isDaily3().value_or(false) : false), m_task(task), m_container(container),
      m_onRedock(std::move(onRedock)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("tornNotePanel"));
    setWindowTitle(windowTitleText);
    // Before the native window exists: it needs a visual with alpha.
    setAttribute(Qt::WA_TranslucentBackground);
    m_hover = new HoverBridge(this);

    // The note view and its host; the hosted view's size never resizes the window.
    m_view = new TornStickyNoteView(task, m_hover, m_onRedock, m_services);
    m_host = new DraggableHostingView(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_host);
    resize(panelWidth, panelHeight);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setMouseTracking(true);

    applyDisplayMode();

    setMinimumSize(minimumSide, minimumSide);
    applySharing();

    const QPointer<TornNotePanel> self(this);
    m_host->onHoverChange = [self](bool on) {
        if (!self)
            return;
        self->m_hover->setHovered(on);
        self->hoverChanged(on);
        if (self && self->hoverHook)
            self->hoverHook(on);
    };
    m_host->onDragEnd = [self] {
        if (!self)
            return;
        self->dragEnded();
        if (self && self->dragEndHook)
            self->dragEndHook();
    };
    m_view->setCrushHooks(
        [self]() -> QRectF { return self ? ScreenCoordinates::fromQt(QRectF(self->frameGeometry())) : QRectF(); },
        [self] {
            if (self)
                self->beginTrashFlight();
        },
        [self] {
            if (self)
                self->endTrashFlight();
        });
    connect(m_view, &TornStickyNoteView::shapeChanged, this, &TornNotePanel::updateMask);

    Events &events = m_services.bus();
    m_privacyObserver = connect(&events, &Events::notePrivacyChanged, this, &TornNotePanel::applySharing);
    m_editObserver = connect(&events, &Events::taskDidUpdate, this, [this](const QString &taskKey) {
        if (!m_taskKey.isEmpty() && taskKey == m_taskKey)
            applySharing();
    });
    m_ghostObserver = connect(&events, &Events::ghostTick, this, &TornNotePanel::applyGhost);

    setupAppPinning();
    setupGitPinning();
    setupDeepWorkObserver();

    m_modeObserver = connect(&events, &Events::noteDisplayModeChanged, this, &TornNotePanel::applyDisplayMode);

    m_tuckAnimation.setDuration(tuckAnimationMs);
    m_tuckAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_tuckAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setTabGeometry(value.toSize()); });
    connect(&m_tuckAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_isTucked)
            setMinimumSize(minimumSide, minimumSide);
    });

    m_fade.setDuration(ghostFadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setAlpha(value.toDouble()); });
    watchScreens();
}

TornNotePanel::~TornNotePanel()
{
    GhostController::shared().setGhost(this, false);
    for (const QMetaObject::Connection &c : {m_appObserver, m_modeObserver, m_workspaceObserver, m_contextObserver,
                                             m_privacyObserver, m_ghostObserver, m_editObserver})
        disconnect(c);
    for (const QMetaObject::Connection &c : std::as_const(m_leaveObservers))
        disconnect(c);
    if (m_tracker)
        m_tracker->stop();
}

Task *TornNotePanel::task() const { return m_task.data(); }

void TornNotePanel::setTracker(std::unique_ptr<WindowTracking> tracker)
{
    if (m_tracker)
        m_tracker->stop();
    m_tracker = std::move(tracker);
}

void TornNotePanel::setTucked(bool tucked, bool animated)
{
    if (tucked == m_isTucked)
        return;
    m_tuckAnimation.stop();
    QSize target;
    if (tucked) {
        m_expandedSize = size();
        m_isTucked = true;
        target = DockGeometry::tabSize.toSize();
        setMinimumSize(target);
        // The view shows its tab face before the frame changes.
        m_hover->setTucked(true);
    } else {
        m_isTucked = false;
        target = m_expandedSize;
    }
    const bool reduce = m_services.reduceMotion && m_services.reduceMotion();
    if (animated && !reduce && isVisible()) {
        if (!tucked)
            setMinimumSize(std::min(width(), target.width()), std::min(height(), target.height()));
        m_tuckAnimation.setStartValue(size());
        m_tuckAnimation.setEndValue(target);
        m_tuckAnimation.start();
    } else {
        if (!tucked)
            setMinimumSize(std::min(width(), target.width()), std::min(height(), target.height()));
        setTabGeometry(target);
        if (!tucked)
            setMinimumSize(minimumSide, minimumSide);
    }
    if (!tucked)
        m_hover->setTucked(false);
}

void TornNotePanel::setTabGeometry(QSize size)
{
    // The top-right corner stays where it is, wherever the window is by now.
    const QRect now = geometry();
    setGeometry(QRect(now.x() + now.width() - size.width(), now.y(), size.width(), size.height()));
}

// Display mode, sharing, ghost.

void TornNotePanel::applyDisplayMode()
{
    const NoteDisplayMode mode = currentNoteDisplayMode(m_services.settings());
    const DesktopNoteRules::DisplayPolicy policy = DesktopNoteRules::displayPolicy(mode);
    m_isGhost = policy.ghost;
    applySharing();
    if (!m_isGhost) {
        m_fade.stop();
        setAlpha(1.0);
    }
    GhostController::shared().setGhost(this, m_isGhost);
    WindowTraits::setLevel(this, policy.level);
    WindowTraits::setAllSpaces(this, policy.allSpaces);
    WindowTraits::setSkipTaskbarAndPager(this, policy.skipTaskbarAndPager);
    WindowTraits::setClickThrough(this, policy.clickThrough || m_inFlight);
    if (m_isGhost) {
        m_fade.stop();
        setAlpha(policy.alpha);
        if (m_isTucked)
            setTucked(false, false);
    }
}

void TornNotePanel::applySharing()
{
    const bool isPrivate = m_task && m_task->isPrivate().value_or(false);
    WindowTraits::setHiddenFromScreenCapture(
        this,
        DesktopNoteRules::hiddenFromCapture(isPrivate, m_isGhost,
                                            AppNotesPrefs::hideFromCapture(m_services.settings())));
}

void TornNotePanel::applyGhost()
{
    if (!m_isGhost || !isVisible() || m_inFlight)
        return;
    const GhostController &ghost = GhostController::shared();
    const bool through = !ghost.optionDown();
    if (WindowTraits::clickThrough(windowHandle()) != through)
        WindowTraits::setClickThrough(this, through);
    const double target =
        DesktopNoteRules::ghostTargetAlpha(ghost.optionDown(), frameGeometry().contains(ghost.mouse()));
    const double current =
        m_fade.state() == QAbstractAnimation::Running ? m_fade.endValue().toDouble() : windowOpacity();
    if (DesktopNoteRules::ghostAlphaChanges(current, target))
        fadeTo(target);
}

void TornNotePanel::setAlpha(double alpha)
{
    // Nothing shows a window mid-flight again.
    WindowTraits::setOpacity(this, m_inFlight ? 0.0 : alpha);
}

void TornNotePanel::fadeTo(double alpha)
{
    m_fade.stop();
    m_fade.setStartValue(windowOpacity());
    m_fade.setEndValue(alpha);
    m_fade.start();
}

void TornNotePanel::redock()
{
    if (m_onRedock)
        m_onRedock();
}

void TornNotePanel::beginTrashFlight()
{
    m_inFlight = true;
    m_fade.stop();
    setAlpha(0.0);
    WindowTraits::setClickThrough(this, true);
}

void TornNotePanel::endTrashFlight()
{
    if (!m_inFlight)
        return;
    m_inFlight = false;
    applyDisplayMode();
}

// Visibility rules.

void TornNotePanel::setupAppPinning()
{
    // A note bound to a repository follows the repository rule instead.
    Workspace *workspace = m_services.workspace;
    if (!m_pinnedBundleID || m_gitRepoPath || !workspace)
        return;
    m_appObserver = connect(workspace, &Workspace::didActivateApplication, this, &TornNotePanel::applicationActivated);
    m_leaveObservers.append(connect(workspace, &Workspace::didTerminateApplication, this,
                                    [this](const RunningApplication &app) { applicationLeft(app, true); }));
    m_leaveObservers.append(connect(workspace, &Workspace::didDeactivateApplication, this,
                                    [this](const RunningApplication &app) { applicationLeft(app, false); }));
}

void TornNotePanel::applicationActivated(const std::optional<RunningApplication> &application)
{
    if (!application)
        return;
    const std::optional<QString> id =
        application->bundleIdentifier.isNull() ? std::nullopt : std::optional<QString>(application->bundleIdentifier);
    switch (AppPinRules::onActivation(id, AppId::id(), *m_pinnedBundleID)) {
    case AppPinRules::Reaction::nothing:
        break;
    case AppPinRules::Reaction::dock:
        dock(*application);
        break;
    case AppPinRules::Reaction::hide:
        undock();
        hide();
        break;
    }
}

void TornNotePanel::applicationLeft(const RunningApplication &application, bool terminated)
{
    const std::optional<QString> id =
        application.bundleIdentifier.isNull() ? std::nullopt : std::optional<QString>(application.bundleIdentifier);
    if (!AppPinRules::leaveConcerns(id, *m_pinnedBundleID))
        return;
    const QPointer<TornNotePanel> self(this);
    m_services.timers().after(leaveDelayMs, [self, terminated] {
        if (!self)
            return;
        std::optional<QString> front;
        if (Workspace *workspace = self->m_services.workspace)
            if (const auto app = workspace->frontmostApplication(); app && !app->bundleIdentifier.isNull())
                front = app->bundleIdentifier;
        if (AppPinRules::afterLeave(terminated, front, AppId::id(), *self->m_pinnedBundleID)
            == AppPinRules::Reaction::hide) {
            self->undock();
            self->hide();
        }
    });
}

bool TornNotePanel::tuckAllowed() const
{
    return AppNotesPrefs::tuck(m_services.settings()) && !m_isGhost && !m_hover->isHovered();
}

void TornNotePanel::dock(const RunningApplication &application)
{
    m_docked = true;
    if (tuckAllowed())
        setTucked(true, false);
    if (m_tracker)
        m_tracker->stop();
    const QPointer<TornNotePanel> self(this);
    auto onFrame = [self](const std::optional<QRectF> &frame) {
        if (self)
            self->trackedFrame(frame);
    };
    std::unique_ptr<WindowTracking> tracker = AppWindowTracker::create(application.pid, onFrame, m_services.windows);
    if (!tracker)
        tracker = PolledWindowTracker::create(application.pid, onFrame, m_services.windows);
    if (!self)
        return;
    m_tracker = std::move(tracker);
    if (m_tracker && !m_tracker->lastFrame())
        return; // the first report found no window: left hidden
    orderFront();
}

void TornNotePanel::undock()
{
    m_docked = false;
    if (m_collapseWork) {
        m_collapseWork->cancel();
        m_collapseWork.reset();
    }
    if (m_tracker) {
        m_tracker->stop();
        m_tracker.reset();
    }
}

void TornNotePanel::trackedFrame(const std::optional<QRectF> &frame)
{
    if (!m_docked)
        return;
    if (!frame || !DockGeometry::isUsable(*frame)) {
        hide();
        return;
    }
    follow(*frame);
    if (!isVisible())
        orderFront();
}

void TornNotePanel::follow(const QRectF &frame)
{
    if (!DockGeometry::isUsable(frame))
        return;
    QList<DockGeometry::Screen> screens;
    int mainIndex = -1;
    const QList<QScreen *> all = QGuiApplication::screens();
    for (int i = 0; i < all.size(); ++i) {
        screens.append({ScreenCoordinates::frame(all.at(i)), ScreenCoordinates::visibleFrame(all.at(i))});
        if (all.at(i) == QGuiApplication::primaryScreen())
            mainIndex = i;
    }
    const QSizeF size = frameGeometry().size();
    const QPointF origin = DockGeometry::followOrigin(frame, dockOffset(), size, screens, mainIndex);
    const QRectF qtRect = ScreenCoordinates::toQt(QRectF(origin, size));
    move(pos() + (qtRect.topLeft().toPoint() - frameGeometry().topLeft()));
}

QPointF TornNotePanel::dockOffset() const { return AppNoteOffset::read(m_services.settings(), m_taskKey); }

void TornNotePanel::setDockOffset(QPointF offset) { AppNoteOffset::write(m_services.settings(), m_taskKey, offset); }

void TornNotePanel::dragEnded()
{
    if (!m_docked || !m_tracker || !m_tracker->lastFrame())
        return;
    const auto record = [this] {
        if (!m_docked || !m_tracker || !m_tracker->lastFrame())
            return;
        const QRectF note = ScreenCoordinates::fromQt(QRectF(frameGeometry()));
        setDockOffset(DockGeometry::offsetBetween(note, *m_tracker->lastFrame()));
    };
    record();
    // The window manager's last move of the drag may reach us after the button came up.
    const QPointer<TornNotePanel> self(this);
    m_services.timers().after(dropSettleMs, [self, record] {
        if (self)
            record();
    });
}

void TornNotePanel::hoverChanged(bool entered)
{
    if (!m_docked || !AppNotesPrefs::tuck(m_services.settings()) || m_isGhost)
        return;
    if (m_collapseWork) {
        m_collapseWork->cancel();
        m_collapseWork.reset();
    }
    if (entered)
        setTucked(false, true);
    else
        scheduleTuck();
}

void TornNotePanel::scheduleTuck()
{
    const QPointer<TornNotePanel> self(this);
    // A reschedule replaces the stored work without cancelling it; each checks when it runs.
    m_collapseWork = m_services.timers().after(tuckDelayMs, [self] {
        if (self && self->m_docked && !self->m_hover->isHovered() && !self->isActiveWindow())
            self->setTucked(true, true);
    });
}

void TornNotePanel::resignedKey()
{
    if (m_docked && tuckAllowed())
        scheduleTuck();
}

void TornNotePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        resignedKey();
}

void TornNotePanel::orderFront()
{
    WindowTraits::showWithoutActivating(this);
    raise();
}

void TornNotePanel::setupGitPinning()
{
    if (!m_gitRepoPath)
        return;
    m_contextObserver = connect(&m_services.bus(), &Events::contextChanged, this,
                                [this](const QString &gitRoot, const QString &bundleID) {
                                    const bool repoMatches = !gitRoot.isNull() && gitRoot == *m_gitRepoPath;
                                    bool show = repoMatches;
                                    if (m_pinnedBundleID)
                                        show = repoMatches && !bundleID.isNull() && bundleID == *m_pinnedBundleID;
                                    if (show)
                                        WindowTraits::showWithoutActivating(this);
                                    else
                                        hide();
                                });
}

void TornNotePanel::setupDeepWorkObserver()
{
    m_workspaceObserver = connect(&m_services.bus(), &Events::workspaceModeChanged, this, [this](const QString &mode) {
        if (mode == QLatin1String("deepWork")) {
            m_wasVisibleBeforeDeepWork = isVisible();
            if (!m_isDaily3)
                hide();
        } else if (m_wasVisibleBeforeDeepWork) {
            WindowTraits::showWithoutActivating(this);
        }
    });
}

// Screens.

void TornNotePanel::keepOnScreen()
{
    QList<QRect> screens;
    QList<QRect> available;
    for (QScreen *screen : QGuiApplication::screens()) {
        screens.append(screen->geometry());
        available.append(screen->availableGeometry());
    }
    const QRect now = frameGeometry();
    const QRect kept = DesktopNoteRules::keptOnScreen(now, screens, available);
    if (kept.topLeft() != now.topLeft())
        move(pos() + (kept.topLeft() - now.topLeft()));
}

void TornNotePanel::watchScreens()
{
    auto later = [this] { QTimer::singleShot(0, this, &TornNotePanel::keepOnScreen); };
    auto watch = [this, later](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, later);
        connect(screen, &QScreen::availableGeometryChanged, this, later);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [later, watch](QScreen *screen) {
        watch(screen);
        later();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, later);
}

// Window.

void TornNotePanel::showEvent(QShowEvent *event)
{
    keepOnScreen();
    updateMask();
    QWidget::showEvent(event);
}

void TornNotePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void TornNotePanel::updateMask()
{
    // Without a compositor the transparent margin would show black: the window takes the
    // paper's own outline instead (its shadows are lost).
    if (compositorActive() || !m_view)
        clearMask();
    else
        setMask(m_view->paintedRegion());
}
