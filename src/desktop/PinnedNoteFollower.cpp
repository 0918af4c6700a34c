#include "desktop/PinnedNoteFollower.h"

#include "desktop/AppPinRules.h"
#include "desktop/AppWindowTracker.h"
#include "desktop/DockGeometry.h"
#include "desktop/HoverBridge.h"
#include "desktop/PolledWindowTracker.h"
#include "desktop/TornNotePanel.h"
#include "model/AppNoteOffset.h"
#include "model/AppNotesPrefs.h"
#include "platform/AppId.h"
#include "platform/ScreenCoordinates.h"
#include "platform/WindowTraits.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {
std::optional<QString> bundleIdOf(const RunningApplication &application)
{
    if (application.bundleIdentifier.isNull())
        return std::nullopt;
    return application.bundleIdentifier;
}
} // namespace

PinnedNoteFollower::PinnedNoteFollower(TornNotePanel &panel, std::optional<QString> pinnedBundleID,
                                       bool boundToRepository, const DesktopNoteServices &services)
    : m_panel(panel), m_pinnedBundleID(std::move(pinnedBundleID)), m_services(services),
      m_expandedSize(TornNotePanel::panelWidth, TornNotePanel::panelHeight)
{
    m_tuckAnimation.setDuration(tuckAnimationMs);
    m_tuckAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_tuckAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setTabGeometry(value.toSize()); });
    connect(&m_tuckAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_isTucked)
            m_panel.setMinimumSize(TornNotePanel::minimumSide, TornNotePanel::minimumSide);
    });

    // A note bound to a repository follows the repository rule instead.
    Workspace *workspace = m_services.workspace;
    if (!m_pinnedBundleID || boundToRepository || !workspace)
        return;
    m_appObserver =
        connect(workspace, &Workspace::didActivateApplication, this, &PinnedNoteFollower::applicationActivated);
    m_leaveObservers.append(connect(workspace, &Workspace::didTerminateApplication, this,
                                    [this](const RunningApplication &app) { applicationLeft(app, true); }));
    m_leaveObservers.append(connect(workspace, &Workspace::didDeactivateApplication, this,
                                    [this](const RunningApplication &app) { applicationLeft(app, false); }));
}

PinnedNoteFollower::~PinnedNoteFollower()
{
    disconnect(m_appObserver);
    for (const QMetaObject::Connection &c : std::as_const(m_leaveObservers))
        disconnect(c);
    if (m_tracker)
        m_tracker->stop();
}

void PinnedNoteFollower::setTracker(std::unique_ptr<WindowTracking> tracker)
{
    if (m_tracker)
        m_tracker->stop();
    m_tracker = std::move(tracker);
}

// Tucking.

void PinnedNoteFollower::setTucked(bool tucked, bool animated)
{
    if (tucked == m_isTucked)
        return;
    m_tuckAnimation.stop();
    QSize target;
    if (tucked) {
        m_expandedSize = m_panel.size();
        m_isTucked = true;
        target = DockGeometry::tabSize.toSize();
        m_panel.setMinimumSize(target);
        // The view shows its tab face before the frame changes.
        m_panel.hover()->setTucked(true);
    } else {
        m_isTucked = false;
        target = m_expandedSize;
    }
    const bool reduce = m_services.reduceMotion && m_services.reduceMotion();
    const QSize now = m_panel.size();
    if (animated && !reduce && m_panel.isVisible()) {
        if (!tucked)
            m_panel.setMinimumSize(std::min(now.width(), target.width()), std::min(now.height(), target.height()));
        m_tuckAnimation.setStartValue(now);
        m_tuckAnimation.setEndValue(target);
        m_tuckAnimation.start();
    } else {
        if (!tucked)
            m_panel.setMinimumSize(std::min(now.width(), target.width()), std::min(now.height(), target.height()));
        setTabGeometry(target);
        if (!tucked)
            m_panel.setMinimumSize(TornNotePanel::minimumSide, TornNotePanel::minimumSide);
    }
    if (!tucked)
        m_panel.hover()->setTucked(false);
}

