/*
 * Turns a note's text into positioned lines and tick boxes, then paints and hit-tests that result.
 * layout() computes the geometry, and paint() and boxAt() only read it, so a box is clicked where
 * it is drawn. The widget builds its layout on first need and drops it when text, font size, line
 * limit or widget size changes. A press remembers the box under it, and a release on the same box
 * sends the toggled text to the callback. The widget's own text stays as it was until setText() is
 * called.
 */
#include "look/StickyChecklistBody.h"

#include "look/CardFaceFonts.h"
#include "look/ChecklistRows.h"
#include "model/StickyChecklist.h"
#include "model/TextPreview.h"
#include "platform/SymbolIcon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

using Layout = StickyChecklistBody::Layout;

QColor black(qreal opacity) { return QColor(0, 0, 0, qRound(opacity * 255)); }

constexpr qreal moreGap = 6; // between the counter and the hidden rows' count

// Covers line feed through carriage return, next line, and the Unicode line and paragraph
// separators.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Lays `text` out at (x, y) in at most `maxLines` lines of `width`; the last line is
// elided when text remains. Returns the block's height.
// The top-right corner a layout keeps clear (a stamp over it): lines starting above
// `bottom` end at `right`.
struct Clear {
    // The defaults switch the corner off: no line starts above -1e9, so the right limit is never
    // applied.
    qreal right = 1e9;
    qreal bottom = -1e9;
};

// Appends the lines to the block and returns the height used. A limit below 1 counts as one line,
// and a result without lines still takes one line's height.
qreal wrap(Layout::Block &block, const QString &text, qreal x, qreal y, qreal width, int maxLines,
           const Clear &clear = {})
{
    // A line past the limit and a generous width in characters per line: enough to fill and
    // elide every shown line, and nothing of a long note beyond that reaches the layout.
    const int lines = std::max(1, maxLines);
    QString flowed = TextPreview::head(text, lines + 1, qsizetype(lines + 1) * ChecklistRows::maxRowChars);
    // QTextLayout breaks at the line separator and not at a newline. The swap is one character for
    // one, so positions in the string stay the same.
    for (QChar &c : flowed) {
        if (isLineBreak(c))
            c = QChar::LineSeparator;
    }
    // Text is measured against an image from the helper that paintEvent() also draws with, so
    // breaks and widths match the painted glyphs. One pixel is enough, since only its resolution
    // matters.
    static const QImage reference = CardFaceFonts::image(QSize(1, 1), 1.0);
    const QFontMetricsF fm = CardFaceFonts::metrics(block.font);
    QTextLayout tl(flowed, block.font, &reference);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(option);
    tl.beginLayout();
    qreal lineY = 0;
    int count = 0;
    while (count < std::max(1, maxLines)) {
        QTextLine line = tl.createLine();
        if (!line.isValid())
            break;
        // Only the line's top decides: a line starting above the corner's bottom is shortened even
        // if it reaches below it. With x = 20, width 160 and a right limit of 120, the room is
        // 100.
        const qreal room = y + lineY < clear.bottom ? std::clamp(clear.right - x, 1.0, width) : width;
        // Setting the width is what breaks the line, so start and length can be read only after
        // it.
        line.setLineWidth(room);
        const int start = line.textStart();
        const int length = line.textLength();
        QString shown = flowed.mid(start, length);
        ++count;
        const bool last = count == std::max(1, maxLines);
        // Eliding starts from all the text left, not from the wrapped piece, so the line fills up
        // before the ellipsis. Separators become spaces, which lets a following paragraph run on
        // in the same line.
        if (last && start + length < flowed.size()) {
            QString rest = flowed.mid(start);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            shown = fm.elidedText(rest, Qt::ElideRight, room);
        }
        // A line that ends a paragraph includes its separator, which must not be drawn or
        // measured.
        while (!shown.isEmpty() && (shown.back() == QChar::LineSeparator))
            shown.chop(1);
        // The direction of the paragraph the line belongs to, from its first strong letter.
        const qsizetype from = start == 0 ? 0 : flowed.lastIndexOf(QChar::LineSeparator, start - 1) + 1;
        // Start 0 is handled apart above because lastIndexOf() reads -1 as the end of the string.
        // For "ab", a separator and "cd", a line starting at 3 finds the separator at 2, so its
        // paragraph begins at 3. With no later separator the slice runs to the end of the text.
        const qsizetype to = flowed.indexOf(QChar::LineSeparator, start);
        const bool rtl = QStringView(flowed).mid(from, to < 0 ? -1 : to - from).isRightToLeft();
        const qreal lineWidth = std::min(room, fm.horizontalAdvance(shown));
        // Right-to-left lines are pushed to the right end of their room. The stored position is
        // still the left end, as drawing and striking through expect.
        const qreal left = rtl ? x + room - lineWidth : x;
        block.lines << Layout::Line{shown, QPointF(left, y + lineY + fm.ascent()), lineWidth, rtl};
        lineY += fm.lineSpacing();
    }
    tl.endLayout();
    return count == 0 ? fm.lineSpacing() : lineY;
}

} // namespace

