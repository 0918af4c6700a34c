/*
 * Turns the board state's listing into a scrolling grid of note cards. A list change reaches
 * scheduleReload, then reload copies the listed keys into m_ids, drops the cards of notes that
 * left, and layoutGrid places the rest. A note's place in m_ids decides its row and column, while
 * m_cards holds widgets just for rows that came into view or were asked for through ensureCard.
 * Code that needs a card or the order of notes at once first runs a pending reload, so m_ids
 * matches the state.
 */
#include "board/BoardListView.h"

#include "board/BoardKeyboard.h"
#include "board/BoardState.h"
#include "board/MinuteTicker.h"
#include "board/card/CardFacePainter.h"
#include "board/card/TaskStickyCard.h"
#include "look/Animation.h"
#include "look/BoardGeometry.h"
#include "model/Events.h"
#include "model/Task.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal cardHeight = CardFacePainter::idealHeight;
constexpr int filterFadeMs = 180;
} // namespace

// Each column needs its minimum width plus one gap, and adding one gap to the inner width makes up
// for the last column having none. At 390 the inner width is 362, and (362 + 14) / 154 gives 2
// columns; a third comes at 476. A width too small for one column still gives 1, so callers can
// divide by the result.
int BoardListView::columnCount(int width)
{
    const int inner = width - 2 * sidePadding;
    return std::max(1, (inner + spacing) / (minColumnWidth + spacing));
}

// Shares out what the gaps leave, capped at maxColumnWidth. At 390 that is (362 - 14) / 2 = 174;
// at 420 the share would be 189, so the cap holds it at 175 and cardGeometry centres the
// remainder. The floor of 1 keeps a very narrow widget from getting a negative width.
qreal BoardListView::columnWidth(int width)
{
    const int n = columnCount(width);
    const qreal inner = width - 2 * sidePadding;
    return std::min<qreal>(maxColumnWidth, std::max<qreal>(1, (inner - spacing * (n - 1)) / n));
}

