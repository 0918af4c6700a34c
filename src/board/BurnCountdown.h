#pragma once

#include "platform/Calendar.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class MinuteTicker;

// How many open notes the nightly burn takes at the next midnight and how long is left:
// an hourglass and "N burn(s) in 2h 5m", orange in the last two hours, redrawn at every
// minute boundary while shown.
class BurnCountdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int urgentMinutes = 119;

    // Whole minutes from `now` to the next midnight of `calendar` (calendar arithmetic, so
    // daylight-saving days count their real length); 0 when midnight cannot be formed.
    static int remainingMinutes(const QDateTime &now, const Calendar &calendar = Calendar::current());
    // "3h 5m" from an hour on, else "45m".
    static QString remainingText(int minutes);
    // "1 burns in 45m", "3 burn in 2h 0m".
    static QString sentence(int burnableTonight, int minutes);
    static bool isUrgent(int minutes) { return minutes <= urgentMinutes; }
    // Shown while the burn is on, a note would burn and the selected board lists a note.
    static bool isShown(bool dailyBurn, int burnableTonight, int activeCount)
    {
        return dailyBurn && burnableTonight >= 1 && activeCount > 0;
    }
    static QString toolTipText();

    explicit BurnCountdown(Clock clock = systemClock(), QWidget *parent = nullptr,
                           std::function<Calendar()> calendar = {});

    int burnableTonight() const { return m_burnable; }
    void setBurnableTonight(int count);

    // What is shown now, computed from the start of the current minute.
    int minutes() const;
    QString text() const;
    bool urgent() const { return isUrgent(minutes()); }
    MinuteTicker *ticker() const { return m_ticker; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    MinuteTicker *m_ticker;
    std::function<Calendar()> m_calendar;
    int m_burnable = 0;
};
