// Cost of drawing a frame on the offscreen software target, and of the CPU mask composition
// that the letter-tracing page pays every frame while a finger paints.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"

namespace {

constexpr glm::ivec2 kScreen{1920, 1080};

std::shared_ptr<engine::Texture> Disc(int size, engine::Color32 colour) {
  auto texture = std::make_shared<engine::Texture>(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      texture->SetPixel(x, y, dx * dx + dy * dy < r * r ? colour : engine::Color32(0));
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<engine::Sprite> SpriteOf(std::shared_ptr<engine::Texture> texture,
                                         float texelsPerPixel = 1.0f) {
  auto sprite = std::make_shared<engine::Sprite>();
  const glm::vec2 logical = glm::vec2(texture->width(), texture->height()) / texelsPerPixel;
  sprite->rect = {0, 0, logical.x, logical.y};
  sprite->pivot = logical * 0.5f;
  sprite->texelsPerPixel = texelsPerPixel;
  sprite->texture = std::move(texture);
  return sprite;
}

// A 1920 x 1080 screen through a camera of orthographic size 5.4: a hundred pixels a unit.
struct Stage {
  Stage() {
    platform.SetQuiet(true);
    platform.SetScreenSize(kScreen);
    engine::GameObject* eye = runtime.CreateGameObject("Camera");
    eye->transform()->localPosition = {0, 0, -10};
    eye->AddComponent<engine::Camera>()->orthographicSize = 5.4f;
  }
  engine::SpriteRenderer* Add(std::shared_ptr<engine::Sprite> sprite, glm::vec3 position) {
    engine::GameObject* object = runtime.CreateGameObject("Sprite");
    object->transform()->localPosition = position;
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    return renderer;
  }

  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
  engine::OffscreenTarget target{kScreen};
  engine::SceneRenderer scene{target.renderer()};
};

void BM_FrameOf500Sprites(benchmark::State& state) {
  Stage stage;
  engine::Random::InitState(7);
  const engine::Color32 colours[] = {
      {230, 60, 60, 255}, {60, 180, 75, 255}, {255, 225, 25, 255}, {0, 130, 200, 255}, {245, 130, 48, 255}};
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  for (int i = 0; i < 10; ++i) sprites.push_back(SpriteOf(Disc(64 + 16 * i, colours[i % 5])));
  const bool turned = state.range(0) != 0;
  std::vector<engine::SpriteRenderer*> renderers;
  for (int i = 0; i < 500; ++i) {
    engine::SpriteRenderer* r =
        stage.Add(sprites[i % sprites.size()],
                  {engine::Random::Range(-9.0f, 9.0f), engine::Random::Range(-5.0f, 5.0f), 0.0f});
    r->sortingOrder = engine::Random::Range(0, 5);
    if (turned) r->transform()->SetLocalEulerAngles({0, 0, engine::Random::Range(0.0f, 360.0f)});
    renderers.push_back(r);
  }
  // A few masked ones, each under a still mask: composed once, then drawn from the cache.
  for (int i = 0; i < 5; ++i) {
    renderers[i]->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    stage.runtime.CreateGameObject("Mask")->AddComponent<engine::SpriteMask>()->sprite =
        SpriteOf(Disc(200, {255, 255, 255, 255}));
  }
  // Three emitters of about 150 live particles each, simulated and drawn every frame.
  const bool particles = state.range(1) != 0;
  if (particles) {
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* object = stage.runtime.CreateGameObject("Sparkles");
      object->transform()->localPosition = {-6.0f + 6.0f * i, -2.0f, 0.0f};
      auto* emitter = object->AddComponent<engine::ParticleSystem>();
      emitter->rateOverTime = 100.0f;
      emitter->startLifetime = 1.5f;
      emitter->startSize = 0.3f;
      emitter->sortingOrder = 6;
    }
    for (int i = 0; i < 60; ++i) stage.runtime.Frame(1.0f / 30.0f);
  }
  // Drawn whole every time: this measures what drawing costs, not what it saves.
  stage.scene.SetIncremental(false);
  for (auto _ : state) {
    if (particles) stage.runtime.Frame(1.0f / 30.0f);
    stage.scene.Render(stage.runtime, kScreen);
  }
  state.SetLabel(std::string("500 sprites 64-208 px, 5 masked") + (turned ? ", turned" : ", upright") +
                 (particles ? ", 3 emitters ~450 particles" : ""));
}
BENCHMARK(BM_FrameOf500Sprites)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// What a context costs nothing to draw into: the composition alone is measured.
class NoContext : public engine::RenderContext {
 public:
  std::vector<const engine::SpriteMask*> active;
  void DrawTriangles(const engine::Texture*, std::span<const engine::RenderVertex>,
                     std::span<const int>) override {}
  std::span<const engine::SpriteMask* const> masks() const override { return active; }
};

// The tracing page: a 600 x 600 texel glyph (300 logical pixels, rasterised at twice that)
// inside a painted mask of the same size; each frame a finger paints a dab and the mask is
// applied, so the glyph's copy is composed again.
struct TracingStage : Stage {
  TracingStage() {
    glyph = Add(SpriteOf(Disc(600, {40, 90, 220, 255}), 2.0f), {});
    glyph->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    paint = std::make_shared<engine::Texture>(600, 600, engine::TextureFormat::Alpha8);
    mask = runtime.CreateGameObject("Paint")->AddComponent<engine::SpriteMask>();
    mask->sprite = SpriteOf(paint, 2.0f);
  }
  void Dab(int frame) {
    const int cx = 100 + (frame * 7) % 400, cy = 300;
    for (int y = cy - 20; y < cy + 20; ++y)
      for (int x = cx - 20; x < cx + 20; ++x) paint->SetPixel(x, y, {255, 255, 255, 255});
    paint->Apply();
  }

  engine::SpriteRenderer* glyph;
  engine::SpriteMask* mask;
  std::shared_ptr<engine::Texture> paint;
};

void BM_GlyphMaskRecomposition(benchmark::State& state) {
  TracingStage stage;
  NoContext context;
  context.active.push_back(stage.mask);
  int frame = 0;
  for (auto _ : state) {
    stage.Dab(frame++);
    stage.glyph->Draw(context);
  }
  if (stage.glyph->composer().compositions() != static_cast<std::uint64_t>(frame))
    state.SkipWithError("the copy was not composed once per painted frame");
  state.SetLabel("600x600 texels, one mask, recomposed every iteration");
}
BENCHMARK(BM_GlyphMaskRecomposition)->Unit(benchmark::kMillisecond);

void BM_TracingFrame(benchmark::State& state) {
  TracingStage stage;
  int frame = 0;
  for (auto _ : state) {
    stage.Dab(frame++);
    stage.scene.Render(stage.runtime, kScreen);
  }
  state.SetLabel("1920x1080, the glyph recomposed and uploaded every frame");
}
BENCHMARK(BM_TracingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
