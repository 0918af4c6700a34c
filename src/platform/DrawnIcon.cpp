/*
 * Builds a QIcon whose pixmaps are drawn on demand. make() tidies the list of sides and gives it,
 * with the draw function, to an engine; each paint or pixmap request picks one side, has it drawn
 * if needed and passes the work to a plain icon holding just that pixmap. An engine and its clones
 * share the same cache, without a lock.
 */
#include "platform/DrawnIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPaintDevice>

#include <algorithm>
#include <map>
#include <memory>

namespace {

class DrawnIconEngine : public QIconEngine {
public:
    struct Shared {
        QList<int> sides; // ascending
        DrawnIcon::Draw draw;
        // One single-pixmap icon per side drawn: Qt's own engine then picks, scales and
        // makes the other modes exactly as for the full set.
        std::map<int, QIcon> drawn;
    };

    explicit DrawnIconEngine(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        // `rect` is in logical units: 16×16 at a ratio of 2 needs the side for 32×32.
        const qreal dpr = device ? device->devicePixelRatio() : 1.0;
        iconFor(rect.size() * dpr).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (m_shared->sides.isEmpty())
            return QSize();
        // Answers without drawing. With sides 16, 32 and 48, a request for 24×24 picks 32 and
        // gives 24×24, while 64×64 gives 48×48, as nothing is scaled up.
        const int side = sideFor(size);
        QSize actual(side, side);
        if (side > size.width() || side > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        // `size` is in device pixels already: picked and drawn as at a ratio of 1.
        return iconFor(size).pixmap(size, 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> out;
        for (int side : std::as_const(m_shared->sides))
            out.append(QSize(side, side));
        return out;
    }

    bool isNull() override { return m_shared->sides.isEmpty(); }
    QString key() const override { return QStringLiteral("DrawnIcon"); }
    QIconEngine *clone() const override { return new DrawnIconEngine(m_shared); }

private:
    // The side an icon holding every side would pick for `size`, by area.
    int sideFor(const QSize &size) const
    {
        // A request for 40×20 has area 800, so side 32 (1024) covers it although it is narrower
        // than 40.
        const qint64 wanted = qint64(size.width()) * size.height();
        for (int side : std::as_const(m_shared->sides)) {
            if (qint64(side) * side >= wanted)
                return side;
        }
        // Needs a non-empty list, which both callers check first.
        return m_shared->sides.last();
    }

    const QIcon &iconFor(const QSize &size)
    {
        static const QIcon none;
        if (m_shared->sides.isEmpty())
            return none;
        const int side = sideFor(size);
        auto found = m_shared->drawn.find(side);
        if (found == m_shared->drawn.end()) {
            QIcon icon;
            const QPixmap pixmap = m_shared->draw ? m_shared->draw(side) : QPixmap();
            if (!pixmap.isNull())
                icon.addPixmap(pixmap);
            // An empty icon is stored too, so a side that gave no pixmap is not drawn again. Map
            // entries stay in place, so the returned reference survives later insertions.
            found = m_shared->drawn.emplace(side, icon).first;
        }
        return found->second;
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace

QIcon DrawnIcon::make(QList<int> sides, Draw draw)
{
    auto shared = std::make_shared<DrawnIconEngine::Shared>();
    // unique() drops only neighbouring duplicates, and sideFor() takes the first side that fits,
    // so both need ascending order.
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    sides.removeIf([](int side) { return side <= 0; });
    shared->sides = std::move(sides);
    shared->draw = std::move(draw);
    // The QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(std::move(shared)));
}
