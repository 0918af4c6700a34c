/*
 * Builds the board's top strip and keeps the small state behind it: three counts and the open
 * flags of search and statistics. The button painters read that state, or the stored display mode,
 * when they paint, so a change only has to tell the button to refresh. The setters change state
 * silently; the signals come from the click handlers and from the popover closing by itself.
 * Counts go in through their setters and on to the popover through refreshStats().
 */
#include "board/strips/BoardHeader.h"

#include "look/BoardPopupLook.h"

#include "model/SettingsKeys.h"
#include "look/LiquidGlass.h"
#include "board/strips/BoardStatsPopover.h"
#include "board/strips/BoardStripButton.h"
#include "board/strips/BoardStripStyle.h"
#include "look/CardFaceShadow.h"
#include "model/Events.h"
#include "model/Theme.h"
#include "platform/Defaults.h"
#include "platform/SymbolIcon.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr qreal titlePoints = 14;

// "Vastrelkin" with its soft shadow, at its natural width.
class HeaderTitle : public QWidget {
public:
    explicit HeaderTitle(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("boardTitle"));
        m_text = QCoreApplication::translate("BoardHeader", "Vastrelkin");
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        // Rounded up and widened by one so that a fractional text width is not cut: an advance of
        // 70.2 gives 72.
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, int(std::ceil(metrics.height())));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Hides QWidget::font(), so measuring, shadow and text share one font without a setFont()
    // call.
    QFont font() const { return BoardStripStyle::font(titlePoints, QFont::Bold, true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(font());
        // Centres the line vertically: with a height of 20, a line height of 16 and an ascent of
        // 12, the baseline lies at 2 + 12 = 14.
        const QPointF baseline(0, (height() - metrics.height()) / 2 + metrics.ascent());
        // The shadow is made from the outline of the text. The path and drawText() must use the
        // same baseline and font, or shadow and letters would part.
        QPainterPath path;
        path.addText(baseline, font(), m_text);
        CardFaceShadow::paint(painter, path, QColor(0, 0, 0, 64), 8, QPointF(0, 1));
        painter.setFont(font());
        painter.setPen(BoardStripStyle::primary());
        painter.drawText(baseline, m_text);
    }

private:
    QString m_text;
};

// Built anew both for painting and for measuring, so the button's width always belongs to the
// number it draws.
BoardStripStyle::SymbolText counterLabel(int count)
{
    BoardStripStyle::SymbolText row;
    row.symbol = QStringLiteral("flame.fill");
    row.symbolPoints = 8;
    row.symbolColor = BoardStripStyle::crushCounter();
    row.spacing = 3;
    row.text = QString::number(count);
    row.font = BoardStripStyle::font(9.5, QFont::Bold);
    row.textColor = BoardStripStyle::primary();
    return row;
}

BoardStripStyle::SymbolText modeLabel(const NoteDisplayModes::Entry &entry)
{
    BoardStripStyle::SymbolText row;
    row.symbol = entry.labelSymbol;
    row.symbolPoints = 9.5;
    row.symbolWeight = QFont::DemiBold;
    row.symbolColor = BoardStripStyle::primary(0.9);
    row.spacing = 4;
    row.text = entry.labelText;
    row.font = BoardStripStyle::font(9.5, QFont::DemiBold);
    row.textColor = BoardStripStyle::primary(0.9);
    return row;
}
} // namespace

