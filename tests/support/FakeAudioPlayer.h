#pragma once

#include "platform/AudioPlayer.h"

#include <QByteArray>

#include <functional>
#include <vector>

// Records what the engine asks of each player.
class FakeAudioPlayer : public AudioPlayer {
public:
    explicit FakeAudioPlayer(QByteArray wav) : wav(std::move(wav)) {}
    void prepareToPlay() override { ++prepareCount; }
    void play(float volume) override { plays.push_back(volume); }

    QByteArray wav;
    int prepareCount = 0;
    std::vector<float> plays;
};

// Makes FakeAudioPlayers and keeps a pointer to each (valid while their owner lives).
// `refuse` decides, from the WAV data, which players cannot be made.
class FakeAudioPlayerFactory {
public:
    AudioPlayerFactory factory();
    // The player made from WAV data of `size` bytes, or null.
    FakeAudioPlayer *playerOfSize(qsizetype size) const;

    std::function<bool(const QByteArray &)> refuse;
    std::vector<QByteArray> requested; // every WAV offered, in order
    std::vector<FakeAudioPlayer *> made;
};
