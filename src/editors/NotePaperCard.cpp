/*
 * Draws the paper card and hosts its text field and stamp badge. Typing runs from the field's
 * textChanged through typedText to the textEdited callback, while setText raises m_syncing so that
 * text put in by code does not come back as an edit. setPaper and setStamp keep their value and
 * update the card only when it differs. layoutChildren places the children from the card's fixed
 * size, and paintEvent draws the paper, band, foot shading and outline in that order.
 */
#include "editors/NotePaperCard.h"

#include "look/LiquidGlass.h"
#include "look/CardFaceFonts.h"
#include "look/CardFaceShadow.h"
#include "look/PaperTextureView.h"
#include "look/StampBadgeView.h"
#include "model/ColorHex.h"
#include "model/NoteText.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace {
constexpr qreal fieldFontSize = 14.5;
constexpr int linesShown = 4;
constexpr qreal padH = 12;
constexpr qreal padTop = 10;
constexpr qreal footHeight = 12;

QString typedText(const QTextEdit *field) { return NoteText::typed(*field->document()); }
} // namespace

NotePaperCard::NotePaperCard(const QString &placeholder, std::function<void(const QString &)> textEdited,
                             QWidget *parent)
    : QWidget(parent), m_textEdited(std::move(textEdited))
{
    setObjectName(QStringLiteral("notePaperCard"));
    setFixedSize(cardWidth, cardHeight);

    m_text = new QTextEdit(this);
    // Pasted text loses its formatting, so the document holds plain characters in the one font set
    // below.
    m_text->setAcceptRichText(false);
    m_text->setObjectName(QStringLiteral("noteTextField"));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab moves on to the next control, so it cannot type a tab character into the note.
    m_text->setTabChangesFocus(true);
    m_text->setPlaceholderText(placeholder);
    m_text->setAccessibleName(placeholder);
    // Without the document's own margin, the text starts at the field's edge and the height worked
    // out in layoutChildren is all for lines.
    m_text->document()->setDocumentMargin(0);
    m_text->setFont(CardFaceFonts::font(fieldFontSize, QFont::Bold, CardFaceFonts::Design::rounded));
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setAutoFillBackground(false);
    m_text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, QColor(0, 0, 0, qRound(0.88 * 255)));
    pal.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, qRound(0.32 * 255)));
    pal.setColor(QPalette::Highlight, QColor(0, 0, 0, 60));
    pal.setColor(QPalette::HighlightedText, QColor(0, 0, 0, qRound(0.88 * 255)));
    m_text->setPalette(pal);
    connect(m_text, &QTextEdit::textChanged, this, [this] {
        if (!m_syncing && m_textEdited)
            m_textEdited(typedText(m_text));
    });

    m_badge = new StampBadgeView(TaskStamp::none, this);
    // The badge overlaps the top of the text field, so clicks on it must pass through to the
    // field.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();
    layoutChildren();
}

QString NotePaperCard::text() const { return typedText(m_text); }

void NotePaperCard::setText(const QString &text)
{
    // Setting the same text again would reset the caret and the undo history, so it stops here.
    // The incoming text is converted first because typedText is what it is compared with.
    if (NoteText::separatorsAsLineBreaks(text) == typedText(m_text))
        return;
    // setPlainText emits textChanged before it returns; the flag must be up around the call, or
    // the callback would run as if the user had typed.
    m_syncing = true;
    // The note opens at its first line, the caret before it.
    m_text->setPlainText(text);
    m_syncing = false;
}

void NotePaperCard::setPaper(const QString &colorHex, PaperTheme theme)
{
    if (colorHex == m_colorHex && theme == m_theme)
        return;
    m_colorHex = colorHex;
    m_theme = theme;
    update();
}

void NotePaperCard::setStamp(TaskStamp stamp)
{
    if (stamp == m_stamp)
        return;
    m_stamp = stamp;
    m_badge->setStamp(stamp);
    m_badge->setVisible(stamp != TaskStamp::none);
    layoutChildren();
}

QColor NotePaperCard::bandColor(const QColor &paper)
{
    // The clamp stops dark channels at zero: 0.41 becomes 0.33, but 0.05 becomes 0 rather than a
    // negative value. Alpha is passed on unchanged.
    const auto shift = [](float v) { return std::clamp(v - 0.08f, 0.0f, 1.0f); };
    return QColor::fromRgbF(shift(paper.redF()), shift(paper.greenF()), shift(paper.blueF()), paper.alphaF());
}

void NotePaperCard::paintShadow(QPainter &painter, const QRectF &cardRect, qreal devicePixelRatio)
{
    const struct {
        qreal opacity, radius;
        QPointF offset;
    } shadows[] = {{0.28, 10, QPointF(1.5, 7)}, {0.1, 1.5, QPointF(0, 1)}};
    for (const auto &s : shadows) {
        const QPixmap pm = CardFaceShadow::roundedRect(
            cardRect.size(), cornerRadius, QColor(0, 0, 0, qRound(s.opacity * 255)), s.radius, devicePixelRatio);
        const int spread = CardFaceShadow::spread(s.radius);
        // The pixmap carries a blurred margin of `spread` on each side, so it starts that far up
        // and left of the offset card corner.
        painter.drawPixmap(cardRect.topLeft() + s.offset - QPointF(spread, spread), pm);
    }
}

void NotePaperCard::layoutChildren()
{
    // Room for four lines as the field itself lays them out (its screen's metrics).
    const QFontMetricsF fm(m_text->font(), m_text);
    // The larger of the two metrics counts, rounded up once for all the lines: at 20.3 per line,
    // 81.2 becomes 82, and 4 spare pixels make 86.
    const int fieldHeight = int(std::ceil(std::max(fm.lineSpacing(), fm.height()) * linesShown)) + 4;
    m_text->setGeometry(int(padH), int(bandHeight + padTop), int(cardWidth - 2 * padH), fieldHeight);
    if (m_stamp != TaskStamp::none) {
        const QSize s = m_badge->sizeHint();
        // The badge keeps a gap of 10 to the card's right edge, so one 40 wide starts at 250.
        // raise() keeps it above the field.
        m_badge->setGeometry(cardWidth - 10 - s.width(), 16, s.width(), s.height());
        m_badge->raise();
    }
}

void NotePaperCard::resizeEvent(QResizeEvent *) { layoutChildren(); }

void NotePaperCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, cardWidth, cardHeight);
    const QPainterPath shape = LiquidGlass::continuousRoundedRect(r, cornerRadius);
    const QColor paper = colorFromHex(m_colorHex);
    p.save();
    p.setClipPath(shape);
    PaperTexture::paint(p, r, m_theme, paper);
    p.fillRect(QRectF(0, 0, r.width(), bandHeight), bandColor(paper));
    p.fillRect(QRectF(0, bandHeight - 0.6, r.width(), 0.6), QColor(255, 255, 255, qRound(0.22 * 255)));
    QLinearGradient foot(0, r.height() - footHeight, 0, r.height());
    foot.setColorAt(0, QColor(0, 0, 0, 0));
    foot.setColorAt(1, QColor(0, 0, 0, qRound(0.055 * 255)));
    p.fillRect(QRectF(0, r.height() - footHeight, r.width(), footHeight), foot);
    // Dropping the clip here lets the outline below be drawn along the shape's edge without being
    // cut by that same shape.
    p.restore();
    QPen stroke(QColor(0, 0, 0, qRound(0.12 * 255)));
    stroke.setWidthF(0.7);
    p.setPen(stroke);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
