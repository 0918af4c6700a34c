#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Task;

// The burned notes over the whole board: a dark backdrop (a click on it closes) and a
// 300-point panel listing the ashes with "Revive" per note and "Sweep all ashes". It owns
// no state: it calls back into the board, which revives, sweeps and closes.
class AshesOverlay : public QWidget {
    Q_OBJECT
public:
    AshesOverlay(QList<Task *> burned, std::function<void()> onClose, std::function<void(Task &)> onRevive,
                 std::function<void()> onSweep, QWidget *parent = nullptr);

    // The notes to list, in the board's order; rebuilds the rows.
    void setBurned(const QList<Task *> &burned);
    QWidget *panel() const { return m_panel; }

    static constexpr int panelWidth = 300;
    static constexpr int listMaxHeight = 180;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placePanel();

    QList<QPointer<Task>> m_burned;
    std::function<void()> m_onClose;
    std::function<void(Task &)> m_onRevive;
    std::function<void()> m_onSweep;

    QWidget *m_panel = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rows = nullptr;
    QPushButton *m_sweep = nullptr;
};
