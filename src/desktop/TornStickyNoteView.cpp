/*
 * Draws one note on the desktop, either as a tilted sheet of paper or as a small tab, and turns
 * mouse and keyboard input on it into edits, ticks and a crush. Which face shows is not stored but
 * worked out on demand from hover, editing and crush state, so a change to any of these has to
 * bring the child widgets, the painting and the announced outline up to date. The paper is drawn
 * once into a cached pixmap in its own flat coordinates and then placed by a transform; hit tests
 * run the inverse of that transform. Changes to the task arrive by its own signal, which drops the
 * cache, and by the event bus, which rebuilds the whole face. The text editor and the falling
 * strips are real child widgets, created and removed by two sync methods that can be called
 * repeatedly.
 */
#include "desktop/TornStickyNoteView.h"

#include "desktop/HoverBridge.h"
#include "desktop/LiftedPaperShape.h"
#include "desktop/PaperShredView.h"
#include "look/CardFaceFonts.h"
#include "look/CardFaceShadow.h"
#include "look/PaperTextureView.h"
#include "look/StampBadgeView.h"
#include "look/WashiTapeView.h"
#include "model/ColorHex.h"
#include "model/Events.h"
#include "model/NoteText.h"
#include "model/StickyChecklist.h"
#include "model/SettingsKeys.h"
#include "model/Task.h"
#include "model/TextPreview.h"
#include "platform/Defaults.h"
#include "platform/SymbolIcon.h"
#include "platform/store/ModelContext.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using CardFaceFonts::Design;

constexpr qreal margin = 10; // room for the shadows and the tilt
// The paper follows the widget's size only between these two limits. paperRect() centres it in
// whatever room is left.
constexpr qreal paperMin = 180;
constexpr qreal paperMax = 360;
constexpr qreal inset = 14; // the content column inside the paper
constexpr qreal columnSpacing = 10;
constexpr qreal buttonSide = 22;
constexpr qreal resizeBand = 8;   // of the paper along each edge, short of the header buttons
constexpr qreal cornerReach = 20; // along an edge from a corner
constexpr qreal editingRowHeight = 26;
constexpr qreal errorLineHeight = 14;
// Applies at rest only; paperTransform() eases it to zero while the crushed turn and scale take
// over.
constexpr double restingPitch = -4.5; // degrees about the top edge
constexpr double crushedTurn = 40;
constexpr double crushedScale = 0.12;

QColor black(qreal opacity) { return QColor(0, 0, 0, qRound(opacity * 255)); }
QColor white(qreal opacity) { return QColor(255, 255, 255, qRound(opacity * 255)); }

QFont footerFont() { return CardFaceFonts::font(10, QFont::Bold); }
QFont tabFont() { return CardFaceFonts::font(12, QFont::DemiBold, Design::rounded); }

struct HeaderButton {
    const char *symbol;
    const char *tooltip;
    bool red;
};
// An entry's index is its identity: headerButtonRects() returns rectangles in this order,
// paintFull() and the tooltip look entries up by it, and mouseReleaseEvent() switches on 0, 1 and
// the rest. Reordering the entries means changing that switch too.
constexpr HeaderButton headerButtons[] = {
    {"pencil", "Edit note", false},
    {"arrow.down.right.and.arrow.up.left", "Return to main list", false},
    {"checkmark", "Complete note", true},
};

// Abbreviated month, day, hour and minute, with the AM/PM marker where the locale uses one.
QString dueText(const QDateTime &due)
{
    const QLocale locale;
    // Qt writes the marker as AP, ap or Ap in its format strings, hence the case-insensitive
    // search. Five past three in the afternoon on 3 March gives "Mar 3, 3:05 PM" in an English
    // twelve-hour locale and "Mar 3, 15:05" in a twenty-four-hour one; the order of month and day
    // is fixed.
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1String("ap"), Qt::CaseInsensitive);
    return locale.toString(due.date(), QStringLiteral("MMM d")) + QStringLiteral(", ")
        + locale.toString(due.time(), twelveHour ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm"));
}

} // namespace

