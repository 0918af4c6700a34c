/*
 * Works out where the Trash icon sits, in up space, from the best source that answers: a frame
 * found through accessibility, then the frame stored as text, then an estimate from the dock's
 * preferences and the screen's frames. The sources are functions in one process-wide set; the
 * default ones report nothing, so with them the estimate decides. findTrash stands apart from that
 * path: it searches a tree of elements and converts the match from Qt coordinates to up space.
 */
#include "desktop/DockTrashLocator.h"

#include "desktop/FillEmptyServices.h"
#include "model/SettingsKeys.h"
#include "platform/AppId.h"
#include "platform/Defaults.h"
#include "platform/ScreenCoordinates.h"
#include "platform/Workspace.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr double defaultTile = 48;
// 0.55 of the default tile, the factor geometricFallback applies to a known size: 0.55 * 48 =
// 26.4. Change them together.
constexpr double defaultHalfTile = 26.4;
constexpr double sideMargin = 6;
// Top-level elements have depth 0, so at most eight levels are searched.
constexpr int deepest = 7;

DockTrashLocator::Services &installed()
{
    static DockTrashLocator::Services services = DockTrashLocator::defaultServices();
    return services;
}

// Left and bottom edges inside, right and top edges outside.
bool pointInRect(const QPointF &p, const QRectF &r)
{
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

// The shortest text that reads back as the same double, so a frame passes through frameText and
// parseFrameText unchanged.
QString number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

} // namespace

DockTrashLocator::Services DockTrashLocator::defaultServices()
{
    Services s;
    s.accessibilityFrame = []() -> std::optional<QRectF> { return std::nullopt; };
    s.storedFrameText = []() -> std::optional<QString> { return std::nullopt; };
    s.storeFrameText = [](const QString &) {};
    s.dockPreferences = []() -> std::optional<DockPreferences> { return std::nullopt; };
    s.runningApplications = [] { return QStringList(); };
    return s;
}

// The functions hold `defaults` by reference and `workspace` by pointer, so both must outlive the
// returned services. A null workspace gives an empty list. The accessibility frame and the dock
// preferences stay at their defaults.
DockTrashLocator::Services DockTrashLocator::desktopServices(Defaults &defaults, const Workspace *workspace)
{
    Services s = defaultServices();
    s.storedFrameText = [&defaults] { return defaults.stringValue(SettingsKeys::dockTrashFrame); };
    s.storeFrameText = [&defaults](const QString &text) { defaults.setValue(SettingsKeys::dockTrashFrame, text); };
    s.runningApplications = [workspace] {
        QStringList ids;
        if (workspace) {
            for (const RunningApplication &app : workspace->runningApplications()) {
                // This application is left out. One without an identifier still gets an entry,
                // because estimatedFrame counts entries.
                if (app.bundleIdentifier != AppId::id())
                    ids.append(app.bundleIdentifier.isNull() ? QString(u""_qs) : app.bundleIdentifier);
            }
        }
        return ids;
    };
    return s;
}

void DockTrashLocator::setServices(Services services)
{
    fillEmptyServices(services, defaultServices(), &Services::accessibilityFrame, &Services::storedFrameText,
                      &Services::storeFrameText, &Services::dockPreferences, &Services::runningApplications);
    installed() = std::move(services);
}

void DockTrashLocator::resetServices() { installed() = defaultServices(); }

QRectF DockTrashLocator::trashFrame(QScreen *on)
{
    QScreen *screen = on ? on : QGuiApplication::primaryScreen();
    const ScreenFrames frames{ScreenCoordinates::frame(screen), ScreenCoordinates::visibleFrame(screen)};
    return trashFrame(frames, installed());
}

