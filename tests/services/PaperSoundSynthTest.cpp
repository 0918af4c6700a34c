/*
 * Checks the generated sounds byte by byte, which is possible because the generators draw their
 * randomness from a function passed in. A stepped source pins whole files by digest, a constant
 * source makes single samples computable by hand, and the system source is tested by its range
 * alone. The small readers at the top decode the little-endian header and samples that the tests
 * compare. The table of sounds drives both the header test and the digest test.
 */
#include "services/PaperSoundSynth.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using Synth = PaperSoundSynth;

// A repeatable stand-in for the random source: the k-th draw is low + (high − low) × u_k
// with u_k = (7919·k mod 1000) / 999.
Synth::RandomSource steppedRandom()
{
    // The counter is held by shared pointer, so copies of the returned function go on with one
    // sequence instead of each starting again. For k = 0, 1, 2 the remainders are 0, 919 and 838,
    // which gives u = 0, about 0.920 and about 0.839.
    auto k = std::make_shared<long long>(0);
    return [k](double low, double high) {
        const double u = double((*k * 7919) % 1000) / 999.0;
        ++*k;
        return low + (high - low) * u;
    };
}

Synth::RandomSource constantRandom(double fraction)
{
    // Each draw lands at the same relative place in its range: fraction 0 gives the low end, 0.5
    // the middle and 1 the high end.
    return [fraction](double low, double high) { return low + (high - low) * fraction; };
}

quint32 u32At(const QByteArray &data, int offset)
{
    // The offset is in bytes and need not be aligned, since qFromLittleEndian reads from any
    // address. The caller must make sure that four bytes are there, as nothing checks the length.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data.constData()) + offset);
}

quint16 u16At(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(data.constData()) + offset);
}

int16_t sampleAt(const QByteArray &wav, int index)
{
    // Samples follow the 44-byte header at two bytes each, so index 3 starts at byte 50. The index
    // is not checked against the file's length.
    return qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(wav.constData()) + 44 + 2 * index);
}

struct SoundCase {
    const char *name;
    std::optional<QByteArray> (*generate)(const Synth::RandomSource &);
    // The four numbers hang together: dataSize is 2 × samples, chunkSize is 36 + dataSize and
    // fileSize is 44 + dataSize. For the crush sound that is 33516, 33552 and 33560. At 44100
    // samples a second its 16758 samples last 0.38 s.
    int samples;
    int fileSize;
    quint32 chunkSize;
    quint32 dataSize;
    const char *sha256; // whole file under steppedRandom()
};

const SoundCase sounds[] = {
    {"crush", &Synth::generateCrushWav, 16758, 33560, 33552, 33516,
     "c4b8f54722fa4ce32a2c5c2a34b50fd070b23c3c172d5fba13ddf17b47cf763b"},
    {"stick", &Synth::generateStickWav, 5292, 10628, 10620, 10584,
     "b1a2cf54151203d7a2c6be74bef75646a482f51fc886fda812192516635ed498"},
    {"tear", &Synth::generateTearWav, 9702, 19448, 19440, 19404,
     "7a6ea7229f576c8a1449b5fe002d8cd76caf0f85795550133ae6ae6ea872d2a3"},
};

TEST(PaperSoundSynth, WavHeaderFieldsAndSizes)
{
    for (const SoundCase &sound : sounds) {
        SCOPED_TRACE(sound.name);
        // Each call gets a new source, so its draws start at k = 0 and do not depend on which
        // sounds came earlier in the table.
        const std::optional<QByteArray> wav = sound.generate(steppedRandom());
        ASSERT_TRUE(wav.has_value());
        ASSERT_EQ(wav->size(), sound.fileSize);
        EXPECT_EQ(wav->mid(0, 4), "RIFF");
        EXPECT_EQ(u32At(*wav, 4), sound.chunkSize);
        EXPECT_EQ(wav->mid(8, 4), "WAVE");
        EXPECT_EQ(wav->mid(12, 4), "fmt ");
        EXPECT_EQ(u32At(*wav, 16), 16u);
        // Format 1 is uncompressed PCM, followed by one channel. The later fields derive from
        // these: 44100 samples × 2 bytes = 88200 bytes a second, with 2 bytes per frame and 16
        // bits per sample.
        EXPECT_EQ(u16At(*wav, 20), 1u);
        EXPECT_EQ(u16At(*wav, 22), 1u);
        EXPECT_EQ(u32At(*wav, 24), 44100u);
        EXPECT_EQ(u32At(*wav, 28), 88200u);
        EXPECT_EQ(u16At(*wav, 32), 2u);
        EXPECT_EQ(u16At(*wav, 34), 16u);
        EXPECT_EQ(wav->mid(36, 4), "data");
        EXPECT_EQ(u32At(*wav, 40), sound.dataSize);
        EXPECT_EQ(int(u32At(*wav, 40)), 2 * sound.samples);
    }
}

TEST(PaperSoundSynth, WholeSoundsArePinnedByTheRandomSource)
{
    // Reference digests from an independent implementation of the same formulas.
    for (const SoundCase &sound : sounds) {
        SCOPED_TRACE(sound.name);
        const std::optional<QByteArray> wav = sound.generate(steppedRandom());
        ASSERT_TRUE(wav.has_value());
        // The digest covers header and samples together. A change in the number or order of random
        // draws shifts the later ones and so changes it, even if the formulas stay the same.
        EXPECT_EQ(QCryptographicHash::hash(*wav, QCryptographicHash::Sha256).toHex(), QByteArray(sound.sha256));
    }
}

