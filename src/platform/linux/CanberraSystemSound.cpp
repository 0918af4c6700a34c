#include "platform/linux/CanberraSystemSound.h"

#include "platform/AppId.h"
#include "platform/linux/AudioThread.h"
#include "platform/linux/SoundModule.h"

#include <QByteArray>

namespace {

struct NamedSound {
    const char *name;
    const char *eventId;
};

// The one table from our sound names to the theme's event ids.
constexpr NamedSound namedSounds[] = {
    {"Tink", "audio-volume-change"}, // a short light tick
    {"Purr", "message"},             // a soft chime
    {"Pop", "trash-empty"},          // paper landing in the Trash
};

bool closeHooked = false; // audio thread only

SystemSound *installed = nullptr;

} // namespace

const char *CanberraSystemSound::themeEventId(const QString &name)
{
    for (const auto &entry : namedSounds) {
        if (name == QLatin1String(entry.name))
            return entry.eventId;
    }
    return nullptr;
}

void CanberraSystemSound::play(const QString &name)
{
    const char *eventId = themeEventId(name);
    if (!eventId)
        return;
    AudioThread::post([eventId] {
        // The context is made in the module at the first play, and closed as the thread stops.
        const SoundModule::Entries *module = SoundModule::entries();
        if (!module)
            return;
        if (!closeHooked) {
            closeHooked = true;
            AudioThread::atStop([module] { module->closeEvents(); });
        }
        module->playEvent(eventId, AppId::displayName, AppId::bundleIdentifier);
    });
}

SystemSound &SystemSound::shared()
{
    static CanberraSystemSound desktop;
    return installed ? *installed : desktop;
}

void SystemSound::setShared(SystemSound *sound) { installed = sound; }
