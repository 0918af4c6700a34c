#pragma once

#include "platform/AudioPlayer.h"

#include <QByteArray>

// What the sound module (Qt Multimedia and libcanberra, with the codecs and sound-server
// clients under them) hands the application, found by these names once it is loaded.
extern "C" {
// A player for a 16-bit PCM WAV image (owned by the caller); null when the data is not one.
using SoundModuleMakePlayer = AudioPlayer *(*)(const QByteArray &wavData);
// Plays the sound theme's event; on the audio thread only.
using SoundModulePlayEvent = void (*)(const char *eventId, const char *applicationName, const char *applicationId);
// Closes what playing events opened; on the audio thread, as it stops.
using SoundModuleCloseEvents = void (*)();
}

namespace SoundModuleEntries {
inline constexpr const char *fileName = "libvastrelkin_sound.so";
inline constexpr const char *makePlayer = "vastrelkin_sound_make_player";
inline constexpr const char *playEvent = "vastrelkin_sound_play_event";
inline constexpr const char *closeEvents = "vastrelkin_sound_close_events";
} // namespace SoundModuleEntries
