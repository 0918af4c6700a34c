/*
 * Synthesises the paper sounds in the constructor and keeps a prepared player for each under its
 * key. Each public play method passes its key, volume and fallback name to play(), which reads the
 * setting, then uses the player or, without one, the named system sound. A failed synthesis or
 * player therefore costs only that one sound its own audio.
 */
#include "services/SoundEngine.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/SystemSound.h"

namespace {
// Not owned. While it is set, shared() returns it and leaves its own instance unmade.
SoundEngine *installed = nullptr;

const QString crushKey = QStringLiteral("crush");
const QString stickKey = QStringLiteral("stick");
const QString tearKey = QStringLiteral("tear");
} // namespace

SoundEngine::SoundEngine(Defaults &defaults, SystemSound &systemSound, AudioPlayerFactory makePlayer,
                         PaperSoundSynth::RandomSource random)
    : m_defaults(defaults), m_systemSound(systemSound), m_makePlayer(std::move(makePlayer)), m_random(std::move(random))
{
    prepareSounds();
}

SoundEngine::~SoundEngine() = default;

SoundEngine &SoundEngine::shared()
{
    if (installed)
        return *installed;
    // Made on first use and kept for the life of the process.
    static SoundEngine *made = new SoundEngine(Defaults::standard(), SystemSound::shared(), &AudioPlayer::fromWavData);
    return *made;
}

void SoundEngine::setShared(SoundEngine *engine) { installed = engine; }

bool SoundEngine::isEnabled() const { return m_defaults.boolOr(SettingsKeys::soundEffectsEnabled, true); }

void SoundEngine::playStick() { play(stickKey, 0.7f, QStringLiteral("Tink")); }
void SoundEngine::playTear() { play(tearKey, 0.75f, QStringLiteral("Purr")); }
void SoundEngine::playCrush() { play(crushKey, 0.85f, QStringLiteral("Pop")); }

bool SoundEngine::hasPlayer(const QString &key) const { return m_players.count(key) != 0; }

void SoundEngine::play(const QString &key, float volume, const QString &fallbackSound)
{
    // Tested first, so switching sounds off silences the system fallback as well.
    if (!isEnabled())
        return;
    auto it = m_players.find(key);
    if (it != m_players.end()) {
        it->second->play(volume);
        return;
    }
    // The volume applies to players only; the system sound is asked for by name alone.
    m_systemSound.play(fallbackSound);
}

void SoundEngine::prepareSounds()
{
    using Generator = std::optional<QByteArray> (*)(const PaperSoundSynth::RandomSource &);
    // The keys must be the ones the play methods pass, or a prepared player would never be found.
    const std::pair<QString, Generator> sounds[] = {
        {crushKey, &PaperSoundSynth::generateCrushWav},
        {stickKey, &PaperSoundSynth::generateStickWav},
        {tearKey, &PaperSoundSynth::generateTearWav},
    };
    for (const auto &[key, generate] : sounds) {
        const std::optional<QByteArray> wav = generate(m_random);
        if (!wav)
            continue;
        // An empty factory counts as a failed player, so every sound then falls back.
        std::unique_ptr<AudioPlayer> player = m_makePlayer ? m_makePlayer(*wav) : nullptr;
        if (!player) {
            m_players.erase(key);
            continue;
        }
        player->prepareToPlay();
        m_players[key] = std::move(player);
    }
}
