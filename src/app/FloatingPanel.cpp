/*
 * Shows and hides the board window: present() places it, maps it and runs a fade with a spring,
 * while dismiss() runs a fade with a tuck and ends in finishTuck(). Both animations work through
 * setTransformState(), which swaps the live content for a picture that paintEvent() draws scaled
 * around m_pivot. Placement is worked out in up space and turned into Qt coordinates just before
 * the move. m_isDismissing, m_scale, m_edge and the two animation pointers are shared by these
 * paths, so each new run first stops the old one. Without a compositor the board shows and hides
 * at once, with its corners cut by a mask.
 */
#include "app/FloatingPanel.h"

#include "look/Animation.h"
#include "look/CardFaceShadow.h"
#include "look/LiquidGlass.h"
#include "model/Events.h"
#include "platform/Compositor.h"
#include "platform/ScreenCoordinates.h"
#include "platform/WindowTraits.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>

namespace {
constexpr int fadeInMs = 160;
constexpr int tuckMs = 140;
const Animation::Spring dropSpring{1.0, 300.0, 24.0, 0.0};

QRectF upFrameOf(const QRect &qtGeometry) { return ScreenCoordinates::fromQt(QRectF(qtGeometry)); }

// The size is needed because an origin in up space is the rectangle's lower corner, while move()
// wants the upper one.
QPoint qtTopLeft(const QPointF &upOrigin, const QSizeF &size)
{
    return ScreenCoordinates::toQt(QRectF(upOrigin, size)).topLeft().toPoint();
}

SystemMove::Hooks moveHooks(const FloatingPanel::Services &env)
{
    SystemMove::Hooks hooks;
    hooks.buttonDown = env.primaryButtonDown;
    hooks.cancel = env.cancelMove;
    // The hook captures a copy of the function, so it does not depend on `env` living on. The
    // press point and edges are dropped, and the move is reported as started whatever startMove
    // did.
    if (env.startMove)
        hooks.start = [start = env.startMove](QWindow *window, QPoint, Qt::Edges) {
            start(window);
            return true;
        };
    return hooks;
}
} // namespace

// moveHooks() reads m_env, not the moved-from parameter, so m_env has to be initialised before
// m_drag.
FloatingPanel::FloatingPanel(QWidget *rootView, Services services, QWidget *parent)
    : QWidget(parent), m_env(std::move(services)), m_drag(moveHooks(m_env))
{
    build(rootView);
}

FloatingPanel::~FloatingPanel() { stopAnimations(); }

