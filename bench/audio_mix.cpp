// Cost of the sound mixer's callback: one device buffer (1024 stereo frames at 48 kHz,
// about 21 ms of sound) with N voices of 22 kHz clips, resampled.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/VoiceMixer.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
  auto clip = std::make_shared<kc::AudioClip>();
  clip->sampleRate = 22050;
  clip->samples.resize(22050);
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  kc::VoiceMixer mixer(48000);
  for (int v = 0; v < state.range(0); ++v) mixer.Start(clip, 0.1f, 1.0f + 0.01f * v, true, false);
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

}  // namespace

