#pragma once

#include "desktop/DesktopNoteServices.h"
#include "desktop/WindowTracking.h"

#include <QMetaObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUuid>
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

    TornNotePanel(Task *task, ModelContainer *container, std::function<void()> onRedock,
                  DesktopNoteServices services, QWidget *parent = nullptr);
    ~TornNotePanel() override;

    QUuid taskID() const { return m_taskID; }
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
    // Collapses to the tab or expands again; the hover bridge follows.
    void setTucked(bool tucked, bool animated);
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
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupAppPinning();
    void setupGitPinning();
    void setupDeepWorkObserver();
    void setAlpha(double alpha);
    void fadeTo(double alpha);
    void updateMask();
    void watchScreens();

    // Fields in the order the window sets them.
    QUuid m_taskID;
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
    QTimer *m_collapseWork = nullptr;
    bool m_isGhost = false;

    ModelContainer *m_container;
    std::function<void()> m_onRedock;
    DesktopNoteServices m_services;
    TornStickyNoteView *m_view = nullptr;
    DraggableHostingView *m_host = nullptr;
    bool m_inFlight = false;
    QVariantAnimation m_fade;
};
