/*
 * Builds a popup that edits one date and time through a calendar and a time field. setDateTime
 * loads m_dateTime into both with m_syncing raised, which keeps the field handlers quiet; call it
 * before popup so that edits start from the right value. Each handler then replaces its half of
 * m_dateTime and emits dateTimeEdited, while the popup stays open. Clearing, Escape and a click
 * elsewhere all end in hideEvent, the one place that emits closed.
 */
#include "editors/DueDatePopover.h"

#include "look/BoardPopupLook.h"
#include "look/CardFaceFonts.h"
#include "platform/SymbolIcon.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The calendar in the board's colours: a quiet month bar with the board's chevrons, the
// weekend in the plain text colour, the chosen day in the accent.
void styleCalendar(QCalendarWidget *calendar)
{
    const QPalette look = BoardPopupLook::palette();
    const QColor text = look.color(QPalette::Text);
    // Qt gives these inner widgets their object names, but they are not part of the calendar's
    // documented interface, so each lookup is tested and a miss leaves Qt's own look.
    if (auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Highlight, look.color(QPalette::AlternateBase));
        pal.setColor(QPalette::HighlightedText, text);
        pal.setColor(QPalette::ButtonText, text);
        bar->setPalette(pal);
    }
    const QImage left =
        SymbolIcon::pixmap(QStringLiteral("chevron.left"), 14, text, SymbolIcon::Weight::bold, 2.0).toImage();
    QPixmap right = QPixmap::fromImage(left.mirrored(true, false));
    // Matches the 2.0 passed for the left chevron, since the ratio decides a pixmap's logical
    // size.
    right.setDevicePixelRatio(2.0);
    if (auto *prev = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")))
        prev->setIcon(
            QIcon(SymbolIcon::pixmap(QStringLiteral("chevron.left"), 14, text, SymbolIcon::Weight::bold, 2.0)));
    if (auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(QIcon(right));
    // Replaces the red that QCalendarWidget gives weekends by default.
    QTextCharFormat weekend;
    weekend.setForeground(text);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
}

} // namespace

DueDatePopover::DueDatePopover(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("dueDatePopover"));
    BoardPopupLook::apply(this);
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(280);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->setContentsMargins(12, 12, 12, 12);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("dueCalendar"));
    m_calendar->setAccessibleName(QStringLiteral("Due"));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    styleCalendar(m_calendar);
    column->addWidget(m_calendar);

    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    auto *timeLabel = new QLabel(tr("Time"), this);
    timeLabel->setTextFormat(Qt::PlainText);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("dueTime"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setAccessibleName(QStringLiteral("Due time"));
    timeRow->addWidget(timeLabel);
    timeRow->addWidget(m_time, 1);
    column->addLayout(timeRow);

    m_clear = new QPushButton(QStringLiteral("Clear due date"), this);
    m_clear->setObjectName(QStringLiteral("clearDueDate"));
    m_clear->setFont(CardFaceFonts::font(11, QFont::DemiBold));
    // An auto-default button also reacts to Enter, which here would clear the date.
    m_clear->setAutoDefault(false);
    column->addWidget(m_clear, 0, Qt::AlignLeft);

    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (m_syncing || !date.isValid())
            return;
        QDateTime next = m_dateTime;
        next.setDate(date);
        m_dateTime = next;
        emit dateTimeEdited(m_dateTime);
    });
    // Enter on a day sends activated, not clicked; forwarding it lets the keyboard pick a day
    // through the same handler.
    connect(m_calendar, &QCalendarWidget::activated, m_calendar, &QCalendarWidget::clicked);
    connect(m_time, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (m_syncing || !time.isValid())
            return;
        QDateTime next = m_dateTime;
        next.setTime(QTime(time.hour(), time.minute()));
        m_dateTime = next;
        emit dateTimeEdited(m_dateTime);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        // Sent before closed, and m_dateTime keeps its old value; the clearing itself is left to
        // the receiver.
        emit clearRequested();
        hide();
    });
}

void DueDatePopover::setDateTime(const QDateTime &dateTime)
{
    // setTime emits timeChanged; without the flag, loading 14:30:45 would cut m_dateTime to
    // 14:30:00 and announce an edit nobody made.
    m_syncing = true;
    m_dateTime = dateTime;
    const QDateTime local = dateTime.toLocalTime();
    m_calendar->setSelectedDate(local.date());
    m_time->setTime(local.time());
    m_syncing = false;
}

void DueDatePopover::popup(QWidget *anchor)
{
    adjustSize();
    QPoint at =
        anchor ? anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height() + 4)) : QPoint();
    if (QScreen *screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // Flips above the anchor when there is no room below: with the anchor's top at 900, its
        // height 30, a popover 320 high and a screen bottom of 1039, 934 + 320 is too low and y
        // becomes 900 - 320 - 4 = 576.
        if (at.y() + height() > avail.bottom() && anchor)
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // forbids; a popover larger than the screen then sits at its left and top edges.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - width())));
        at.setY(std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() - height())));
    }
    move(at);
    show();
    m_calendar->setFocus();
}

void DueDatePopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit closed();
}

void DueDatePopover::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide(); // dismissed, like a click elsewhere
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}