BoardHeader::BoardHeader(Defaults &defaults, Events &events, QWidget *parent, std::function<bool()> reduceMotion)
    : QWidget(parent), m_defaults(defaults), m_events(events)
{
    setObjectName(QStringLiteral("boardHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *title = new HeaderTitle(this);

    m_counter = new BoardStripButton(
        QStringLiteral("statsCounter"), 18,
        [this](QPainter &painter, const QRectF &r) { counterLabel(m_completed).paint(painter, r); }, this);
    m_counter->setContentWidth([this] { return counterLabel(m_completed).width(); }, 6);
    m_counter->addHoverPlate(false, reduceMotion);
    connect(m_counter, &QAbstractButton::clicked, this, [this] {
        // Flips the flag first, so the signal below carries the new value.
        setShowStats(!m_showStats);
        emit showStatsChanged(m_showStats);
    });

    m_modeButton = new BoardStripButton(
        QStringLiteral("displayModeButton"), 24,
        [this](QPainter &painter, const QRectF &r) {
            modeLabel(NoteDisplayModes::entryFor(displayMode())).paint(painter, r);
        },
        this);
    m_modeButton->setContentWidth([this] { return modeLabel(NoteDisplayModes::entryFor(displayMode())).width(); }, 8);
    m_modeButton->addHoverPlate(false, reduceMotion);
    m_modeButton->setToolTip(tr("Choose where sticky notes appear"));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("displayModeMenu"));
    BoardPopupLook::apply(m_menu);
    // A single ampersand in a menu title marks the shortcut letter, so it is doubled to be seen:
    // "A & B" is passed as "A && B".
    for (const NoteDisplayModes::Entry &entry : NoteDisplayModes::entries()) {
        // Plain buttons: no check mark for the mode in force.
        QAction *action = m_menu->addAction(SymbolIcon::icon(entry.itemSymbol, QColor(255, 255, 255, 217)),
                                            QString(entry.itemTitle).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setObjectName(QStringLiteral("displayMode:") + rawValue(entry.mode));
        // The action outlives this pass of the loop, so the handler captures its own copy of the
        // mode instead of a reference to the entry.
        const NoteDisplayMode mode = entry.mode;
        connect(action, &QAction::triggered, this, [this, mode] {
            // The button's label is not touched here; it refreshes through the valueChanged
            // handler below, as it does for a change made elsewhere.
            NoteDisplayModes::choose(mode, m_defaults, m_events);
            emit displayModeChosen(mode);
        });
    }
    // popup() returns at once, unlike exec(). The menu opens 2 below the button's lower left
    // corner: for a height of 24, at (0, 26) in the button.
    connect(m_modeButton, &QAbstractButton::clicked, this,
            [this] { m_menu->popup(m_modeButton->mapToGlobal(QPoint(0, m_modeButton->height() + 2))); });
    // The label follows the setting, also when the settings window writes it.
    connect(&m_defaults, &Defaults::valueChanged, this, [this](const QString &key) {
        if (key == SettingsKeys::noteDisplayMode)
            m_modeButton->contentChanged();
    });

    m_search = new BoardStripButton(
        QStringLiteral("searchButton"), 24,
        [this](QPainter &painter, const QRectF &r) {
            SymbolIcon::paintAt(painter, QStringLiteral("magnifyingglass"), r.center(), 10.5,
                                m_showSearch ? BoardStripStyle::primary() : BoardStripStyle::secondary(),
                                SymbolIcon::Weight::semibold);
        },
        this);
    m_search->setFixedButtonWidth(24);
    m_search->addHoverPlate(false, reduceMotion);
    connect(m_search, &QAbstractButton::clicked, this, [this] {
        setShowSearch(!m_showSearch);
        emit searchToggled(m_showSearch);
    });

    m_settings = new BoardStripButton(
        QStringLiteral("settingsButton"), 24,
        [](QPainter &painter, const QRectF &r) {
            SymbolIcon::paintAt(painter, QStringLiteral("gearshape"), r.center(), 10.5, BoardStripStyle::secondary(),
                                SymbolIcon::Weight::semibold);
        },
        this);
    m_settings->setFixedButtonWidth(24);
    m_settings->addHoverPlate(false, reduceMotion);
    connect(m_settings, &QAbstractButton::clicked, this, &BoardHeader::settingsRequested);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 4);
    row->setSpacing(10);
    auto *titleGroup = new QHBoxLayout;
    titleGroup->setSpacing(5);
    titleGroup->addWidget(title, 0, Qt::AlignVCenter);
    titleGroup->addWidget(m_counter, 0, Qt::AlignVCenter);
    row->addLayout(titleGroup);
    // The stretch takes the spare width and so pushes the three buttons to the right edge.
    row->addStretch(1);
    row->addWidget(m_modeButton, 0, Qt::AlignVCenter);
    row->addWidget(m_search, 0, Qt::AlignVCenter);
    row->addWidget(m_settings, 0, Qt::AlignVCenter);

    m_popover = new BoardStatsPopover(this);
    connect(m_popover, &BoardStatsPopover::closed, this, [this] {
        // The popover also reports closed when setShowStats(false) hides it. The flag is already
        // false then, and the return keeps the change from being reported twice. Only a popover
        // that closes by itself, as on a click outside, gets past this line.
        if (!m_showStats)
            return;
        m_showStats = false;
        emit showStatsChanged(false);
    });
    refreshStats();
}

BoardHeader::~BoardHeader()
{
    // An open popover closes as it goes; it must not report to a header being torn down.
    if (m_popover) {
        // Done here because ~QWidget deletes the remaining children only after this class's
        // members are gone.
        disconnect(m_popover, nullptr, this, nullptr);
        delete m_popover;
    }
}

// Read from the settings on each call; a kept copy could fall out of step with them.
NoteDisplayMode BoardHeader::displayMode() const { return currentNoteDisplayMode(m_defaults); }

void BoardHeader::setCompletedCount(int count)
{
    if (count == m_completed)
        return;
    m_completed = count;
    // The label's width can change with the number, as from 9 to 10, so the button is told of new
    // content and not merely repainted.
    m_counter->contentChanged();
    refreshStats();
}

void BoardHeader::setBurnedCount(int count)
{
    // This count shows only in the popover, so the counter button needs no refresh.
    m_burned = count;
    refreshStats();
}

void BoardHeader::setActiveCount(int count)
{
    m_active = count;
    refreshStats();
}

void BoardHeader::refreshStats()
{
    if (m_popover)
        m_popover->setCounts(m_completed, m_burned, m_active);
}

void BoardHeader::setShowSearch(bool show)
{
    if (show == m_showSearch)
        return;
    m_showSearch = show;
    // Relies on the plate added in the constructor. The glyph's colour is picked while painting,
    // hence the update() after it.
    m_search->hoverPlate()->setActive(show);
    m_search->update();
}

void BoardHeader::setShowStats(bool show)
{
    if (show == m_showStats)
        return;
    // Must be set before hide(): hiding runs the closed handler at once, and with the flag still
    // true it would emit showStatsChanged(false) on top of the click handler's own signal.
    m_showStats = show;
    if (!m_popover)
        return;
    // The popover is placed by the counter's position on screen, so it opens only while the header
    // is visible.
    if (show && isVisible())
        m_popover->popUpBelow(m_counter);
    else if (!show)
        m_popover->hide();
}
