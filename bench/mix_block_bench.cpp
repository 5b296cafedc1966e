// Cost of one audio callback: a 1024-frame block (21 ms of sound at 48 kHz) with music, loops,
// one-time sounds and a voice prompt ducking the rest, against the 21 ms the device allows.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/mix_block.h"

namespace {

void BM_MixBlockWithDucking(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<float> stereo(2 * 48000, 0.01f);
  const std::vector<float> mono(22050, 0.02f);
  std::vector<engine::MixVoice> voices(count);
  for (int i = 0; i < count; ++i) {
    engine::MixVoice& v = voices[i];
    const bool music = i == 0;
    v.samples = music ? std::span<const float>(stereo) : std::span<const float>(mono);
    v.channels = music ? 2 : 1;
    v.sampleRate = music ? 48000 : 22050;
    v.loop = i % 3 == 0;
    v.speech = i == 1;
    v.pitch = 1.0f + 0.06f * float(i % 5);
    v.volume = 0.7f;
  }
  engine::Ducking ducking;
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    for (engine::MixVoice& v : voices) v.finished = false;
    std::fill(out.begin(), out.end(), 0.0f);
    engine::MixBlock(voices, out, 48000, &ducking);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBlockWithDucking)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
