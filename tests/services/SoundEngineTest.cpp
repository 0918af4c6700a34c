/*
 * Checks which player or system sound SoundEngine uses, with fakes that record every request and
 * play. The engine makes its players when it is constructed, so a test that wants one refused must
 * say so before calling makeEngine. The sound setting can change afterwards, because it is looked
 * up at play time. The fakes receive only WAV data, so the tests tell the sounds apart by size.
 */
#include "services/SoundEngine.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "support/FakeAudioPlayer.h"
#include "support/FakeSystemSound.h"

#include <gtest/gtest.h>

namespace {

// The three sizes must stay different from each other, since they identify the sound. They equal
// the file sizes expected in the synthesiser's tests and change with a sound's length.
constexpr qsizetype crushWavSize = 33560;
constexpr qsizetype stickWavSize = 10628;
constexpr qsizetype tearWavSize = 19448;

// The member pointer lets one loop run the same checks on all three play methods.
struct SoundRow {
    const char *name;
    void (SoundEngine::*play)();
    qsizetype wavSize;
    float volume;
    const char *fallback;
};

const SoundRow rows[] = {
    {"stick", &SoundEngine::playStick, stickWavSize, 0.7f, "Tink"},
    {"tear", &SoundEngine::playTear, tearWavSize, 0.75f, "Purr"},
    {"crush", &SoundEngine::playCrush, crushWavSize, 0.85f, "Pop"},
};

// The tests look at the size of a sound and not its samples, so any fixed draw within the range
// will do.
PaperSoundSynth::RandomSource halfway()
{
    return [](double low, double high) { return (low + high) / 2; };
}

class SoundEngineTest : public ::testing::Test {
protected:
    std::unique_ptr<SoundEngine> makeEngine()
    {
        return std::make_unique<SoundEngine>(defaults, systemSound, players.factory(), halfway());
    }

    Defaults defaults; // in memory
    FakeSystemSound systemSound;
    FakeAudioPlayerFactory players;
};

TEST_F(SoundEngineTest, MakesOnePreparedPlayerPerSoundInOrderCrushStickTear)
{
    auto engine = makeEngine();
    ASSERT_EQ(players.requested.size(), 3u);
    // Creation order is crush, stick, tear, which differs from the order of the rows table.
    EXPECT_EQ(players.requested[0].size(), crushWavSize);
    EXPECT_EQ(players.requested[1].size(), stickWavSize);
    EXPECT_EQ(players.requested[2].size(), tearWavSize);
    for (FakeAudioPlayer *player : players.made)
        EXPECT_EQ(player->prepareCount, 1);
    EXPECT_TRUE(engine->hasPlayer(QStringLiteral("crush")));
    EXPECT_TRUE(engine->hasPlayer(QStringLiteral("stick")));
    EXPECT_TRUE(engine->hasPlayer(QStringLiteral("tear")));
}

TEST_F(SoundEngineTest, EachSoundReplaysItsOwnPlayerAtItsVolume)
{
    auto engine = makeEngine();
    for (const SoundRow &row : rows) {
        SCOPED_TRACE(row.name);
        FakeAudioPlayer *player = players.playerOfSize(row.wavSize);
        ASSERT_NE(player, nullptr);
        (engine.get()->*row.play)();
        (engine.get()->*row.play)(); // a second play restarts the same player
        // Two entries on one player show that it is reused, each time at the volume of its own
        // sound.
        EXPECT_EQ(player->plays, (std::vector<float>{row.volume, row.volume}));
    }
    EXPECT_EQ(players.made.size(), 3u); // nothing is made at play time
    EXPECT_TRUE(systemSound.played.isEmpty());
}

TEST_F(SoundEngineTest, ASoundWithoutAPlayerPlaysItsSystemSoundForTheRestOfTheRun)
{
    for (const SoundRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Assigning an empty factory also clears the refusal rule, so it must come before the new
        // rule is set. The previous engine is already gone, as it lived only within its own pass
        // of the loop.
        players = {};
        systemSound.played.clear();
        players.refuse = [&row](const QByteArray &wav) { return wav.size() == row.wavSize; };
        auto engine = makeEngine();
        EXPECT_FALSE(engine->hasPlayer(QString::fromLatin1(row.name)));
        // The refused request is recorded but yields no player: three requests, two players.
        EXPECT_EQ(players.made.size(), 2u);

        (engine.get()->*row.play)();
        (engine.get()->*row.play)();
        EXPECT_EQ(systemSound.played, QStringList({row.fallback, row.fallback}));
        EXPECT_EQ(players.requested.size(), 3u); // never made again
        for (FakeAudioPlayer *other : players.made)
            EXPECT_TRUE(other->plays.empty());
    }
}

TEST_F(SoundEngineTest, StoredOffSilencesPlayersAndFallbacksAlike)
{
    // Refusing only the stick player leaves two sounds with players and one with its fallback, so
    // a single run covers both ways of making a sound.
    players.refuse = [](const QByteArray &wav) { return wav.size() == stickWavSize; };
    auto engine = makeEngine();
    defaults.setValue(QString(SettingsKeys::soundEffectsEnabled), false);
    EXPECT_FALSE(engine->isEnabled());
    for (const SoundRow &row : rows)
        (engine.get()->*row.play)();
    for (FakeAudioPlayer *player : players.made)
        EXPECT_TRUE(player->plays.empty());
    EXPECT_TRUE(systemSound.played.isEmpty());

    // Read again on every play: switching back on takes effect at the next sound.
    defaults.setValue(QString(SettingsKeys::soundEffectsEnabled), true);
    engine->playStick();
    EXPECT_EQ(systemSound.played, QStringList({QStringLiteral("Tink")}));
}

TEST_F(SoundEngineTest, AbsentOrNonBooleanSettingCountsAsOn)
{
    auto engine = makeEngine();
    const QString key = QString(SettingsKeys::soundEffectsEnabled);
    // The invalid value stands for a missing key. The other three would all turn into false if
    // simply converted to a boolean, so they show that the stored type counts and not just the
    // value.
    const QVariant values[] = {QVariant(), QVariant(QStringLiteral("false")), QVariant(0), QVariant(0.0)};
    for (const QVariant &value : values) {
        SCOPED_TRACE(value.toString().toStdString());
        if (value.isValid())
            defaults.setValue(key, value);
        else
            defaults.remove(key);
        EXPECT_TRUE(engine->isEnabled());
    }
    // The setting still holds 0.0 from the last pass, and the sound is played all the same.
    engine->playTear();
    EXPECT_EQ(players.playerOfSize(tearWavSize)->plays.size(), 1u);
}

} // namespace