// The services are copied into m_services before m_crush takes the parameter by move. That holds
// because m_services is declared first in the class, and members are initialised in declaration
// order.
TornStickyNoteView::TornStickyNoteView(Task *task, HoverBridge *hover, std::function<void()> onRedock,
                                       DesktopNoteServices services, QWidget *parent)
    : QWidget(parent), m_task(task), m_id(task ? task->id() : QUuid()), m_key(task ? task->idText() : QString()),
      m_hover(hover), m_onRedock(std::move(onRedock)), m_services(services), m_crush(std::move(services), {})
{
    setObjectName(QStringLiteral("tornStickyNoteView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // The crush is a member as well as a child. Members are destroyed before the QObject base
    // deletes its children, so it has left the child list by then and is not deleted twice.
    m_crush.setParent(this);
    // The first three hooks stay empty until the window supplies them through setCrushHooks().
    m_crush.setHooks({{}, {}, {}, m_onRedock, [this] { return crushPicture(); }});
    m_crush.crushingChanged = [this](bool crushing, bool springBack) { crushingChanged(crushing, springBack); };

    m_crushAnimation.setStartValue(0.0);
    // Progress affects only the transform and the opacity, not the cached paper, so a plain
    // repaint is enough for each step.
    connect(&m_crushAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_crushProgress = value.toDouble();
        update();
    });

    // Hovering or tucking can switch the face, and with it whether the editor may be open and
    // which outline is painted.
    if (m_hover)
        connect(m_hover, &HoverBridge::changed, this, [this] {
            syncEditor();
            update();
            emit shapeChanged();
        });
    // This path only drops the cached paper. The bus signal below goes further and also resets a
    // press under way and the strips.
    if (task)
        connect(task, &PersistentModel::changed, this, &TornStickyNoteView::invalidate);
    connect(&m_services.bus(), &Events::taskDidUpdate, this, &TornStickyNoteView::onTaskDidUpdate);
}

TornStickyNoteView::~TornStickyNoteView() = default;

void TornStickyNoteView::setCrushHooks(std::function<QRectF()> windowFrame, std::function<void()> hideForFlight,
                                       std::function<void()> flightEnded)
{
    // setHooks() is given a full set, so the return and picture hooks from the constructor are
    // passed again here along with the window's three.
    m_crush.setHooks({std::move(windowFrame), std::move(hideForFlight), std::move(flightEnded), m_onRedock,
                      [this] { return crushPicture(); }});
}

Task *TornStickyNoteView::task() const { return m_task.data(); }

double TornStickyNoteView::restingAngle() const { return DesktopNoteRules::restingAngle(m_id); }

DesktopNoteRules::Face TornStickyNoteView::currentFace() const
{
    // Without a hover bridge the note counts as neither tucked nor hovered.
    return DesktopNoteRules::face(m_hover && m_hover->tucked(), m_hover && m_hover->isHovered(), isEditing(),
                                  isCrushing());
}

bool TornStickyNoteView::headerButtonsShown() const
{
    return currentFace() == DesktopNoteRules::Face::full
        && DesktopNoteRules::headerButtonsVisible(m_hover && m_hover->isHovered(), isEditing(), isCrushing());
}

QString TornStickyNoteView::completionEffect() const
{
    // An unset preference reads as "crush". syncShred() compares this value with "shred" alone, so
    // other values simply bring no strips.
    return m_services.settings().stringValue(SettingsKeys::completionEffect).value_or(QStringLiteral("crush"));
}

bool TornStickyNoteView::reduceMotion() const { return m_services.reduceMotion && m_services.reduceMotion(); }

// Geometry.

QRectF TornStickyNoteView::paperRect() const
{
    // A widget of 300 by 300 gives a paper of 280 by 280 at (10, 10). One of 500 by 500 leaves an
    // area of 480, cut to 360 and centred, so the paper starts at (70, 70). Under 200 the paper
    // keeps its 180 and runs into the margin.
    const QRectF area = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const QSizeF size(std::clamp(area.width(), paperMin, paperMax), std::clamp(area.height(), paperMin, paperMax));
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QTransform TornStickyNoteView::paperTransform() const
{
    const QRectF paper = paperRect();
    const QSizeF s = paper.size();
    const QPointF topCentre(s.width() / 2, 0);
    const QPointF centre(s.width() / 2, s.height() / 2);
    const double p = m_crushProgress;
    const double pitch = restingPitch * (1 - p);
    const double scale = 1 - (1 - crushedScale) * p;
    const double turn = restingAngle() + (crushedTurn - restingAngle()) * p;

    // Moving the top centre to the origin before the turn and back afterwards keeps the top edge
    // in place while the rest of the sheet tips.
    QTransform pitchAbout = QTransform::fromTranslate(-topCentre.x(), -topCentre.y());
    pitchAbout *= QTransform().rotate(pitch, Qt::XAxis);
    pitchAbout *= QTransform::fromTranslate(topCentre.x(), topCentre.y());
    QTransform scaleAbout = QTransform::fromTranslate(-centre.x(), -centre.y());
    scaleAbout *= QTransform::fromScale(scale, scale);
    scaleAbout *= QTransform().rotate(turn);
    scaleAbout *= QTransform::fromTranslate(centre.x(), centre.y());
    // With QTransform the left factor applies first: the sheet is pitched, then scaled and turned
    // about its centre, and only then moved to its place in the widget. Another order would turn
    // it about the wrong point.
    return pitchAbout * scaleAbout * QTransform::fromTranslate(paper.left(), paper.top());
}

// Fills the paper from both ends: the tape row goes at the top, the footer at the bottom, the
// editing row above the footer if one is needed, and the body takes what remains. Painting, hit
// tests and the editor's geometry share this result, so they agree on where things are.
TornStickyNoteView::PaperLayout TornStickyNoteView::paperLayout() const
{
    PaperLayout out;
    out.size = paperRect().size();
    const qreal w = out.size.width();
    const qreal h = out.size.height();
    const qreal innerW = std::max(1.0, w - 2 * inset);
    const TaskStamp stamp = m_task ? m_task->stamp() : TaskStamp::none;
    // The factor 1.12 is the vertical scale paperPixmap() gives the tape; the two have to change
    // together. A taller stamp makes the row higher.
    const qreal rowH = std::max(WashiTape::height * 1.12, StampBadge::size(stamp).height());
    out.tapeRow = QRectF(inset, inset, innerW, rowH);

    const QFontMetricsF fm = CardFaceFonts::metrics(footerFont());
    const qreal footerH = fm.ascent() + fm.descent();
    out.footer = QRectF(inset, h - inset - footerH, innerW, footerH);
    qreal bottom = out.footer.top() - columnSpacing;
    if (isEditing()) {
        // The row takes 26, or 26 + 10 + 14 = 50 once a failed save adds its error line.
        const qreal rowsH = editingRowHeight + (m_edit.saveError() ? columnSpacing + errorLineHeight : 0);
        out.editingRow = QRectF(inset, bottom - rowsH, innerW, rowsH);
        bottom = out.editingRow.top() - columnSpacing;
    }
    const qreal bodyTop = out.tapeRow.bottom() + columnSpacing;
    // When the rows above and below leave no room, the body shrinks to zero height instead of
    // going negative.
    const qreal maxH = std::max(0.0, bottom - bodyTop);
    out.bodyLayout = StickyChecklistBody::layout(m_task ? m_task->text() : QString(), 14, 4, innerW, maxH);
    // While editing, the body claims all the free height so that the field can fill it. Otherwise
    // it ends with the text, and a double click on the blank paper below does not count as one on
    // the text.
    out.body = QRectF(inset, bodyTop, innerW, isEditing() ? maxH : std::min(out.bodyLayout.height, maxH));
    return out;
}

QRectF TornStickyNoteView::bodyRect() const { return paperLayout().body; }

// Works from the right edge leftwards and prepends, so the list still runs in the order of
// headerButtons. With the paper's right edge at 290 the last button spans 260 to 282, the middle
// one 232 to 254 and the first 204 to 226. The tilt is left out, as the buttons are painted
// upright.
QList<QRectF> TornStickyNoteView::headerButtonRects() const
{
    // On the paper, which stops growing before the window does.
    const QRectF paper = paperRect();
    QList<QRectF> rects;
    qreal right = paper.right() - 8;
    for (int i = int(std::size(headerButtons)) - 1; i >= 0; --i) {
        rects.prepend(QRectF(right - buttonSide, paper.top() + 8, buttonSide, buttonSide));
        right -= buttonSide + 6;
    }
    return rects;
}

Qt::Edges TornStickyNoteView::resizeEdgesAt(QPointF pos) const
{
    if (!m_task || (m_hover && m_hover->tucked()) || isCrushing())
        return {};
    const QSizeF s = paperRect().size();
    // The point is taken back to the flat sheet, so the comparisons below can use straight edges
    // although the paper is drawn tilted.
    const QPointF q = paperTransform().inverted().map(pos);
    // The bands reach into the margin beside the paper, and no further.
    if (q.x() < -margin || q.x() > s.width() + margin || q.y() < -margin || q.y() > s.height() + margin)
        return {};
    // The lower edge is not straight, so its height is asked for at this very x.
    const qreal bottom = LiftedPaperShape::bottomAt(s, q.x());
    Qt::Edges edges;
    if (q.x() < resizeBand)
        edges |= Qt::LeftEdge;
    if (q.x() > s.width() - resizeBand)
        edges |= Qt::RightEdge;
    if (q.y() < resizeBand)
        edges |= Qt::TopEdge;
    // The lower band runs from 8 above the edge to 10 below it. Further down there is no paper,
    // and a left or right edge already found is discarded as well.
    if (q.y() > bottom - resizeBand && q.y() < bottom + margin)
        edges |= Qt::BottomEdge;
    else if (q.y() >= bottom + margin)
        return {}; // under the lifted corner, off the paper
    // Corners reach further along each edge than the bands are deep.
    if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
        if (q.x() < cornerReach)
            edges |= Qt::LeftEdge;
        if (q.x() > s.width() - cornerReach)
            edges |= Qt::RightEdge;
    }
    // On a sheet of 280 by 280, the point (3, 15) lies in the left band only, but 15 is under the
    // corner reach of 20, so it resizes by the top left corner. The point (15, 100) is in no band
    // and stays without an edge.
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        if (q.y() < cornerReach)
            edges |= Qt::TopEdge;
        if (q.y() > bottom - cornerReach)
            edges |= Qt::BottomEdge;
    }
    return edges;
}

