/*
 * Draws the ashes popup and turns clicks into the three callbacks given at construction. The
 * constructor builds the fixed parts once; setBurned stores the notes weakly and rebuild replaces
 * the row widgets, sizes the list to them and centres the panel. Rows measure their own text, so
 * the list's height follows from its width. A press on the panel stops there, while a left press
 * on the backdrop around it closes.
 */
#include "board/AshesOverlay.h"

#include "look/BoardPopupLook.h"
#include "look/LiquidGlass.h"
#include "look/CardFaceFonts.h"
#include "model/Task.h"
#include "model/TextPreview.h"
#include "platform/SymbolIcon.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFont boardFont(qreal px, QFont::Weight weight) { return CardFaceFonts::font(px, weight); }

// The panel: "#1A1A1A" in a rounded rectangle of radius 14 with a faint white rim. Clicks
// inside it that no button takes do nothing (they never reach the backdrop).
class AshesPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the centre of the 1-wide rim on pixel centres, so the rim
        // stays sharp and is not cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = LiquidGlass::continuousRoundedRect(r, 14);
        p.fillPath(shape, QColor(0x1A, 0x1A, 0x1A));
        p.setPen(QPen(QColor(255, 255, 255, qRound(0.1 * 255)), 1));
        p.drawPath(shape);
    }
    // An ignored press would travel up to the overlay, whose handler closes the popup.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

// One ash: the note's text (two lines at most) and "Revive", on a faint rounded plate.
class AshesRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(LiquidGlass::continuousRoundedRect(rect(), 8), QColor(255, 255, 255, qRound(0.06 * 255)));
    }
};

// A note's text: wraps between words, or anywhere inside a word too long for the line, and
// stops after two lines (the second elided). It never asks for more width than it gets, so
// "Revive" beside it always shows.
class AshText : public QWidget {
public:
    AshText(const QString &text, const QFont &font, QWidget *parent) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("AshesText"));
        setFont(font);
        // Ignored lets the layout give the text whatever width is left beside the button, however
        // long the note is; the height then depends on that width, hence the height-for-width
        // flag.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAccessibleName(text);
    }

    bool hasHeightForWidth() const override { return true; }
    // Rounded up so that the last line is not clipped: two lines of 13.2 need 26.4 and get 27.
    int heightForWidth(int width) const override { return int(std::ceil(lines(width).size() * lineHeight())); }
    // Before the first layout the width can be 0, so at least 1 is measured.
    QSize sizeHint() const override { return QSize(0, heightForWidth(std::max(width(), 1))); }
    QSize minimumSizeHint() const override { return QSize(0, int(std::ceil(lineHeight()))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(QColor(255, 255, 255, qRound(0.85 * 255)));
        const QStringList shown = lines(width());
        const qreal line = lineHeight();
        // The whole note's direction decides the side, so both lines align alike even if one of
        // them holds only text of the other direction.
        const Qt::Alignment align = m_text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
        for (int i = 0; i < shown.size(); ++i)
            p.drawText(QRectF(0, i * line, width(), line), align | Qt::AlignVCenter | Qt::TextSingleLine, shown.at(i));
    }

private:
    qreal lineHeight() const { return QFontMetricsF(font()).lineSpacing(); }

    // At most two lines for `width`; the second carries the rest, elided.
    QStringList lines(int width) const
    {
        const qreal w = std::max(width, 1);
        QString flat = m_text;
        // Line breaks become spaces so that short paragraphs share the two lines. The swap is one
        // character for one, and the layout is built from this same string, so its positions index
        // it directly.
        flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QTextLayout layout(flat, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList out;
        // Stays -1 when everything fits on one line; otherwise it is where the second line starts.
        int restFrom = -1;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's start and length are read, because it
            // decides where the line breaks.
            line.setLineWidth(w);
            // The second line is used only for its start. Everything from there on goes to the
            // elision below, which cuts it with an ellipsis if it is too wide, so no third line is
            // laid out.
            if (out.size() == 1) {
                restFrom = line.textStart();
                break;
            }
            out << flat.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (restFrom >= 0)
            out << QFontMetricsF(font()).elidedText(flat.mid(restFrom).trimmed(), Qt::ElideRight, w);
        // At least one entry comes back, so even an empty note keeps the height of one line.
        if (out.isEmpty())
            out << QString();
        return out;
    }

    QString m_text;
};

// The close button: the "xmark" symbol at 10 points bold, white at 0.5.
class CloseButton : public QPushButton {
public:
    explicit CloseButton(QWidget *parent) : QPushButton(parent)
    {
        setFixedSize(18, 18);
        setCursor(Qt::ArrowCursor);
        setFlat(true);
        // A click here leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("AshesClose"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        SymbolIcon::paintAt(p, QStringLiteral("xmark"), QRectF(rect()).center(), 10,
                            QColor(255, 255, 255, qRound(0.5 * 255)), SymbolIcon::Weight::bold);
    }
};

