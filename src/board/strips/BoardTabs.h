#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class BoardStripButton;
class BoardTabPill;
class QScrollArea;

// The board tab bar: one tab per board in a row that scrolls sideways without a scroll
// bar, and the yellow pill behind the selected tab that slides to a newly selected one.
// Board names are painted as plain text.
class BoardTabs : public QWidget {
    Q_OBJECT
public:
    // "All", "Focus", "Work", "Personal", "Ideas", "General".
    static const QStringList &defaultBoards();
    // The label's symbol: "target" for "Focus" only.
    static QString symbolFor(const QString &board);

    explicit BoardTabs(QWidget *parent = nullptr, std::function<bool()> reduceMotion = {});

    QStringList boards() const { return m_boards; }
    void setBoards(const QStringList &boards);
    QString selectedBoard() const { return m_selected; }
    // Moves the selection; the pill slides when `animated`.
    void setSelectedBoard(const QString &board, bool animated = false);

    BoardStripButton *tab(const QString &board) const;
    BoardTabPill *pill() const { return m_pill; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // A tab label's blend towards the selected look: 1 selected, 0 not, between while the pill slides.
    qreal labelLevel(const QString &board) const;
    // The selected tab's frame in the row's coordinates.
    QRectF selectedTabFrame() const;

signals:
    // A click on a tab, also on the selected one: the board sets selectedBoard inside the
    // tab spring and plays the stick sound.
    void boardSelected(const QString &board);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void syncPill(bool animated);

    QStringList m_boards;
    QString m_selected;
    std::function<bool()> m_reduceMotion;
    QScrollArea *m_scroll;
    QWidget *m_row;
    BoardTabPill *m_pill;
    QList<BoardStripButton *> m_tabs;
};