QRectF TornStickyNoteView::tabRect() const
{
    // The tab hugs the top right corner, 6 in from the sides. In a widget 300 wide it is 196 wide
    // and starts at 98; in a narrow one it gives up width to fit.
    const QRectF area = QRectF(rect()).adjusted(6, 6, -6, -6);
    const qreal w = std::min<qreal>(196, area.width());
    return QRectF(area.right() - w, area.top(), w, 30);
}

std::optional<int> TornStickyNoteView::headerButtonAt(QPointF pos) const
{
    // Hidden buttons must not take clicks, so the hit test asks the same question as the painting.
    if (!headerButtonsShown())
        return std::nullopt;
    const QList<QRectF> rects = headerButtonRects();
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(pos))
            return i;
    }
    return std::nullopt;
}

std::optional<qsizetype> TornStickyNoteView::boxAt(QPointF pos) const
{
    if (currentFace() != DesktopNoteRules::Face::full || isEditing() || isCrushing())
        return std::nullopt;
    const PaperLayout l = paperLayout();
    const QPointF onPaper = paperTransform().inverted().map(pos);
    // The checklist layout counts from the body's top left corner, so that offset is taken off the
    // paper point first.
    return StickyChecklistBody::boxAt(l.bodyLayout, onPaper - l.body.topLeft());
}

