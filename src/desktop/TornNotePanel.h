#pragma once

#include "desktop/DesktopNoteServices.h"

#include <QMetaObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DraggableHostingView;
class HoverBridge;
class NoteVisibilityRules;
class NoteWindowMode;
class PinnedNoteFollower;
class ModelContainer;
class QTimer;
class Task;
class TornStickyNoteView;

// A note on the desktop: a frameless tool window of its own, made only by the board's
// tear-off and not yet shown (the caller places and shows it). It keeps its level, its
// presence on every desktop, its capture visibility and the ghost fade current through its
// NoteWindowMode; it shows a TornStickyNoteView in a DraggableHostingView. Its pinned
// application's window is followed by a PinnedNoteFollower, its repository and deep-work
// rules are NoteVisibilityRules.
// Resizable by its edges, never below 200 x 200.
class TornNotePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 250;
    static constexpr int panelHeight = 230;
    static constexpr int minimumSide = 200;
    static constexpr double ghostAlpha = 0.6;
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
    bool isGhost() const;
    bool isInTrashFlight() const;
    HoverBridge *hover() const { return m_hover; }
    TornStickyNoteView *noteView() const { return m_view; }
    DraggableHostingView *hostingView() const { return m_host; }

    // Docking and tucking (pinned notes): the follower's.
    PinnedNoteFollower &follower() const { return *m_follower; }
    bool docked() const;
    bool isTucked() const;
    // Collapses to the 210 x 46 tab or expands again to the size before, the top-right
    // corner kept; the hover bridge follows. Animated only when asked and motion is not reduced.
    void setTucked(bool tucked, bool animated);
    QPointF dockOffset() const;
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
    void updateMask();
    void watchScreens();

    // Fields in the order the window sets them.
    QString m_taskKey;
    std::optional<QString> m_pinnedBundleID;
    std::optional<QString> m_gitRepoPath;
    bool m_isDaily3 = false;
    QMetaObject::Connection m_modeObserver;
    QMetaObject::Connection m_privacyObserver;
    QMetaObject::Connection m_ghostObserver;
    QMetaObject::Connection m_editObserver;
    QPointer<Task> m_task;
    HoverBridge *m_hover = nullptr;

    ModelContainer *m_container;
    std::function<void()> m_onRedock;
    DesktopNoteServices m_services;
    TornStickyNoteView *m_view = nullptr;
    DraggableHostingView *m_host = nullptr;
    std::unique_ptr<PinnedNoteFollower> m_follower;
    std::unique_ptr<NoteVisibilityRules> m_visibility;
    std::unique_ptr<NoteWindowMode> m_mode;
};
