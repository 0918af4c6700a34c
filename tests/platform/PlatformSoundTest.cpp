/*
 * Exercises sound output and haptics without needing a sound server or a device. A generated WAV
 * is parsed as it is, then patched at fixed header offsets to provoke refusals, and finally played
 * at zero volume. System sound names are checked against theme events, and the shared haptics
 * object is swapped and restored.
 */
#include "services/PaperSoundSynth.h"
#include "platform/Haptics.h"
#include "platform/SystemSound.h"
#include "platform/linux/CanberraSystemSound.h"
#include "platform/linux/sound/QtAudioPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray crushWav()
{
    // The callback always picks the middle of the requested range, so no random number comes in
    // through it.
    return *PaperSoundSynth::generateCrushWav([](double low, double high) { return (low + high) / 2; });
}

void putU16(QByteArray &wav, int offset, quint16 v)
{
    // data() detaches an implicitly shared QByteArray, so patching a copy leaves the original WAV
    // intact for the next row.
    qToLittleEndian(v, reinterpret_cast<uchar *>(wav.data()) + offset);
}
void putU32(QByteArray &wav, int offset, quint32 v)
{
    qToLittleEndian(v, reinterpret_cast<uchar *>(wav.data()) + offset);
}

TEST(QtAudioPlayer, ReadsTheFormatAndSamplesOfAWav)
{
    const QByteArray wav = crushWav();
    const auto pcm = QtAudioPlayer::parseWav(wav);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->format.sampleRate(), 44100);
    EXPECT_EQ(pcm->format.channelCount(), 1);
    EXPECT_EQ(pcm->format.sampleFormat(), QAudioFormat::Int16);
    // The generated file has a 44-byte header, with the samples after it up to the end.
    EXPECT_EQ(pcm->data, wav.mid(44));

    // Other chunks before the samples are skipped (odd sizes are padded to a word).
    QByteArray withList = wav.left(36) + QByteArray("LIST") + QByteArray("\x03\0\0\0abc\0", 8) + wav.mid(36);
    // The RIFF size counts everything after its first 8 bytes, so it must grow with the 16
    // inserted bytes. The LIST chunk states 3 bytes but occupies 4; without skipping the pad byte,
    // the reader would miss the data chunk by one.
    putU32(withList, 4, quint32(withList.size() - 8));
    const auto listed = QtAudioPlayer::parseWav(withList);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->data, wav.mid(44));
}

TEST(QtAudioPlayer, RefusesDataItCannotPlay)
{
    const QByteArray wav = crushWav();
    QByteArray floatFormat = wav;
    // Offset 20 holds the format tag, where 3 means floating point samples.
    putU16(floatFormat, 20, 3);
    QByteArray eightBit = wav;
    putU16(eightBit, 34, 8);
    QByteArray noChannels = wav;
    putU16(noChannels, 22, 0);
    QByteArray dataPastTheEnd = wav;
    // The data chunk claims as many bytes as the whole file has, 44 more than actually follow its
    // header.
    putU32(dataPastTheEnd, 40, quint32(wav.size()));
    QByteArray hugeChunk = wav;
    // In 32-bit arithmetic the end of this chunk would wrap, 20 + 0xFFFFFFF0 giving 4, and so
    // appear to lie inside the file.
    putU32(hugeChunk, 16, 0xFFFFFFF0u);
    // This drops the 24-byte format chunk, so the samples are reached with no format known.
    QByteArray dataBeforeFormat = wav.left(12) + wav.mid(36);

    const struct {
        const char *name;
        QByteArray data;
    } rows[] = {
        {"empty", QByteArray()},
        {"not RIFF", QByteArray("RIFX") + wav.mid(4)},
        {"not WAVE", wav.left(8) + QByteArray("AVI ") + wav.mid(12)},
        {"header only", wav.left(20)},
        {"float samples", floatFormat},
        {"8-bit samples", eightBit},
        {"no channels", noChannels},
        {"data past the end", dataPastTheEnd},
        {"chunk size past the end", hugeChunk},
        {"data before format", dataBeforeFormat},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(QtAudioPlayer::parseWav(row.data).has_value());
        // The factory must refuse the same data with a null pointer, not hand out a player that
        // cannot play.
        EXPECT_EQ(AudioPlayer::fromWavData(row.data), nullptr);
    }
}

TEST(QtAudioPlayer, PlaysAndRestartsWithoutWaitingAndWithoutAnOutput)
{
    // Here there is usually no sound server: the player must still return at once and quietly.
    auto player = AudioPlayer::fromWavData(crushWav());
    ASSERT_NE(player, nullptr);
    player->prepareToPlay();
    player->play(0.0f);
    // The second call comes while the first may still be starting, which is the restart case.
    player->play(0.0f);
    QCoreApplication::processEvents();
    player.reset();
    // Runs events still queued after the player is gone; none of them may touch it.
    QCoreApplication::processEvents();
}

TEST(CanberraSystemSound, NamedSoundsMapToThemeEvents)
{
    const char *names[] = {"Tink", "Purr", "Pop"};
    const QDir theme(QStringLiteral("/usr/share/sounds/freedesktop/stereo"));
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const char *eventId = CanberraSystemSound::themeEventId(QString::fromLatin1(name));
        ASSERT_NE(eventId, nullptr);
        if (theme.exists()) { // the event has a sound in the installed theme
            EXPECT_TRUE(QFileInfo::exists(theme.filePath(QString::fromLatin1(eventId) + QStringLiteral(".oga"))));
        }
    }
    EXPECT_EQ(CanberraSystemSound::themeEventId(QStringLiteral("Basso")), nullptr);
    // The lookup is case-sensitive: "Pop" is known, "pop" is not.
    EXPECT_EQ(CanberraSystemSound::themeEventId(QStringLiteral("pop")), nullptr);

    // An unknown name is silence, and the call never waits.
    SystemSound::shared().play(QStringLiteral("Basso"));
}

TEST(Haptics, TheSharedOneCanBeReplaced)
{
    struct Counting : Haptics {
        void perform(FeedbackPattern) override { ++count; }
        int count = 0;
    } counting;
    // Taken before the swap, so that the last check can compare addresses.
    Haptics &platform = Haptics::shared();
    platform.perform(Haptics::FeedbackPattern::levelChange); // a no-op here
    Haptics::setShared(&counting);
    Haptics::shared().perform(Haptics::FeedbackPattern::generic);
    // Null brings the platform object back. This has to happen before `counting`, a local, goes
    // out of scope.
    Haptics::setShared(nullptr);
    EXPECT_EQ(counting.count, 1);
    EXPECT_EQ(&Haptics::shared(), &platform);
}

} // namespace