QString plainButtonStyle(const QString &color, const QString &extra = QString())
{
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 0; %2 }")
        .arg(color, extra);
}

} // namespace

AshesOverlay::AshesOverlay(QList<Task *> burned, std::function<void()> onClose, std::function<void(Task &)> onRevive,
                           std::function<void()> onSweep, QWidget *parent)
    : QWidget(parent), m_onClose(std::move(onClose)), m_onRevive(std::move(onRevive)), m_onSweep(std::move(onSweep))
{
    setObjectName(QStringLiteral("AshesOverlay"));
    // The backdrop is painted whole in paintEvent, so Qt need not fill a background first.
    setAttribute(Qt::WA_NoSystemBackground);

    m_panel = new AshesPanel(this);
    m_panel->setObjectName(QStringLiteral("AshesPanel"));
    m_panel->setFixedWidth(panelWidth);
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    // The layout holds the panel at its size hint, so the panel grows and shrinks as the list and
    // the labels are shown, hidden or resized.
    m_column->setSizeConstraint(QLayout::SetFixedSize);

    // Title row: the flame and "Ashes" in "#FF6B4A", then the close button at the far end.
    auto *title = new QHBoxLayout();
    title->setSpacing(4);
    const QColor ember(0xFF, 0x6B, 0x4A);
    // One 13-point label: the flame at the text's size, then "Ashes".
    auto *flame = new QLabel(m_panel);
    flame->setObjectName(QStringLiteral("AshesFlame"));
    flame->setPixmap(
        SymbolIcon::pixmap(QStringLiteral("flame.fill"), 13, ember, SymbolIcon::Weight::bold, devicePixelRatioF()));
    auto *titleText = new QLabel(tr("Ashes"), m_panel);
    titleText->setObjectName(QStringLiteral("AshesTitle"));
    titleText->setTextFormat(Qt::PlainText);
    titleText->setFont(boardFont(13, QFont::Bold));
    titleText->setStyleSheet(QStringLiteral("color: #FF6B4A;"));
    auto *close = new CloseButton(m_panel);
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    title->addWidget(flame);
    title->addWidget(titleText);
    title->addStretch(1);
    title->addWidget(close);
    m_column->addLayout(title);

    m_empty = new QLabel(tr("No ashes yet."), m_panel);
    m_empty->setObjectName(QStringLiteral("AshesEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setFont(boardFont(11, QFont::Normal));
    m_empty->setStyleSheet(QStringLiteral("color: rgba(255,255,255,128);"));
    m_column->addWidget(m_empty);

    m_scroll = new QScrollArea(m_panel);
    m_scroll->setObjectName(QStringLiteral("AshesList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The panel's width less its two 16-point margins: 300 - 32 = 268. The sweep button below uses
    // the same width.
    m_scroll->setFixedWidth(panelWidth - 32);
    BoardPopupLook::apply(m_scroll->verticalScrollBar()); // a dark scroll indicator
    m_column->addWidget(m_scroll);

    m_sweep = new QPushButton(tr("Sweep all ashes"), m_panel);
    m_sweep->setObjectName(QStringLiteral("AshesSweep"));
    m_sweep->setFont(boardFont(11, QFont::Bold));
    m_sweep->setFixedWidth(panelWidth - 32);
    m_sweep->setFocusPolicy(Qt::NoFocus);
    m_sweep->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; border-radius: 8px;"
                                          " padding: 8px 0; background: rgba(255,59,48,64); }"));
    connect(m_sweep, &QPushButton::clicked, this, [this] {
        if (m_onSweep)
            m_onSweep();
    });
    m_column->addWidget(m_sweep);

    // Comes last because rebuild uses the panel, the empty label, the list and the sweep button
    // made above.
    setBurned(burned);
}

void AshesOverlay::setBurned(const QList<Task *> &burned)
{
    // The notes are kept as weak pointers, so one destroyed while the overlay is open turns null
    // instead of dangling.
    m_burned.clear();
    for (Task *t : burned)
        m_burned.append(t);
    rebuild();
}

// Makes all rows anew from the notes still alive. The order matters: visibility first, then the
// rows, then the list's height, and the panel's size and place last, since each depends on the one
// before.
void AshesOverlay::rebuild()
{
    QList<Task *> live;
    for (const QPointer<Task> &t : m_burned) {
        if (t)
            live.append(t.data());
    }
    // Judged by the living notes, so a list whose notes have all been destroyed shows the empty
    // label, without list or sweep button.
    const bool empty = live.isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    m_sweep->setVisible(!empty);

    auto *rows = new QWidget();
    rows->setObjectName(QStringLiteral("AshesRows"));
    auto *stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    const QFont textFont = boardFont(11, QFont::Medium);
    for (Task *task : live) {
        auto *row = new AshesRow(rows);
        row->setObjectName(QStringLiteral("AshesRow"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(8, 8, 8, 8);
        // Two lines show; the text laid out is only a little more than that.
        auto *text = new AshText(TextPreview::head(task->text(), 3, 600), textFont, row);
        auto *revive = new QPushButton(tr("Revive"), row);
        revive->setObjectName(QStringLiteral("AshesRevive"));
        revive->setFont(boardFont(10, QFont::DemiBold));
        revive->setFocusPolicy(Qt::NoFocus);
        revive->setStyleSheet(plainButtonStyle(QStringLiteral("#FFE169")));
        // The row can outlive its note, so the click handler holds the note weakly and does
        // nothing once it is gone.
        QPointer<Task> guarded(task);
        connect(revive, &QPushButton::clicked, this, [this, guarded] {
            if (guarded && m_onRevive)
                m_onRevive(*guarded);
        });
        h->addWidget(text, 1);
        h->addWidget(revive, 0, Qt::AlignVCenter);
        stack->addWidget(row);
    }
    stack->addStretch(0);
    m_rows = rows;
    m_scroll->setWidget(rows); // deletes the previous rows
    // The rows' height at the list's own width: the list is exactly as tall as they are.
    const int listWidth = m_scroll->width();
    // The text wraps, so the rows' height is only known for a given width. Without rows nothing in
    // the stack depends on width, and the plain size hint serves.
    const int needed = stack->hasHeightForWidth() ? stack->totalHeightForWidth(listWidth) : rows->sizeHint().height();
    rows->resize(listWidth, needed);
    // The list is as tall as its rows up to the limit: rows needing 120 get 120, rows needing 400
    // get 180 and scroll, and no rows give 1.
    m_scroll->setFixedHeight(std::min(listMaxHeight, std::max(1, needed)));
    m_panel->adjustSize();
    placePanel();
}

void AshesOverlay::placePanel()
{
    m_panel->adjustSize();
    const QSize s = m_panel->size();
    // Centres the panel: in an 800-wide overlay a 300-wide panel starts at 250. In an overlay
    // smaller than the panel the offset is negative, and the panel overhangs both sides evenly.
    m_panel->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void AshesOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(0.72 * 255)));
}

void AshesOverlay::mousePressEvent(QMouseEvent *event)
{
    // Every button's press is taken, so none reaches the board beneath, but only the left one
    // closes.
    event->accept();
    if (event->button() == Qt::LeftButton && m_onClose)
        m_onClose();
}

void AshesOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel's place is computed from the overlay's size, so it has to be set again after each
    // resize.
    placePanel();
}
