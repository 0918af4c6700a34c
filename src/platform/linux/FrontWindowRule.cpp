#include "platform/linux/FrontWindowRule.h"

#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <array>

namespace FrontWindowRule {

namespace {
const QByteArray standardPrefix = QByteArrayLiteral("_NET_WM_WINDOW_TYPE_");

// Every standard type, so that an atom can be named without a round trip per window.
constexpr std::array<const char *, 14> standardTypes = {
    "DESKTOP",       "DOCK",       "TOOLBAR", "MENU",         "UTILITY", "SPLASH", "DIALOG",
    "DROPDOWN_MENU", "POPUP_MENU", "TOOLTIP", "NOTIFICATION", "COMBO",   "DND",    "NORMAL",
};

// Not applications: the desktop's own surfaces and short-lived popups.
constexpr std::array<const char *, 10> furniture = {
    "DESKTOP", "DOCK", "NOTIFICATION", "MENU", "DROPDOWN_MENU", "POPUP_MENU", "TOOLTIP", "SPLASH", "COMBO", "DND",
};
} // namespace

bool countsAsApplication(const std::optional<QList<QByteArray>> &windowTypes)
{
    if (!windowTypes)
        return false;
    for (const QByteArray &type : *windowTypes) {
        if (!type.startsWith(standardPrefix))
            continue; // a vendor type (_KDE_NET_WM_WINDOW_TYPE_OVERRIDE) is followed by a standard one
        const QByteArray kind = type.mid(standardPrefix.size());
        for (const char *other : furniture)
            if (kind == other)
                return false;
        return true;
    }
    return true;
}

std::optional<QList<QByteArray>> windowTypes(xcb_connection_t *c, xcb_window_t window)
{
    QList<QByteArray> names;
    if (!c || !window)
        return names;
    const std::optional<QList<quint32>> atoms =
        XcbWindowInfo::readCardinals(c, window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
    if (!atoms)
        return std::nullopt;
    for (quint32 atom : *atoms) {
        QByteArray name;
        for (const char *kind : standardTypes) {
            const QByteArray candidate = standardPrefix + kind;
            if (XcbShell::atom(candidate) == atom) {
                name = candidate;
                break;
            }
        }
        // An atom outside the standard set keeps its place as an unnamed vendor type.
        names.append(name.isEmpty() ? QByteArrayLiteral("?") : name);
    }
    return names;
}

} // namespace FrontWindowRule
