/*
 * Shows one task as a tilted note card and turns mouse and menu input into changes to that task.
 * Three animated numbers, m_hover, m_ring and m_crushed, feed look(), and both painting and hit
 * testing go through it, so a click lands on what is drawn even while the card moves. Changes to
 * the task only mark the face dirty; faceLayout() later brings state and layout up to date, and
 * paintEvent() renders the image and layers from them. Pointer events outside the tilted shape are
 * handed to the sibling card drawn at that spot.
 */
#include "board/card/TaskStickyCard.h"

#include "look/BoardPopupLook.h"

#include "look/Animation.h"
#include "look/ScreenFrameReader.h"
#include "model/Events.h"
#include "model/StickyChecklist.h"
#include "model/Task.h"
#include "platform/store/ModelContext.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVariantAnimation>

namespace {
constexpr int hoverMs = 160;
constexpr int selectionMs = 120;
constexpr int crushMs = CardCrush::crumpleMs;
constexpr int springBackMs = 200;
} // namespace

TaskStickyCard::TaskStickyCard(Task *task, OnEdit onEdit, bool isSelected, ModelContext *context, QWidget *parent,
                               CardCrush::Services services)
    : QWidget(parent), m_task(task), m_onEdit(std::move(onEdit)), m_isSelected(isSelected), m_context(context),
      m_crush(std::move(services))
{
    // Starts at its final value, so a card created as selected shows its full ring without a fade.
    m_ring = isSelected ? 1.0 : 0.0;
    // Hover is decided in mouseMoveEvent() by the card's tilted shape, so moves must arrive with
    // no button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("TaskStickyCard"));
    m_crush.crushingChanged = [this](bool crushing, bool springBack) { onCrushingChanged(crushing, springBack); };
    if (m_task)
        connect(m_task, &PersistentModel::changed, this, [this] { refreshFace(); });
    // The request carries only a task id, so the card compares it with its own task's. A card
    // already being crushed ignores a repeated request.
    connect(m_crush.services().events, &Events::crushTaskRequested, this, [this](const QString &key) {
        if (m_task && key == m_task->idText() && !m_crush.crushing())
            crush();
    });
    // The reader sees the untransformed widget; the card is that rectangle less the margin.
    m_frameReader = new ScreenFrameReader(this, [this](const QRectF &frame) {
        // With a margin of 16, a widget frame of 196 x 180 gives a card rectangle of 164 x 148.
        const qreal m = CardFacePainter::margin;
        m_screenFrame = frame.adjusted(m, m, -m, -m);
    });
}

TaskStickyCard::~TaskStickyCard() = default;

Task *TaskStickyCard::task() const { return m_task.data(); }

// Rounds up so a fractional card width still fits: 163.2 becomes 164, plus 16 on either side makes
// 196. The height is 148 + 32 = 180.
QSize TaskStickyCard::sizeForCardWidth(qreal cardWidth)
{
    const int m = CardFacePainter::margin;
    return QSize(qCeil(cardWidth) + 2 * m, qCeil(CardFacePainter::idealHeight) + 2 * m);
}

// Takes the margins off again, with lower limits: the width stays at least 1 and the height at
// least minimumHeight. A widget 150 high would leave 118, so the card is laid out at 135.
QSizeF TaskStickyCard::cardSize() const
{
    const int m = CardFacePainter::margin;
    return QSizeF(std::max(1, width() - 2 * m), std::max<qreal>(CardFacePainter::minimumHeight, height() - 2 * m));
}

QSize TaskStickyCard::sizeHint() const { return sizeForCardWidth(164); }

void TaskStickyCard::setSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    // The target changes at once while m_ring follows over the animation.
    m_isSelected = selected;
    // The keyboard's selection moves in an ease-out of 0.12 s: the old ring fades as the new one comes.
    if (m_ringAnimation)
        m_ringAnimation->stop();
    const bool reduceMotion = m_crush.services().reduceMotion && m_crush.services().reduceMotion();
    // Starts from the ring's present value, so a selection reversed halfway fades back from there
    // instead of jumping.
    m_ringAnimation = Animation::eased(
        this, m_ring, selected ? 1.0 : 0.0, selectionMs, Animation::easeOut(),
        [this](const QVariant &v) {
            m_ring = v.toDouble();
            update();
        },
        {}, reduceMotion);
}

