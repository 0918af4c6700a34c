/*
 * Keeps settings in two maps, stored values over registered defaults, and saves only the stored
 * ones as a JSON file. Loading happens once, in the constructor; after that the maps are the
 * source for reads. A change updates the map, marks it dirty and queues one flush() for the event
 * loop, and then valueChanged() is emitted if the effective value differs. flush() replaces the
 * whole file through a temporary one and, when that fails, leaves the dirty flag set and arms a
 * retry timer.
 */
#include "platform/Defaults.h"

#include "platform/AppId.h"
#include "platform/FilePermissions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// JSON has no date type, so a date is stored as an object with this single key; decode()
// recognises it by that shape.
const QString dateKey = QStringLiteral("$date");
constexpr auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Not owned. The destructor clears it when the installed object goes away, so standard() does not
// return a dangling reference.
Defaults *installedStandard = nullptr;

// Bool is left out on purpose of the comparison: true and 1 are different values to sameValue(),
// and doubleValue() gives nothing for a Boolean.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Points, sizes and rectangles are written as plain arrays, so after a reload they are lists of
// numbers rather than their Qt types.
QJsonValue encode(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QJsonValue(v.toBool());
    case QMetaType::QString:
        return QJsonValue(v.toString());
    case QMetaType::QDateTime:
        return QJsonObject{{dateKey, v.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QPointF:
    case QMetaType::QPoint: {
        const QPointF p = v.toPointF();
        return QJsonArray{p.x(), p.y()};
    }
    case QMetaType::QSizeF:
    case QMetaType::QSize: {
        const QSizeF s = v.toSizeF();
        return QJsonArray{s.width(), s.height()};
    }
    case QMetaType::QRectF:
    case QMetaType::QRect: {
        const QRectF r = v.toRectF();
        return QJsonArray{r.x(), r.y(), r.width(), r.height()};
    }
    // Must come before the default branch: isNumber() accepts these types too, and toLongLong()
    // would turn 0.25 into 0.
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonValue(v.toDouble());
    default:
        if (isNumber(v))
            return QJsonValue(v.toLongLong()); // whole numbers stay exact beyond 2^53
        return QJsonValue::fromVariant(v);
    }
}

QVariant decode(const QJsonValue &json)
{
    if (json.isObject()) {
        const QJsonObject object = json.toObject();
        // An object with more keys, or with a date text that does not parse, falls through and is
        // kept as an ordinary map.
        if (object.size() == 1 && object.value(dateKey).isString()) {
            const QDateTime date = QDateTime::fromString(object.value(dateKey).toString(), Qt::ISODateWithMs);
            if (date.isValid())
                return date.toUTC();
        }
    }
    // Numbers, texts, Booleans, arrays and anything unexpected are kept as read.
    return json.toVariant();
}

// Integral JSON numbers read back as qlonglong and others as double: the same value
// either way, so a number compares equal to the number it was written from.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.metaType() == b.metaType() && a == b;
}

// So the rename itself survives a power cut.
void syncFolder(const QString &path)
{
    // Best effort: a folder that cannot be opened is skipped, and flush() still counts the write
    // as done.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString freeCorruptPath(const QString &filePath)
{
    // Tries .corrupt, then .corrupt.1, .corrupt.2 and so on, so files set aside earlier are kept.
    QString candidate = filePath + QStringLiteral(".corrupt");
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = filePath + QStringLiteral(".corrupt.%1").arg(n);
    return candidate;
}

} // namespace

Defaults::Defaults(QString filePath, QObject *parent) : QObject(parent), m_filePath(std::move(filePath))
{
    // Nobody can be connected to this object yet, so a problem found here is kept for
    // loadProblem() instead of being signalled.
    load();
    // A write queued for the next event-loop turn would not run once the loop has ended.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Defaults::flush);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &Defaults::flush);
}

Defaults::~Defaults()
{
    // The retry timer is a child object and is deleted only after this body, so flush() may still
    // use it.
    flush();
    if (installedStandard == this)
        installedStandard = nullptr;
}

