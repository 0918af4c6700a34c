#include "desktop/AppIdentity.h"

#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>

AppIdentity::AppIdentity(Workspace *workspace) : m_workspace(workspace) {}

Workspace *AppIdentity::workspace() const { return m_workspace; }

std::optional<QString> AppIdentity::name(const std::optional<QString> &bundleID)
{
    if (!bundleID || bundleID->isEmpty())
        return std::nullopt;
    if (const auto it = m_names.constFind(*bundleID); it != m_names.constEnd())
        return *it;
    Workspace *ws = workspace();
    if (!ws)
        return std::nullopt;
    std::optional<QString> found;
    for (const RunningApplication &app : ws->runningApplications()) {
        if (app.bundleIdentifier == *bundleID) {
            if (!app.localizedName.isEmpty())
                found = app.localizedName;
            break; // only the first running one counts
        }
    }
    if (!found) {
        if (const auto entry = ws->desktopEntry(*bundleID); entry && !entry->name.isEmpty())
            found = entry->name;
    }
    if (found)
        m_names.insert(*bundleID, *found);
    return found;
}

std::optional<QIcon> AppIdentity::iconFromEntryValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (QDir::isAbsolutePath(trimmed)) {
        if (!QFileInfo(trimmed).isFile())
            return std::nullopt;
        QIcon icon(trimmed);
        if (icon.isNull() || icon.pixmap(16).isNull())
            return std::nullopt;
        return icon;
    }
    if (!QIcon::hasThemeIcon(trimmed))
        return std::nullopt;
    return QIcon::fromTheme(trimmed);
}

std::optional<QIcon> AppIdentity::icon(const std::optional<QString> &bundleID)
{
    if (!bundleID || bundleID->isEmpty())
        return std::nullopt;
    if (const auto it = m_icons.constFind(*bundleID); it != m_icons.constEnd())
        return *it;
    Workspace *ws = workspace();
    if (!ws)
        return std::nullopt;
    const auto entry = ws->desktopEntry(*bundleID);
    if (!entry)
        return std::nullopt;
    const auto icon = iconFromEntryValue(entry->iconName);
    if (icon)
        m_icons.insert(*bundleID, *icon);
    return icon;
}

void AppIdentity::clearCache()
{
    m_names.clear();
    m_icons.clear();
}