// buildMenu() pairs these titles with its actions by index, and an empty title becomes a
// separator. A change of order or length here needs the same change in the action list there.
QStringList TaskStickyCard::contextMenuTitles(bool isDaily3)
{
    return {CardFace::focusTitle(isDaily3),
            QStringLiteral("Tear to desktop"),
            QStringLiteral("Open sticky note"),
            QStringLiteral("Crush"),
            QString(),
            QStringLiteral("Delete")};
}

// Tied by index to the other action list in buildMenu(), under the same rule; the separator sits
// at index 4 in both.
QStringList TaskStickyCard::ellipsisMenuTitles(bool isDaily3)
{
    return {CardFace::focusTitle(isDaily3),
            QStringLiteral("Tear to desktop"),
            QStringLiteral("Edit note"),
            QStringLiteral("Cycle color"),
            QString(),
            QStringLiteral("Crush"),
            QStringLiteral("Delete")};
}

void TaskStickyCard::save()
{
    if (m_context)
        m_context->save(); // a failure leaves the change pending and on screen
}

void TaskStickyCard::toggleDaily3()
{
    if (!m_task)
        return;
    // A flag that was never set counts as off, so the first toggle turns it on.
    m_task->setIsDaily3(!m_task->isDaily3().value_or(false));
    save();
    if (m_crush.services().playStick)
        m_crush.services().playStick();
}

void TaskStickyCard::cycleColor()
{
    if (!m_task)
        return;
    m_task->setColorHex(CardFace::nextColor(m_task->colorHex()));
    save();
    if (m_crush.services().playStick)
        m_crush.services().playStick();
}

void TaskStickyCard::tearToDesktop()
{
    // Can be null, in which case tearing off does nothing.
    NoteWindowRegistry *windows = noteWindowsNow(m_crush.services().noteWindows);
    if (m_task && windows)
        windows->tearOffTask(*m_task);
}

void TaskStickyCard::open()
{
    emit openRequested();
    if (m_onEdit)
        m_onEdit();
}

void TaskStickyCard::crush()
{
    if (!m_task)
        return;
    // A scroll moves an ancestor, not the card, so the kept rectangle may be stale: read it now.
    m_frameReader->report();
    // The commit may run inside and end with the board dropping this card later; nothing
    // here runs after the call.
    m_crush.crush(*m_task, m_context, m_screenFrame);
}

void TaskStickyCard::deleteTask()
{
    if (!m_task)
        return;
    const auto &s = m_crush.services();
    // Copied before the removal below, after which the task may no longer be there to ask.
    const QString key = m_task->idText();
    if (NoteWindowRegistry *windows = noteWindowsNow(s.noteWindows))
        windows->closePanel(key);
    // A deleted note must not remind anyone any more.
    if (s.cancelReminders)
        s.cancelReminders(key);
    if (m_context) {
        m_context->remove(m_task);
        m_context->save();
    }
    if (s.playCrush)
        s.playCrush();
}

void TaskStickyCard::applyChecklistText(const QString &text)
{
    if (!m_task)
        return;
    const auto &s = m_crush.services();
    const QString key = m_task->idText();
    m_task->setText(text);
    save();
    // Announced after the text is set and the save has been tried, so a receiver that looks at the
    // task finds the new text.
    if (s.postTaskDidUpdate)
        s.postTaskDidUpdate(key);
    if (s.playStick)
        s.playStick();
}

CardFacePainter::Look TaskStickyCard::look() const
{
    CardFacePainter::Look look;
    const double natural = m_task ? CardFace::naturalAngle(m_task->id()) : 0;
    const double restScale = 1.0 + 0.02 * m_hover;
    look.angle = natural + (-12.0 - natural) * m_crushed;
    look.scale = restScale + (0.15 - restScale) * m_crushed;
    look.opacity = 1.0 - m_crushed;
    look.hover = m_hover;
    // Follows the ring's strength, not m_isSelected, so a deselected card still counts as selected
    // until its ring has faded out.
    look.selected = m_ring > 0.001;
    look.ring = m_ring;
    return look;
}

// Only sets a flag and asks for a repaint, so several changes before the next paint cost one
// rebuild.
void TaskStickyCard::refreshFace()
{
    m_faceDirty = true;
    update();
}

// Needs a task: the callers check m_task first. Without a clock service the system time is used,
// and without a burn service an invalid QVariant is passed.
CardFace::State TaskStickyCard::currentState() const
{
    const auto &s = m_crush.services();
    const QDateTime now = s.clock ? s.clock() : QDateTime::currentDateTime();
    return CardFace::state(*m_task, now, s.dailyBurn ? s.dailyBurn() : QVariant());
}