Layout StickyChecklistBody::layout(const QString &text, qreal fontSize, int lineLimit, qreal width, qreal maxHeight,
                                   QSizeF keepClear)
{
    // A corner of 40 by 20 on a width of 200 makes lines that start above 20 end at 160.
    const Clear clear = keepClear.isEmpty() ? Clear{} : Clear{width - keepClear.width(), keepClear.height()};
    using CardFaceFonts::Design;
    using CardFaceFonts::metrics;
    const auto font = [](qreal px, QFont::Weight w, Design d) { return CardFaceFonts::font(px, w, d); };
    Layout out;
    out.checklist = ChecklistRows::isChecklistFace(text);
    if (!out.checklist) {
        Layout::Block block{font(fontSize + 1, QFont::Bold, Design::rounded), black(0.88), {}, false};
        // Only whole lines: the last one that fits ends with the ellipsis.
        const int fit = std::max(1, int(maxHeight / metrics(block.font).lineSpacing()));
        // The smaller of the text's own limit and the lines that fit wins. At least one line is
        // laid out, even when maxHeight is less than a line.
        out.height = wrap(block, text, 0, 0, width, std::min(ChecklistRows::plainLineLimit(lineLimit), fit), clear);
        out.blocks << block;
        return out;
    }

    qreal y = 0;
    // The counter exists only when there is progress to show, and y then moves below it.
    if (const auto progress = StickyChecklist::progress(text)) {
        Layout::Block counter{font(9, QFont::Bold, Design::rounded), black(0.45), {}, false};
        y += wrap(counter, ChecklistRows::counterText(*progress), 0, y, width, 1, clear);
        out.blocks << counter;
    }
    const qreal spacing = 4;
    const qreal boxSide = SymbolIcon::boxSide(fontSize - 2);
    // Every row is at least `spacing` tall, so no more than this many can start above maxHeight.
    const qsizetype maxRows = maxHeight < 1e6 ? qsizetype(maxHeight / spacing) + 1 : 256;
    // A height of 100 allows 100 / 4 + 1 = 26 rows. Without a real height limit 256 rows are
    // built, and those beyond count as hidden below.
    const QList<ChecklistRows::Row> rows = ChecklistRows::rows(text, maxRows);
    // Lines of `f` that fit between `top` and maxHeight, up to the row's limit.
    const auto linesFrom = [&](qreal top, const QFont &f) {
        // The result can be zero or negative when no line fits, so callers test for less than 1.
        // With maxHeight 100, top 80 and a spacing of 15, one line fits.
        return std::min(lineLimit, int((maxHeight - top) / metrics(f).lineSpacing()));
    };
    // The list sizes and y from before a row, so that the row can be taken back later by cutting
    // the lists to these sizes.
    struct Laid {
        qsizetype blocks, boxes;
        qreal yBefore;
    };
    QList<Laid> laid;
    for (const ChecklistRows::Row &row : rows) {
        const qreal top = y + spacing;
        if (top >= maxHeight)
            break;
        const Laid before{out.blocks.size(), out.boxes.size(), y};
        qreal rowHeight = 0;
        if (row.kind == ChecklistRows::Row::Kind::item) {
            Layout::Block label{
                font(fontSize, QFont::DemiBold, Design::rounded), black(row.done ? 0.4 : 0.88), {}, row.done};
            // A row near the bottom keeps the lines that fit, the last ending with the ellipsis.
            const int lines = linesFrom(top, label.font);
            // A label may lose lines, but the box has to fit whole. Leaving here adds nothing to
            // the output, because box and label are appended only after this test.
            if (lines < 1 || top + boxSide > maxHeight)
                break;
            // A right-to-left item mirrors: the box at the right, the label to its left.
            const bool rtl = row.shown.isRightToLeft();
            const qreal labelW = std::max(1.0, width - boxSide - 5);
            // The label starts 5 to the right of the box, or at the left edge when mirrored; its
            // width is the same either way.
            rowHeight = wrap(label, row.shown, rtl ? 0 : boxSide + 5, top, labelW, lines, clear);
            // The box sits centred on the label's first line.
            const QFontMetricsF fm = metrics(label.font);
            const qreal firstLineMid = top + fm.lineSpacing() / 2;
            // A one-line label in a small font can be lower than the box, and the next row must
            // clear both.
            rowHeight = std::max(rowHeight, boxSide);
            const qreal boxX = rtl ? width - boxSide : 0;
            // The row's position travels with the box, so a click can be turned into a toggle
            // without searching the text.
            out.boxes << Layout::Box{QRectF(boxX, firstLineMid - boxSide / 2, boxSide, boxSide), row.position,
                                     row.done};
            out.blocks << label;
        } else {
            Layout::Block line{font(fontSize + 0.5, QFont::Bold, Design::rounded), black(0.88), {}, false};
            const int lines = linesFrom(top, line.font);
            if (lines < 1)
                break;
            rowHeight = wrap(line, row.shown, 0, top, width, lines, clear);
            out.blocks << line;
        }
        laid << before;
        y = top + rowHeight;
    }
    // The rows past the laid-out ones count too, read without building them.
    const qsizetype total = rows.size() < maxRows ? rows.size() : StickyChecklist::nonBlankLineCount(text);
    // The cap keeps the count within int and leaves room for the increments below.
    out.hiddenRows = int(std::min<qsizetype>(total - laid.size(), 1 << 30));
    if (out.hiddenRows > 0) {
        const QFont moreFont = font(9, QFont::Bold, Design::rounded);
        const QFontMetricsF moreMetrics = metrics(moreFont);
        // Beside the counter the count of hidden rows costs no row at all.
        if (!out.blocks.isEmpty() && !out.blocks.first().lines.isEmpty()) {
            const Layout::Line &counter = out.blocks.first().lines.first();
            const QString more = moreRowsText(out.hiddenRows);
            const qreal moreW = moreMetrics.horizontalAdvance(more);
            const qreal left = counter.baseline.x() + counter.width + moreGap;
            // This text sits on the top line, so it must respect the cleared corner whenever that
            // corner has any height.
            const qreal room = 0 < clear.bottom ? std::min(width, clear.right) : width;
            if (left + moreW <= room) {
                Layout::Block block{moreFont, black(0.45), {}, false};
                block.lines << Layout::Line{more, QPointF(left, counter.baseline.y()), moreW, false};
                out.blocks << block;
                out.height = y;
                return out;
            }
        }
        // Else a line of its own, giving up shown rows while it does not fit.
        const qreal moreHeight = moreMetrics.height();
        // With y = 90, a count 12 high and maxHeight 100, 90 + 4 + 12 = 106 is too much, so the
        // last row is removed and y returns to its earlier value. Each removed row raises the
        // count, which is why the text is built only after the loop. The counter is not in this
        // list and stays.
        while (!laid.isEmpty() && y + spacing + moreHeight > maxHeight) {
            const Laid last = laid.takeLast();
            out.blocks.resize(last.blocks);
            out.boxes.resize(last.boxes);
            y = last.yBefore;
            ++out.hiddenRows;
        }
        // When even this line has no room, nothing is shown for the hidden rows, but hiddenRows
        // still holds their number.
        if (y + spacing + moreHeight <= maxHeight) {
            Layout::Block more{moreFont, black(0.45), {}, false};
            // The right side is evaluated before y changes, so the spacing is counted once in the
            // line's position and once in the new y.
            y += spacing + wrap(more, moreRowsText(out.hiddenRows), 0, y + spacing, width, 1);
            out.blocks << more;
        }
    }
    out.height = y;
    return out;
}

