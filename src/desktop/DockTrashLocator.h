#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Defaults;
class QScreen;
class Workspace;

// Where the Trash icon of the desktop's dock is, as a rectangle in up space (points, origin
// bottom-left of the primary screen, y upwards). Tried in order: the dock's accessibility
// tree, the last frame found that way (the user default "dockTrashFrame"), an estimate from
// the dock's preferences and the screen's geometry. Always answers.
class DockTrashLocator {
public:
    DockTrashLocator() = delete;

    // A screen's full frame (geometry) and visible frame (available geometry), in up space.
    struct ScreenFrames {
        QRectF frame;
        QRectF visibleFrame;
    };

    // The dock's preferences, as far as the estimate uses them.
    struct DockPreferences {
        std::optional<double> tileSize; // "tilesize", when a number
        int persistentApps = 0;         // every pinned entry, with or without an identifier
        QStringList pinnedBundleIDs;    // the identifiers of the pinned entries that have one
        int persistentOthers = 0;
        std::optional<bool> showRecents; // none when absent or not a Boolean
        int recentApps = 0;
    };

    // An element of a dock's accessibility tree.
    class Element {
    public:
        virtual ~Element() = default;
        // Each text is empty when it cannot be read.
        virtual QString title() const = 0;
        virtual QString role() const = 0;
        virtual QString subrole() const = 0;
        virtual QString description() const = 0;
        // The element's frame in Qt global coordinates; none when it cannot be read.
        virtual std::optional<QRectF> frame() const = 0;
        // None when the children cannot be read.
        virtual std::optional<std::vector<std::shared_ptr<const Element>>> children() const = 0;
    };

    struct Services {
        // The Trash item's frame from the dock's accessibility tree, in up space.
        std::function<std::optional<QRectF>()> accessibilityFrame;
        std::function<std::optional<QString>()> storedFrameText;
        std::function<void(const QString &)> storeFrameText;
        // None when the dock's preferences cannot be opened.
        std::function<std::optional<DockPreferences>()> dockPreferences;
        // Identifiers of the running applications with windows, other than this one (an
        // application without one counts with the empty identifier).
        std::function<QStringList()> runningApplications;
    };

    // `on` null: the primary screen. Uses the installed services.
    static QRectF trashFrame(QScreen *on);
    static QRectF trashFrame(const ScreenFrames &screen, const Services &services);

    // The real services. No dock on this desktop exposes a Trash item or its preferences, so
    // the accessibility frame and the preferences are none; the stored frame is read from and
    // written to the standard user defaults; the running applications come from the workspace.
    // Nothing stored, no application running: the shell installs desktopServices.
    static Services defaultServices();
    // The stored frame in `defaults`, the applications running on `workspace` (null: none).
    static Services desktopServices(Defaults &defaults, const Workspace *workspace);
    // Empty members fall back to the real ones.
    static void setServices(Services services);
    static void resetServices();

    // Without preferences (no dock on this desktop gives any) the bottom-right corner: a
    // tile centred 40 points left of the visible frame's right edge, 36 above the bottom.
    static QRectF estimatedFrame(const ScreenFrames &screen, const std::optional<DockPreferences> &preferences,
                                 const QStringList &runningApplications);
    static QPointF geometricFallback(const ScreenFrames &screen, std::optional<double> tileSize);

    // The text form "{{x, y}, {w, h}}". Parsing is strict: anything else, or a number that
    // is not finite, gives none.
    static QString frameText(const QRectF &frame);
    // Longer texts are refused unread; frameText writes well under a third of this.
    static constexpr qsizetype maxFrameTextLength = 256;
    static std::optional<QRectF> parseFrameText(const QString &text);

    // The first Trash item among the dock's top-level elements, searched to depth 7, in up
    // space over the primary screen's Qt geometry.
    static std::optional<QRectF> findTrash(const std::vector<std::shared_ptr<const Element>> &topLevel,
                                           const QRectF &primaryGeometry);
    static std::optional<QRectF> findTrash(const Element &element, int depth, const QRectF &primaryGeometry);
};