// Drawing.

void TornStickyNoteView::invalidate()
{
    // An empty pixmap is the sign for paperPixmap() to draw the sheet anew at the next paint.
    m_paperCache = QPixmap();
    update();
}

void TornStickyNoteView::rebuild()
{
    ++m_renderTick;
    // A box or button remembered from before the change may no longer be what lies under the
    // pointer, so a pending click is dropped.
    m_pressedBox.reset();
    m_pressedButton.reset();
    // The face is built anew: falling strips start over.
    delete m_shred;
    m_shred = nullptr;
    syncShred();
    invalidate();
}

void TornStickyNoteView::resizeEvent(QResizeEvent *)
{
    invalidate();
    syncEditor();
    syncShred();
    emit shapeChanged();
}

QPixmap TornStickyNoteView::paperPixmap()
{
    const qreal dpr = devicePixelRatioF();
    const PaperLayout l = paperLayout();
    // Only the size is compared, so a change to the note's text, colour, stamp or due date becomes
    // visible only after invalidate() has dropped the pixmap.
    if (!m_paperCache.isNull() && m_paperCache.deviceIndependentSize() == l.size)
        return m_paperCache;
    if (!m_task || l.size.isEmpty())
        return QPixmap();
    // Widget size, margin and paper limits are whole numbers, so rounding up leaves the size as it
    // is.
    const QSize size(qCeil(l.size.width()), qCeil(l.size.height()));
    QImage img = CardFaceFonts::image(size, dpr);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const QRectF paper(QPointF(0, 0), l.size);
        const QString hex = m_task->colorHex();
        const QColor base = colorFromHex(hex);
        p.save();
        // The texture, shading, tape and text below are all cut to the lifted outline, until the
        // matching restore.
        p.setClipPath(LiftedPaperShape::path(paper));
        PaperTexture::paint(p, paper, m_task->paperTheme(), base);
        // The darker strip along the top and the light line under it.
        p.fillRect(QRectF(0, 0, paper.width(), 22), black(0.065));
        p.fillRect(QRectF(0, 22, paper.width(), 0.6), white(0.22));
        // The shading of the lifted lower edge.
        QLinearGradient lift(0, paper.height() - 38, 0, paper.height());
        lift.setColorAt(0, QColor(0, 0, 0, 0));
        lift.setColorAt(0.5, black(0.06));
        lift.setColorAt(1, white(0.25));
        p.fillRect(QRectF(0, paper.height() - 38, paper.width(), 38), lift);
        QLinearGradient sheen(0, 0, 0, paper.height());
        sheen.setColorAt(0, black(0.075));
        sheen.setColorAt(0.5, QColor(0, 0, 0, 0));
        sheen.setColorAt(1, white(0.1));
        p.fillRect(paper, sheen);

        // Tape centred in the first row, the stamp at its end.
        p.save();
        p.translate(l.tapeRow.center());
        p.scale(1.25, 1.12);
        WashiTape::paint(p, QPointF(0, 0));
        p.restore();
        if (m_task->stamp() != TaskStamp::none) {
            const QSizeF stamp = StampBadge::size(m_task->stamp());
            StampBadge::paint(p, QPointF(l.tapeRow.right(), l.tapeRow.center().y() - stamp.height() / 2),
                              m_task->stamp());
        }

        if (!isEditing()) {
            p.save();
            // Intersecting keeps the paper's outline in force. The clip allows 2 extra at the
            // sides and top but none at the bottom, so text too long for the sheet stops before
            // the footer.
            p.setClipRect(l.body.adjusted(-2, -2, 2, 0), Qt::IntersectClip);
            StickyChecklistBody::paint(p, l.bodyLayout, l.body.topLeft());
            p.restore();
        }

        QColor ink = inkOnPaper(hex);
        ink.setAlphaF(0.8f);
        const QFont font = footerFont();
        const QFontMetricsF fm = CardFaceFonts::metrics(font);
        if (const auto due = m_task->dueDate()) {
            p.setFont(font);
            p.setPen(ink);
            // Text drawn at a point sits on its baseline, hence the ascent added to the footer's
            // top.
            p.drawText(QPointF(l.footer.left(), l.footer.top() + fm.ascent()), dueText(*due));
        }
        if (m_task->recurrence() != Recurrence::none) {
            const qreal side = SymbolIcon::boxSide(10);
            SymbolIcon::paint(p, QStringLiteral("repeat"),
                              QRectF(l.footer.right() - side, l.footer.center().y() - side / 2, side, side), ink,
                              SymbolIcon::Weight::bold);
        }
        p.restore();
        p.fillRect(QRectF(2, 0, paper.width() - 4, 0.7), white(0.18));
    }
    m_paperCache = QPixmap::fromImage(std::move(img));
    return m_paperCache;
}

