#pragma once

#include <QWidget>

class QLabel;

// "Crush Momentum": the crushed, burned and listed counts in a small popup under the
// header's counter. A click outside closes it (and only closes it).
class BoardStatsPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 190;

    explicit BoardStatsPopover(QWidget *parent = nullptr);

    void setCounts(int completed, int burned, int active);
    int completed() const { return m_completed; }
    int burned() const { return m_burned; }
    int active() const { return m_active; }
    // Opens below `anchor`, centred on it.
    void popUpBelow(QWidget *anchor);

signals:
    // The popup was closed, by the user or by the header.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_completed = 0;
    int m_burned = 0;
    int m_active = 0;
    QWidget *m_rows[3] = {};
};
