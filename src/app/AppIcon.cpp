/*
 * Supplies the application icon through a custom icon engine that picks between ready-made pixel
 * resources and the SVG. Every picture request ends in pixmap(), which tries prerendered() and
 * falls back to svg(). Both sources are filled on first use and kept in one Shared block that an
 * engine and its clones hold together, so copies of an icon do not load twice. Each
 * AppIcon::icon() call starts a new block of its own.
 */
#include "app/AppIcon.h"

#include <QIconEngine>
#include <QImage>
#include <QResource>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <memory>
#include <optional>

namespace {

const QString svgPath = QStringLiteral(":/icons/vastrelkin.svg");

class AppIconEngine : public QIconEngine {
public:
    struct Shared {
        std::optional<QIcon> svg; // loaded at the first picture not rendered ahead
        // Keyed by side in pixels; a null pixmap records that the resource was unusable, so it is
        // not tried again.
        std::map<int, QPixmap> prerendered;
    };

    explicit AppIconEngine(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The lookup is by device pixels: a 16 x 16 rectangle on a device of ratio 2 asks for the
        // 32 picture, which is then drawn into the 16 x 16 rectangle.
        QSize size = rect.size();
        if (const QPaintDevice *device = painter->device())
            size *= device->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QPixmap *ahead = prerendered(size, mode, state))
            return ahead->size();
        return svg().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QPixmap *ahead = prerendered(size, mode, state))
            return *ahead;
        return svg().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }

    // As the SVG engine: no fixed sizes.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("AppIcon"); }
    QIconEngine *clone() const override { return new AppIconEngine(m_shared); }

private:
    const QPixmap *prerendered(const QSize &size, QIcon::Mode mode, QIcon::State state)
    {
        // Only the plain look in a square, listed side qualifies; a disabled icon or a 48 x 48
        // request goes to the SVG.
        if (mode != QIcon::Normal || state != QIcon::Off || size.width() != size.height()
            || !AppIcon::prerenderedSides.contains(size.width()))
            return nullptr;
        auto found = m_shared->prerendered.find(size.width());
        if (found == m_shared->prerendered.end()) {
            const QString path = AppIcon::prerenderedPath(size.width());
            // Bare pixels, stored uncompressed: taken as they are.
            const int side = size.width();
            const QResource pixels(path);
            QPixmap pixmap;
            // The length must match exactly, four bytes a pixel: side 32 needs 4096 bytes. This
            // keeps QImage from reading past the resource.
            if (pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression
                && pixels.size() == qint64(side) * side * 4)
                pixmap = QPixmap::fromImage(
                    QImage(pixels.data(), side, side, side * 4, QImage::Format_ARGB32_Premultiplied).copy());
            found = m_shared->prerendered.emplace(size.width(), pixmap).first;
        }
        // The pointer stays good while the map lives, since std::map does not move its entries on
        // later insertions.
        return found->second.isNull() ? nullptr : &found->second;
    }

    QIcon &svg()
    {
        if (!m_shared->svg)
            m_shared->svg = QIcon(svgPath);
        return *m_shared->svg;
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace

QString AppIcon::prerenderedPath(int side) { return QStringLiteral(":/window-icon/vastrelkin-%1.argb").arg(side); }

// QIcon takes ownership of the engine.
QIcon AppIcon::icon() { return QIcon(new AppIconEngine(std::make_shared<AppIconEngine::Shared>())); }
