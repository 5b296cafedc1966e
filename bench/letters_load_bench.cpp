// What every letter page pays when it opens: reading the Letters prefab (26 letters, 88 words, 62
// glyphs with their guide paths, digits, counting pictures) and bringing it to life. Pictures,
// glyph pictures and voices only lay themselves out here; they paint or decode when first used.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/headless/headless_runner.h"
#include "engine/scene/instantiate.h"
#include "records/register_components.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/register_components.h"

namespace {

void BM_LettersPrefabLoad(benchmark::State& state) {
  std::unique_ptr<engine::HeadlessRunner> last;
  for (auto _ : state) {
    // A fresh runtime each time, so nothing is cached; the sound session the app opens once at
    // start is opened (and the last runtime closed) before the clock runs.
    state.PauseTiming();
    last.reset();
    auto runner = std::make_unique<engine::HeadlessRunner>();
    runner->platform().SetQuiet(true);
    penny::RegisterRecordsComponents(runner->runtime().registry());
    penny::RegisterTracingComponents(runner->runtime().registry());
    penny::AddGlyphSpriteSource(runner->runtime());
    runner->runtime().Service<engine::AudioClips>().Get("audio/voice/letter_a.ogg");
    state.ResumeTiming();
    engine::GameObject* prefab = runner->runtime().scenes().LoadPrefab("Letters");
    if (prefab == nullptr) {
      state.SkipWithError("the Letters prefab did not load");
      return;
    }
    engine::Instantiate(prefab);
    runner->Step();
    last = std::move(runner);
  }
}
BENCHMARK(BM_LettersPrefabLoad)->Unit(benchmark::kMillisecond);

}  // namespace