BoardListView::BoardListView(BoardState &state, BoardStrips strips, Services services, QWidget *parent)
    : QWidget(parent), m_state(state), m_strips(std::move(strips)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("BoardListView"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    auto place = [this](const BoardStrips::Make &make, const char *name) -> QWidget * {
        // An empty maker, or one that returns null, leaves no gap in the stack. For the filter bar
        // it also leaves m_filterBar null, which updateFilterBar checks.
        if (!make)
            return nullptr;
        QWidget *w = make(m_state, this);
        if (!w)
            return nullptr;
        if (w->objectName().isEmpty())
            w->setObjectName(QString::fromLatin1(name));
        // Strips stack in the order of the place calls, so moving a call moves its strip on
        // screen.
        m_stack->addWidget(w);
        return w;
    };
    place(m_strips.header, "BoardHeader");
    place(m_strips.tabBar, "BoardTabBar");
    m_filterBar = place(m_strips.filterBar, "BoardFilterBar");
    place(m_strips.updateBanner, "BoardUpdateBanner");

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("BoardNoteArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_area = new QWidget();
    m_area->setObjectName(QStringLiteral("BoardNoteAreaContent"));
    m_area->setAutoFillBackground(false);
    auto *areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    if (m_strips.emptyState)
        m_empty = m_strips.emptyState(m_state, m_area);
    if (m_empty) {
        if (m_empty->objectName().isEmpty())
            m_empty->setObjectName(QStringLiteral("BoardEmptyState"));
        m_empty->setMinimumHeight(emptyMinHeight);
        m_empty->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // It takes all the room the hidden grid leaves, so a click anywhere on it counts.
        areaLayout->addWidget(m_empty, 1);
    }
    m_grid = new QWidget(m_area);
    m_grid->setObjectName(QStringLiteral("BoardGrid"));
    m_grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    areaLayout->addWidget(m_grid);
    areaLayout->addStretch(0);
    m_scroll->setWidget(m_area);
    m_area->setAutoFillBackground(false); // setWidget turns it on; the board's surface shows through
    // Both the filter and the scroll bar connection lead to code that uses m_grid and m_scroll, so
    // they are made once both are set.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleCards(); });
    m_stack->addWidget(m_scroll, 1);

    place(m_strips.deskTray, "BoardDeskTray");

    m_ticker = new MinuteTicker(m_state.clock(), this);
    connect(m_ticker, &MinuteTicker::minuteChanged, this, &BoardListView::refreshCardClocks);
    connect(&m_state, &BoardState::listChanged, this, &BoardListView::scheduleReload);
    // BoardState emits selectedBoardChanged before listChanged, so this flag is already up when
    // the reload queued by listChanged runs.
    connect(&m_state, &BoardState::selectedBoardChanged, this, [this] { m_scrollToTop = true; });
    connect(&m_state, &BoardState::selectionChanged, this, &BoardListView::updateSelection);
    connect(&m_state, &BoardState::stripsChanged, this, &BoardListView::updateFilterBar);
    // The list is not visible yet, so this sets the bar's state at once, with no fade. The direct
    // reload after it fills m_ids before the first show.
    updateFilterBar();
    reload();
}

BoardListView::~BoardListView() = default;

QList<TaskStickyCard *> BoardListView::builtCards() const { return m_cards.values(); }

// Null for a listed note whose row has not been built yet; ensureCard builds it instead.
TaskStickyCard *BoardListView::cardFor(const QString &key) const { return m_cards.value(key, nullptr); }

// Works from the index alone, so a card can be placed before or after it is built. At width 390,
// index 3 is row 1, column 1: x is 14 + 174 + 14 = 202, less the margin the widget carries around
// its face. The margin is taken off so that the faces, not the widgets, line up with the grid.
QRect BoardListView::cardGeometry(int index) const
{
    const int width = m_gridWidth > 0 ? m_gridWidth : BoardGeometry::boardSize; // before the first layout
    const int columns = columnCount(width);
    const qreal cw = columnWidth(width);
    const qreal content = columns * cw + (columns - 1) * spacing;
    // Centres the columns when the cap leaves room over: at 420 two columns of 175 and their gap
    // fill 364 of 392, so left is 14 + 14 = 28.
    const qreal left = sidePadding + (width - 2 * sidePadding - content) / 2;
    const int row = index / columns;
    const int column = index % columns;
    const int m = CardFacePainter::margin;
    const QSize size = TaskStickyCard::sizeForCardWidth(cw);
    const qreal x = left + column * (cw + spacing) - m;
    const qreal y = topPadding + row * (cardHeight + spacing) - m;
    return QRect(QPoint(qRound(x), qRound(y)), size);
}

// Many signals in one turn lead to one reload. A direct reload in between clears the flag, and the
// queued call then finds nothing to do.
void BoardListView::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_reloadPending)
            reload();
    });
}

void BoardListView::reload()
{
    // Cleared before anything else: updateSelection below can reach ensureCard, which calls reload
    // again for as long as the flag is up.
    m_reloadPending = false;
    const BoardState::Listing listing = m_state.listing();
    m_ids.clear();
    m_ids.reserve(listing.active.size());
    // The places in the listing are indexes into the state's rows, so they are turned into keys
    // here, before the rows can change.
    for (qsizetype i : listing.active)
        m_ids.append(m_state.keyAt(i));
    // Cards of notes that left the list go; the others keep their widget and move.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!m_ids.contains(NoteKey::of(it.key())) || !it.value()->task()) {
            // deleteLater waits for the event loop, so the card is hidden now and does not linger
            // over the new layout.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    const bool empty = m_ids.isEmpty();
    if (m_empty)
        m_empty->setVisible(empty);
    m_grid->setVisible(!empty);
    layoutGrid();
    // After layoutGrid, and before updateSelection, which may scroll away from the top again to
    // show a selected note.
    if (m_scrollToTop) {
        m_scrollToTop = false;
        m_scroll->verticalScrollBar()->setValue(0);
    }
    updateSelection();
    // The change of day comes this way too: cards kept from before read the new day.
    refreshCardClocks();
}

void BoardListView::refreshCardClocks()
{
    for (TaskStickyCard *card : std::as_const(m_cards))
        card->refreshClock();
}

