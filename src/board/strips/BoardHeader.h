#pragma once

#include "model/NoteDisplayMode.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class BoardStatsPopover;
class BoardStripButton;
class Defaults;
class Events;
class QMenu;

// The top strip of the board's list: the title, the crushed-notes counter that opens the
// statistics, the display-mode menu, the search button and the settings button.
// The menu writes the noteDisplayMode setting and posts noteDisplayModeChanged itself;
// everything else is reported to the board, which owns the state.
class BoardHeader : public QWidget {
    Q_OBJECT
public:
    explicit BoardHeader(Defaults &defaults, Events &events, QWidget *parent = nullptr,
                         std::function<bool()> reduceMotion = {});
    ~BoardHeader() override;

    void setCompletedCount(int count); // completedTasksCount: the counter and "Crushed"
    void setBurnedCount(int count);    // burnedTasks' count: "Turned to Ashes"
    void setActiveCount(int count);    // activeTasks' count: "Active on Wall"
    int completedCount() const { return m_completed; }

    bool showSearch() const { return m_showSearch; }
    void setShowSearch(bool show);
    bool showStats() const { return m_showStats; }
    // Opens or closes the statistics popover (opened only while the header is on screen).
    void setShowStats(bool show);

    // The mode the menu's label shows (follows the setting).
    NoteDisplayMode displayMode() const;

    QMenu *displayModeMenu() const { return m_menu; }
    BoardStatsPopover *statsPopover() const { return m_popover; }
    BoardStripButton *counterButton() const { return m_counter; }
    BoardStripButton *displayModeButton() const { return m_modeButton; }
    BoardStripButton *searchButton() const { return m_search; }
    BoardStripButton *settingsButton() const { return m_settings; }

signals:
    // The counter flipped showStats, or the popover was closed (false).
    void showStatsChanged(bool show);
    // The search button: the board sets showSearch to `show` inside its 0.18 s ease-in-out
    // and, when it is off, empties the search text.
    void searchToggled(bool show);
    // The settings button: the board brings the application to the front and opens the
    // settings window.
    void settingsRequested();
    // After the setting was stored and the event posted.
    void displayModeChosen(NoteDisplayMode mode);

private:
    void refreshStats();

    Defaults &m_defaults;
    Events &m_events;
    int m_completed = 0;
    int m_burned = 0;
    int m_active = 0;
    bool m_showSearch = false;
    bool m_showStats = false;
    BoardStripButton *m_counter;
    BoardStripButton *m_modeButton;
    BoardStripButton *m_search;
    BoardStripButton *m_settings;
    QMenu *m_menu;
    QPointer<BoardStatsPopover> m_popover;
};
