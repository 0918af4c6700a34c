/*
 * Makes the decisions for a desktop note's window: its layer, its opacity, the face it shows, its
 * tilt, and where it goes when its screen disappears. The functions keep no state and the same
 * input gives the same answer, so callers may ask again at any time.
 */
#include "desktop/DesktopNoteRules.h"

#include <QCryptographicHash>

#include <cmath>
#include <limits>

namespace DesktopNoteRules {

DisplayPolicy displayPolicy(NoteDisplayMode mode)
{
    DisplayPolicy p;
    // Each case sets only what differs from the struct's defaults; alwaysOnTop is those defaults
    // unchanged.
    switch (mode) {
    case NoteDisplayMode::alwaysOnTop:
        break;
    case NoteDisplayMode::desktop:
        p.level = WindowLevel::desktop;
        break;
    case NoteDisplayMode::mouseThrough:
        p.clickThrough = true;
        p.alpha = 0.6;
        p.ghost = true;
        break;
    }
    return p;
}

bool hiddenFromCapture(bool isPrivate, bool isGhost, bool hideSetting) { return isPrivate || isGhost || hideSetting; }

double ghostTargetAlpha(bool altDown, bool pointerInside)
{
    if (altDown)
        return 1.0;
    return pointerInside ? 0.12 : 0.6;
}

bool ghostAlphaChanges(double current, double target) { return std::abs(target - current) > 0.01; }

QString firstLine(const QString &text)
{
    // Scanned, not split: a note may be megabytes long.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char('\n'))
        ++start;
    if (start == text.size())
        return text;
    // With no further line feed the length passed is -1, which makes mid take the rest of the
    // text.
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

double restingAngle(const QUuid &id)
{
    // An unsigned hash of the identifier, so every value has a remainder in 0..4.
    const QByteArray digest = QCryptographicHash::hash(id.toRfc4122(), QCryptographicHash::Sha1);
    // The first four digest bytes, high byte first. A remainder of 3 gives (3 - 2) * 0.45 = 0.45
    // degrees; another hash or byte order would tilt existing notes differently.
    quint32 h = 0;
    for (int i = 0; i < 4; ++i)
        h = (h << 8) | quint8(digest.at(i));
    return (double(h % 5) - 2.0) * 0.45;
}

Face face(bool tucked, bool hovered, bool editing, bool crushing)
{
    return tucked && !hovered && !editing && !crushing ? Face::tab : Face::full;
}

bool headerButtonsVisible(bool hovered, bool editing, bool crushing) { return hovered && !editing && !crushing; }

namespace {
qint64 distanceSquared(const QRect &a, const QRect &b)
{
    // The gap on each axis, 0 where the two overlap. The subtraction is done in 64 bits, since int
    // could overflow.
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}
} // namespace

QRect keptOnScreen(const QRect &window, const QList<QRect> &screens, const QList<QRect> &available)
{
    // The two lists are matched by index, so lists of different length cannot be used.
    if (screens.isEmpty() || screens.size() != available.size())
        return window;
    for (const QRect &screen : screens) {
        if (screen.intersects(window))
            return window;
    }
    int nearest = 0;
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < screens.size(); ++i) {
        const qint64 d = distanceSquared(window, screens.at(i));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const QRect area = available.at(nearest);
    QRect moved = window;
    // QRect's right() is left + width - 1, hence the + 1: an area from 0 to 1919 and a width of
    // 300 allow a left of up to 1620. The inner max keeps the clamp's bounds in order when the
    // window is wider than the area, which then pins it to the left edge.
    moved.moveLeft(std::clamp(window.left(), area.left(), std::max(area.left(), area.right() - window.width() + 1)));
    moved.moveTop(std::clamp(window.top(), area.top(), std::max(area.top(), area.bottom() - window.height() + 1)));
    return moved;
}

} // namespace DesktopNoteRules
