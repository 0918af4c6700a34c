#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

// Sixteen strips of a note's paper that fall as soon as they are shown.
class PaperShredView : public QWidget {
public:
    static constexpr int stripCount = 16;
    static constexpr int fallMs = 850;

    struct Strip {
        QRectF rect;        // upright, in place
        double turnDegrees; // about its top centre, once fallen
        double drop;        // points moved down, once fallen
        int delayMs;
    };
    // The strips of a W x H area.
    static Strip strip(int index, QSizeF area);
    // How far strip `index` has fallen, 0..1 (ease-in), `elapsedMs` after the view was shown.
    static double fallen(int index, qint64 elapsedMs);
    static void paint(QPainter &painter, QSizeF area, const QColor &color, qint64 elapsedMs);

    explicit PaperShredView(QColor color, QWidget *parent = nullptr);
    bool falling() const { return m_falling; }
    // Pins the elapsed time (tests and screenshots); negative follows the clock.
    void setElapsedForTesting(qint64 ms);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 elapsed() const;

    QColor m_color;
    bool m_falling = false;
    QElapsedTimer m_clock;
    QTimer m_frame;
    qint64 m_pinned = -1;
};
