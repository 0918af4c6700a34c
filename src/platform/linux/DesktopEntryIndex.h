#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <future>
#include <optional>

// The installed applications' .desktop files under the XDG data folders, read once and
// kept. Only the [Desktop Entry] group is read; a Hidden entry counts as not installed.
class DesktopEntryIndex {
public:
    // `dataDirs` empty: $XDG_DATA_HOME (or ~/.local/share), then $XDG_DATA_DIRS (or
    // /usr/local/share:/usr/share). Earlier folders win for the same id.
    explicit DesktopEntryIndex(QStringList dataDirs = QStringList(), QString localeName = QString());

    // Starts reading the folders on a background thread, so the first look-up need not.
    void preload();

    std::optional<DesktopEntry> find(const QString &id) const;
    // The entry whose StartupWMClass equals the window class (exactly, then without case).
    std::optional<DesktopEntry> findByWindowClass(const QString &windowClass) const;

    // Parses one file's text; none when it has no [Desktop Entry] group or is Hidden.
    // Name takes the best translation for the locale (e.g. "de_DE": Name[de_DE], Name[de]).
    static std::optional<DesktopEntry> parse(const QByteArray &text, const QString &localeName = QString());
    static QStringList defaultDataDirs();

private:
    struct Parsed {
        DesktopEntry entry;
        QString startupWMClass;
    };
    using Entries = QHash<QString, Parsed>;
    void load() const;
    static Entries read(const QStringList &dataDirs, const QString &localeName);
    static std::optional<Parsed> parseFull(const QByteArray &text, const QString &localeName);

    QStringList m_dataDirs;
    QString m_localeName;
    mutable bool m_loaded = false;
    mutable std::future<Entries> m_pending;
    mutable Entries m_entries;
};
