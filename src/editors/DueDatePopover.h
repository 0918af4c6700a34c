#pragma once

#include <QDateTime>
#include <QFrame>

class QCalendarWidget;
class QPushButton;
class QTimeEdit;

// The due-date popup of the new-note form: a month calendar with a time field (hours and
// minutes) and "Clear due date". Any date, past or future, can be picked. A click
// elsewhere dismisses it.
class DueDatePopover : public QFrame {
    Q_OBJECT
public:
    explicit DueDatePopover(QWidget *parent = nullptr);

    QDateTime dateTime() const { return m_dateTime; }
    // Shows `dateTime` without announcing it.
    void setDateTime(const QDateTime &dateTime);
    // Opens it under `anchor`, kept on the anchor's screen.
    void popup(QWidget *anchor);

    QCalendarWidget *calendar() const { return m_calendar; }
    QTimeEdit *timeEdit() const { return m_time; }
    QPushButton *clearButton() const { return m_clear; }

signals:
    // The user picked a day (time of day kept) or a time (seconds dropped).
    void dateTimeEdited(const QDateTime &dateTime);
    void clearRequested();
    // It closed, by a click elsewhere, Escape or "Clear due date".
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDateTime m_dateTime;
    QCalendarWidget *m_calendar;
    QTimeEdit *m_time;
    QPushButton *m_clear;
    bool m_syncing = false;
};
