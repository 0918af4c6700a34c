#include "platform/SystemTimeZone.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>

#include <cstdlib>

namespace {

struct LoadedZone {
    QMutex mutex;
    bool loaded = false;
    QByteArray tz;           // TZ as it was when the zone was loaded
    QString localtimeTarget; // where /etc/localtime pointed then
    QElapsedTimer sinceFileCheck;
    QTimeZone zone;
};

QString localtimeTarget()
{
    const QFileInfo file(QStringLiteral("/etc/localtime"));
    return file.isSymLink() ? file.symLinkTarget() : QString::number(file.lastModified().toMSecsSinceEpoch());
}

} // namespace

QTimeZone SystemTimeZone::current()
{
    static LoadedZone cache;
    QMutexLocker lock(&cache.mutex);
    // getenv, not qgetenv: no copy unless TZ differs from what was loaded.
    const char *tz = std::getenv("TZ");
    const bool tzSame = tz ? cache.tz == QByteArrayView(tz) && !cache.tz.isNull() : cache.tz.isNull();
    bool reload = !cache.loaded || !tzSame;
    QString target;
    if (!reload && !tz && cache.sinceFileCheck.elapsed() >= 1000) {
        // With no TZ the system file decides; a zone change replaces it.
        target = localtimeTarget();
        reload = target != cache.localtimeTarget;
        cache.sinceFileCheck.start();
    }
    if (reload) {
        cache.tz = tz ? QByteArray(tz) : QByteArray();
        cache.localtimeTarget = target.isNull() ? localtimeTarget() : target;
        cache.sinceFileCheck.start();
        const QTimeZone system = QTimeZone::systemTimeZone();
        cache.zone = system.isValid() ? system : QTimeZone::utc();
        cache.loaded = true;
    }
    return cache.zone;
}
