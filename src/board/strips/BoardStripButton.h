#pragma once

#include <QAbstractButton>

#include <functional>

class HoverPlate;

// A small painted button of the board's strips: a fixed height, a width that follows its
// content, an optional hover plate behind the content, and a painting callback for the
// content. With a plate the button takes clicks inside the plate's capsule only.
class BoardStripButton : public QAbstractButton {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &rect)>;
    using Width = std::function<qreal()>;

    // `contentWidth` gives the content's natural width; `padding` is added on each side.
    // `fixedWidth` > 0 fixes the width instead (a square button).
    BoardStripButton(const QString &objectName, qreal height, Painter painter, QWidget *parent = nullptr);

    void setContentWidth(Width contentWidth, qreal padding);
    void setFixedButtonWidth(qreal width);
    // Adds a hover plate (lit while `active`).
    HoverPlate *addHoverPlate(bool active = false, std::function<bool()> reduceMotion = {});
    HoverPlate *hoverPlate() const { return m_plate; }
    // Re-measures after the content changed.
    void contentChanged();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    qreal m_height;
    Painter m_painter;
    Width m_contentWidth;
    qreal m_padding = 0;
    qreal m_fixedWidth = 0;
    HoverPlate *m_plate = nullptr; // owned by this button
};