void FloatingPanel::build(QWidget *rootView)
{
    setObjectName(QStringLiteral("floatingPanel"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(windowTitleText);
    setMouseTracking(true);
    // Rounded corners, the shadow and the fade need a compositor; without one the board is opaque.
    if (m_env.compositorActive && m_env.compositorActive()) {
        // Set while the native window does not exist yet, because its pixel format is chosen when
        // it is created. Only this branch gives the window a shadow margin; otherwise the board
        // fills it.
        setAttribute(Qt::WA_TranslucentBackground);
        m_margins = shadowMargins();
    }
    setFixedSize(BoardGeometry::boardSize + m_margins.left() + m_margins.right(),
                 BoardGeometry::boardSize + m_margins.top() + m_margins.bottom());
    updateShape();
    setContent(rootView);

    WindowTraits::setLevel(this, WindowLevel::floating);
    WindowTraits::setAllSpaces(this, true);
    WindowTraits::setSkipTaskbarAndPager(this, true);
    applyPrivacy();
    // Observed for the life of the panel.
    connect(&Events::shared(), &Events::notePrivacyChanged, this, &FloatingPanel::applyPrivacy);
}

void FloatingPanel::setContent(QWidget *rootView)
{
    // Setting the same widget again must stop here, or the next step would schedule the deletion
    // of the widget being kept.
    if (m_content == rootView)
        return;
    if (m_content)
        m_content->deleteLater();
    m_content = rootView;
    if (rootView) {
        rootView->setParent(this);
        rootView->setGeometry(boardRect());
        // setParent() hides a widget, so it has to be shown again explicitly. A null root leaves
        // the panel empty.
        rootView->show();
    }
}

QRegion FloatingPanel::roundedRegion(const QSize &size)
{
    return LiquidGlass::continuousRoundedRegion(size, BoardGeometry::cornerRadius);
}

void FloatingPanel::updateShape()
{
    // The spring and tuck paint inside the full-size window, so the final geometry's shape
    // holds throughout; they only run with a compositor, where the corners are transparent.
    const bool translucent = testAttribute(Qt::WA_TranslucentBackground);
    // Both are asked: the attribute tells how the window was made, the hook whether a compositor
    // runs now. If it has gone since, the mask below cuts away the corners and the shadow's
    // margin.
    if (translucent && m_env.compositorActive && m_env.compositorActive()) {
        clearMask();
        // The shadow's margin takes no clicks: they reach what lies below.
        if (!m_margins.isNull() && windowHandle())
            WindowTraits::setInputRegion(windowHandle(),
                                         roundedRegion(boardRect().size()).translated(boardRect().topLeft()));
    } else {
        setMask(roundedRegion(boardRect().size()).translated(boardRect().topLeft()));
    }
}

// The board's own rectangle in up space, without the shadow's margin.
QRectF FloatingPanel::frame() const { return upFrameOf(frameGeometry().marginsRemoved(m_margins)); }

// A window being tucked away is still visible, so a toggle in that moment (visible and dismissing)
// brings the board back instead of being lost.
bool FloatingPanel::togglePresents(bool isVisible, bool isDismissing) { return !isVisible || isDismissing; }

void FloatingPanel::toggleVisible()
{
    if (togglePresents(isVisible(), m_isDismissing))
        present();
    else
        dismiss();
}

// The anchor is kept, so later calls without one hang the board from the same place.
void FloatingPanel::toggleVisible(AnchorButton relativeTo)
{
    m_anchorButton = std::move(relativeTo);
    toggleVisible();
}

void FloatingPanel::applyPrivacy()
{
    const bool hidden = m_env.hideFromScreenShare && m_env.hideFromScreenShare();
    WindowTraits::setHiddenFromScreenCapture(this, hidden);
}

// Takes the place of the board, not of the window: with a left margin of 30, a board wanted at x
// 500 puts the window at 470.
void FloatingPanel::moveBoardTo(const QPoint &boardTopLeft)
{
    move(boardTopLeft - QPoint(m_margins.left(), m_margins.top()));
}

// Moves the window, records the edge and returns the pivot for scaling, in the board's own
// coordinates. The tray hint is tried first; with no anchor, no screen or no usable hint, it falls
// back to the top right.
QPointF FloatingPanel::anchorToStatusItem()
{
    const QSizeF size(BoardGeometry::boardSize, BoardGeometry::boardSize); // the board, without the shadow's margin
    if (m_anchorButton) {
        const PanelPlacement::TrayIconHint hint = m_anchorButton();
        QScreen *screen = nullptr;
        // The icon's place wins over the last click. Either point may lie on no screen, and then
        // the primary screen is used.
        if (!hint.icon.isEmpty())
            screen = QGuiApplication::screenAt(hint.icon.center());
        else if (hint.lastClick)
            screen = QGuiApplication::screenAt(*hint.lastClick);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRectF icon = hint.icon.isEmpty() ? QRectF() : upFrameOf(hint.icon);
            std::optional<QPointF> click;
            if (hint.lastClick)
                click = ScreenCoordinates::fromQt(QPointF(*hint.lastClick));
            const QRectF visible = ScreenCoordinates::visibleFrame(screen);
            const QRectF full = ScreenCoordinates::frame(screen);
            if (const auto anchor = PanelPlacement::trayAnchor(icon, click, full, visible)) {
                const auto placement = PanelPlacement::underStatusItem(*anchor, full, visible, size);
                moveBoardTo(qtTopLeft(placement.origin, size));
                m_edge = placement.edge;
                return placement.pivot;
            }
        }
    }
    // Reset, so an edge from an earlier placement does not steer the next spring or tuck.
    m_edge = PanelPlacement::TrayEdge::top;
    QScreen *main = QGuiApplication::primaryScreen();
    // A board already on screen stays where it is, for example where the user dragged it; only the
    // top centre is returned as its pivot.
    if (!isVisible() && main) {
        const auto placement = PanelPlacement::topRightFallback(ScreenCoordinates::visibleFrame(main), size);
        moveBoardTo(qtTopLeft(placement.origin, size));
        return placement.pivot;
    }
    return QPointF(size.width() / 2, 0);
}

// Opacity and scale stay as the stopped run left them: dismiss() starts from those values, and
// present() sets its own.
void FloatingPanel::stopAnimations()
{
    if (m_fade)
        m_fade->stop();
    if (m_transform)
        m_transform->stop();
    m_fade.clear();
    m_transform.clear();
}

bool FloatingPanel::isAnimating() const
{
    // A stopped animation is deleted later; only a running one counts.
    auto running = [](const QPointer<QVariantAnimation> &a) { return a && a->state() == QAbstractAnimation::Running; };
    return running(m_fade) || running(m_transform);
}

void FloatingPanel::completeAnimations()
{
    // Each animation deletes itself when it stops; finishing one may start nothing new.
    for (const QPointer<QVariantAnimation> &animation : {m_transform, m_fade}) {
        // Jumping to the end runs the end callbacks. The list holds copies of the pointers, so
        // finishTuck(), called by the fade's end, can clear m_transform during the loop.
        if (animation)
            animation->setCurrentTime(animation->totalDuration());
    }
}

void FloatingPanel::setTransformState(const QSizeF &scale)
{
    const bool identity = qFuzzyCompare(scale.width(), 1.0) && qFuzzyCompare(scale.height(), 1.0);
    // At full size the picture is dropped and the live content returns, so the next run takes a
    // fresh picture.
    if (identity) {
        m_scale = QSizeF(1.0, 1.0);
        m_snapshot = QPixmap();
        if (m_content)
            m_content->show();
        update();
        return;
    }
    // Taken once per run and reused for its later frames; changes in the content appear when the
    // scale is back at 1.
    if (m_snapshot.isNull() && m_content) {
        // The content is painted as one picture while it is scaled.
        m_snapshot = m_content->grab();
        // Left visible, the child would paint itself at full size over the scaled picture.
        m_content->hide();
    }
    m_scale = scale;
    update();
}

void FloatingPanel::present()
{
    m_isDismissing = false;
    stopAnimations();
    setTransformState(QSizeF(1.0, 1.0));

    // Must come before show(): the fallback moves only a hidden window, and the board should map
    // at its final place.
    m_pivot = anchorToStatusItem();
    // The compositor may have come or gone since the last drop.
    updateShape();
    const bool wasVisible = isVisible();
    // Only a show from hidden waits for a first frame; raising a visible board emits no signal.
    m_awaitingFirstFrame = !wasVisible;
    show();
    if (m_env.compositorActive && m_env.compositorActive()) {
        // The rounded board only: blurred corners and shadow margin would show as a grey frame.
        const QRegion board = roundedRegion(boardRect().size()).translated(boardRect().topLeft());
        if (m_env.requestBlur)
            m_env.requestBlur(windowHandle(), board);
        else
            requestBackdropBlur(windowHandle(), board);
        updateShape(); // the input region needs the native window, made by the first show
    }
    raise();
    activateWindow();
    if (m_env.activateApplication)
        m_env.activateApplication();

    // A fully opaque visible board is just brought forward. One caught halfway through a fade, say
    // at 0.4, goes on and plays the drop again from 0.
    if (wasVisible && windowOpacity() >= 1.0)
        return;
    // Without a compositor neither the fade nor the spring can be seen: the board maps at once.
    if (!(m_env.compositorActive && m_env.compositorActive())) {
        // An interrupted fade may have left the opacity below 1.
        setWindowOpacity(1.0);
        return;
    }
    QPointer<FloatingPanel> self(this);
    setWindowOpacity(0.0);
    m_fade = Animation::eased(this, 0.0, 1.0, fadeInMs, Animation::easeOut(), [self](const QVariant &v) {
        if (self)
            self->setWindowOpacity(v.toDouble());
    });
    if (m_env.reduceMotion && m_env.reduceMotion())
        return;
    const QSizeF start = PanelPlacement::dropStartScale(m_edge);
    // Applied before the spring starts, so the first painted frame already has the start scale.
    setTransformState(start);
    m_transform = Animation::spring(
        this, 0.0, 1.0, dropSpring,
        [self, start](const QVariant &v) {
            if (!self)
                return;
            const double t = v.toDouble();
            // Interpolates from the start scale to 1: a start of 0.9 gives 0.95 at t 0.5, and 1.01
            // at t 1.1 if the spring overshoots.
            self->setTransformState(
                QSizeF(start.width() + (1.0 - start.width()) * t, start.height() + (1.0 - start.height()) * t));
        },
        [self] {
            // Sets exactly 1, since a last value merely close to it could leave the picture in
            // place of the live content.
            if (self)
                self->setTransformState(QSizeF(1.0, 1.0));
        });
}

void FloatingPanel::dismiss()
{
    if (!isVisible() || m_isDismissing)
        return;
    // Set before either way out, because finishTuck() does nothing without it.
    m_isDismissing = true;
    stopAnimations();
    if (!(m_env.compositorActive && m_env.compositorActive())) {
        finishTuck();
        return;
    }
    QPointer<FloatingPanel> self(this);
    if (!(m_env.reduceMotion && m_env.reduceMotion())) {
        if (!m_anchorButton)
            m_pivot = QPointF(width() / 2.0, 0);
        // Starting from the current scale lets a tuck that interrupts the drop continue without a
        // jump.
        const QSizeF from = m_scale;
        const QSizeF to = PanelPlacement::tuckEndScale(m_edge);
        m_transform =
            Animation::eased(this, 0.0, 1.0, tuckMs, Animation::easeIn(), [self, from, to](const QVariant &v) {
                if (!self)
                    return;
                const double t = v.toDouble();
                self->setTransformState(QSizeF(from.width() + (to.width() - from.width()) * t,
                                               from.height() + (to.height() - from.height()) * t));
            });
    }
    // The fade carries the call to finishTuck(), as it runs under reduced motion too, when there
    // is no tuck.
    m_fade = Animation::eased(
        this, windowOpacity(), 0.0, tuckMs, Animation::easeIn(),
        [self](const QVariant &v) {
            if (self)
                self->setWindowOpacity(v.toDouble());
        },
        [self] {
            if (self)
                self->finishTuck();
        });
}

void FloatingPanel::finishTuck()
{
    // A present() during the tuck cleared the flag: the board stays.
    if (!m_isDismissing)
        return;
    // Stopped first, so no late frame can scale the board again after the reset below.
    if (m_transform)
        m_transform->stop();
    m_transform.clear();
    // Hidden before opacity and scale are restored; the other way round the full board would flash
    // up.
    hide();
    setWindowOpacity(1.0);
    setTransformState(QSizeF(1.0, 1.0));
    m_isDismissing = false;
}

void FloatingPanel::setFrameTopRight()
{
    if (QScreen *main = QGuiApplication::primaryScreen()) {
        const QSizeF size(BoardGeometry::boardSize, BoardGeometry::boardSize);
        moveBoardTo(
            qtTopLeft(PanelPlacement::topRightFallback(ScreenCoordinates::visibleFrame(main), size).origin, size));
    }
}

// Window behaviour.

void FloatingPanel::closeEvent(QCloseEvent *event)
{
    // The board is never closed, only hidden.
    event->ignore();
    // Hides at once, without the tuck.
    hide();
}

// Gets the presses that the content leaves unaccepted.
void FloatingPanel::mousePressEvent(QMouseEvent *event)
{
    raise();
    activateWindow();
    if (m_env.activateApplication)
        m_env.activateApplication();
    // Movable by its background, once the press travels.
    m_drag.press(*event);
    event->accept();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drag.move(*event, windowHandle())) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.release(event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void FloatingPanel::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const bool shadow = !m_margins.isNull() && m_env.compositorActive && m_env.compositorActive();
    // With no shadow and no picture there is nothing to paint here: the content widget draws
    // itself.
    if (!shadow && m_snapshot.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect board = boardRect();
    const QPointF pivot = board.topLeft() + m_pivot;
    // Moving to the pivot, scaling and moving back keeps the pivot still: with it at x 200 and a
    // scale of 0.9, a point at 300 lands at 290.
    p.translate(pivot);
    p.scale(m_scale.width(), m_scale.height());
    p.translate(-pivot);
    if (shadow) {
        const qreal radius = 28;
        const QPixmap cast =
            CardFaceShadow::roundedRect(QSizeF(board.size()), BoardGeometry::cornerRadius,
                                        QColor(0, 0, 0, qRound(0.35 * 255)), radius, devicePixelRatioF());
        const int spread = CardFaceShadow::spread(radius);
        // The shadow picture reaches past the board by `spread` on each side and is cast 8 lower:
        // with a spread of 40 it starts 40 left of the board and 32 above it.
        p.drawPixmap(QPointF(board.topLeft()) + QPointF(-spread, 8 - spread), cast);
    }
    if (!m_snapshot.isNull())
        p.drawPixmap(board, m_snapshot);
}

void FloatingPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The mask and the input region are built from the board's rectangle, so they are made anew
    // with each size.
    updateShape();
}

bool FloatingPanel::event(QEvent *event)
{
    // The base class paints during an update request, so handling it first means the frame is
    // drawn when the signal goes out.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::UpdateRequest && m_awaitingFirstFrame && isVisible()) {
        // Cleared before the signal, so a handler that causes another update does not get it
        // twice.
        m_awaitingFirstFrame = false;
        emit firstFramePresented();
    }
    return handled;
}