QString StickyChecklistBody::moreRowsText(int hidden) { return QStringLiteral("+%1 more").arg(hidden); }

void StickyChecklistBody::paint(QPainter &painter, const Layout &layout, QPointF origin)
{
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Layout::Block &block : layout.blocks) {
        painter.setFont(block.font);
        painter.setPen(block.color);
        const QFontMetricsF fm = CardFaceFonts::metrics(block.font);
        for (const Layout::Line &line : block.lines) {
            // The direction decides where neutral characters such as a final full stop land, so it
            // is set for each line from its paragraph.
            painter.setLayoutDirection(line.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            painter.drawText(line.baseline, line.text);
            if (block.struck) {
                // The strike runs through the middle of the lower-case letters: with the baseline
                // at 20 and an x-height of 6 it covers 16.5 to 17.5.
                const qreal midY = line.baseline.y() - fm.xHeight() / 2;
                painter.fillRect(QRectF(line.baseline.x(), midY - 0.5, line.width, 1.0), black(0.45));
            }
        }
    }
    for (const Layout::Box &box : layout.boxes) {
        SymbolIcon::paint(painter, box.done ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                          box.rect, black(box.done ? 0.4 : 0.7), SymbolIcon::Weight::bold);
    }
    painter.restore();
}

std::optional<qsizetype> StickyChecklistBody::boxAt(const Layout &layout, QPointF point)
{
    for (const Layout::Box &box : layout.boxes) {
        // The target reaches 1.5 past the box on each side, so a box of 12 accepts clicks over 15.
        // Where two targets overlap, the earlier box wins.
        if (box.rect.adjusted(-1.5, -1.5, 1.5, 1.5).contains(point))
            return box.position;
    }
    return std::nullopt;
}

