#pragma once

#include <QWidget>

#include <functional>

// Dormant: nothing creates this. Kept because the design puts it under the board, but here the
// board surface paints its own glass.
// The frosted backdrop under the board: a Gaussian blur of radius 16 of what lies behind,
// a black dimming fill at alpha 0.7 and no tone. This desktop has no standard way to blur
// what lies behind a window, so the backdrop paints the dimming fill alone: translucent when
// a compositor shows it, else as the opaque colour it would give over a mid-grey desktop.
// `translucent` defaults to compositorActive(). It re-applies its look after layout, when it moves to a window, when the palette or
// style changes, and whenever its window or the application gains or loses focus (at once,
// on the next turn and again 0.15 s later, as the window manager may repaint late).
class LiquidFrostView : public QWidget {
    Q_OBJECT
public:
    explicit LiquidFrostView(std::function<bool()> translucent = {}, QWidget *parent = nullptr);

    qreal blurRadius() const { return m_blurRadius; }
    qreal dim() const { return m_dim; }
    // Times the look was applied (for tests).
    int tuneCount() const { return m_tuneCount; }

    // The colour the backdrop paints.
    static QColor fillColor(qreal dim, bool translucent);

    static constexpr int retuneDelayMs = 150;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void tune();
    void tuneThrice();

    qreal m_blurRadius = 16;
    qreal m_dim = 0.7;
    std::function<bool()> m_translucent;
    int m_tuneCount = 0;
};
