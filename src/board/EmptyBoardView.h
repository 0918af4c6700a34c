#pragma once

#include "board/PlanPrompt.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"

#include <QWidget>

#include <functional>

class BoardStripButton;
class MinuteTicker;
class PlanSlot;
class QLabel;

// What the note area shows while the selected board lists no note: the plan prompt for
// the hour, three plan slots and, when notes burned today, "N burned last night · Revive".
// It re-reads the prompt at every minute boundary while shown. A click anywhere outside
// its buttons asks for the new-note form.
class EmptyBoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumBoardHeight = 180;

    // "1 burned last night · Revive".
    static QString ashesLineText(int count);

    explicit EmptyBoardView(Clock clock = systemClock(), QWidget *parent = nullptr,
                            std::function<bool()> reduceMotion = {}, std::function<Calendar()> calendar = {});

    void setDailyBurn(bool on);
    void setAshesFromLastNight(int count);
    bool dailyBurn() const { return m_dailyBurn; }
    int ashesFromLastNight() const { return m_ashes; }

    // The prompt for the start of the current minute.
    PlanPrompt prompt() const;
    // Re-reads the prompt and what it shows.
    void refresh();

    MinuteTicker *ticker() const { return m_ticker; }
    PlanSlot *slot(int number) const;
    BoardStripButton *ashesLine() const { return m_ashesLine; }

signals:
    // A slot or a click on the empty area: the board opens the new-note form inside its
    // 0.22 s ease-in-out.
    void newNoteRequested();
    // The ashes line: the board shows the ashes overlay inside its 0.18 s ease-in-out.
    void showAshesRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    MinuteTicker *m_ticker;
    std::function<Calendar()> m_calendar;
    bool m_dailyBurn = true;
    int m_ashes = 0;
    bool m_pressed = false;
    QLabel *m_kicker;
    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_slotRow;
    PlanSlot *m_slots[3] = {};
    BoardStripButton *m_ashesLine;
};