Defaults &Defaults::standard()
{
    if (installedStandard)
        return *installedStandard;
    // Never touches the disk; lives for the whole process.
    static Defaults *inMemory = new Defaults;
    return *inMemory;
}

// Passing null brings back the in-memory fallback.
void Defaults::setStandard(Defaults *defaults) { installedStandard = defaults; }

QString Defaults::standardFilePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + u'/' + AppId::id() + QStringLiteral("/settings.json");
}

void Defaults::load()
{
    if (m_filePath.isEmpty())
        return;
    QFile file(m_filePath);
    // A missing file is the normal first start: the store begins empty and no problem is reported.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(QStringLiteral("cannot be read: %1").arg(file.errorString()));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError) {
        setAside(QStringLiteral("is not valid JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset));
        return;
    }
    // Text such as [1, 2] parses without error but has no keys to load, so it is set aside like a
    // damaged file.
    if (!document.isObject()) {
        setAside(QStringLiteral("does not hold a JSON object"));
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        m_stored.insert(it.key(), decode(it.value()));
}

void Defaults::setAside(const QString &reason)
{
    const QString corruptPath = freeCorruptPath(m_filePath);
    if (QFile::rename(m_filePath, corruptPath)) {
        m_loadProblem =
            QStringLiteral("The settings file %1 %2; it was moved to %3.").arg(m_filePath, reason, corruptPath);
    } else {
        // The only copy stays where it is, untouched: this session keeps its settings in memory.
        m_writable = false;
        m_loadProblem =
            QStringLiteral("The settings file %1 %2 and could not be moved aside; settings will not be saved.")
                .arg(m_filePath, reason);
    }
    std::fprintf(stderr, "vastrelkin: %s\n", qPrintable(m_loadProblem));
}

QVariant Defaults::value(const QString &key) const
{
    const auto stored = m_stored.constFind(key);
    if (stored != m_stored.cend())
        return *stored;
    return m_registered.value(key);
}

bool Defaults::contains(const QString &key) const { return m_stored.contains(key); }

void Defaults::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // Compares with the stored value, not the effective one. Setting a key to its registered
    // default of 12 therefore stores 12 and schedules a write, but emits nothing because readers
    // saw 12 before. The stored 12 then outlives a later change of the default.
    const auto stored = m_stored.constFind(key);
    if (stored != m_stored.cend() && sameValue(*stored, value))
        return;
    const QVariant before = this->value(key);
    m_stored.insert(key, value);
    scheduleWrite();
    if (!before.isValid() || !sameValue(before, value))
        emit valueChanged(key);
}

void Defaults::remove(const QString &key)
{
    const auto stored = m_stored.constFind(key);
    if (stored == m_stored.cend())
        return;
    // Copied before the erase, which invalidates the iterator. The registered default may show
    // through afterwards, and the signal is sent only if that differs from the old value.
    const QVariant before = *stored;
    m_stored.erase(stored);
    scheduleWrite();
    const QVariant after = value(key);
    if (!after.isValid() || !sameValue(before, after))
        emit valueChanged(key);
}

void Defaults::registerDefaults(const QVariantMap &defaults)
{
    // Signals wait until the whole set is registered, so a slot that reads another key of it finds
    // the new default. A stored value hides the default, so its key is not reported.
    QStringList changed;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const QVariant before = value(it.key());
        m_registered.insert(it.key(), it.value());
        if (!m_stored.contains(it.key()) && !(before.isValid() && sameValue(before, it.value())))
            changed.append(it.key());
    }
    for (const QString &key : std::as_const(changed))
        emit valueChanged(key);
}

std::optional<bool> Defaults::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    // The type must match exactly: the text "true" or the number 1 gives no value.
    if (v.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<QString> Defaults::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<double> Defaults::doubleValue(const QString &key) const
{
    const QVariant v = value(key);
    // Accepts integers as well, since a whole number is read back from JSON as an integer.
    if (!isNumber(v))
        return std::nullopt;
    return v.toDouble();
}

std::optional<QDateTime> Defaults::dateValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QDateTime || !v.toDateTime().isValid())
        return std::nullopt;
    return v.toDateTime();
}

