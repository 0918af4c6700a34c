#pragma once

#include "platform/AudioPlayer.h"

#include <QAudioFormat>
#include <QByteArray>

#include <memory>
#include <optional>

// A sound over Qt Multimedia: the PCM data stays in memory and a QAudioSink plays it,
// handing the whole sound to the sound server at once, so a play returns at once. The
// sink lives on the thread that made it (Qt's PulseAudio backend must not be driven from
// a second thread). Without an output device the sink fails quietly.
class QtAudioPlayer : public AudioPlayer {
public:
    struct Pcm {
        QAudioFormat format;
        QByteArray data;
    };
    // The PCM samples and format of a WAV image (integer PCM, 16-bit, 1 or 2 channels).
    static std::optional<Pcm> parseWav(const QByteArray &wav);

    explicit QtAudioPlayer(Pcm pcm);
    ~QtAudioPlayer() override;

    void prepareToPlay() override;
    void play(float volume) override;

private:
    struct Output;
    std::unique_ptr<Output> m_output;
};
