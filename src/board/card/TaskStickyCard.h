#pragma once

#include "board/card/CardCrush.h"
#include "board/card/CardFace.h"
#include "board/card/CardFacePainter.h"

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ModelContext;
class QMenu;
class QVariantAnimation;
class ScreenFrameReader;
class Task;

// One open note on the board: a tilted square of paper. The whole card, rotated and
// scaled, is this one painted widget; its buttons, menus and checklist boxes are hit
// through the inverse of the card's transform. The widget is the card plus a margin of
// CardFacePainter::margin on every side for shadows, ring and hover scale.
class TaskStickyCard : public QWidget {
    Q_OBJECT
public:
    using OnEdit = std::function<void()>;

    TaskStickyCard(Task *task, OnEdit onEdit, bool isSelected, ModelContext *context, QWidget *parent,
                   CardCrush::Services services);
    ~TaskStickyCard() override;

    Task *task() const;
    bool isSelected() const { return m_isSelected; }
    // The selection ring's opacity now (mid-fade while the selection moves).
    double selectionRing() const { return m_ring; }
    void setSelected(bool selected);
    bool isCrushing() const { return m_crush.crushing(); }
    bool isHovered() const { return m_isHovered; }
    QRectF screenFrame() const { return m_screenFrame; }

    // The widget size for a card of `cardWidth` (height 148).
    static QSize sizeForCardWidth(qreal cardWidth);
    QSizeF cardSize() const;
    QSize sizeHint() const override;

    // Actions.
    void toggleDaily3();
    void cycleColor();
    void tearToDesktop();
    void open();
    void crush();
    void deleteTask();
    void applyChecklistText(const QString &text);

    // Menu titles in order; an empty text is a divider.
    static QStringList contextMenuTitles(bool isDaily3);
    static QStringList ellipsisMenuTitles(bool isDaily3);

    // Reads the clock afresh: the due label, the overdue style and the burn badge change
    // with the time alone. Repaints only when the face now reads differently.
    void refreshClock();

    // The current look, layout and the mapping between card and widget coordinates.
    CardFacePainter::Look look() const;
    const CardFacePainter::Layout &faceLayout();
    // What the face shows, as of its last layout.
    const CardFace::State &faceState() const { return m_state; }
    QTransform cardTransform() const;
    QPointF mapFromCard(QPointF cardPoint) const;
    std::optional<QPointF> mapToCard(QPointF widgetPoint) const;

signals:
    // Open / edit (also given to onEdit).
    void openRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Target { none, crushButton, ellipsis, box };
    QMenu *buildMenu(bool ellipsis);
    void refreshFace();
    CardFace::State currentState() const;
    void setHovered(bool hovered);
    void onCrushingChanged(bool crushing, bool springBack);
    void save();
    Target targetAt(QPointF cardPoint, qsizetype *position) const;
    // Neighbouring cards overlap this widget's margin: events there belong to the card
    // under the point, if any.
    TaskStickyCard *siblingCardAt(QPointF localPos) const;
    bool forwardMouse(TaskStickyCard *target, QMouseEvent *event);
    void hoverForwardTo(TaskStickyCard *target);

    QPointer<Task> m_task;
    OnEdit m_onEdit;
    bool m_isSelected = false;
    QPointer<ModelContext> m_context;
    CardCrush m_crush;
    bool m_isHovered = false;
    QRectF m_screenFrame;
    ScreenFrameReader *m_frameReader = nullptr;

    double m_hover = 0; // animated 0..1
    double m_ring = 0;  // the selection ring, animated 0..1
    QPointer<QVariantAnimation> m_ringAnimation;
    double m_crushed = 0; // animated 0..1
    QPointer<QVariantAnimation> m_hoverAnimation;
    QPointer<QVariantAnimation> m_crushAnimation;

    bool m_faceDirty = true;
    CardFace::State m_state;
    CardFacePainter::Layout m_layout;
    QPixmap m_face;
    qreal m_faceDpr = 0;
    CardFacePainter::Layers m_layers;

    QPointer<TaskStickyCard> m_pressForward;
    QPointer<TaskStickyCard> m_hoverForward;
    Target m_pressed = Target::none;
    qsizetype m_pressedBox = -1;
};