bool Defaults::boolOr(const QString &key, bool fallback) const { return boolValue(key).value_or(fallback); }

void Defaults::scheduleWrite()
{
    // Set before the early return, so a change made while a write is already queued is included in
    // it.
    m_dirty = true;
    if (m_filePath.isEmpty() || m_writePending)
        return;
    m_writePending = true;
    // Every change of one event-loop turn goes out in one write.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the write, so later changes can queue another one whether or not this one
        // succeeds.
        m_writePending = false;
        flush();
    });
}

bool Defaults::flush()
{
    if (m_filePath.isEmpty() || !m_dirty)
        return true;
    // The changes stay dirty and only in memory; the file that could not be moved aside must not
    // be replaced.
    if (!m_writable)
        return false;

    const QFileInfo info(m_filePath);
    QDir folder = info.absoluteDir();
    // Owner-only, as the store's folder: a folder made earlier (or by hand) is tightened too.
    if (!folder.exists()) {
        if (folder.mkpath(QStringLiteral(".")))
            QFile::setPermissions(folder.absolutePath(), ownerOnlyFolder);
    } else {
        FilePermissions::removeGroupAndOtherAccess(folder.absolutePath());
    }

    // Each write holds the complete stored map, because the new file replaces the old one rather
    // than being merged with it.
    QJsonObject object;
    for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it)
        object.insert(it.key(), encode(it.value()));

    // Unbuffered, so a full disk fails the write itself: a buffered QSaveFile can meet the
    // error only while committing and still replace the file with a short one.
    QSaveFile file(m_filePath);
    // Stays empty as long as every step succeeds; the first step that fails sets it and the later
    // ones are skipped.
    QString failure;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Set before any data is written, so the contents are not readable by others even for a
        // moment.
        file.setPermissions(ownerOnlyFile);
        const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Indented);
        if (file.write(data) != data.size() || file.error() != QFileDevice::NoError) {
            failure = file.errorString();
        } else if (::fsync(file.handle()) != 0) {
            // The contents reach the disk before the rename makes them the file.
            failure = QString::fromLocal8Bit(std::strerror(errno));
        } else if (!file.commit()) {
            failure = file.errorString();
        }
        // Read before cancelling, which puts its own words in place of the system's.
        if (!failure.isEmpty() && file.isOpen())
            file.cancelWriting();
    } else {
        failure = file.errorString();
    }
    if (failure.isEmpty()) {
        // Comes after commit(), since it is the folder entry changed by the rename that has to
        // reach the disk.
        syncFolder(folder.absolutePath());
        QFile::setPermissions(m_filePath, ownerOnlyFile);
        m_dirty = false;
        m_writeFailures = 0;
        // Forgetting the last message lets the same error be printed again if it returns after a
        // good write.
        m_lastWriteError.clear();
        m_retry->stop();
        return true;
    }
    // The changes stay in memory and are written again once the disk takes them.
    if (failure != m_lastWriteError) {
        // Retries that keep failing for the same reason print one line, not one per attempt.
        m_lastWriteError = failure;
        std::fprintf(stderr, "vastrelkin: cannot write the settings file %s: %s\n", qPrintable(m_filePath),
                     qPrintable(failure));
    }
    ++m_writeFailures;
    // With a base of 1000 ms the waits are 1000, 2000, 4000, 8000 and 16000 ms, then 30000 because
    // 32000 is over the cap. Bounding the shift at 16 and shifting in 64 bits keeps the product
    // from overflowing before the cap applies.
    const int shift = std::clamp(m_writeFailures - 1, 0, 16);
    m_retry->start(int(std::min<qint64>(qint64(m_retryBaseMs) << shift, 30000)));
    return false;
}
