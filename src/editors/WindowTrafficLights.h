#pragma once

#include <QWidget>

#include <array>
#include <functional>

// The three window dots of the form headers: close, minimise, zoom. Each acts on the
// application's active window when clicked. The board is a frameless tool window that a
// window manager will not iconify or maximise, so minimise hides it the way the board's
// own plain hide does (the next toggle drops it again), and zoom leaves a window it cannot
// resize alone. Glyphs show only while the pointer is over the row.
class WindowTrafficLights : public QWidget {
    Q_OBJECT
public:
    enum class Dot { close, minimise, zoom };

    static constexpr qreal dotSize = 11;
    static constexpr qreal dotSpacing = 6;

    using KeyWindow = std::function<QWidget *()>;

    // `keyWindow` empty: QApplication::activeWindow().
    explicit WindowTrafficLights(QWidget *parent = nullptr, KeyWindow keyWindow = {});

    bool isHovering() const { return m_hovering; }
    // The dot's action on the key window (nothing without one).
    void trigger(Dot dot);
    // What a dot does to a window, on its own.
    static void apply(Dot dot, QWidget *window);
    QRectF dotRect(Dot dot) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int dotAt(QPointF point) const;

    KeyWindow m_keyWindow;
    bool m_hovering = false;
    int m_pressed = -1;
};