// Catches changes that come from time passing and not from the task: it works out the state for
// the present moment and repaints only if that differs from the one last laid out.
void TaskStickyCard::refreshClock()
{
    // A dirty face reads the clock at its next paint anyway.
    if (!m_task || m_faceDirty)
        return;
    if (!(currentState() == m_state))
        refreshFace();
}

// Brings m_state and m_layout up to date if the face is dirty. Code that reads m_layout directly
// sees the result of the last call.
const CardFacePainter::Layout &TaskStickyCard::faceLayout()
{
    if (m_faceDirty && m_task) {
        const CardFace::State state = currentState();
        const QSizeF size = cardSize();
        // Being dirty does not by itself discard the image. A hover change also sets the flag, but
        // with an equal state and size the layout and m_face are kept.
        if (!(state == m_state) || m_layout.size != size) {
            m_state = state;
            m_layout = CardFacePainter::layout(m_state, size);
            // A null image tells paintEvent() to render the face again and drop the layers made
            // from the old one.
            m_face = QPixmap();
        }
        m_faceDirty = false;
    }
    return m_layout;
}

QTransform TaskStickyCard::cardTransform() const
{
    const qreal m = CardFacePainter::margin;
    return CardFacePainter::transform(cardSize(), QPointF(m, m), look());
}

QPointF TaskStickyCard::mapFromCard(QPointF cardPoint) const { return cardTransform().map(cardPoint); }

// Undoes the tilt and scale, then tests against the rounded rectangle. Gives nothing for a point
// in the margin or just outside a rounded corner, such as card point (0, 0).
std::optional<QPointF> TaskStickyCard::mapToCard(QPointF widgetPoint) const
{
    bool invertible = false;
    const QTransform inverse = cardTransform().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QPointF p = inverse.map(widgetPoint);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), cardSize()), CardFacePainter::cornerRadius,
                         CardFacePainter::cornerRadius);
    if (!shape.contains(p))
        return std::nullopt;
    return p;
}

// The buttons are tested before the body, so they win where the areas overlap. `position` is
// written only when a box is hit.
TaskStickyCard::Target TaskStickyCard::targetAt(QPointF cardPoint, qsizetype *position) const
{
    if (m_layout.crushButton.contains(cardPoint))
        return Target::crushButton;
    if (m_layout.ellipsis.contains(cardPoint))
        return Target::ellipsis;
    // The body accepts points up to 2 pixels outside its frame. Boxes are stored relative to the
    // body's top-left, so the point is shifted before the lookup and can be slightly negative.
    if (m_layout.body.adjusted(-2, -2, 2, 2).contains(cardPoint)) {
        if (const auto box = StickyChecklistBody::boxAt(m_layout.bodyLayout, cardPoint - m_layout.body.topLeft())) {
            if (position)
                *position = *box;
            return Target::box;
        }
    }
    return Target::none;
}

void TaskStickyCard::paintEvent(QPaintEvent *)
{
    if (!m_task)
        return;
    const CardFacePainter::Layout &layout = faceLayout();
    const qreal dpr = devicePixelRatioF();
    const qreal m = CardFacePainter::margin;
    // The pixel ratio can change when the window moves to another screen. The layers are built
    // from the face, so they go with it.
    if (m_face.isNull() || m_faceDpr != dpr) {
        m_face = CardFacePainter::renderFace(m_state, layout, dpr);
        m_faceDpr = dpr;
        m_layers = {};
    }
    const CardFacePainter::Look current = look();
    QPainter p(this);
    // A crush changes angle, scale and opacity from frame to frame, which layers made for the
    // resting card cannot follow.
    if (m_crushed > 0) {
        CardFacePainter::paintCard(p, QPointF(m, m), layout, m_face, current);
        return;
    }
    // Tilt, ring and canvas size are baked into the layers, so a change in one of them needs a new
    // set. Pixmap sizes are in device pixels: a 196 x 180 widget at ratio 1.5 needs 294 x 270.
    if (m_layers.isNull() || m_layers.selected != current.selected || m_layers.angle != current.angle
        || m_layers.face.size() != size() * dpr)
        m_layers =
            CardFacePainter::renderLayers(layout, m_face, size(), QPointF(m, m), current.angle, current.selected, dpr);
    if (current.hover > 0)
        CardFacePainter::addHoverLayers(m_layers, layout);
    // A refusal has drawn nothing, so the full painting below does not double the shadows.
    if (!CardFacePainter::paintLayers(p, m_layers, layout, current))
        CardFacePainter::paintCard(p, QPointF(m, m), layout, m_face, current);
}