void BoardListView::layoutGrid()
{
    // Falls back to the widget's own width, then to the board's size, so the grid has a usable
    // width before the first layout.
    m_gridWidth = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : width();
    if (m_gridWidth <= 0)
        m_gridWidth = BoardGeometry::boardSize;
    const int columns = columnCount(m_gridWidth);
    // Rounds up, so a half-filled last row counts: 5 notes in 2 columns give (5 + 1) / 2 = 3 rows.
    // Their height is the paddings, three cards and two gaps.
    const int rows = int((m_ids.size() + columns - 1) / columns);
    const int height =
        rows == 0 ? 0 : int(std::ceil(topPadding + rows * cardHeight + (rows - 1) * spacing + bottomPadding));
    m_grid->setFixedHeight(height);
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        const qsizetype i = m_ids.indexOf(NoteKey::of(it.key()));
        if (i >= 0)
            it.value()->setGeometry(cardGeometry(int(i)));
    }
    buildVisibleCards();
}

// Builds what is in view now and queues one pass for the slack rows. While that pass is queued,
// further scroll steps add no second one; it reads the scroll position when it runs, so it serves
// the latest.
void BoardListView::buildVisibleCards()
{
    buildCardsInView(0);
    // One row of slack above and below on the next turn, so a small scroll never shows an
    // unbuilt card and the first frame waits only for what it shows.
    if (!m_slackPending) {
        m_slackPending = true;
        QTimer::singleShot(0, this, [this] {
            m_slackPending = false;
            buildCardsInView(1);
        });
    }
}

// Derives the rows in view from the scroll position and builds the missing cards among them.
// Scrolled two row steps past the top padding with one row of slack, the first row is 2 - 1 = 1,
// so two columns start at index 2. Cards built earlier stay when they scroll out of view.
void BoardListView::buildCardsInView(int slackRows)
{
    if (m_ids.isEmpty())
        return;
    const int top = m_scroll->verticalScrollBar()->value();
    const int viewport = std::max(m_scroll->viewport()->height(), 1);
    const int columns = columnCount(m_gridWidth > 0 ? m_gridWidth : BoardGeometry::boardSize);
    const qreal rowStep = cardHeight + spacing;
    const int firstRow = std::max(0, int((top - topPadding) / rowStep) - slackRows);
    const int lastRow = int((top + viewport - topPadding) / rowStep) + slackRows;
    const int from = firstRow * columns;
    // lastRow is included, hence the + 1; the cap keeps a short last row, or slack past the end,
    // inside m_ids.
    const int to = std::min<int>(int(m_ids.size()), (lastRow + 1) * columns);
    for (int i = from; i < to; ++i) {
        if (m_cards.contains(m_ids.at(i).toString()))
            continue;
        if (Task *task = m_state.taskWithKey(m_ids.at(i)))
            buildCard(task, i);
    }
}

TaskStickyCard *BoardListView::buildCard(Task *task, int index)
{
    // The edit callback lives in the card and may be called after the note or the state is gone;
    // the guarded pointers then make it do nothing.
    QPointer<Task> guarded(task);
    QPointer<BoardState> state(&m_state);
    auto onEdit = [state, guarded] {
        if (state && guarded)
            state->setViewState(AppViewState::edit(guarded.data()));
    };
    const bool selected = m_state.selectedTaskID() == task->idText();
    auto *card = new TaskStickyCard(task, onEdit, selected, m_services.context, m_grid, m_services.cardServices);
    card->setGeometry(cardGeometry(index));
    // Qt does not show a child added to an already visible parent by itself.
    card->show();
    m_cards.insert(task->idText(), card);
    return card;
}

