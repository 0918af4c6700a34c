#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

// The three page dots of the welcome: the current page's is an 18 by 6 yellow capsule,
// the others 6 by 6 and faint white, 6 apart. Display only. `setProgress` moves the
// current dot from one page to another (0 at `from`, 1 at `to`, may overshoot a little).
class WelcomePageDots : public QWidget {
public:
    explicit WelcomePageDots(int count = 3, QWidget *parent = nullptr);

    void setPage(int page);
    void setProgress(int from, int to, qreal progress);
    int page() const { return m_to; }

    // Each dot's frame and fill as drawn now.
    QRectF dotRect(int index) const;
    QColor dotColor(int index) const;

    QSize sizeHint() const override;

    static inline constexpr qreal dotSide = 6;
    static inline constexpr qreal currentWidth = 18;
    static inline constexpr qreal spacing = 6;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // How far dot `index` is the current one, 0..1.
    qreal weight(int index) const;

    int m_count;
    int m_from = 0;
    int m_to = 0;
    qreal m_progress = 1;
};