void TaskStickyCard::setHovered(bool hovered)
{
    // Mouse moves call this constantly; without this return each of them would restart the
    // animation.
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    refreshFace(); // the face is built again whenever the hover changes
    if (m_hoverAnimation)
        m_hoverAnimation->stop();
    const bool reduceMotion = m_crush.services().reduceMotion && m_crush.services().reduceMotion();
    m_hoverAnimation = Animation::eased(
        this, m_hover, hovered ? 1.0 : 0.0, hoverMs, Animation::easeOut(),
        [this](const QVariant &v) {
            m_hover = v.toDouble();
            update();
        },
        {}, reduceMotion);
}

// Runs m_crushed towards 1 for a crush or 0 for its end, from wherever it stands now. A spring
// back uses its own shorter time and eases out.
void TaskStickyCard::onCrushingChanged(bool crushing, bool springBack)
{
    if (m_crushAnimation)
        m_crushAnimation->stop();
    refreshFace();
    const bool reduceMotion = m_crush.services().reduceMotion && m_crush.services().reduceMotion();
    m_crushAnimation = Animation::eased(
        this, m_crushed, crushing ? 1.0 : 0.0, springBack ? springBackMs : crushMs,
        springBack ? Animation::easeOut() : Animation::easeIn(),
        [this](const QVariant &v) {
            m_crushed = v.toDouble();
            update();
        },
        {}, reduceMotion);
}

// A card's widget includes its margin and untilted corners, so it can receive events over a
// neighbour's visible paper. This looks for that neighbour by shape, in the shared parent's
// coordinates.
TaskStickyCard *TaskStickyCard::siblingCardAt(QPointF localPos) const
{
    QWidget *parent = parentWidget();
    if (!parent)
        return nullptr;
    const QPointF inParent = mapToParent(localPos);
    const QObjectList &siblings = parent->children();
    // Qt paints later children above earlier ones, so walking backwards finds the topmost card
    // first.
    for (qsizetype i = siblings.size() - 1; i >= 0; --i) {
        auto *card = qobject_cast<TaskStickyCard *>(siblings[i]);
        if (!card || card == this || !card->isVisible())
            continue;
        if (card->mapToCard(card->mapFromParent(inParent)))
            return card;
    }
    return nullptr;
}

// Sends a copy with only the local position recomputed for the target. False for a null target
// lets callers ignore the event instead.
bool TaskStickyCard::forwardMouse(TaskStickyCard *target, QMouseEvent *event)
{
    if (!target)
        return false;
    const QPointF local = target->mapFromParent(mapToParent(event->position()));
    QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
    return true;
}

// Remembers which sibling is lit through this card. That sibling gets no leave event of its own,
// so its hover has to be ended here when the pointer moves on.
void TaskStickyCard::hoverForwardTo(TaskStickyCard *target)
{
    if (m_hoverForward == target)
        return;
    if (m_hoverForward)
        m_hoverForward->setHovered(false);
    m_hoverForward = target;
}

void TaskStickyCard::mouseMoveEvent(QMouseEvent *event)
{
    // Qt keeps sending moves to the widget that took the press, so they are passed to the card the
    // press was handed to, even when the pointer has left it.
    if (m_pressForward) {
        forwardMouse(m_pressForward, event);
        return;
    }
    const bool inside = mapToCard(event->position()).has_value();
    setHovered(inside);
    TaskStickyCard *sibling = inside ? nullptr : siblingCardAt(event->position());
    hoverForwardTo(sibling);
    // The sibling's own handler finds the point inside its shape and turns on its hover there.
    if (sibling)
        forwardMouse(sibling, event);
    QWidget::mouseMoveEvent(event);
}

void TaskStickyCard::leaveEvent(QEvent *event)
{
    setHovered(false);
    hoverForwardTo(nullptr);
    QWidget::leaveEvent(event);
}