void TornStickyNoteView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The task is held by a QPointer, which turns null once the task is destroyed; the translucent
    // widget then paints nothing.
    if (!m_task)
        return;
    if (currentFace() == DesktopNoteRules::Face::tab)
        paintTab(p);
    else
        paintFull(p);
}

void TornStickyNoteView::paintFull(QPainter &p)
{
    // This soft shadow lies on the desktop and does not tilt or shrink with the sheet, so it would
    // be left behind by a paper being crushed.
    if (!isCrushing()) {
        const QRectF under = paperRect();
        QPainterPath contact;
        contact.addEllipse(QRectF(under.center().x() - 95, under.bottom() - 30, 190, 30));
        CardFaceShadow::paint(p, contact, black(0.3), 13, QPointF(3, 9));
    }

    const QPixmap paper = paperPixmap();
    const QRectF paperBounds(QPointF(0, 0), paperRect().size());
    p.save();
    // Combining with the painter's present transform, instead of replacing it, keeps an offset or
    // scale that is already set.
    p.setTransform(paperTransform(), true);
    // The sheet and its two shadows fade as they shrink, and are fully transparent at the end of a
    // crush.
    p.setOpacity(1 - m_crushProgress);
    const QPainterPath shape = LiftedPaperShape::path(paperBounds);
    CardFaceShadow::paint(p, shape, black(0.11), 2, QPointF(0, 2));
    CardFaceShadow::paint(p, shape, black(0.24), 9, QPointF(2, 10));
    p.drawPixmap(QPointF(0, 0), paper);
    p.restore();

    // Painted after the restore, in widget coordinates, so that the circles land exactly on the
    // rectangles headerButtonAt() tests.
    if (headerButtonsShown()) {
        const QList<QRectF> rects = headerButtonRects();
        for (int i = 0; i < rects.size(); ++i) {
            const QRectF r = rects.at(i);
            p.setPen(Qt::NoPen);
            p.setBrush(white(0.85));
            p.drawEllipse(r);
            const QColor color = headerButtons[i].red ? QColor(0xFF, 0x3B, 0x30) : black(0.8);
            SymbolIcon::paintAt(p, QString::fromLatin1(headerButtons[i].symbol), r.center(), 10, color,
                                SymbolIcon::Weight::bold);
        }
    }
}

void TornStickyNoteView::paintTab(QPainter &p)
{
    const QRectF tab = tabRect();
    QPainterPath shape;
    shape.addRoundedRect(tab, 9, 9);
    CardFaceShadow::paint(p, shape, black(0.28), 6, QPointF(0, 3));
    p.fillPath(shape, colorFromHex(m_task->colorHex()));

    QRectF row = tab.adjusted(10, 0, -10, 0);
    // The icon is optional twice over: the callback may be unset, or it may return nothing, and
    // the text then starts 10 in from the tab's left. With an icon it starts at 10 + 16 + 7 = 33.
    if (const auto icon = m_services.appIcon ? m_services.appIcon(m_task->pinnedBundleID()) : std::nullopt) {
        const QRectF box(row.left(), row.center().y() - 8, 16, 16);
        icon->paint(&p, box.toRect());
        row.setLeft(box.right() + 7);
    }
    const QFont font = tabFont();
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(colorFromHex(QStringLiteral("#3A3010")));
    const QString head = TextPreview::head(DesktopNoteRules::firstLine(m_task->text()), 1, 400);
    // Folding runs of white space first keeps tabs and wide gaps from using up the width, which is
    // whatever the icon has left.
    const QString line = fm.elidedText(head.simplified(), Qt::ElideRight, row.width());
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
}

