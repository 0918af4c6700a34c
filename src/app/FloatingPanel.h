#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "app/PanelPlacement.h"
#include "look/BackgroundDrag.h"
#include "look/BoardGeometry.h"

#include <functional>
#include <optional>

class QVariantAnimation;
class QWindow;

// The board window: a 390 x 390 frameless tool window that drops under the tray icon
// and tucks away again. The desktop note windows live in DesktopNoteRegistry.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString windowTitleText = QStringLiteral("Vastrelkin Board");
    // With a compositor the board's shadow (black at 0.35, radius 28, 8 below) is drawn in a
    // transparent margin around the board that lets the pointer through; without one, none.
    static QMargins shadowMargins() { return QMargins(28, 20, 28, 36); }
    // Where the board sits in the window (the whole window without a compositor).
    QRect boardRect() const { return rect().marginsRemoved(m_margins); }

    // The board's rounded shape as a window region (the window mask without a compositor).
    static QRegion roundedRegion(const QSize &size);

    // What the status item tells of its icon when the board is placed (PanelPlacement::trayAnchor;
    // with nothing known the board hangs at the top right of the screen).
    using AnchorButton = std::function<PanelPlacement::TrayIconHint()>;

    // What the panel asks of the desktop.
    struct Services {
        std::function<bool()> reduceMotion;
        std::function<bool()> compositorActive;
        std::function<bool()> hideFromScreenShare;
        std::function<void()> activateApplication;
        // Hands the pointer to the window manager for a move; empty: the window's system move.
        std::function<void(QWindow *)> startMove;
        // Whether the primary button is held at the display now; empty: the shared pointer state.
        std::function<bool()> primaryButtonDown;
        // Drops a move the window manager began; empty: SystemMove's own.
        std::function<void(QWindow *)> cancelMove;
        // Asks for the blur behind a region of the window; empty: requestBackdropBlur.
        std::function<void(QWindow *, const QRegion &)> requestBlur;
    };

    FloatingPanel(QWidget *rootView, Services services, QWidget *parent = nullptr);
    ~FloatingPanel() override;

    // The hosted board content; the panel takes ownership. Replaces the current one.
    void setContent(QWidget *rootView);
    QWidget *content() const { return m_content; }

    void setAnchorButton(AnchorButton anchor) { m_anchorButton = std::move(anchor); }
    bool hasAnchorButton() const { return bool(m_anchorButton); }

    void present();
    void dismiss();
    // Drop when hidden or tucking away, else tuck away (tray click, menu, hot key).
    void toggleVisible();
    void toggleVisible(AnchorButton relativeTo);
    bool isDismissing() const { return m_isDismissing; }
    // Whether a fade or transform is running.
    bool isAnimating() const;
    // Jumps running animations to their end, completions included (tests, quit).
    void completeAnimations();
    // The toggle rule on its own: true when a toggle presents the board.
    static bool togglePresents(bool isVisible, bool isDismissing);

    // Sets the sharing state again from hideFromScreenShare (run on notePrivacyChanged).
    void applyPrivacy();

    // The board's frame in up space (origin bottom-left of the primary screen, y up),
    // the space a tear-off's rectangle is given in.
    QRectF frame() const;

    // Moves the board to the top right of the screen it is on.
    void setFrameTopRight();

signals:
    // The board was mapped and painted once after present() (for timing).
    void firstFramePresented();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void build(QWidget *rootView);
    // Places the board under the tray icon; the drop's pivot (board-local, y down).
    QPointF anchorToStatusItem();
    // Moves the window so the board's top-left lands there (Qt global coordinates).
    void moveBoardTo(const QPoint &boardTopLeft);
    void setTransformState(const QSizeF &scale);
    // Without a compositor nothing is transparent: the window itself is cut to the shape.
    void updateShape();
    void finishTuck();
    void stopAnimations();

    Services m_env;
    QPointer<QWidget> m_content;
    AnchorButton m_anchorButton;
    bool m_isDismissing = false;
    bool m_awaitingFirstFrame = false;
    QPointer<QVariantAnimation> m_fade;
    QPointer<QVariantAnimation> m_transform;
    // Scale and pivot of the painted content while a drop or tuck runs (1 = identity).
    QSizeF m_scale{1.0, 1.0};
    QPointF m_pivot;
    PanelPlacement::TrayEdge m_edge = PanelPlacement::TrayEdge::top;
    QPixmap m_snapshot;    // the content painted scaled while a transform runs
    BackgroundDrag m_drag; // a background press moves the board once it travels
    QMargins m_margins;    // the shadow's room, set once with the window's translucency
};