void TaskStickyCard::mousePressEvent(QMouseEvent *event)
{
    // Both are cleared first, so a press whose release never arrived cannot affect this one.
    m_pressed = Target::none;
    m_pressForward = nullptr;
    const auto card = mapToCard(event->position());
    if (!card) {
        m_pressForward = siblingCardAt(event->position());
        if (!forwardMouse(m_pressForward, event))
            event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Hit testing reads m_layout, which may predate a change not painted yet; without this call
    // the press could be matched with old box positions.
    faceLayout();
    qsizetype position = -1;
    m_pressed = targetAt(*card, &position);
    m_pressedBox = position;
    if (m_pressed == Target::ellipsis) {
        // A pull-down: it opens on the press, below the button.
        m_pressed = Target::none;
        QMenu *menu = buildMenu(true);
        const QRectF e = m_layout.ellipsis;
        // The button's corner is mapped through the tilt and scale, so the menu opens where the
        // button is seen.
        menu->popup(mapToGlobal(mapFromCard(QPointF(e.left(), e.bottom())).toPoint()));
    }
}

void TaskStickyCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The card that got the press also gets the release, wherever the pointer is. The member is
    // cleared before sending, so the forward ends here in any case.
    if (QPointer<TaskStickyCard> forward = std::exchange(m_pressForward, nullptr)) {
        forwardMouse(forward, event);
        return;
    }
    const Target pressed = std::exchange(m_pressed, Target::none);
    const auto card = mapToCard(event->position());
    if (pressed == Target::none || !card)
        return;
    qsizetype position = -1;
    // Press and release must hit the same target, so sliding off a button cancels it. Boxes also
    // compare their index: pressing box 2 and releasing on box 3 toggles nothing.
    if (targetAt(*card, &position) != pressed)
        return;
    if (pressed == Target::crushButton) {
        crush();
    } else if (pressed == Target::box && position == m_pressedBox && m_task) {
        applyChecklistText(StickyChecklist::toggle(m_task->text(), position));
    }
}

void TaskStickyCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!mapToCard(event->position())) {
        if (!forwardMouse(siblingCardAt(event->position()), event))
            event->ignore();
        return;
    }
    // The first click's release has already reset m_pressed, so the release after a double click
    // triggers no target.
    if (event->button() == Qt::LeftButton)
        open();
}

QMenu *TaskStickyCard::buildMenu(bool ellipsis)
{
    auto *menu = new QMenu(this);
    BoardPopupLook::apply(menu);
    // A new menu is built for each opening with the present focus title, and it deletes itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(ellipsis ? QStringLiteral("cardEllipsisMenu") : QStringLiteral("cardContextMenu"));
    const bool focus = m_task && m_task->isDaily3().value_or(false);
    const QStringList titles = ellipsis ? ellipsisMenuTitles(focus) : contextMenuTitles(focus);
    // The empty entry at index 4 matches the separator's empty title. It is never called, since
    // the loop skips that index.
    const QList<std::function<void()>> actions = ellipsis
        ? QList<std::function<void()>>{
            [this] { toggleDaily3(); }, [this] { tearToDesktop(); }, [this] { open(); }, [this] { cycleColor(); }, {},
            [this] { crush(); },        [this] { deleteTask(); }}
        : QList<std::function<void()>>{
            [this] { toggleDaily3(); }, [this] { tearToDesktop(); }, [this] { open(); }, [this] { crush(); }, {},
            [this] { deleteTask(); }};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles[i].isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(titles[i]);
        // Copied, because the list is gone by the time an action is triggered.
        const auto run = actions[i];
        // Queued: the action may remove this card, which must not happen inside the menu's handler.
        QPointer<TaskStickyCard> self(this);
        connect(action, &QAction::triggered, this, [self, run] {
            QMetaObject::invokeMethod(
                self,
                [self, run] {
                    // The card can be deleted between the trigger and the queued call.
                    if (self)
                        run();
                },
                Qt::QueuedConnection);
        });
    }
    return menu;
}

void TaskStickyCard::contextMenuEvent(QContextMenuEvent *event)
{
    // Follows the mouse handlers' route: outside the shape the event goes to the sibling there, or
    // is ignored so the parent can take it.
    if (!mapToCard(event->pos())) {
        if (TaskStickyCard *sibling = siblingCardAt(event->pos())) {
            const QPoint local = sibling->mapFromParent(mapToParent(event->pos()));
            QContextMenuEvent forwarded(event->reason(), local, event->globalPos(), event->modifiers());
            QCoreApplication::sendEvent(sibling, &forwarded);
            return;
        }
        event->ignore();
        return;
    }
    buildMenu(false)->popup(event->globalPos());
}

bool TaskStickyCard::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto card = mapToCard(help->pos());
        // Only the crush button has a tip; elsewhere a tip still showing is taken down.
        if (card && m_layout.crushButton.contains(*card))
            QToolTip::showText(help->globalPos(), QStringLiteral("Crush task"), this);
        else
            QToolTip::hideText();
        return true;
    }
    // The layout depends on the widget's size, and faceLayout() compares sizes only when the face
    // is dirty.
    if (event->type() == QEvent::Resize)
        refreshFace();
    return QWidget::event(event);
}
