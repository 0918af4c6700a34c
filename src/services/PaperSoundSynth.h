#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The paper sounds, computed as 16-bit mono samples and wrapped in an in-memory WAV image.
class PaperSoundSynth {
public:
    // A uniformly distributed value in the closed range low…high, drawn anew on every call.
    using RandomSource = std::function<double(double low, double high)>;
    static RandomSource systemRandom();

    static constexpr int sampleRate = 44100;
    static constexpr int crushSampleCount = 16758; // 0.38 s
    static constexpr int stickSampleCount = 5292;  // 0.12 s
    static constexpr int tearSampleCount = 9702;   // 0.22 s
    static constexpr int wavHeaderSize = 44;

    // RIFF/WAVE, PCM, mono, 16-bit, little-endian. No data when a size field would not fit
    // in a signed 32-bit value.
    static std::optional<QByteArray> createWav(int sampleRate, const std::vector<int16_t> &samples);

    static std::optional<QByteArray> generateCrushWav(const RandomSource &random);
    static std::optional<QByteArray> generateStickWav(const RandomSource &random);
    static std::optional<QByteArray> generateTearWav(const RandomSource &random);

    static std::vector<int16_t> crushSamples(const RandomSource &random);
    static std::vector<int16_t> stickSamples(const RandomSource &random);
    static std::vector<int16_t> tearSamples(const RandomSource &random);

    // Truncated toward zero, then clamped to −32768…32767 (through a 64-bit integer).
    static int16_t sampleFromValue(double x);

    // The crush sound's seeded linear congruential generator: the same noise at every launch.
    class CrushNoise {
    public:
        static constexpr uint64_t seed = 123456789u;
        // Advances the state and gives the next noise value in −1…1.
        double next();
        uint64_t state() const { return m_state; }

    private:
        uint64_t m_state = seed;
    };
};
