#pragma once

#include "platform/LoginItem.h"

#include <QStringList>

// Launch at login as an XDG autostart entry: "<config home>/autostart/<app id>.desktop",
// written atomically, its Exec the absolute path of the running binary, quoted.
// A system-wide entry (<config dir>/autostart/<app id>.desktop) counts as enabled until
// the user's entry hides it; turning that off writes a user entry with Hidden=true.
class XdgAutostartLoginItem : public LoginItem {
public:
    // `configHome` empty: $XDG_CONFIG_HOME, else ~/.config. `configDirs` empty:
    // $XDG_CONFIG_DIRS, else /etc/xdg. `executable` empty: the running binary.
    explicit XdgAutostartLoginItem(QString configHome = QString(), QStringList configDirs = QStringList(),
                                   QString executable = QString());

    Status status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    QString userEntryPath() const;
    QString executable() const { return m_executable; }

    // The Exec value that runs `program` with no arguments: always quoted, with the
    // characters the desktop entry format reserves escaped.
    static QString execValue(const QString &program);
    // The program of an Exec value as read from a file (string escapes already undone);
    // empty when the value is malformed.
    static QString execProgram(const QString &exec);
    // The entry's text; `hidden` writes Hidden=true.
    static QByteArray entryText(const QString &program, bool hidden);

private:
    // The first system entry of the id, if any folder holds one, and whether it is visible.
    bool systemEntryVisible() const;
    std::optional<QString> writeUserEntry(bool hidden);

    QString m_configHome;
    QStringList m_configDirs;
    QString m_executable;
};
