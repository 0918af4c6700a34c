#include "platform/linux/CanberraSystemSound.h"

#include "platform/AppId.h"
#include "platform/linux/AudioThread.h"

#include <canberra.h>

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

ca_context *context = nullptr; // audio thread only

ca_context *ensureContext()
{
    if (context)
        return context;
    if (ca_context_create(&context) != CA_SUCCESS) {
        context = nullptr;
        return nullptr;
    }
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, AppId::displayName, CA_PROP_APPLICATION_ID,
                            AppId::bundleIdentifier, nullptr);
    AudioThread::atStop([] {
        if (context)
            ca_context_destroy(context);
        context = nullptr;
    });
    return context;
}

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
        ca_context *c = ensureContext();
        if (!c)
            return;
        // Errors (no server, no such sound in the theme) mean silence.
        ca_context_play(c, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_MEDIA_ROLE, "event", nullptr);
    });
}

SystemSound &SystemSound::shared()
{
    static CanberraSystemSound desktop;
    return installed ? *installed : desktop;
}

void SystemSound::setShared(SystemSound *sound) { installed = sound; }
