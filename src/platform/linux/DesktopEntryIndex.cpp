#include "platform/linux/DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxEntrySize = 256 * 1024;

// The file's bytes, or none unless it is a regular file (links resolved) within the limit. A
// link to a device or a FIFO would otherwise be read without end or block the open.
std::optional<QByteArray> readEntryFile(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat st {};
    if (::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxEntrySize)
        return std::nullopt;
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    // Checked again on the open file: the name may have been replaced since.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxEntrySize) {
        // One byte more than the size, so a file that grew since shows it.
        QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        for (;;) {
            if (filled == data.size()) {
                if (data.size() > kMaxEntrySize)
                    break;
                data.resize(kMaxEntrySize + 1);
            }
            const ssize_t got = ::read(fd, data.data() + filled, size_t(data.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += got;
        }
        if (filled <= kMaxEntrySize) {
            data.truncate(filled);
            result = std::move(data);
        }
    }
    ::close(fd);
    return result;
}

// Values escape \s, \n, \t, \r and \\.
QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(QLatin1Char(' '));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        default:
            out.append(QLatin1Char('\\'));
            out.append(next);
        }
    }
    return out;
}

// The locale's candidates for a translated key, best first: lang_COUNTRY@MOD, lang_COUNTRY,
// lang@MOD, lang.
QStringList localeCandidates(QString locale)
{
    QStringList out;
    const qsizetype dot = locale.indexOf(QLatin1Char('.'));
    QString modifier;
    if (dot >= 0) {
        // The modifier follows the encoding and must be saved before the cut: de_DE.UTF-8@euro
        // leaves de_DE and "@euro", giving de_DE@euro, de_DE, de@euro, de.
        const qsizetype at = locale.indexOf(QLatin1Char('@'), dot);
        if (at >= 0)
            modifier = locale.mid(at);
        locale = locale.left(dot);
    }
    const qsizetype at = locale.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = locale.mid(at);
        locale = locale.left(at);
    }
    const qsizetype underscore = locale.indexOf(QLatin1Char('_'));
    const QString lang = underscore >= 0 ? locale.left(underscore) : locale;
    // No candidates means no translated key can match, so the plain Name stays. C.UTF-8 ends here
    // too, its encoding already cut.
    if (lang.isEmpty() || lang == QLatin1String("C"))
        return out;
    if (!modifier.isEmpty())
        out << locale + modifier;
    if (underscore >= 0)
        out << locale;
    if (!modifier.isEmpty())
        out << lang + modifier;
    out << lang;
    return out;
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QStringList dataDirs, QString localeName)
    : m_dataDirs(dataDirs.isEmpty() ? defaultDataDirs() : std::move(dataDirs)),
      m_localeName(localeName.isEmpty() ? QLocale::system().name() : std::move(localeName))
{
}

QStringList DesktopEntryIndex::defaultDataDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    // The user's folder goes first because read() lets the earlier folder win.
    dirs << home;
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &dir : system.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << dir;
    return dirs;
}

std::optional<DesktopEntry> DesktopEntryIndex::parse(const QByteArray &text, const QString &localeName)
{
    const auto parsed = parseFull(text, localeName);
    if (!parsed)
        return std::nullopt;
    return parsed->entry;
}

std::optional<DesktopEntryIndex::Parsed> DesktopEntryIndex::parseFull(const QByteArray &text, const QString &localeName)
{
    const QStringList wanted = localeCandidates(localeName);
    bool inGroup = false;
    bool sawGroup = false;
    Parsed parsed;
    QString translatedName;
    qsizetype translatedRank = wanted.size();
    bool hidden = false;

    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (inGroup)
                break; // only the first group counts, and it must be [Desktop Entry]
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            if (!inGroup)
                break;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescape(line.mid(eq + 1).trimmed());
        if (key == QLatin1String("Name")) {
            parsed.entry.name = value;
        } else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']'))) {
            const qsizetype rank = wanted.indexOf(key.mid(5, key.size() - 6));
            if (rank >= 0 && rank < translatedRank) {
                translatedRank = rank;
                translatedName = value;
            }
        } else if (key == QLatin1String("Icon")) {
            parsed.entry.iconName = value;
        } else if (key == QLatin1String("Exec")) {
            parsed.entry.exec = value;
        } else if (key == QLatin1String("StartupWMClass")) {
            parsed.startupWMClass = value;
        } else if (key == QLatin1String("Hidden")) {
            hidden = value == QLatin1String("true");
        }
    }
    if (!sawGroup || hidden)
        return std::nullopt;
    if (!translatedName.isEmpty())
        parsed.entry.name = translatedName;
    return parsed;
}

void DesktopEntryIndex::preload()
{
    // A second call must not assign over a pending future from std::async: letting go of it would
    // block until its scan ends.
    if (m_loaded || m_pending.valid())
        return;
    // The directories and locale are copied into the task, so the scan doesn't touch this object's
    // members.
    m_pending = std::async(std::launch::async, &DesktopEntryIndex::read, m_dataDirs, m_localeName);
}

void DesktopEntryIndex::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    // get() waits for a scan still under way and rethrows nothing to redo: m_loaded keeps later
    // lookups from using the emptied future.
    m_entries = m_pending.valid() ? m_pending.get() : read(m_dataDirs, m_localeName);
}

DesktopEntryIndex::Entries DesktopEntryIndex::read(const QStringList &dataDirs, const QString &localeName)
{
    Entries entries;
    for (const QString &dataDir : dataDirs) {
        const QString root = QDir(dataDir).filePath(QStringLiteral("applications"));
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(root).relativeFilePath(path);
            id.chop(8); // ".desktop"
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (entries.contains(id))
                continue;
            const auto text = readEntryFile(path);
            if (!text)
                continue;
            auto parsed = parseFull(*text, localeName);
            if (!parsed) {
                // A hidden entry in an earlier folder removes the id from later ones.
                entries.insert(id, Parsed{});
                continue;
            }
            parsed->entry.id = id;
            parsed->entry.filePath = path;
            entries.insert(id, *parsed);
        }
    }
    return entries;
}

std::optional<DesktopEntry> DesktopEntryIndex::find(const QString &id) const
{
    load();
    const auto it = m_entries.constFind(id);
    // An empty id marks the placeholder read() stores for a blocked id, so it counts as not found.
    if (it == m_entries.constEnd() || it->entry.id.isEmpty())
        return std::nullopt;
    return it->entry;
}

std::optional<DesktopEntry> DesktopEntryIndex::findByWindowClass(const QString &windowClass) const
{
    if (windowClass.isEmpty())
        return std::nullopt;
    load();
    // An exact match returns at once; a caseless one is only remembered, since an exact one may
    // still follow.
    std::optional<DesktopEntry> caseless;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it->entry.id.isEmpty() || it->startupWMClass.isEmpty())
            continue;
        if (it->startupWMClass == windowClass)
            return it->entry;
        if (!caseless && it->startupWMClass.compare(windowClass, Qt::CaseInsensitive) == 0)
            caseless = it->entry;
    }
    return caseless;
}