QRectF DockTrashLocator::trashFrame(const ScreenFrames &screen, const Services &services)
{
    if (services.accessibilityFrame) {
        if (const std::optional<QRectF> found = services.accessibilityFrame()) {
            // Kept for later calls in which accessibility finds nothing.
            if (services.storeFrameText)
                services.storeFrameText(frameText(*found));
            return *found;
        }
    }
    if (services.storedFrameText) {
        if (const std::optional<QString> text = services.storedFrameText()) {
            const std::optional<QRectF> stored = parseFrameText(*text);
            // A stored frame centred outside this screen, say on another monitor, is passed over
            // in favour of the estimate.
            if (stored && stored->width() > 8 && pointInRect(stored->center(), screen.frame))
                return *stored;
        }
    }
    const std::optional<DockPreferences> preferences =
        services.dockPreferences ? services.dockPreferences() : std::nullopt;
    const QStringList running = services.runningApplications ? services.runningApplications() : QStringList();
    return estimatedFrame(screen, preferences, running);
}

QRectF DockTrashLocator::estimatedFrame(const ScreenFrames &screen, const std::optional<DockPreferences> &preferences,
                                        const QStringList &runningApplications)
{
    const QRectF &f = screen.frame;
    const QRectF &v = screen.visibleFrame;
    const std::optional<double> tileSize = preferences ? preferences->tileSize : std::nullopt;
    const double tile = tileSize.value_or(defaultTile);

    // No dock to read: a strip along the bottom is a panel, whose middle drifts with its
    // buttons, not a dock with a Trash at its end. The bottom-right corner stays put.
    if (!preferences) {
        // The centre of the tile. With a screen and visible area both 1920 wide from 0, 0, the
        // centre is 1880, 36 and the 48-point tile starts at 1856, 12.
        const QPointF p(v.x() + v.width() - 40, f.y() + 36);
        return {p.x() - tile / 2, p.y() - tile / 2, tile, tile};
    }

    // With 6 points or less reserved at the bottom the dock is not taken to be there, and
    // geometricFallback looks at the sides.
    if (v.y() - f.y() <= sideMargin) {
        const QPointF p = geometricFallback(screen, tileSize);
        return {p.x() - tile / 2, p.y() - tile / 2, tile, tile};
    }

    const int pinned = preferences->persistentApps;
    const QStringList &pinnedIDs = preferences->pinnedBundleIDs;
    const int others = preferences->persistentOthers;
    const bool recentsShown = preferences->showRecents.value_or(true);
    const int recents = preferences->recentApps;
    // A running application that is pinned already has its tile, so only the others add one.
    const int running = int(std::count_if(runningApplications.begin(), runningApplications.end(),
                                          [&pinnedIDs](const QString &id) { return !pinnedIDs.contains(id); }));
    // Recent and unpinned running applications may be the same ones, so the larger count is used,
    // not the sum.
    const int extra = recentsShown ? std::max(running, recents) : running;
    const int tiles = pinned + extra + others + 1;
    const int separators = recentsShown && extra > 0 ? 2 : 1;
    // Ten pinned, two extra and one other make 14 tiles with the Trash; at a tile of 50 with two
    // separators that is 700 + 45 + 10 = 755 points.
    const double width = tile * tiles + 0.45 * tile * separators + 0.2 * tile;
    // The dock is centred and its last tile ends 0.1 tile before the dock does, so that tile
    // starts 1.1 tiles from the end: 720 + 377.5 - 55 = 1042.5 on a screen 1440 wide. The min
    // keeps the tile on the screen when the estimate runs too wide.
    const double x = std::min(f.center().x() + width / 2 - 1.1 * tile, f.x() + f.width() - tile);
    // Centred in the strip below the visible area: a strip of 80 and a tile of 50 leave 15 points
    // underneath.
    const double y = f.y() + ((v.y() - f.y()) - tile) / 2;
    return {x, y, tile, tile};
}

