// The sound module's entries (see platform/linux/SoundModuleEntries.h).

#include "platform/linux/SoundModuleEntries.h"
#include "platform/linux/sound/QtAudioPlayer.h"

#include <canberra.h>

namespace {
ca_context *context = nullptr; // audio thread only
} // namespace

extern "C" {

AudioPlayer *vastrelkin_sound_make_player(const QByteArray &wavData)
{
    auto pcm = QtAudioPlayer::parseWav(wavData);
    if (!pcm)
        return nullptr;
    return new QtAudioPlayer(std::move(*pcm));
}

void vastrelkin_sound_play_event(const char *eventId, const char *applicationName, const char *applicationId)
{
    if (!context) {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, applicationName, CA_PROP_APPLICATION_ID,
                                applicationId, nullptr);
    }
    // Errors (no server, no such sound in the theme) mean silence.
    ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_MEDIA_ROLE, "event", nullptr);
}

void vastrelkin_sound_close_events()
{
    if (context)
        ca_context_destroy(context);
    context = nullptr;
}

} // extern "C"

// The entries match the types the application looks them up as.
static_assert(std::is_same_v<decltype(&vastrelkin_sound_make_player), SoundModuleMakePlayer>);
static_assert(std::is_same_v<decltype(&vastrelkin_sound_play_event), SoundModulePlayEvent>);
static_assert(std::is_same_v<decltype(&vastrelkin_sound_close_events), SoundModuleCloseEvents>);
