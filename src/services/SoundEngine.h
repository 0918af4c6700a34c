#pragma once

#include "services/PaperSoundSynth.h"
#include "platform/AudioPlayer.h"

#include <QString>

#include <map>
#include <memory>

class Defaults;
class SystemSound;

// The three paper sounds: synthesised once when the engine is made, each kept in
// a prepared player; a sound without a player plays its named system sound instead.
// Main thread only.
class SoundEngine {
public:
    // Synthesises and prepares the three sounds at once.
    SoundEngine(Defaults &defaults, SystemSound &systemSound, AudioPlayerFactory makePlayer,
                PaperSoundSynth::RandomSource random = PaperSoundSynth::systemRandom());
    ~SoundEngine();
    SoundEngine(const SoundEngine &) = delete;
    SoundEngine &operator=(const SoundEngine &) = delete;

    // Made on first use with the standard defaults, the desktop's sounds and the
    // platform's audio players, unless the application installed one.
    static SoundEngine &shared();
    static void setShared(SoundEngine *engine); // not owned; null: make one on next use

    // The stored soundEffectsEnabled; absent or not a Boolean counts as on. Read on every play.
    bool isEnabled() const;

    void playStick(); // "stick", volume 0.7, fallback "Tink"
    void playTear();  // "tear", volume 0.75, fallback "Purr"
    void playCrush(); // "crush", volume 0.85, fallback "Pop"

    bool hasPlayer(const QString &key) const;

private:
    void prepareSounds();
    void play(const QString &key, float volume, const QString &fallbackSound);

    Defaults &m_defaults;
    SystemSound &m_systemSound;
    AudioPlayerFactory m_makePlayer;
    PaperSoundSynth::RandomSource m_random;
    std::map<QString, std::unique_ptr<AudioPlayer>> m_players;
};
