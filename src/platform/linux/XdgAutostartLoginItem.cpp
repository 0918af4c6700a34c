#include "platform/linux/XdgAutostartLoginItem.h"

#include "platform/AppId.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace {

const QString autostartFolder = QStringLiteral("autostart");

QString entryFileName() { return AppId::id() + QStringLiteral(".desktop"); }

// Resolves symbolic links so that two spellings of one binary compare equal. canonicalFilePath()
// is empty for a path that does not exist; such a path is only tidied.
QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

// Whether the file exists; its parsed entry (none when hidden or not an entry).
struct ReadEntry {
    bool exists = false;
    std::optional<DesktopEntry> entry;
};

ReadEntry readEntry(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    // An entry that exists but cannot be opened still overrides the system entries in status(),
    // without counting as ours.
    if (!file.open(QIODevice::ReadOnly))
        return {true, std::nullopt};
    return {true, DesktopEntryIndex::parse(file.readAll())};
}

// The system's text for a failed call, after the path it concerned.
QString failure(const QString &path, const QString &systemText) { return path + QStringLiteral(": ") + systemText; }

} // namespace

std::unique_ptr<LoginItem> LoginItem::create() { return std::make_unique<XdgAutostartLoginItem>(); }

XdgAutostartLoginItem::XdgAutostartLoginItem(QString configHome, QStringList configDirs, QString executable)
    : m_configHome(std::move(configHome)), m_configDirs(std::move(configDirs)), m_executable(std::move(executable))
{
    if (m_configHome.isEmpty()) {
        m_configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        // A relative value is ignored just like an unset one.
        if (m_configHome.isEmpty() || QDir::isRelativePath(m_configHome))
            m_configHome = QDir::homePath() + QStringLiteral("/.config");
    }
    if (m_configDirs.isEmpty()) {
        // Order matters, as systemEntryVisible() stops at the first folder holding the entry. From
        // "/a::b:/c" the empty part and the relative b are dropped, leaving /a and /c.
        for (const QString &dir : qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            if (QDir::isAbsolutePath(dir))
                m_configDirs << dir;
        }
        if (m_configDirs.isEmpty())
            m_configDirs << QStringLiteral("/etc/xdg");
    }
    if (m_executable.isEmpty())
        m_executable = QCoreApplication::applicationFilePath();
    m_executable = canonical(m_executable);
}

QString XdgAutostartLoginItem::userEntryPath() const
{
    return m_configHome + QLatin1Char('/') + autostartFolder + QLatin1Char('/') + entryFileName();
}

LoginItem::Status XdgAutostartLoginItem::status() const
{
    // The user's entry, when there is one, replaces every system entry of the same name.
    const ReadEntry user = readEntry(userEntryPath());
    if (user.exists) {
        const bool ours =
            user.entry && !m_executable.isEmpty() && canonical(execProgram(user.entry->exec)) == m_executable;
        return ours ? Status::enabled : Status::notRegistered;
    }
    return systemEntryVisible() ? Status::enabled : Status::notRegistered;
}

bool XdgAutostartLoginItem::systemEntryVisible() const
{
    for (const QString &dir : m_configDirs) {
        const ReadEntry system =
            readEntry(dir + QLatin1Char('/') + autostartFolder + QLatin1Char('/') + entryFileName());
        if (system.exists)
            return system.entry.has_value();
    }
    return false;
}

std::optional<QString> XdgAutostartLoginItem::registerItem() { return writeUserEntry(false); }

std::optional<QString> XdgAutostartLoginItem::unregisterItem()
{
    // Deleting the user's file would bring a visible system entry back into force, so it is masked
    // instead. Otherwise removal is enough, and a file already gone counts as success.
    if (systemEntryVisible())
        return writeUserEntry(true);
    QFile file(userEntryPath());
    if (file.exists() && !file.remove())
        return failure(file.fileName(), file.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::writeUserEntry(bool hidden)
{
    const QString folder = m_configHome + QLatin1Char('/') + autostartFolder;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (error || !QFileInfo(folder).isDir())
        return failure(folder,
                       QString::fromStdString(error ? error.message()
                                                    : std::make_error_code(std::errc::not_a_directory).message()));
    QSaveFile file(userEntryPath());
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.fileName(), file.errorString());
    file.write(entryText(m_executable, hidden));
    if (!file.commit())
        return failure(file.fileName(), file.errorString());
    return std::nullopt;
}

QString XdgAutostartLoginItem::execValue(const QString &program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        switch (c.unicode()) {
        case '"':
        case '`':
        case '$':
        case '\\':
            quoted += QLatin1Char('\\') + QString(c);
            break;
        case '%':
            quoted += QStringLiteral("%%");
            break;
        default:
            quoted += c;
        }
    }
    quoted += QLatin1Char('"');
    // Then the escapes of every string value of the format.
    QString value;
    for (const QChar c : std::as_const(quoted)) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

QString XdgAutostartLoginItem::execProgram(const QString &exec)
{
    const QString text = exec.trimmed();
    QString program;
    if (!text.startsWith(QLatin1Char('"'))) {
        program = text.section(QLatin1Char(' '), 0, 0);
        return program.contains(QLatin1Char('%')) ? program.replace(QStringLiteral("%%"), QStringLiteral("%"))
                                                  : program;
    }
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            return program;
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            program += text.at(++i);
        } else if (c == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('%')) {
            program += c;
            ++i;
        } else {
            program += c;
        }
    }
    return {}; // no closing quote
}

QByteArray XdgAutostartLoginItem::entryText(const QString &program, bool hidden)
{
    // One arg() call fills all three places without scanning inserted text again; chained calls
    // could take a %1 inside a path for a placeholder.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=%1\n"
                                  "Comment=Sticky notes that live in the tray\n"
                                  "Exec=%2\n"
                                  "Icon=%3\n"
                                  "Terminal=false\n")
                       .arg(QString::fromLatin1(AppId::displayName), execValue(program), AppId::id());
    if (hidden)
        text += QStringLiteral("Hidden=true\n");
    return text.toUtf8();
}
