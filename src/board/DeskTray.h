#pragma once

#include "platform/Clock.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

class BoardStripButton;
class BurnCountdown;
class SquishButtonStyle;

// The yellow "Stick" capsule of the desk tray: a plus and "Stick", squeezing while pressed.
// Its shadow reaches beyond the button, so the holder paints it (StickButtonChrome).
class StickButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit StickButton(QWidget *parent = nullptr, std::function<bool()> reduceMotion = {});
    SquishButtonStyle *squish() const { return m_squish; }
    // The capsule as it is drawn now (squeezed while pressed), in the button's coordinates.
    QRectF capsuleRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    SquishButtonStyle *m_squish;
};

// The bottom strip of the board's list: the ashes button (while burned notes exist), the
// burn countdown (while it is shown) and the "Stick" button at the right edge. It shows
// what the board sets and reports clicks; the board changes its state.
class DeskTray : public QWidget {
    Q_OBJECT
public:
    explicit DeskTray(Clock clock = systemClock(), QWidget *parent = nullptr, std::function<bool()> reduceMotion = {});

    // "Ashes · 3".
    static QString ashesButtonText(int burnedCount);

    void setBurnedCount(int count);     // burnedTasks, every board
    void setBurnableTonight(int count); // burnableTonight
    void setActiveCount(int count);     // activeTasks of the selected board
    void setDailyBurn(bool on);
    int burnedCount() const { return m_burned; }

    BoardStripButton *ashesButton() const { return m_ashes; }
    BurnCountdown *countdown() const { return m_countdown; }
    StickButton *stickButton() const { return m_stick; }

signals:
    // The ashes button: the board flips showBurned inside its 0.18 s ease-in-out.
    void ashesToggled();
    // "Stick": the board opens the new-note form inside its 0.22 s ease-in-out.
    void stickClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateVisibility();

    BoardStripButton *m_ashes;
    BurnCountdown *m_countdown;
    StickButton *m_stick;
    int m_burned = 0;
    int m_burnable = 0;
    int m_active = 0;
    bool m_dailyBurn = true;
};
