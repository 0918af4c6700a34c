// The settings file as found on disk: read, every value read back, written again.
#include "FuzzInput.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Made once per process and shared by every run, which is why each run has to empty it first.
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("settings.json"));
    QFile::remove(path);
    // Clears whatever the previous run left beside the settings file, so a result depends on the
    // current input alone.
    for (const QString &aside : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(QDir(dir.path()).filePath(aside));
    {
        // The scope closes the file, so its bytes are written out before Defaults is given the
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(fuzzBytes(data, size));
    }
    Defaults defaults(path);
    for (const char *key : {"noteDisplayMode", "dailyBurn", "dockTrashFrame", "lastUpdateCheck", "planNudge"}) {
        defaults.value(QString::fromLatin1(key));
        defaults.dateValue(QString::fromLatin1(key));
    }
    defaults.setValue(QStringLiteral("fuzzed"), true);
    defaults.flush();
    return 0;
}
