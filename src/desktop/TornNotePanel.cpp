#include "desktop/TornNotePanel.h"

#include "desktop/DesktopNoteRules.h"
#include "desktop/DraggableHostingView.h"
#include "desktop/HoverBridge.h"
#include "desktop/NoteWindowMode.h"
#include "desktop/NoteVisibilityRules.h"
#include "desktop/PinnedNoteFollower.h"
#include "desktop/TornStickyNoteView.h"
#include "model/Events.h"
#include "model/Task.h"
#include "platform/Compositor.h"
#include "platform/Defaults.h"
#include "platform/ScreenCoordinates.h"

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
    Q_ASSERT(m_services.defaults && m_services.events && m_services.pending && m_services.ghost && m_services.pointer);
    setObjectName(QStringLiteral("tornNotePanel"));
    setWindowTitle(windowTitleText);
    // Before the native window exists: it needs a visual with alpha.
    setAttribute(Qt::WA_TranslucentBackground);
    m_hover = new HoverBridge(this);
    m_follower = std::make_unique<PinnedNoteFollower>(*this, m_pinnedBundleID, m_gitRepoPath.has_value(), m_services);
    // A ghost is never tucked.
    m_mode = std::make_unique<NoteWindowMode>(*this, task, m_services, [this] { setTucked(false, false); });

    // The note view and its host; the hosted view's size never resizes the window.
    m_view = new TornStickyNoteView(task, m_hover, m_onRedock, m_services);
    m_host = new DraggableHostingView(m_view, m_services.pointer);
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

    m_host->resizeEdges = [this](QPoint p) { return m_view->resizeEdgesAt(m_view->mapFrom(m_host, QPointF(p))); };
    m_view->endWindowOperation = [this] { return m_host->cancelWindowOperation(); };

    const QPointer<TornNotePanel> self(this);
    m_host->onHoverChange = [self](bool on) {
        if (!self)
            return;
        self->m_hover->setHovered(on);
        self->m_follower->hoverChanged(on);
        if (self && self->hoverHook)
            self->hoverHook(on);
    };
    m_host->onDragEnd = [self] {
        if (!self)
            return;
        self->m_follower->dragEnded();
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

    m_visibility =
        std::make_unique<NoteVisibilityRules>(*this, m_gitRepoPath, m_pinnedBundleID, m_isDaily3, m_services.bus());

    m_modeObserver = connect(&events, &Events::noteDisplayModeChanged, this, &TornNotePanel::applyDisplayMode);

    watchScreens();
}

TornNotePanel::~TornNotePanel()
{
    m_mode.reset();
    for (const QMetaObject::Connection &c : {m_modeObserver, m_privacyObserver, m_ghostObserver, m_editObserver})
        disconnect(c);
    m_visibility.reset();
    m_follower.reset();
}

Task *TornNotePanel::task() const { return m_task.data(); }

bool TornNotePanel::docked() const { return m_follower->docked(); }

bool TornNotePanel::isTucked() const { return m_follower->isTucked(); }

void TornNotePanel::setTucked(bool tucked, bool animated) { m_follower->setTucked(tucked, animated); }

QPointF TornNotePanel::dockOffset() const { return m_follower->dockOffset(); }

// Display mode, sharing, ghost: the window mode's.

void TornNotePanel::applyDisplayMode() { m_mode->applyDisplayMode(); }

void TornNotePanel::applySharing() { m_mode->applySharing(); }

void TornNotePanel::applyGhost() { m_mode->applyGhost(); }

bool TornNotePanel::isGhost() const { return m_mode->isGhost(); }

bool TornNotePanel::isInTrashFlight() const { return m_mode->inFlight(); }

void TornNotePanel::redock()
{
    if (m_onRedock)
        m_onRedock();
}

void TornNotePanel::beginTrashFlight() { m_mode->beginTrashFlight(); }

void TornNotePanel::endTrashFlight() { m_mode->endTrashFlight(); }

void TornNotePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_follower->resignedKey();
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
    // Deferred to the event loop, so the check runs after the screen signal's other handlers.
    // Passing this as the context drops a pending call if the panel is destroyed first.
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
    // Without a compositor the mask has to match the new size, at each step of the tuck animation
    // too.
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
