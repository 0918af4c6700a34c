#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// Pictures of widgets painted while they come and go: the view switches and the ashes
// overlay's entrance run on snapshots, so the real widgets never paint half-laid-out.
class BoardSnapshotLayer : public QWidget {
public:
    struct Item {
        QPixmap pixmap;
        qreal opacity = 1;
        qreal scale = 1;
        qreal dx = 0;
    };

    explicit BoardSnapshotLayer(QWidget *parent);

    QList<Item> items;
    QPointer<QVariantAnimation> animation;

    // Runs `frame(t)` for t from 0 to 1 along the ease-in-out, then `done`.
    void run(int ms, std::function<void(qreal)> frame, std::function<void()> done, bool reduceMotion);
    // One picture fading in from 96 % to its size, then `done`; or out the other way.
    void zoomIn(const QPixmap &pixmap, int ms, std::function<void()> done);
    void zoomOut(const QPixmap &pixmap, int ms);
    void complete();
    // A stopped animation is deleted later; it no longer counts.
    bool running() const { return animation && animation->state() == QAbstractAnimation::Running; }

protected:
    // A press while the snapshots move ends the move and goes to what now shows under the
    // pointer, so a quick click is never lost. The layer, empty by then, stays until the
    // release: the rest of that press reaches only the widget that keeps it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Keys typed while the snapshots move (right after the click that opened a form) end
    // the move and go to the view that now has the focus, so none is lost. Tab too, which
    // would otherwise move the focus before any key handler sees it.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_pressTarget;
    bool m_pressing = false;

    void endPress();
    void forward(QMouseEvent *event);
};
