// Time to synthesise the three paper sounds (the work done when the sound engine is made).
#include "services/PaperSoundSynth.h"

#include <benchmark/benchmark.h>

// One iteration makes all three sounds, so the time is their sum. The random source is made before
// the loop and stays out of it.
static void synthesiseAllThree(benchmark::State &state)
{
    const PaperSoundSynth::RandomSource random = PaperSoundSynth::systemRandom();
    for (auto _ : state) {
        auto crush = PaperSoundSynth::generateCrushWav(random);
        auto stick = PaperSoundSynth::generateStickWav(random);
        auto tear = PaperSoundSynth::generateTearWav(random);
        // Without these the compiler could drop work whose result nobody reads.
        benchmark::DoNotOptimize(crush);
        benchmark::DoNotOptimize(stick);
        benchmark::DoNotOptimize(tear);
    }
    state.SetLabel("goal: under 5 ms");
}
BENCHMARK(synthesiseAllThree)->Unit(benchmark::kMillisecond);

static void synthesiseOne(benchmark::State &state)
{
    const PaperSoundSynth::RandomSource random = PaperSoundSynth::systemRandom();
    using Generator = std::optional<QByteArray> (*)(const PaperSoundSynth::RandomSource &);
    // The order must match the benchmark's arguments: 0 crush, 1 stick, 2 tear, as the argument's
    // name spells out.
    const Generator generators[] = {&PaperSoundSynth::generateCrushWav, &PaperSoundSynth::generateStickWav,
                                    &PaperSoundSynth::generateTearWav};
    const Generator generate = generators[state.range(0)];
    for (auto _ : state) {
        auto wav = generate(random);
        benchmark::DoNotOptimize(wav);
    }
}
// Each Arg is an index into generators, which is not range-checked; a new sound needs an entry in
// both places.
BENCHMARK(synthesiseOne)->Arg(0)->Arg(1)->Arg(2)->ArgName("crush0_stick1_tear2")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