QPointF DockTrashLocator::geometricFallback(const ScreenFrames &screen, std::optional<double> tileSize)
{
    const QRectF &f = screen.frame;
    const QRectF &v = screen.visibleFrame;
    const double half = tileSize ? 0.55 * *tileSize : defaultHalfTile;
    const double fRight = f.x() + f.width();
    const double vRight = v.x() + v.width();
    // The strip between the visible and the full frame is taken for the dock, and x is its middle:
    // edges at 1360 and 1440 give 1400. The right side is tried before the left.
    if (fRight - vRight > sideMargin)
        return {fRight - (fRight - vRight) / 2, v.y() + half};
    if (v.x() - f.x() > sideMargin)
        return {f.x() + (v.x() - f.x()) / 2, v.y() + half};
    // No strip on either side, as with a dock that hides itself: the same bottom-right point that
    // estimatedFrame uses without preferences.
    return {vRight - 40, f.y() + 36};
}

QString DockTrashLocator::frameText(const QRectF &frame)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(frame.x()), number(frame.y()), number(frame.width()), number(frame.height()));
}

std::optional<QRectF> DockTrashLocator::parseFrameText(const QString &text)
{
    // The value comes from the settings file: anything far longer than four numbers in
    // braces is not a frame, and is refused before any matching.
    if (text.size() > maxFrameTextLength)
        return std::nullopt;
    // Each digit run and each stretch of white space can be matched only one way, so a
    // failing match cannot backtrack over the text.
    static const QString num = QStringLiteral(R"(([-+]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?))");
    // `num` stands in four places and its inner groups do not capture, so captures 1 to 4 are x,
    // y, width and height in order. A capturing group added to it would shift them.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*\{\s*\{\s*%1\s*,\s*%1\s*\}\s*,\s*\{\s*%1\s*,\s*%1\s*\}\s*\}\s*$)").arg(num));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.captured(i + 1).toDouble(&ok);
        // Text can fit the pattern and still be out of a double's range, such as 1e999.
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

std::optional<QRectF> DockTrashLocator::findTrash(const std::vector<std::shared_ptr<const Element>> &topLevel,
                                                  const QRectF &primaryGeometry)
{
    for (const auto &child : topLevel) {
        if (!child)
            continue;
        if (const auto found = findTrash(*child, 0, primaryGeometry))
            return found;
    }
    return std::nullopt;
}

std::optional<QRectF> DockTrashLocator::findTrash(const Element &element, int depth, const QRectF &primaryGeometry)
{
    if (depth > deepest)
        return std::nullopt;
    const QString title = element.title().trimmed();
    const QString role = element.role();
    const QString description = element.description();
    const bool candidate = element.subrole() == u"AXTrashDockItem"_qs
        || title.compare(u"Trash"_qs, Qt::CaseInsensitive) == 0 || title.compare(u"Bin"_qs, Qt::CaseInsensitive) == 0
        || description.contains(u"trash"_qs, Qt::CaseInsensitive)
        || description.contains(u"bin"_qs, Qt::CaseInsensitive);
    // A candidate without a frame larger than 8 by 8 does not end the search; its children are
    // still visited.
    if (candidate) {
        if (const std::optional<QRectF> frame = element.frame(); frame && frame->width() > 8 && frame->height() > 8)
            return ScreenCoordinates::fromQt(*frame, primaryGeometry);
    }
    const auto children = element.children();
    if (!children)
        return std::nullopt;
    // The Trash sits at the dock's end, so these containers are searched from their last child.
    // The first match is returned, so the order decides between several.
    const bool lastFirst = role == u"AXList"_qs || role.contains(u"Dock"_qs) || role == u"AXGroup"_qs;
    const auto visit = [&](const std::shared_ptr<const Element> &child) -> std::optional<QRectF> {
        return child ? findTrash(*child, depth + 1, primaryGeometry) : std::nullopt;
    };
    if (lastFirst) {
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            if (const auto found = visit(*it))
                return found;
        }
    } else {
        for (const auto &child : *children) {
            if (const auto found = visit(child))
                return found;
        }
    }
    return std::nullopt;
}