// Works in three steps: bring m_ids up to date, build the card if its row was never in view, then
// scroll to it. A key that is not listed returns null and leaves the scroll position alone.
TaskStickyCard *BoardListView::ensureCard(const QString &key)
{
    if (m_reloadPending)
        reload();
    const qsizetype index = m_ids.indexOf(NoteKey::of(key));
    if (index < 0)
        return nullptr;
    TaskStickyCard *card = m_cards.value(key, nullptr);
    if (!card) {
        if (Task *task = m_state.taskWithKey(m_ids.at(index)))
            card = buildCard(task, int(index));
    }
    if (card) {
        const QRect g = cardGeometry(int(index));
        const int m = CardFacePainter::margin;
        // Grid coordinates serve as the scroll area's because the empty state above the grid is
        // hidden while notes are listed. The vertical margin is half the card's face plus 2: for a
        // widget 200 high with a margin of 10 it would be 100 - 10 + 2 = 92.
        m_scroll->ensureVisible(g.center().x(), g.center().y(), 0, g.height() / 2 - m + 2);
    }
    return card;
}

void BoardListView::updateSelection()
{
    const std::optional<QString> selected = m_state.selectedTaskID();
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        it.value()->setSelected(selected && *selected == it.key());
    // After the loop, since ensureCard can insert into m_cards or reload it, which would
    // invalidate the iterator.
    if (selected)
        ensureCard(*selected);
}

// Shows or hides the bar, fading when the list is on screen and motion is allowed. The opacity
// effect exists just for the length of a fade, and its presence tells a bar in mid-fade from one
// at rest.
void BoardListView::updateFilterBar()
{
    if (!m_filterBar)
        return;
    const bool show = m_state.showSearch() || m_state.showTags();
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_filterBar->graphicsEffect());
    const bool reduceMotion =
        !isVisible() || (m_services.cardServices.reduceMotion && m_services.cardServices.reduceMotion());
    // Stopped first, so two animations never drive the same effect.
    if (m_filterFade)
        m_filterFade->stop();
    // Nothing to fade if the bar is already as wanted. A bar caught fading out is still visible
    // but below full opacity, so it goes on to the fade, which starts from the opacity reached,
    // say from 0.4 back to 1.
    if (reduceMotion || (show == m_filterBar->isVisible() && (!fade || fade->opacity() >= 1.0))) {
        m_filterBar->setGraphicsEffect(nullptr);
        m_filterBar->setVisible(show);
        return;
    }
    // The search field comes and goes with a fade of 0.18 s.
    if (!fade) {
        fade = new QGraphicsOpacityEffect(m_filterBar);
        fade->setOpacity(show ? 0.0 : 1.0);
        m_filterBar->setGraphicsEffect(fade);
    }
    // Needed for fading out too: the bar stays visible until the end, where the last callback
    // hides it.
    m_filterBar->setVisible(true);
    QPointer<QWidget> bar(m_filterBar);
    QPointer<QGraphicsOpacityEffect> effect(fade);
    m_filterFade = Animation::eased(
        this, fade->opacity(), show ? 1.0 : 0.0, filterFadeMs, Animation::easeInOut(),
        [effect](const QVariant &v) {
            if (effect)
                effect->setOpacity(v.toDouble());
        },
        [bar, show] {
            if (!bar)
                return;
            bar->setGraphicsEffect(nullptr);
            bar->setVisible(show);
        });
}

void BoardListView::keyPressEvent(QKeyEvent *event)
{
    auto post = [this](const QString &id) {
        // The card must exist to hear the request: build it and bring it into view first.
        ensureCard(id);
        m_services.postCrush(id);
    };
    // The keys act on the state's current list, so the grid catches up with it before the press is
    // decided.
    if (m_reloadPending)
        reload();
    if (BoardKeyboard::apply(m_state, BoardKeyboard::pressFromEvent(*event), post))
        event->accept();
    else
        event->ignore();
}

void BoardListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_state.setViewState(AppViewState::add());
}

void BoardListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    // Hidden for hours, the cards may read another hour or day now.
    refreshCardClocks();
    m_ticker->start();
}

void BoardListView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker->stop();
}

void BoardListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutGrid();
}

// The viewport can change size without this widget doing so, for example when a strip shows or
// hides. The event goes on to the viewport afterwards.
bool BoardListView::eventFilter(QObject *watched, QEvent *event)
{
    // At once, so the first frame after a layout already shows every card in view.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    return QWidget::eventFilter(watched, event);
}