QRegion TornStickyNoteView::paintedRegion() const
{
    if (currentFace() == DesktopNoteRules::Face::tab) {
        // The tab's rounded ends, so no corner outside them shows.
        QPainterPath shape;
        shape.addRoundedRect(tabRect(), 9, 9);
        // The curves are flattened to a polygon with whole-number points, since a QRegion holds no
        // fractions.
        return QRegion(shape.toFillPolygon().toPolygon());
    }
    // The resting paper: a crush shrinks inside it.
    QTransform rest = paperTransform();
    if (m_crushProgress > 0) {
        // paperTransform() reads the progress from the member, so it is set to zero for one call
        // and put back at once. Nothing repaints in between, which is why a const method can do
        // this unnoticed.
        auto *self = const_cast<TornStickyNoteView *>(this);
        const double progress = std::exchange(self->m_crushProgress, 0.0);
        rest = paperTransform();
        self->m_crushProgress = progress;
    }
    const QPainterPath shape = LiftedPaperShape::path(QRectF(QPointF(0, 0), paperRect().size()));
    QRegion region(rest.map(shape).toFillPolygon().toPolygon());
    if (headerButtonsShown()) {
        // The buttons stand upright on a tilted sheet and may stick out past its outline, so their
        // circles are added to the region.
        for (const QRectF &r : headerButtonRects())
            region += QRegion(r.toAlignedRect(), QRegion::Ellipse);
    }
    return region;
}

// Input.

void TornStickyNoteView::mousePressEvent(QMouseEvent *event)
{
    // Each press starts from a clear state, so a second mouse button pressed midway cancels the
    // click begun with the first.
    m_pressedBox.reset();
    m_pressedButton.reset();
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Buttons are tried before boxes because they are painted over the paper.
    m_pressedButton = headerButtonAt(event->position());
    if (!m_pressedButton)
        m_pressedBox = boxAt(event->position());
    event->accept();
}

void TornStickyNoteView::mouseReleaseEvent(QMouseEvent *event)
{
    // Both memories are cleared before anything runs. An action needs press and release on the
    // same target, so dragging off a button or box before letting go cancels it.
    const auto button = std::exchange(m_pressedButton, std::nullopt);
    const auto box = std::exchange(m_pressedBox, std::nullopt);
    if (event->button() != Qt::LeftButton)
        return;
    if (button && headerButtonAt(event->position()) == button) {
        switch (*button) {
        case 0:
            beginEditing();
            break;
        case 1:
            redock();
            break;
        default:
            crush();
            break;
        }
        return;
    }
    // The index found at the press picks the box to flip, in the task's text as it stands now.
    if (box && boxAt(event->position()) == box && m_task)
        toggleChecklist(StickyChecklist::toggle(m_task->text(), *box));
}

void TornStickyNoteView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the text opens the editor, not the tape, the footer or the margins.
    if (event->button() != Qt::LeftButton || currentFace() != DesktopNoteRules::Face::full || isEditing()
        || isCrushing() || headerButtonAt(event->position()))
        return;
    const PaperLayout l = paperLayout();
    const QPointF onPaper = paperTransform().inverted().map(event->position());
    // A box under the pointer is there for ticking, so a double click on it does not open the
    // editor.
    if (l.body.contains(onPaper) && !StickyChecklistBody::boxAt(l.bodyLayout, onPaper - l.body.topLeft()))
        beginEditing();
}

void TornStickyNoteView::contextMenuEvent(QContextMenuEvent *event)
{
    if (currentFace() != DesktopNoteRules::Face::full)
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Edit"), this, &TornStickyNoteView::beginEditing);
    menu.addAction(QStringLiteral("Return to board"), this, &TornStickyNoteView::redock);
    menu.addAction(QStringLiteral("Crush"), this, &TornStickyNoteView::crush);
    // exec() blocks until the menu closes and runs the chosen action meanwhile, so the menu can
    // live on the stack.
    menu.exec(event->globalPos());
}

