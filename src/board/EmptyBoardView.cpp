/*
 * Shows a prompt for a board without notes: three lines of text, a row of three slots and a button
 * for the burned notes. What is shown goes through refresh(), which recomputes the prompt from the
 * current minute, the daily-burn switch and the calendar. The ticker drives refresh() while the
 * view is visible; the setters call it when their value changes. The slots and a left click on the
 * free area emit the same newNoteRequested signal.
 */
#include "board/EmptyBoardView.h"

#include "board/strips/BoardStripButton.h"
#include "board/strips/BoardStripStyle.h"
#include "board/MinuteTicker.h"
#include "board/PlanSlot.h"
#include "look/LiquidGlass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// Plain text keeps QLabel from reading markup in the string. The colour goes into WindowText, the
// palette role the label draws its text with.
QLabel *plainLabel(const QString &objectName, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The paint and width callbacks of the ashes line both use this row, so the measured width matches
// the drawn text.
BoardStripStyle::SymbolText ashesLabel(int count)
{
    BoardStripStyle::SymbolText row;
    row.symbol = QStringLiteral("flame.fill");
    row.symbolPoints = 10;
    row.symbolWeight = QFont::DemiBold;
    row.symbolColor = BoardStripStyle::ashes();
    row.spacing = 5;
    row.text = EmptyBoardView::ashesLineText(count);
    row.font = BoardStripStyle::font(10, QFont::DemiBold);
    row.textColor = BoardStripStyle::secondary();
    return row;
}
} // namespace

QString EmptyBoardView::ashesLineText(int count)
{
    return QCoreApplication::translate("EmptyBoardView", "%1 burned last night · Revive").arg(count);
}

// Without a calendar function the current calendar is asked for at each prompt instead of being
// kept from construction.
EmptyBoardView::EmptyBoardView(Clock clock, QWidget *parent, std::function<bool()> reduceMotion,
                               std::function<Calendar()> calendar)
    : QWidget(parent), m_ticker(new MinuteTicker(std::move(clock), this)),
      m_calendar(calendar ? std::move(calendar) : [] { return Calendar::current(); })
{
    setObjectName(QStringLiteral("emptyBoard"));
    setMinimumHeight(minimumBoardHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 0, 24, 0);
    outer->setSpacing(14);
    // Together with the equal stretch at the end, this centres the visible content vertically.
    outer->addStretch(1);

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    m_kicker = plainLabel(QStringLiteral("planKicker"), BoardStripStyle::font(9.5, QFont::DemiBold),
                          BoardStripStyle::secondary(), this);
    QFont kickerFont = m_kicker->font();
    kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_kicker->setFont(kickerFont);
    m_title = plainLabel(QStringLiteral("planTitle"), BoardStripStyle::font(17, QFont::DemiBold, true),
                         BoardStripStyle::primary(), this);
    m_subtitle = plainLabel(QStringLiteral("planSubtitle"), BoardStripStyle::font(11, QFont::Medium),
                            BoardStripStyle::secondary(), this);
    m_subtitle->setWordWrap(true);
    text->addWidget(m_kicker);
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    outer->addLayout(text);

    m_slotRow = new QWidget(this);
    m_slotRow->setObjectName(QStringLiteral("planSlots"));
    auto *slotLayout = new QHBoxLayout(m_slotRow);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // 10 between the tiles; each slot widget keeps a margin around its tile.
    slotLayout->setSpacing(10 - 2 * PlanSlot::margin);
    slotLayout->addStretch(1);
    // Slots are numbered from 1 but stored from 0. The signal carries no number, so the receiver
    // cannot tell which slot was clicked.
    for (int number = 1; number <= 3; ++number) {
        m_slots[number - 1] = new PlanSlot(
            number, [this] { emit newNoteRequested(); }, m_slotRow, reduceMotion);
        slotLayout->addWidget(m_slots[number - 1]);
    }
    slotLayout->addStretch(1);
    outer->addWidget(m_slotRow);

    m_ashesLine = new BoardStripButton(
        QStringLiteral("ashesLine"), 22,
        [this](QPainter &painter, const QRectF &r) { ashesLabel(m_ashes).paint(painter, r); }, this);
    m_ashesLine->setContentWidth([this] { return ashesLabel(m_ashes).width(); }, 10);
    m_ashesLine->addHoverPlate(false, reduceMotion);
    connect(m_ashesLine, &QAbstractButton::clicked, this, &EmptyBoardView::showAshesRequested);
    outer->addWidget(m_ashesLine, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    connect(m_ticker, &MinuteTicker::minuteChanged, this, &EmptyBoardView::refresh);
    // Fills the texts once now, without waiting for a tick or the first show.
    refresh();
}

void EmptyBoardView::setDailyBurn(bool on)
{
    if (on == m_dailyBurn)
        return;
    m_dailyBurn = on;
    refresh();
}

void EmptyBoardView::setAshesFromLastNight(int count)
{
    if (count == m_ashes)
        return;
    m_ashes = count;
    // The width callback reads m_ashes, so the count has to be stored first.
    m_ashesLine->contentChanged();
    refresh();
}

PlanPrompt EmptyBoardView::prompt() const
{
    return PlanPrompt::planNudge(m_ticker->currentMinute(), m_dailyBurn, m_calendar());
}

// Takes the slot's number, not its index: 3 returns m_slots[2], while 0 and 4 return null.
PlanSlot *EmptyBoardView::slot(int number) const { return number >= 1 && number <= 3 ? m_slots[number - 1] : nullptr; }

void EmptyBoardView::refresh()
{
    const PlanPrompt p = prompt();
    m_kicker->setText(p.kicker);
    m_title->setText(p.title);
    m_subtitle->setText(p.subtitle);
    m_slotRow->setVisible(p.showSlots);
    // Needs both conditions: with 2 burned notes the line still stays hidden while the prompt
    // shows no slots.
    m_ashesLine->setVisible(p.showSlots && m_ashes >= 1);
}

void EmptyBoardView::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, so that click is
    // dropped. Accepting the event keeps it from passing on to the parent.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void EmptyBoardView::mouseReleaseEvent(QMouseEvent *event)
{
    // Counts as a click only if the left button went down here and is released inside the view;
    // dragging out before the release cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, when the flag is reset and the event accepted, so nothing here touches the
    // view after the receiver has reacted.
    if (click)
        emit newNoteRequested();
}

void EmptyBoardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker->start();
    // The ticker is stopped while the view is hidden, so the texts may be out of date by the time
    // it is shown again.
    refresh();
}

void EmptyBoardView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker->stop();
}
