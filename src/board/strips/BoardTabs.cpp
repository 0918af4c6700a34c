/*
 * Lays out one button per board and keeps the pill's frame on the selected tab's geometry. A new
 * selection re-measures the tabs, moves the pill and scrolls the tab into view; each frame the
 * pill announces repaints the row and the tabs, whose labels blend by how far the pill covers
 * them. Layout changes reach the event filter, which queues another sync of the pill. m_tabs runs
 * parallel to m_boards, so the two change together in a rebuild.
 */
#include "board/strips/BoardTabs.h"

#include "board/strips/BoardButtonStyles.h"
#include "board/strips/BoardStripButton.h"
#include "board/strips/BoardStripStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr qreal tabHeight = 24;
constexpr qreal tabPadding = 11;

// Paints the pill under the tabs.
class TabRow : public QWidget {
public:
    TabRow(BoardTabPill *pill, QWidget *parent) : QWidget(parent), m_pill(pill)
    {
        setObjectName(QStringLiteral("boardTabRow"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_pill->paint(painter);
    }

private:
    BoardTabPill *m_pill;
};

// `level` 1 for the selected tab, 0 for the others, between while the pill slides: the colour
// blends and the weight turns at half way.
BoardStripStyle::SymbolText tabLabel(const QString &board, qreal level)
{
    const bool selected = level >= 0.5;
    BoardStripStyle::SymbolText row;
    row.symbol = BoardTabs::symbolFor(board);
    row.symbolPoints = 8;
    row.symbolWeight = QFont::Bold;
    row.spacing = 3;
    row.text = board;
    row.font = BoardStripStyle::font(10.5, selected ? QFont::Bold : QFont::Medium);
    const QColor on(0, 0, 0, 217);
    const QColor off = BoardStripStyle::primary(0.78);
    // fromRgbF() needs components within 0 to 1. The blend runs from white to black: level 0.25
    // gives red 1 + (0 - 1) * 0.25 = 0.75, still in the medium weight.
    const qreal t = std::clamp(level, 0.0, 1.0);
    const QColor colour =
        QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * t, off.greenF() + (on.greenF() - off.greenF()) * t,
                         off.blueF() + (on.blueF() - off.blueF()) * t, off.alphaF() + (on.alphaF() - off.alphaF()) * t);
    row.symbolColor = colour;
    row.textColor = colour;
    return row;
}
} // namespace

const QStringList &BoardTabs::defaultBoards()
{
    static const QStringList boards{QStringLiteral("All"),      QStringLiteral("Focus"), QStringLiteral("Work"),
                                    QStringLiteral("Personal"), QStringLiteral("Ideas"), QStringLiteral("General")};
    return boards;
}

QString BoardTabs::symbolFor(const QString &board)
{
    return board == QLatin1String("Focus") ? QStringLiteral("target") : QString();
}