bool TornStickyNoteView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_task) {
        auto *help = static_cast<QHelpEvent *>(event);
        QString tip;
        if (currentFace() == DesktopNoteRules::Face::tab) {
            // Tooltips detect rich text by themselves. Converting the note from plain text escapes
            // its markup characters, so a note containing tags is shown literally.
            if (tabRect().contains(help->pos()))
                tip = Qt::convertFromPlainText(TextPreview::head(m_task->text(), 40, 4000));
        } else if (const auto button = headerButtonAt(help->pos())) {
            tip = QString::fromLatin1(headerButtons[*button].tooltip);
        }
        // Hiding matters when the pointer leaves a button for bare paper: the button's tip would
        // otherwise linger.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// Checklist and redraw.

void TornStickyNoteView::toggleChecklist(const QString &newText)
{
    if (!m_task)
        return;
    m_task->setText(newText);
    if (ModelContext *context = m_task->modelContext())
        context->save(); // a failure keeps the new text in memory
    // The signal also comes back to this view, where onTaskDidUpdate() rebuilds the face with the
    // new tick.
    emit m_services.bus().taskDidUpdate(m_key);
}

void TornStickyNoteView::onTaskDidUpdate(const QString &taskKey)
{
    // The empty check keeps a view made without a task from answering an event with an empty key.
    // A tab needs no rebuild, as paintTab() reads the task afresh at every paint.
    if (!m_key.isEmpty() && taskKey == m_key && currentFace() == DesktopNoteRules::Face::full)
        rebuild();
}

// Editing.

void TornStickyNoteView::beginEditing()
{
    if (!m_task)
        return;
    // The edit has to begin before the sync, because syncEditor() opens the field only when
    // isEditing() is already true.
    m_edit.begin(m_task->text());
    syncEditor();
    // The field is missing when the full face is not showing. The window is activated first, since
    // only the active window gets key presses.
    if (m_editor) {
        window()->activateWindow();
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->moveCursor(QTextCursor::End);
    }
    // The cached sheet still carries the body text, which would show through the transparent
    // field; the redraw leaves it out.
    invalidate();
}

void TornStickyNoteView::cancelEditing()
{
    m_edit.cancel();
    syncEditor();
    invalidate();
}

void TornStickyNoteView::saveEdit()
{
    if (!m_task)
        return;
    // The draft is taken from the field once more, so that what gets saved is what is on screen.
    if (m_editor)
        m_edit.setDraft(NoteText::typed(*m_editor->document()));
    m_edit.save(*m_task, m_services.bus(), m_services.scheduleReminders);
    // Whether the save worked is read from m_edit: the sync closes the editor if the edit has
    // ended, or keeps it open and shows the error line.
    syncEditor();
    invalidate();
}

// Brings the child widgets in line with the edit state and the face. It is called after each
// change to either and on resize, so an open editor is only refreshed and repositioned, not built
// again.
void TornStickyNoteView::syncEditor()
{
    const bool open = isEditing() && currentFace() == DesktopNoteRules::Face::full;
    if (!open) {
        if (m_editorBox) {
            // Gone from the screen now, not at the next turn of the loop.
            m_editorBox->hide();
            // This can run inside a click on Save or Cancel or a key press in the field, whose
            // widgets must outlive their own handlers. The pointers are cleared straight away, so
            // the next call sees a closed editor.
            m_editorBox->deleteLater();
            m_editorBox = nullptr;
            m_editor = nullptr;
            m_saveButton = nullptr;
            m_errorLabel = nullptr;
        }
        return;
    }
    if (!m_editorBox) {
        m_editorBox = new QWidget(this);
        m_editorBox->setObjectName(QStringLiteral("inPlaceEditor"));
        auto *column = new QVBoxLayout(m_editorBox);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(columnSpacing));

        // A rich-text field taking plain text: it lays each paragraph out in its own
        // direction and aligns it to its own side, as the board and the forms do.
        m_editor = new QTextEdit(m_editorBox);
        m_editor->setAcceptRichText(false);
        m_editor->setObjectName(QStringLiteral("inPlaceEditorField"));
        m_editor->setPlaceholderText(QString::fromUtf8("Write a thought…"));
        m_editor->setFrameShape(QFrame::NoFrame);
        m_editor->viewport()->setAutoFillBackground(false);
        // An alpha of 217 out of 255 is about 85 percent black.
        m_editor->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: rgba(0,0,0,217); }"));
        m_editor->setFont(CardFaceFonts::font(15, QFont::DemiBold, Design::rounded));
        m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The draft lives in m_edit, not in the field, so an editor closed by a change of face
        // reopens with its text. Filling the field before textChanged is connected keeps this from
        // being written back as typing.
        m_editor->setPlainText(m_edit.draft());
        m_editor->installEventFilter(this);
        connect(m_editor, &QTextEdit::textChanged, this, [this] {
            if (!m_editor)
                return;
            m_edit.setDraft(NoteText::typed(*m_editor->document()));
            if (m_saveButton)
                m_saveButton->setEnabled(m_edit.canSave());
        });
        column->addWidget(m_editor, 1);

        auto *row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        const QFont rowFont = CardFaceFonts::font(11, QFont::DemiBold);
        auto *checklist =
            new QPushButton(SymbolIcon::icon(QStringLiteral("checklist")), QStringLiteral("Checklist"), m_editorBox);
        checklist->setObjectName(QStringLiteral("inPlaceChecklist"));
        checklist->setToolTip(QStringLiteral("Turn lines into checkboxes"));
        connect(checklist, &QPushButton::clicked, this, [this] {
            if (!m_editor)
                return;
            m_edit.setDraft(NoteText::typed(*m_editor->document()));
            m_edit.makeChecklist();
            // Replacing the text fires textChanged, which stores the draft again and refreshes the
            // Save button. It also sends the cursor to the start, hence the move to the end.
            m_editor->setPlainText(m_edit.draft());
            m_editor->moveCursor(QTextCursor::End);
        });
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_editorBox);
        cancel->setObjectName(QStringLiteral("inPlaceCancel"));
        connect(cancel, &QPushButton::clicked, this, &TornStickyNoteView::cancelEditing);
        m_saveButton = new QPushButton(QStringLiteral("Save"), m_editorBox);
        m_saveButton->setObjectName(QStringLiteral("inPlaceSave"));
        connect(m_saveButton, &QPushButton::clicked, this, &TornStickyNoteView::saveEdit);
        for (QPushButton *b : {checklist, cancel, m_saveButton}) {
            b->setFont(rowFont);
            // Clicking these buttons leaves the keyboard focus in the field, where the event
            // filter waits for Escape.
            b->setFocusPolicy(Qt::NoFocus);
        }
        row->addWidget(checklist);
        row->addStretch(1);
        row->addWidget(cancel);
        row->addWidget(m_saveButton);
        column->addLayout(row);

        m_errorLabel = new QLabel(InPlaceEdit::failureText, m_editorBox);
        m_errorLabel->setObjectName(QStringLiteral("inPlaceError"));
        m_errorLabel->setTextFormat(Qt::PlainText);
        m_errorLabel->setFont(CardFaceFonts::font(11, QFont::DemiBold));
        column->addWidget(m_errorLabel);
        m_editorBox->show();
    }
    m_saveButton->setEnabled(m_edit.canSave());
    // Visibility follows the same flag that makes paperLayout() reserve the extra 24 for this
    // line.
    m_errorLabel->setVisible(m_edit.saveError());
    if (m_task) {
        QPalette pal = m_errorLabel->palette();
        pal.setColor(QPalette::WindowText, inkOnPaper(m_task->colorHex()));
        m_errorLabel->setPalette(pal);
    }
    // Upright over the body and the editing row; the paper's tilt is under a degree.
    const PaperLayout l = paperLayout();
    // Uniting the two rectangles also covers the gap between them, which the box's own column
    // spacing fills.
    const QRectF onPaper = l.body.united(l.editingRow);
    // mapRect() gives the upright bounding box of the tilted area, as child widgets cannot be
    // rotated.
    m_editorBox->setGeometry(paperTransform().mapRect(onPaper).toAlignedRect());
}

