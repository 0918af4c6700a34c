#pragma once

#include "desktop/DesktopNoteServices.h"
#include "desktop/WindowTracking.h"
#include "platform/Timers.h"
#include "platform/Workspace.h"

#include <QMetaObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DraggableHostingView;
class HoverBridge;
class ModelContainer;
class QTimer;
class Task;
class TornStickyNoteView;

// A note on the desktop: a frameless tool window of its own, made only by the board's
// tear-off and not yet shown (the caller places and shows it). It keeps its level, its
// presence on every desktop, its capture visibility and the ghost fade current, and the
// repository and deep-work visibility rules; it shows a TornStickyNoteView in a
// DraggableHostingView. Resizable by its edges, never below 200 x 200.
class TornNotePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 250;
    static constexpr int panelHeight = 230;
    static constexpr int minimumSide = 200;
    static constexpr double ghostAlpha = 0.6;
    static constexpr int ghostFadeMs = 160;
    static inline const QString windowTitleText = QStringLiteral("Vastrelkin Note");

    TornNotePanel(Task *task, ModelContainer *container, std::function<void()> onRedock, DesktopNoteServices services,
                  QWidget *parent = nullptr);
    ~TornNotePanel() override;

    QString taskKey() const { return m_taskKey; } // the stored id text
    Task *task() const;
    ModelContainer *container() const { return m_container; }
    // Copied from the note when the window was made.
    const std::optional<QString> &pinnedBundleID() const { return m_pinnedBundleID; }
    const std::optional<QString> &gitRepoPath() const { return m_gitRepoPath; }
    bool isDaily3() const { return m_isDaily3; }
    bool isGhost() const { return m_isGhost; }
    bool isInTrashFlight() const { return m_inFlight; }
    HoverBridge *hover() const { return m_hover; }
    TornStickyNoteView *noteView() const { return m_view; }
    DraggableHostingView *hostingView() const { return m_host; }

    // Docking and tucking (pinned notes) build on these.
    bool docked() const { return m_docked; }
    void setDocked(bool docked) { m_docked = docked; }
    bool isTucked() const { return m_isTucked; }
    QSize expandedSize() const { return m_expandedSize; }
    void setExpandedSize(QSize size) { m_expandedSize = size; }
    void setTracker(std::unique_ptr<WindowTracking> tracker);
    WindowTracking *tracker() const { return m_tracker.get(); }
    // Collapses to the 210 x 46 tab or expands again to expandedSize, the top-right corner
    // kept; the hover bridge follows. Animated only when asked and motion is not reduced.
    void setTucked(bool tucked, bool animated);

    // Pinned notes (a pin and no repository): follow the application's front window.
    static constexpr int tuckDelayMs = 800;
    static constexpr int leaveDelayMs = 80;
    static constexpr int tuckAnimationMs = 200;
    static constexpr int dropSettleMs = 150;
    void dock(const RunningApplication &application);
    void undock();
    // Places the window against the followed window's frame (up space).
    void follow(const QRectF &frame);
    QPointF dockOffset() const;
    void setDockOffset(QPointF offset);
    // Tucks 0.8 s from now, unless by then the window was undocked, is hovered or is key.
    void scheduleTuck();
    // Told when the pointer enters or leaves, and when a drag of the window ends.
    std::function<void(bool hovered)> hoverHook;
    std::function<void()> dragEndHook;

    // Re-applies the level, all-desktops, click-through, alpha and poller of the stored
    // noteDisplayMode.
    void applyDisplayMode();
    // Re-applies hiding from screen capture (the setting, ghost mode, the note's private flag).
    void applySharing();
    // One ghostTick: click-through unless Alt is held, and the fade toward its target.
    void applyGhost();
    // Hands the note back to the board (the window's return control).
    void redock();

    // The crush's flight: the window vanishes and takes no input until the crush ends.
    void beginTrashFlight();
    void endTrashFlight();

    // Moves a window lying outside every screen into the nearest screen's available area.
    void keepOnScreen();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupAppPinning();
    void applicationActivated(const std::optional<RunningApplication> &application);
    void applicationLeft(const RunningApplication &application, bool terminated);
    void trackedFrame(const std::optional<QRectF> &frame);
    void hoverChanged(bool entered);
    void dragEnded();
    void resignedKey();
    bool tuckAllowed() const;
    void orderFront();
    void setTabGeometry(QSize size);
    void setupGitPinning();
    void setupDeepWorkObserver();
    void setAlpha(double alpha);
    void fadeTo(double alpha);
    void updateMask();
    void watchScreens();

    // Fields in the order the window sets them.
    QString m_taskKey;
    std::optional<QString> m_pinnedBundleID;
    std::optional<QString> m_gitRepoPath;
    bool m_isDaily3 = false;
    bool m_wasVisibleBeforeDeepWork = false;
    QMetaObject::Connection m_appObserver;
    QMetaObject::Connection m_modeObserver;
    QMetaObject::Connection m_workspaceObserver;
    QMetaObject::Connection m_contextObserver;
    QMetaObject::Connection m_privacyObserver;
    QList<QMetaObject::Connection> m_leaveObservers;
    QMetaObject::Connection m_ghostObserver;
    QMetaObject::Connection m_editObserver;
    QPointer<Task> m_task;
    HoverBridge *m_hover = nullptr;
    std::unique_ptr<WindowTracking> m_tracker;
    bool m_docked = false;
    bool m_isTucked = false;
    QSize m_expandedSize{panelWidth, panelHeight};
    std::shared_ptr<Timers::Work> m_collapseWork;
    bool m_isGhost = false;

    ModelContainer *m_container;
    std::function<void()> m_onRedock;
    DesktopNoteServices m_services;
    TornStickyNoteView *m_view = nullptr;
    DraggableHostingView *m_host = nullptr;
    bool m_inFlight = false;
    QVariantAnimation m_fade;
    QVariantAnimation m_tuckAnimation;
};
