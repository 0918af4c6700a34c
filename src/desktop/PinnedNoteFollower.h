#pragma once

#include "desktop/DesktopNoteServices.h"
#include "desktop/WindowTracking.h"
#include "platform/Timers.h"
#include "platform/Workspace.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QVariantAnimation>

#include <memory>
#include <optional>

class TornNotePanel;

// A desktop note pinned to an application (a pin and no repository): it docks against the
// application's front window while that application is in front, follows it at the offset
// the user dragged it to, and tucks into a tab while not hovered. Tucking is also what any
// note's tab is made of.
class PinnedNoteFollower : public QObject {
public:
    static constexpr int tuckDelayMs = 800;
    static constexpr int leaveDelayMs = 80;
    static constexpr int tuckAnimationMs = 200;
    static constexpr int dropSettleMs = 150;

    // `services` belongs to the panel and outlives the follower.
    PinnedNoteFollower(TornNotePanel &panel, std::optional<QString> pinnedBundleID, bool boundToRepository,
                       const DesktopNoteServices &services);
    ~PinnedNoteFollower() override;

    bool docked() const { return m_docked; }
    void setDocked(bool docked) { m_docked = docked; }
    bool isTucked() const { return m_isTucked; }
    QSize expandedSize() const { return m_expandedSize; }
    void setExpandedSize(QSize size) { m_expandedSize = size; }
    void setTracker(std::unique_ptr<WindowTracking> tracker);
    WindowTracking *tracker() const { return m_tracker.get(); }
    void setTucked(bool tucked, bool animated);

    void dock(const RunningApplication &application);
    void undock();
    void follow(const QRectF &frame);
    QPointF dockOffset() const;
    void setDockOffset(QPointF offset);
    void scheduleTuck();

    // The panel tells of these.
    void hoverChanged(bool entered);
    void dragEnded();
    void resignedKey();

private:
    void applicationActivated(const std::optional<RunningApplication> &application);
    void applicationLeft(const RunningApplication &application, bool terminated);
    void trackedFrame(const std::optional<QRectF> &frame);
    bool tuckAllowed() const;
    void orderFront();
    void setTabGeometry(QSize size);

    TornNotePanel &m_panel;
    std::optional<QString> m_pinnedBundleID;
    const DesktopNoteServices &m_services;
    QMetaObject::Connection m_appObserver;
    QList<QMetaObject::Connection> m_leaveObservers;
    std::unique_ptr<WindowTracking> m_tracker;
    bool m_docked = false;
    bool m_isTucked = false;
    QSize m_expandedSize;
    std::shared_ptr<Timers::Work> m_collapseWork;
    QVariantAnimation m_tuckAnimation;
};
