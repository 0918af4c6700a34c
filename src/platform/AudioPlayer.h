#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// One sound made once from in-memory WAV data and played again and again.
// Playing never blocks the calling thread and never throws; with no audio
// output the sound is simply not heard.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Readies the output so the first play starts without delay.
    virtual void prepareToPlay() = 0;
    // Plays from time 0 at `volume` (0…1); a sound still playing restarts.
    virtual void play(float volume) = 0;

    // The platform's player for a 16-bit PCM WAV image; null when the data is not one.
    static std::unique_ptr<AudioPlayer> fromWavData(const QByteArray &wavData);
};

using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>(const QByteArray &wavData)>;
