/*
 * Makes players that record their calls, and notes each request, even a refused one.
 */
#include "support/FakeAudioPlayer.h"

AudioPlayerFactory FakeAudioPlayerFactory::factory()
{
    // Captures this, so the fake must outlive the function it returns.
    return [this](const QByteArray &wav) -> std::unique_ptr<AudioPlayer> {
        requested.push_back(wav);
        if (refuse && refuse(wav))
            return nullptr;
        auto player = std::make_unique<FakeAudioPlayer>(wav);
        made.push_back(player.get());
        return player;
    };
}

FakeAudioPlayer *FakeAudioPlayerFactory::playerOfSize(qsizetype size) const
{
    // When sizes repeat, the player made first wins.
    for (FakeAudioPlayer *player : made) {
        if (player->wav.size() == size)
            return player;
    }
    return nullptr;
}
