/*
 * Works out the time left until midnight and paints it beside the number of notes due to burn. The
 * static functions turn a time into minutes and the minutes into text; the widget feeds them the
 * ticker's current minute and a calendar fetched on each reading. The ticker runs while the widget
 * is shown, and each tick leads to refresh().
 */
#include "board/BurnCountdown.h"

#include "board/strips/BoardStripStyle.h"
#include "board/MinuteTicker.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal symbolPoints = 8.5;
constexpr qreal textPoints = 10;
constexpr qreal spacing = 4;

QFont textFont() { return BoardStripStyle::font(textPoints, QFont::DemiBold); }
} // namespace

// Rounds down: 7530 seconds before midnight is 125 minutes, which remainingText() gives as "2h
// 5m". A time at or past the computed midnight gives 0, never a negative number.
int BurnCountdown::remainingMinutes(const QDateTime &now, const Calendar &calendar)
{
    const QDateTime midnight = calendar.startOfTomorrow(now);
    if (!midnight.isValid() || !now.isValid())
        return 0;
    const qint64 seconds = now.secsTo(midnight);
    return seconds > 0 ? int(seconds / 60) : 0;
}

QString BurnCountdown::remainingText(int minutes)
{
    if (minutes >= 60)
        return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
    return QStringLiteral("%1m").arg(std::max(minutes, 0));
}

QString BurnCountdown::sentence(int burnableTonight, int minutes)
{
    const char *form = burnableTonight == 1 ? "%1 burns in %2" : "%1 burn in %2";
    return QCoreApplication::translate("BurnCountdown", form).arg(burnableTonight).arg(remainingText(minutes));
}

QString BurnCountdown::toolTipText()
{
    return QCoreApplication::translate("BurnCountdown", "Uncrushed notes without a due date turn to ash at midnight.");
}

// The calendar is a function, not a value, so each reading uses the calendar of that moment.
BurnCountdown::BurnCountdown(Clock clock, QWidget *parent, std::function<Calendar()> calendar)
    : QWidget(parent), m_ticker(new MinuteTicker(std::move(clock), this)),
      m_calendar(calendar ? std::move(calendar) : [] { return Calendar::current(); })
{
    setObjectName(QStringLiteral("burnCountdown"));
    setToolTip(toolTipText());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_ticker, &MinuteTicker::minuteChanged, this, &BurnCountdown::refresh);
}

void BurnCountdown::setBurnableTonight(int count)
{
    if (count == m_burnable)
        return;
    m_burnable = count;
    refresh();
}

int BurnCountdown::minutes() const { return remainingMinutes(m_ticker->currentMinute(), m_calendar()); }

QString BurnCountdown::text() const { return sentence(m_burnable, minutes()); }

QSize BurnCountdown::sizeHint() const
{
    // Wide enough for the longest reading of this count, so the row does not jitter.
    const QFontMetricsF metrics(textFont());
    // 24 * 60 + 59 is 1499 minutes and reads "24h 59m", the wide sample. The current text is
    // measured as well, in case it is wider still.
    const qreal textWidth =
        std::max(metrics.horizontalAdvance(sentence(m_burnable, 24 * 60 + 59)), metrics.horizontalAdvance(text()));
    const qreal width = SymbolIcon::boxSide(symbolPoints) + spacing + textWidth;
    return QSize(int(std::ceil(width)), int(std::ceil(std::max<qreal>(metrics.height(), 16))));
}

void BurnCountdown::refresh()
{
    // The size hint depends on the count and the text, so the layout has to ask for it again
    // before the repaint.
    updateGeometry();
    update();
}

void BurnCountdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Symbol and text share one colour, orange from 119 minutes ("1h 59m") down; at 120 it is
    // still the secondary colour.
    const QColor colour = urgent() ? BoardStripStyle::crushCounter() : BoardStripStyle::secondary();
    BoardStripStyle::SymbolText row;
    row.symbol = QStringLiteral("hourglass");
    row.symbolPoints = symbolPoints;
    row.symbolWeight = QFont::DemiBold;
    row.symbolColor = colour;
    row.spacing = spacing;
    row.text = text();
    row.font = textFont();
    row.textColor = colour;
    // Leading-aligned in its box: the row's own width from the left edge.
    row.paint(painter, QRectF(0, 0, std::min<qreal>(row.width(), width()), height()));
}

void BurnCountdown::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The ticker stands still while the widget is hidden, so the reading may be old and is
    // refreshed at once instead of at the next minute.
    m_ticker->start();
    refresh();
}

void BurnCountdown::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker->stop();
}
