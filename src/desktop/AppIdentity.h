#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

#include <optional>

class WindowList;
class Workspace;

// The display name and icon of an application given its bundle identifier: the name of
// a running application, else the Name of its desktop entry; the icon from the entry's
// Icon (an icon-theme name or an absolute path), else the icon a running window of it
// carries. Answers found are kept per identifier, since the pin chip and the docked tab
// ask on every change they show.
class AppIdentity {
public:
    // Neither owned; a null `workspace`: no running application is asked, only desktop
    // entries; a null `windows`: no window's own icon.
    explicit AppIdentity(Workspace *workspace = nullptr, WindowList *windows = nullptr);

    std::optional<QString> name(const std::optional<QString> &bundleID);
    std::optional<QIcon> icon(const std::optional<QString> &bundleID);

    void clearCache();

    // An entry's Icon value to an icon: an absolute path when that file exists, else a
    // theme name; none when neither gives an icon.
    static std::optional<QIcon> iconFromEntryValue(const QString &value);

private:
    Workspace *workspace() const;
    std::optional<QIcon> windowIcon(const QString &bundleID) const;

    Workspace *m_workspace;
    WindowList *m_windows;
    QHash<QString, QString> m_names;
    QHash<QString, QIcon> m_icons;
};
