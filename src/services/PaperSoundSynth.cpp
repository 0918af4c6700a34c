/*
 * Synthesises three short sounds sample by sample and packs each into a WAV image in memory. A
 * generate call runs the matching sample function, which shapes noise or sine waves with an
 * envelope and rounds through sampleFromValue, and hands the samples to createWav for the header.
 * No state is kept here between calls: variation comes from the caller's RandomSource, while the
 * crush noise restarts from its seed.
 */
#include "services/PaperSoundSynth.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double pi = 3.14159265358979323846;

// The array type counts the terminating zero, so a literal without exactly four letters does not
// compile; the zero is not written.
void appendTag(QByteArray &out, const char (&tag)[5]) { out.append(tag, 4); }

void appendU32(QByteArray &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

void appendU16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

} // namespace

PaperSoundSynth::RandomSource PaperSoundSynth::systemRandom()
{
    // One engine per source, seeded from the system. 53 random bits over 2^53 − 1 reach
    // both ends of the range, so the draw is from the closed range.
    auto engine = std::make_shared<std::mt19937_64>(QRandomGenerator::global()->generate64());
    // Copies of the returned source share the engine, so they continue one sequence instead of
    // repeating each other's draws. The shift by 11 keeps 53 of the 64 bits.
    return [engine](double low, double high) {
        constexpr double scale = 1.0 / 9007199254740991.0; // 2^53 − 1
        const double unit = double((*engine)() >> 11) * scale;
        return std::min(high, low + (high - low) * unit);
    };
}

std::optional<QByteArray> PaperSoundSynth::createWav(int rate, const std::vector<int16_t> &samples)
{
    // The size fields are formed as signed 32-bit values; refuse what would not fit.
    const int64_t n = int64_t(samples.size());
    const int64_t dataSize = 2 * n;
    // The RIFF size leaves out the first 8 header bytes, hence 44 − 8 = 36. The 5292 stick samples
    // give 10584 data bytes and a chunk size of 10620.
    const int64_t chunkSize = 36 + dataSize;
    const int64_t byteRate = 2 * int64_t(rate);
    constexpr int64_t maxI32 = std::numeric_limits<int32_t>::max();
    if (rate < 0 || chunkSize > maxI32 || byteRate > maxI32)
        return std::nullopt;

    QByteArray out;
    out.reserve(int(wavHeaderSize + dataSize));
    appendTag(out, "RIFF");
    appendU32(out, uint32_t(chunkSize));
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    appendU32(out, 16);
    appendU16(out, 1); // integer PCM
    appendU16(out, 1); // mono
    appendU32(out, uint32_t(rate));
    appendU32(out, uint32_t(byteRate));
    appendU16(out, 2);
    appendU16(out, 16);
    appendTag(out, "data");
    appendU32(out, uint32_t(dataSize));
    out.resize(wavHeaderSize + qsizetype(dataSize));
    auto *data = reinterpret_cast<uchar *>(out.data()) + wavHeaderSize;
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], data + 2 * i);
    return out;
}

int16_t PaperSoundSynth::sampleFromValue(double x)
{
    // NaN has to go first: it fails both range tests below, and casting it to an integer is
    // undefined.
    if (std::isnan(x))
        return 0;
    // Outside ±2^62 the answer is the clamp anyway; inside, the 64-bit cast is exact truncation.
    constexpr double limit = 4611686018427387904.0;
    if (x >= limit)
        return std::numeric_limits<int16_t>::max();
    if (x <= -limit)
        return std::numeric_limits<int16_t>::min();
    const int64_t v = static_cast<int64_t>(x);
    if (v > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return int16_t(v);
}

double PaperSoundSynth::CrushNoise::next()
{
    m_state = m_state * 6364136223846793005ull + 1ull; // wraps modulo 2^64
    return double(m_state >> 32) / 4294967295.0 * 2.0 - 1.0;
}

std::vector<int16_t> PaperSoundSynth::crushSamples(const RandomSource &random)
{
    const int n = crushSampleCount;
    std::vector<int16_t> samples(size_t(n), 0);
    double lp = 0.0;
    CrushNoise noise;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / 16758.0;
        const double env = std::pow(1.0 - t, 1.8);
        // About 12 % of the samples get the louder gain. The noise repeats on every call, so these
        // draws are what makes two crush sounds differ.
        const double amp = random(0.0, 1.0) > 0.88 ? 1.8 : 0.4;
        const double value = noise.next();
        // One-pole low-pass whose weights add up to 1, so lp stays within ±1.8. At 28000 that
        // could reach 50400, which sampleFromValue clamps.
        lp = lp * 0.72 + value * amp * 0.28;
        const double x = (std::sin(t * 55.0) * 0.4 + 0.6) * (env * lp) * 28000.0;
        samples[size_t(i)] = sampleFromValue(x);
    }
    return samples;
}

std::vector<int16_t> PaperSoundSynth::stickSamples(const RandomSource &random)
{
    const int n = stickSampleCount;
    std::vector<int16_t> samples(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        // Here t is in seconds, not a 0…1 fraction of the sound as in the other two.
        const double t = double(i) / 44100.0;
        const double env = std::exp(-42.0 * t);
        // The bracket stays within ±1.2, so the peak is at most 31200 and does not clip.
        const double x = env
            * (0.6 * std::sin(8796.45943005142 * t) + 0.4 * std::sin(1382.300767579509 * t) + random(-0.2, 0.2))
            * 26000.0;
        samples[size_t(i)] = sampleFromValue(x);
    }
    return samples;
}

std::vector<int16_t> PaperSoundSynth::tearSamples(const RandomSource &random)
{
    const int n = tearSampleCount;
    std::vector<int16_t> samples(size_t(n), 0);
    double lp = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / 9702.0;
        // Half a sine wave: silent at the start, full at sample 4851 and almost silent at the end.
        const double env = std::sin(pi * t);
        // The weight of new noise grows from 0.3 to almost 0.7, so the smoothing weakens as the
        // sound runs.
        const double k = 0.3 + 0.4 * t;
        lp = lp * (1.0 - k) + k * random(-1.0, 1.0);
        const double x = env * lp * 24000.0;
        samples[size_t(i)] = sampleFromValue(x);
    }
    return samples;
}

std::optional<QByteArray> PaperSoundSynth::generateCrushWav(const RandomSource &random)
{
    return createWav(sampleRate, crushSamples(random));
}

std::optional<QByteArray> PaperSoundSynth::generateStickWav(const RandomSource &random)
{
    return createWav(sampleRate, stickSamples(random));
}

std::optional<QByteArray> PaperSoundSynth::generateTearWav(const RandomSource &random)
{
    return createWav(sampleRate, tearSamples(random));
}