void PinnedNoteFollower::setTabGeometry(QSize size)
{
    // The top-right corner stays where it is, wherever the window is by now.
    const QRect now = m_panel.geometry();
    m_panel.setGeometry(QRect(now.x() + now.width() - size.width(), now.y(), size.width(), size.height()));
}

bool PinnedNoteFollower::tuckAllowed() const
{
    return AppNotesPrefs::tuck(m_services.settings()) && !m_panel.isGhost() && !m_panel.hover()->isHovered();
}

void PinnedNoteFollower::hoverChanged(bool entered)
{
    if (!m_docked || !AppNotesPrefs::tuck(m_services.settings()) || m_panel.isGhost())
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

void PinnedNoteFollower::scheduleTuck()
{
    const QPointer<PinnedNoteFollower> self(this);
    // A reschedule replaces the stored work without cancelling it; each checks when it runs.
    m_collapseWork = m_services.timers().after(tuckDelayMs, [self] {
        if (self && self->m_docked && !self->m_panel.hover()->isHovered() && !self->m_panel.isActiveWindow())
            self->setTucked(true, true);
    });
}

void PinnedNoteFollower::resignedKey()
{
    if (m_docked && tuckAllowed())
        scheduleTuck();
}

// The pinned application.

void PinnedNoteFollower::applicationActivated(const std::optional<RunningApplication> &application)
{
    if (!application)
        return;
    switch (AppPinRules::onActivation(bundleIdOf(*application), AppId::id(), *m_pinnedBundleID)) {
    case AppPinRules::Reaction::nothing:
        break;
    case AppPinRules::Reaction::dock:
        dock(*application);
        break;
    case AppPinRules::Reaction::hide:
        undock();
        m_panel.hide();
        break;
    }
}

void PinnedNoteFollower::applicationLeft(const RunningApplication &application, bool terminated)
{
    if (!AppPinRules::leaveConcerns(bundleIdOf(application), *m_pinnedBundleID))
        return;
    const QPointer<PinnedNoteFollower> self(this);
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
            self->m_panel.hide();
        }
    });
}

// Docking.

void PinnedNoteFollower::dock(const RunningApplication &application)
{
    m_docked = true;
    if (tuckAllowed())
        setTucked(true, false);
    if (m_tracker)
        m_tracker->stop();
    const QPointer<PinnedNoteFollower> self(this);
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

void PinnedNoteFollower::undock()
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

void PinnedNoteFollower::trackedFrame(const std::optional<QRectF> &frame)
{
    if (!m_docked)
        return;
    if (!frame || !DockGeometry::isUsable(*frame)) {
        m_panel.hide();
        return;
    }
    follow(*frame);
    if (!m_panel.isVisible())
        orderFront();
}

void PinnedNoteFollower::follow(const QRectF &frame)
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
    const QRect window = m_panel.frameGeometry();
    const QSizeF size = window.size();
    const QPointF origin = DockGeometry::followOrigin(frame, dockOffset(), size, screens, mainIndex);
    const QRectF qtRect = ScreenCoordinates::toQt(QRectF(origin, size));
    m_panel.move(m_panel.pos() + (qtRect.topLeft().toPoint() - window.topLeft()));
}

QPointF PinnedNoteFollower::dockOffset() const { return AppNoteOffset::read(m_services.settings(), m_panel.taskKey()); }

void PinnedNoteFollower::setDockOffset(QPointF offset)
{
    AppNoteOffset::write(m_services.settings(), m_panel.taskKey(), offset);
}

void PinnedNoteFollower::dragEnded()
{
    if (!m_docked || !m_tracker || !m_tracker->lastFrame())
        return;
    const auto record = [this] {
        if (!m_docked || !m_tracker || !m_tracker->lastFrame())
            return;
        const QRectF note = ScreenCoordinates::fromQt(QRectF(m_panel.frameGeometry()));
        setDockOffset(DockGeometry::offsetBetween(note, *m_tracker->lastFrame()));
    };
    record();
    // The window manager's last move of the drag may reach us after the button came up.
    const QPointer<PinnedNoteFollower> self(this);
    m_services.timers().after(dropSettleMs, [self, record] {
        if (self)
            record();
    });
}

void PinnedNoteFollower::orderFront()
{
    WindowTraits::showWithoutActivating(&m_panel);
    m_panel.raise();
}