bool TornStickyNoteView::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the text field. When Escape has ended a move or resize the
    // editor stays open, and it takes another Escape to cancel the edit.
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape first ends a move or resize the window manager runs for this window.
        if (!(endWindowOperation && endWindowOperation()))
            cancelEditing();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Crush and return.

void TornStickyNoteView::redock()
{
    if (m_onRedock)
        m_onRedock();
}

void TornStickyNoteView::crush()
{
    // Only starts the crush; the view learns of its progress through crushingChanged().
    if (m_task)
        m_crush.crush(*m_task);
}

// grab() goes through paintEvent(), which leaves out the contact shadow and the header buttons
// only while isCrushing() is true. The picture therefore has to be taken after the crush is
// flagged, and before the animation shrinks and fades the sheet.
QImage TornStickyNoteView::crushPicture() { return grab().toImage(); }

void TornStickyNoteView::crushingChanged(bool crushing, bool springBack)
{
    m_crushAnimation.stop();
    // Starting from the current progress avoids a jump when a crush is reversed midway: one
    // stopped at 0.6 springs back from 0.6 to 0 in 200 ms.
    m_crushAnimation.setStartValue(m_crushProgress);
    m_crushAnimation.setEndValue(crushing ? 1.0 : 0.0);
    m_crushAnimation.setDuration(springBack ? 200 : 300);
    // A crush gathers speed towards its end, while a spring back slows down as it settles.
    m_crushAnimation.setEasingCurve(springBack ? QEasingCurve::OutQuad : QEasingCurve::InQuad);
    m_crushAnimation.start();
    // A crush closes the editor first, its draft dropped as Cancel drops it: no box or
    // Save button stays over the crushing paper.
    if (crushing && m_edit.isEditing()) {
        m_edit.cancel();
        syncEditor();
    }
    syncShred();
    update();
    emit shapeChanged();
}

void TornStickyNoteView::syncShred()
{
    // Strips fall only during a crush, with motion allowed, the shred effect chosen and a task to
    // take the colour from. When any of these fails, existing strips are removed.
    const bool show = isCrushing() && !reduceMotion() && completionEffect() == QLatin1String("shred") && m_task;
    if (!show) {
        delete m_shred;
        m_shred = nullptr;
        return;
    }
    if (!m_shred) {
        // The colour is handed over at construction, so a change of colour reaches the strips only
        // when rebuild() replaces them.
        m_shred = new PaperShredView(colorFromHex(m_task->colorHex()), this);
        m_shred->setGeometry(paperRect().toAlignedRect());
        m_shred->show();
    }
    // Existing strips are moved as well, so that they follow the paper when the widget is resized
    // during a crush.
    m_shred->setGeometry(paperRect().toAlignedRect());
}
