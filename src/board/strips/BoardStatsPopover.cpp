/*
 * Shows the three note counts in a popup window near the widget that opens it. The constructor
 * builds the whole column once; setCounts() then changes only the numbers, whether the popup is
 * open or not. popUpBelow() finds the height, keeps the window on the anchor's screen and shows
 * it. Hiding it, by a click outside or from code, ends in hideEvent() and emits closed, so a
 * listener that hides it itself must tell the two cases apart.
 */
#include "board/strips/BoardStatsPopover.h"

#include "look/LiquidGlass.h"
#include "board/strips/BoardStripStyle.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr qreal baseFontPoints = 10.5;

// One line: a coloured symbol and label, then the number in bold at the right edge.
class StatRow : public QWidget {
public:
    StatRow(const QString &objectName, QString label, QString symbol, QColor colour, QWidget *parent)
        : QWidget(parent), m_label(std::move(label)), m_symbol(std::move(symbol)), m_colour(colour)
    {
        setObjectName(objectName);
        setFixedHeight(16);
    }
    // A repaint is enough: the row's height is fixed and the number is aligned to the right edge,
    // so no layout depends on the value.
    void setValue(int value)
    {
        m_value = value;
        update();
    }
    int value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        BoardStripStyle::SymbolText row;
        row.symbol = m_symbol;
        row.symbolPoints = baseFontPoints;
        row.symbolColor = m_colour;
        row.spacing = 5;
        row.text = m_label;
        row.font = BoardStripStyle::font(baseFontPoints);
        row.textColor = m_colour;
        // The label gets just its natural width from the left edge; the number is drawn apart from
        // it, over the full row.
        row.paint(painter, QRectF(0, 0, row.width(), height()));
        painter.setFont(BoardStripStyle::font(baseFontPoints, QFont::Bold));
        painter.setPen(BoardStripStyle::primary());
        painter.drawText(QRectF(rect()), Qt::AlignRight | Qt::AlignVCenter, QString::number(m_value));
    }

private:
    QString m_label;
    QString m_symbol;
    QColor m_colour;
    int m_value = 0;
};

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    // Without this a child widget does not fill itself with its palette's Window colour, and the
    // line would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 38));
    line->setPalette(palette);
    return line;
}
} // namespace

BoardStatsPopover::BoardStatsPopover(QWidget *parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("statsPopover"));
    // paintEvent() fills only the rounded shape, so the corners around it have to stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // A click outside only closes the popup; it does not also press the counter again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFixedWidth(fixedWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *heading = new QLabel(tr("Crush Momentum"), this);
    heading->setObjectName(QStringLiteral("statsHeading"));
    // Keeps the label from guessing the format: markup in a translated text is shown as written.
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(BoardStripStyle::font(12, QFont::Bold));
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, BoardStripStyle::primary());
    heading->setPalette(palette);
    column->addWidget(heading);
    column->addWidget(divider(this));

    // The order of the slots is fixed: crushed, burned, active. setCounts() fills them by index,
    // so a swap here would put numbers beside the wrong labels.
    m_rows[0] = new StatRow(QStringLiteral("statsCrushed"), tr("Crushed"), QStringLiteral("checkmark.circle.fill"),
                            BoardStripStyle::systemGreen(), this);
    m_rows[1] = new StatRow(QStringLiteral("statsAshes"), tr("Turned to Ashes"), QStringLiteral("flame.fill"),
                            BoardStripStyle::systemOrange(), this);
    m_rows[2] = new StatRow(QStringLiteral("statsActive"), tr("Active on Wall"), QStringLiteral("note.text"),
                            BoardStripStyle::systemYellow(), this);
    for (QWidget *row : m_rows)
        column->addWidget(row);
    column->addWidget(divider(this));

    auto *footnote = new QLabel(tr("Crush notes to clear them. Leftovers burn at midnight."), this);
    footnote->setObjectName(QStringLiteral("statsFootnote"));
    footnote->setTextFormat(Qt::PlainText);
    // Wrapping makes the label's height depend on its width, which is why popUpBelow() asks the
    // layout for a height at the fixed width.
    footnote->setWordWrap(true);
    footnote->setFont(BoardStripStyle::font(9.5));
    palette = footnote->palette();
    palette.setColor(QPalette::WindowText, BoardStripStyle::secondary());
    footnote->setPalette(palette);
    column->addWidget(footnote);
}

void BoardStatsPopover::setCounts(int completed, int burned, int active)
{
    m_completed = completed;
    m_burned = burned;
    m_active = active;
    // The cast holds because the constructor puts nothing but StatRow objects in these slots.
    static_cast<StatRow *>(m_rows[0])->setValue(completed);
    static_cast<StatRow *>(m_rows[1])->setValue(burned);
    static_cast<StatRow *>(m_rows[2])->setValue(active);
}

void BoardStatsPopover::popUpBelow(QWidget *anchor)
{
    // The footnote wraps inside the fixed width; the height follows.
    QLayout *column = layout();
    const int h =
        column->hasHeightForWidth() ? column->totalHeightForWidth(fixedWidth) : column->totalSizeHint().height();
    // Comes before the placing below, which reads width() and height().
    resize(fixedWidth, h);
    // Centred under the anchor with a gap of 6: for an anchor 40 wide and a popup 200 wide, x is
    // 20 - 100 = -80 from the anchor's left edge.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height() + 6));
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: on an area from 0 to 999 a popup
        // 200 wide may start at 800 at most. If the popup is wider than the area, std::max keeps
        // the upper bound from falling below the lower one, which std::clamp does not allow, and
        // the popup starts at the left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
    }
    move(at);
    show();
}

void BoardStatsPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = LiquidGlass::continuousRoundedRect(r, 10);
    painter.fillPath(shape, QColor(40, 40, 44, 246));
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    painter.drawPath(shape);
}

void BoardStatsPopover::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit closed();
}