TEST(PaperSoundSynth, CreateWavWritesSamplesLittleEndianAndRefusesOversizedFields)
{
    const std::optional<QByteArray> wav = Synth::createWav(8000, {0, 1, -1, 32767, -32768});
    ASSERT_TRUE(wav.has_value());
    ASSERT_EQ(wav->size(), 44 + 10);
    EXPECT_EQ(u32At(*wav, 4), 36u + 10u);
    EXPECT_EQ(u32At(*wav, 24), 8000u);
    EXPECT_EQ(u32At(*wav, 28), 16000u);
    // In pairs of bytes this reads 0000, 0100, ffff, ff7f, 0080, with the low byte first: 0, 1,
    // -1, 32767, -32768.
    EXPECT_EQ(wav->mid(44).toHex(), QByteArray("00000100ffffff7f0080"));

    // 2r must fit in a signed 32-bit value.
    EXPECT_FALSE(Synth::createWav(1'100'000'000, {0}).has_value());
    // At two bytes a sample, 1,000,000,000 gives 2,000,000,000, which is below the limit of
    // 2,147,483,647. The refused 1,100,000,000 would give 2,200,000,000.
    EXPECT_TRUE(Synth::createWav(1'000'000'000, {0}).has_value());
}

TEST(PaperSoundSynth, CrushNoiseIsTheSameSeededSequenceEveryTime)
{
    Synth::CrushNoise noise;
    // The state is read before and after each draw, so a wrong step of the generator can be told
    // apart from a wrong conversion of its state to a number.
    EXPECT_EQ(noise.state(), 123456789u);
    EXPECT_DOUBLE_EQ(noise.next(), 0.8160283164624191);
    EXPECT_EQ(noise.state(), 16749904790159980466ull);
    EXPECT_DOUBLE_EQ(noise.next(), -0.7107943840582842);
    EXPECT_EQ(noise.state(), 2667450993250490443ull);
}

TEST(PaperSoundSynth, ValuesTruncateTowardZeroThenClamp)
{
    // Fractions are dropped toward zero on both sides, so -1234.9 becomes -1234 and not -1235. The
    // rows around 32768 and -32768 show that a value just past a limit stays at the limit and does
    // not wrap to the other sign.
    const struct {
        double x;
        int16_t sample;
    } cases[] = {
        {40000.0, 32767},
        {-40000.0, -32768},
        {1234.9, 1234},
        {-1234.9, -1234},
        {0.99, 0},
        {-0.99, 0},
        {32767.9, 32767},
        {-32768.9, -32768},
        {32768.0, 32767},
        {-32769.0, -32768},
        // Far outside any integer type: still the clamp, never an out-of-range cast.
        {1e300, 32767},
        {-1e300, -32768},
        {9.3e18, 32767},
        {-9.3e18, -32768},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Synth::sampleFromValue(c.x), c.sample) << c.x;
}

TEST(PaperSoundSynth, FirstSamples)
{
    // Crush: 0.6 × (noise × amp × 0.28) × 28000 with the first noise 0.8160283164624191.
    EXPECT_EQ(sampleAt(*Synth::generateCrushWav(constantRandom(0.5)), 0), 1535);  // amp 0.4
    // Traced through: 0.6 × 0.81603 × 1.8 × 0.28 × 28000 is about 6909.5, cut to 6909. With amp
    // 0.4 the same product is about 1535.4, cut to 1535.
    EXPECT_EQ(sampleAt(*Synth::generateCrushWav(constantRandom(0.95)), 0), 6909); // crackle, amp 1.8
    // Stick: the random term alone, times 26000.
    EXPECT_EQ(sampleAt(*Synth::generateStickWav(constantRandom(1.0)), 0), 5200);
    // The three results fit a draw between -0.2 and 0.2: 0.2 × 26000 = 5200 at one end, -5200 at
    // the other and 0 in the middle.
    EXPECT_EQ(sampleAt(*Synth::generateStickWav(constantRandom(0.0)), 0), -5200);
    EXPECT_EQ(sampleAt(*Synth::generateStickWav(constantRandom(0.5)), 0), 0);
    // Tear: silent at its start whatever the noise.
    EXPECT_EQ(sampleAt(*Synth::generateTearWav(constantRandom(1.0)), 0), 0);
    // Both extremes of the noise are tried, because a single constant could give zero by chance.
    EXPECT_EQ(sampleAt(*Synth::generateTearWav(constantRandom(0.0)), 0), 0);
}

TEST(PaperSoundSynth, SystemRandomStaysInItsClosedRange)
{
    const Synth::RandomSource random = Synth::systemRandom();
    // The two start values lie outside the range on the opposite side, so the first draw replaces
    // both.
    double lowest = 1.0;
    double highest = -1.0;
    for (int i = 0; i < 20000; ++i) {
        const double v = random(-0.2, 0.2);
        ASSERT_GE(v, -0.2);
        ASSERT_LE(v, 0.2);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // With evenly spread draws, the outer 0.01 on each side is 2.5% of the range, or about 500 of
    // 20000 draws. Missing it altogether would point to a source that does not reach its ends.
    EXPECT_LT(lowest, -0.19);
    EXPECT_GT(highest, 0.19);
}

} // namespace