// The order of construction matters: the row paints through the pill, so the pill comes first, and
// rebuild() needs the row, its layout and the pill.
BoardTabs::BoardTabs(QWidget *parent, std::function<bool()> reduceMotion)
    : QWidget(parent), m_boards(defaultBoards()), m_selected(QStringLiteral("All")),
      m_reduceMotion(BoardStripStyle::orDesktopReduceMotion(std::move(reduceMotion)))
{
    setObjectName(QStringLiteral("boardTabs"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pill = new BoardTabPill(this, m_reduceMotion);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("boardTabScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row widens to the viewport when the tabs leave room; the stretch at its end takes the
    // spare width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Wheel events arrive at the viewport, so the filter sits there and sees them before the
    // scroll area does.
    m_scroll->viewport()->installEventFilter(this);

    m_row = new TabRow(m_pill, m_scroll);
    m_row->setAutoFillBackground(false);
    auto *rowLayout = new QHBoxLayout(m_row);
    rowLayout->setContentsMargins(14, 4, 14, 4);
    rowLayout->setSpacing(6);
    // Gives the row the tabs' total width as its minimum. Without it the resizable scroll area
    // could squeeze the tabs instead of gaining a range to scroll.
    rowLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_row->installEventFilter(this);
    m_scroll->setWidget(m_row);
    // setWidget() turns the row's background on; the board shows through it.
    m_row->setAutoFillBackground(false);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    // The tab height plus the row's margins of 4 above and below: 24 + 8 = 32.
    setFixedHeight(int(tabHeight) + 8);

    connect(m_pill, &BoardTabPill::frameChanged, m_row, qOverload<>(&QWidget::update));
    rebuild();
}

void BoardTabs::setBoards(const QStringList &boards)
{
    if (boards == m_boards)
        return;
    m_boards = boards;
    rebuild();
}

// The first match counts when a name occurs twice. The size check covers a rebuild in progress,
// when m_boards is already new and m_tabs still shorter; the result is then null, as for an
// unknown board.
BoardStripButton *BoardTabs::tab(const QString &board) const
{
    const qsizetype i = m_boards.indexOf(board);
    return i >= 0 && i < m_tabs.size() ? m_tabs.at(i) : nullptr;
}

void BoardTabs::rebuild()
{
    qDeleteAll(m_tabs);
    m_tabs.clear();
    auto *rowLayout = static_cast<QHBoxLayout *>(m_row->layout());
    // takeAt() hands the item over to the caller, hence the delete. This also removes the old
    // trailing stretch, which would otherwise pile up with each rebuild.
    while (QLayoutItem *item = rowLayout->takeAt(0))
        delete item;
    for (const QString &board : std::as_const(m_boards)) {
        auto *button = new BoardStripButton(
            QStringLiteral("boardTab:") + board, tabHeight,
            [this, board](QPainter &painter, const QRectF &r) { tabLabel(board, labelLevel(board)).paint(painter, r); },
            m_row);
        button->setText(board);
        // Measured at the end state, so the row does not reflow while the pill slides.
        button->setContentWidth([this, board] { return tabLabel(board, board == m_selected ? 1.0 : 0.0).width(); },
                                tabPadding);
        connect(m_pill, &BoardTabPill::frameChanged, button, qOverload<>(&QWidget::update));
        button->addHoverPlate(false, m_reduceMotion);
        // The selection changes before the signal goes out, so a listener already reads the new
        // selectedBoard().
        connect(button, &QAbstractButton::clicked, this, [this, board] {
            setSelectedBoard(board, true);
            emit boardSelected(board);
        });
        rowLayout->addWidget(button, 0, Qt::AlignVCenter);
        m_tabs.append(button);
    }
    rowLayout->addStretch(1);
    syncPill(false);
}

// The covered width is divided by the narrower of tab and pill, so full cover gives 1 even while
// their widths differ. With a tab at 100 to 160 and a pill at 130 to 190, 30 of 60 are covered:
// level 0.5, where the label turns bold. Before the pill has a frame or the tab a width, the
// selection alone decides.
qreal BoardTabs::labelLevel(const QString &board) const
{
    BoardStripButton *button = tab(board);
    const std::optional<QRectF> pill = m_pill->frame();
    if (!button || !pill || button->width() <= 0)
        return board == m_selected ? 1.0 : 0.0;
    // How much of the tab the pill covers now: the labels change under the pill's spring.
    const QRectF tabFrame(button->geometry());
    const qreal covered =
        std::max(0.0, std::min(tabFrame.right(), pill->right()) - std::max(tabFrame.left(), pill->left()));
    return std::clamp(covered / std::max(1.0, std::min(tabFrame.width(), pill->width())), 0.0, 1.0);
}

QRectF BoardTabs::selectedTabFrame() const
{
    BoardStripButton *selected = tab(m_selected);
    if (!selected)
        return {};
    // Runs a pending layout now; after contentChanged() the geometry could still be that of the
    // old widths.
    m_row->layout()->activate();
    return QRectF(selected->geometry());
}

void BoardTabs::setSelectedBoard(const QString &board, bool animated)
{
    if (board == m_selected)
        return;
    // Set before the buttons are re-measured, since their width callbacks compare against
    // m_selected. Both the old and the new tab change weight, so the whole row is asked.
    m_selected = board;
    for (BoardStripButton *button : std::as_const(m_tabs))
        button->contentChanged();
    syncPill(animated);
    // The side margin of 14 equals the row's own, so the first and last tabs scroll fully to the
    // end.
    if (BoardStripButton *selected = tab(board))
        m_scroll->ensureWidgetVisible(selected, 14, 0);
}

void BoardTabs::syncPill(bool animated)
{
    const QRectF frame = selectedTabFrame();
    // Without a tab for the selection there is nothing to move to: the pill keeps its frame and
    // the row just repaints.
    if (frame.isEmpty()) {
        m_row->update();
        return;
    }
    // A selection change also triggers a layout request, whose queued sync asks for no animation.
    // Checking isSliding() keeps that sync from cutting the running slide short; it only gives it
    // the final frame.
    m_pill->moveTo(frame, animated || m_pill->isSliding());
}

bool BoardTabs::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the row has handled the event, so the sync is queued until the layout
    // has settled.
    if (watched == m_row && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        // A tab changed width (the selected weight) or the row was laid out anew.
        QMetaObject::invokeMethod(
            this, [this] { syncPill(false); }, Qt::QueuedConnection);
    } else if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        // A vertical wheel scrolls the row sideways.
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways delta wins over a vertical one. One notch of 120 moves the row by 60 pixels,
        // a positive delta towards the start; setValue() keeps the result within the bar's range.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = m_scroll->horizontalScrollBar();
        bar->setValue(bar->value() - step / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