StickyChecklistBody::StickyChecklistBody(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

StickyChecklistBody::StickyChecklistBody(QString text, qreal fontSize, int lineLimit, OnTextChange onTextChange,
                                         QWidget *parent)
    : StickyChecklistBody(parent)
{
    m_text = std::move(text);
    m_fontSize = fontSize;
    m_lineLimit = lineLimit;
    m_onTextChange = std::move(onTextChange);
}

void StickyChecklistBody::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The cached layout belongs to the old text. It must go before the next paint or click, or
    // boxes would carry outdated positions.
    m_layout.reset();
    updateGeometry();
    update();
}

void StickyChecklistBody::setFontSize(qreal size)
{
    m_fontSize = size;
    m_layout.reset();
    updateGeometry();
    update();
}

void StickyChecklistBody::setLineLimit(int limit)
{
    m_lineLimit = limit;
    m_layout.reset();
    updateGeometry();
    update();
}

int StickyChecklistBody::heightForWidth(int width) const
{
    // Computed afresh, because the width asked about may not be the current one, and the cached
    // layout has to match the real width.
    return qCeil(layout(m_text, m_fontSize, m_lineLimit, width).height);
}

QSize StickyChecklistBody::sizeHint() const
{
    const int w = width() > 0 ? width() : 160;
    return QSize(w, heightForWidth(w));
}

// Builds the layout at most once between resets. The reference becomes invalid at the next reset,
// so it should not be held across a setter call.
const StickyChecklistBody::Layout &StickyChecklistBody::currentLayout() const
{
    if (!m_layout)
        m_layout = layout(m_text, m_fontSize, m_lineLimit, width());
    return *m_layout;
}

void StickyChecklistBody::resizeEvent(QResizeEvent *) { m_layout.reset(); }

void StickyChecklistBody::paintEvent(QPaintEvent *)
{
    // Drawn through a 96 dpi image so text matches the layout's metrics.
    const qreal dpr = devicePixelRatioF();
    QImage img = CardFaceFonts::image(size(), dpr);
    {
        // This painter must end before the image is drawn onto the widget, hence the inner scope.
        QPainter p(&img);
        paint(p, currentLayout(), QPointF(0, 0));
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), img);
}

void StickyChecklistBody::mousePressEvent(QMouseEvent *event)
{
    // A press outside the boxes is ignored so that it goes on to the parent widget.
    m_pressed = boxAt(currentLayout(), event->position());
    if (!m_pressed)
        event->ignore();
}

void StickyChecklistBody::mouseReleaseEvent(QMouseEvent *event)
{
    // Taking the value also clears it, so one press can lead to at most one toggle.
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    if (!pressed) {
        event->ignore();
        return;
    }
    // Positions are compared, not rectangles, so a release on another box or beside them all
    // cancels the click. The toggled copy goes to the callback, and m_text is not changed here.
    if (boxAt(currentLayout(), event->position()) == pressed && m_onTextChange)
        m_onTextChange(StickyChecklist::toggle(m_text, *pressed));
}
