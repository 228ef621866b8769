// Cost of mixing on the audio thread: one device buffer of 1024 stereo frames at 48 kHz.
#include <benchmark/benchmark.h>

#include "platform/audio/mixer.h"

using namespace gs;

namespace {

void BM_MixBuffer(benchmark::State& state) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.assign(22050, 0.1f);
    const int n = static_cast<int>(state.range(0));
    std::vector<VoiceState> voices(n);
    for (int i = 0; i < n; ++i) {
        voices[i].id = i + 1;
        voices[i].clip = clip;
        voices[i].loop = true;
        // Pitches repeat every 20 voices, from 0.90 up to 1.09; the last of 32 voices (i = 31)
        // gets 0.9 + 0.11 = 1.01.
        voices[i].pitch = 0.9f + 0.01f * (i % 20);
    }
    Mixer mixer(48000);
    // Two floats per stereo frame, so 1024 frames need 2048.
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(voices, out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // 32 voices over 1024 frames make 32768 voice frames per iteration; the inverted rate gives
    // seconds for one of them.
    state.counters["ns_per_voice_frame"] =
        benchmark::Counter(static_cast<double>(n) * 1024,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixBuffer)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
