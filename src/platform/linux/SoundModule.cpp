/*
 * Finds the sound module, opens it with dlopen and resolves its entry points once for the whole
 * process. Creating a player goes through entries(), so the first request starts the search, and
 * its outcome is kept even when nothing was found. Without a module, fromWavData returns null.
 */
#include "platform/linux/SoundModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace {

QStringList candidates()
{
    const QString file = QString::fromLatin1(SoundModuleEntries::fileName);
    QStringList out;
    Dl_info info{};
    // Gives the file of the program or library that contains entries(). A relative name is
    // skipped, as it would depend on the current directory.
    if (dladdr(reinterpret_cast<void *>(&SoundModule::entries), &info) && info.dli_fname
        && QDir::isAbsolutePath(QFile::decodeName(info.dli_fname)))
        out << QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + u'/' + file;
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!program.isEmpty()) {
        const QString dir = QFileInfo(program).absolutePath();
        out << dir + u'/' + file;
        out << QDir::cleanPath(dir + QStringLiteral("/" VASTRELKIN_SOUND_MODULE_FROM_PROGRAM "/") + file);
    }
    out.removeDuplicates();
    return out;
}

SoundModule::Entries entriesOf(void *handle)
{
    SoundModule::Entries found;
    if (!handle)
        return found;
    found.makePlayer = reinterpret_cast<SoundModuleMakePlayer>(dlsym(handle, SoundModuleEntries::makePlayer));
    found.playEvent = reinterpret_cast<SoundModulePlayEvent>(dlsym(handle, SoundModuleEntries::playEvent));
    found.closeEvents = reinterpret_cast<SoundModuleCloseEvents>(dlsym(handle, SoundModuleEntries::closeEvents));
    // All or nothing: a module lacking one entry counts as not found, which is why load() and
    // entries() need to test only makePlayer.
    if (!found.makePlayer || !found.playEvent || !found.closeEvents)
        return {};
    return found;
}

SoundModule::Entries load()
{
    // Already there when linked in (the module's own tests link it).
    SoundModule::Entries found = entriesOf(dlopen(SoundModuleEntries::fileName, RTLD_NOW | RTLD_NOLOAD));
    for (const QString &path : candidates()) {
        if (found.makePlayer)
            break;
        // Kept for the life of the process: its players outlive any scope here.
        if (QFileInfo::exists(path))
            found = entriesOf(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL));
    }
    return found;
}

} // namespace

const SoundModule::Entries *SoundModule::entries()
{
    // The language runs this initialisation once, and other threads arriving meanwhile wait for
    // it.
    static const Entries loaded = load();
    return loaded.makePlayer ? &loaded : nullptr;
}

std::unique_ptr<AudioPlayer> AudioPlayer::fromWavData(const QByteArray &wavData)
{
    const SoundModule::Entries *module = SoundModule::entries();
    return module ? std::unique_ptr<AudioPlayer>(module->makePlayer(wavData)) : nullptr;
}
