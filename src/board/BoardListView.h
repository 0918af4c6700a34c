#pragma once

#include "model/NoteKey.h"
#include "board/card/CardCrush.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class BoardState;
class MinuteTicker;
class ModelContext;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;
class Task;
class TaskStickyCard;

// The board's strips, made by whoever hosts the list (each gets the board state and its
// parent). An empty maker leaves that strip out.
struct BoardStrips {
    using Make = std::function<QWidget *(BoardState &, QWidget *parent)>;
    Make header;
    Make tabBar;
    Make filterBar;    // shown while showSearch or showTags is on
    Make updateBanner; // shows and hides itself with the update checker's release
    Make emptyState;   // in the note area while activeTasks is empty
    Make deskTray;
};

// The board's note list: header, tab bar, filter bar, update banner, then the scrolling
// note area (the empty board, or a two-column grid of cards, built lazily as their rows
// come into view) and the desk tray. It takes the keyboard focus each time it is shown
// and hands key presses to the board keys; a double click that no card or button takes
// opens the new-note form.
class BoardListView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        ModelContext *context = nullptr;
        CardCrush::Services cardServices;
        // Posts crushTaskRequested where the cards hear it; required.
        std::function<void(const QString &)> postCrush;
    };

    // The grid: two columns of 174 points, 14 apart, 14 from the sides and 4 from the top,
    // rows 14 apart, 8 points below the last.
    static constexpr int sidePadding = 14;
    static constexpr int topPadding = 4;
    static constexpr int bottomPadding = 8;
    static constexpr int spacing = 14;
    static constexpr int minColumnWidth = 140;
    static constexpr int maxColumnWidth = 175;
    static constexpr int emptyMinHeight = 180;
    // Columns and their width for a grid `width` wide.
    static int columnCount(int width);
    static qreal columnWidth(int width);

    BoardListView(BoardState &state, BoardStrips strips, Services services, QWidget *parent = nullptr);
    ~BoardListView() override;

    BoardState &state() const { return m_state; }
    QScrollArea *noteArea() const { return m_scroll; }
    QWidget *emptyStateWidget() const { return m_empty; }
    QWidget *filterBarWidget() const { return m_filterBar; }
    // The cards built so far, in no particular order.
    QList<TaskStickyCard *> builtCards() const;
    TaskStickyCard *cardFor(const QString &key) const;
    // Builds the note's card if needed and scrolls it into view; null when not listed.
    TaskStickyCard *ensureCard(const QString &key);
    // The card frame of the note at `index` in grid coordinates (the widget, margin included).
    QRect cardGeometry(int index) const;

    // Re-reads activeTasks and lays the grid out again (coalesced to the next turn by the
    // board's signals; tests and benchmarks call it directly).
    void reload();
    // Runs while the list is shown; at each minute every built card reads the clock afresh.
    MinuteTicker *minuteTicker() const { return m_ticker; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleReload();
    void buildVisibleCards();
    void buildCardsInView(int slackRows);
    TaskStickyCard *buildCard(Task *task, int index);
    void updateSelection();
    void updateFilterBar();
    void layoutGrid();
    void refreshCardClocks();

    BoardState &m_state;
    BoardStrips m_strips;
    Services m_services;

    QVBoxLayout *m_stack = nullptr;
    QPointer<QWidget> m_filterBar;
    QPointer<QVariantAnimation> m_filterFade;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_area = nullptr; // inside the scroll area
    QPointer<QWidget> m_empty;
    QWidget *m_grid = nullptr;

    QList<NoteKey> m_ids; // of activeTasks; a note's object is fetched only for its card
    QHash<QString, TaskStickyCard *> m_cards;
    bool m_reloadPending = false;
    bool m_slackPending = false;
    bool m_scrollToTop = false; // a new tab opens at its top
    MinuteTicker *m_ticker = nullptr;

    int m_gridWidth = 0;
};
