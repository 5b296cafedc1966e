/*
 * Checks the drag handle's sound, effects and pitch on a handle built in code, then its field
 * loading from a scene file. The fixture assembles the handle with a collider, a voice and
 * emitters on child objects, and Initialize then has to find the sound and collider by itself. The
 * scribble test moves the handle by hand and steps the runner, since the volume is worked out per
 * frame from the distance moved. The effects volume is a global setting, so the fixture puts it
 * back after each test.
 */
#include "tracing/pages/letter_tracer_drag.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "shell/game_settings.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

class LetterTracerDragTest : public ::testing::Test {
 protected:
  LetterTracerDragTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
    GameSettings::EffectsVolume = 0.35f;
    engine::Runtime& rt = runner.runtime();
    handle = rt.CreateGameObject("Drag");
    collider = handle->AddComponent<engine::BoxCollider2D>();
    // The drag's audioSource and collider2d are left unset here, so the tests can see Initialize
    // fill them in.
    drag = handle->AddComponent<LetterTracerDrag>();
    // The sound sits on a child, as in the handle template; a second one further down is not it.
    engine::GameObject* voice = rt.CreateGameObject("Voice", handle->transform());
    source = voice->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = std::make_shared<engine::AudioClip>("scribble", std::vector<float>(8000, 0.1f), 8000, 1);
    rt.CreateGameObject("Deeper", voice->transform())->AddComponent<engine::AudioSource>()->playOnAwake =
        false;
    engine::GameObject* effects = rt.CreateGameObject("Effects", handle->transform());
    drag->Effects = Emitter(effects);
    engine::GameObject* press = rt.CreateGameObject("Press", handle->transform());
    drag->PressEffect = Emitter(press);
    // Sits below the press emitter and is not referenced by the drag, so it plays only if the
    // press effect starts its children too.
    pressChild = Emitter(rt.CreateGameObject("Sparks", press->transform()));
  }
  ~LetterTracerDragTest() override { GameSettings::EffectsVolume = savedVolume; }

  engine::ParticleSystem* Emitter(engine::GameObject* object) {
    auto* emitter = object->AddComponent<engine::ParticleSystem>();
    emitter->playOnAwake = false;
    emitter->Stop(true, true);
    return emitter;
  }

  // Member initialisers run before the constructor body, so this holds the value from before the
  // fixture sets 0.35.
  float savedVolume = GameSettings::EffectsVolume;
  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  engine::GameObject* handle = nullptr;
  engine::Collider2D* collider = nullptr;
  LetterTracerDrag* drag = nullptr;
  engine::AudioSource* source = nullptr;
  engine::ParticleSystem* pressChild = nullptr;
};

TEST_F(LetterTracerDragTest, InitializeFindsItsSoundAndCollider) {
  drag->Initialize();
  EXPECT_EQ(drag->audioSource.get(), source);
  EXPECT_FLOAT_EQ(source->volume(), 0.35f);
  EXPECT_EQ(drag->collider2d.get(), collider);

  drag->PlaySound();
  EXPECT_TRUE(source->isPlaying());
  drag->StopSound();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(LetterTracerDragTest, EffectsSwitchTheirObjectAndPressPlaysWithChildren) {
  drag->Initialize();
  drag->DisableEffects();
  EXPECT_FALSE(drag->Effects->gameObject()->activeSelf());
  drag->EnableEffects();
  EXPECT_TRUE(drag->Effects->gameObject()->activeSelf());

  drag->PressEffectPlay();
  EXPECT_TRUE(drag->PressEffect->isPlaying());
  EXPECT_TRUE(pressChild->isPlaying());
}

TEST_F(LetterTracerDragTest, PitchStepsStayWithinOneToOnePointThree) {
  struct Case {
    float from;
    bool up;
    float expected;
  };
  const Case cases[] = {
      {1.0f, true, 1.05f},  {1.25f, true, 1.3f},  {1.3f, true, 1.3f},
      {1.28f, true, 1.3f},  {1.3f, false, 1.25f}, {1.0f, false, 1.0f},
      {1.02f, false, 1.0f}, {2.0f, false, 1.3f},  {0.5f, true, 1.0f},
  };
  drag->Initialize();
  // A step is 0.05 and the result is then clamped to 1 to 1.3. From 1.28 up gives 1.33, held at
  // 1.3; from 2.0 down gives 1.95, also brought back to 1.3; from 0.5 up gives 0.55, raised to
  // 1.0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
    source->SetPitch(c.from);
    c.up ? drag->IncreasePicth() : drag->DecreasePicth();
    EXPECT_NEAR(source->pitch(), c.expected, 1e-5f);
  }
}

// The scribble follows the handle: frames of moving at a speed, then what the source plays at.
TEST_F(LetterTracerDragTest, TheScribbleFollowsTheHandlesSpeedAndIsSilentAtRest) {
  drag->Initialize();
  // The table alone takes 60 frames, or 2 s, longer than the one-second clip. Without looping the
  // source would have run out before the isPlaying check at the end.
  source->loop = true;
  drag->PlaySound();
  constexpr float kFrame = engine::HeadlessRunner::kStep;
  struct Step {
    const char* what;
    float speed;  // world units a second
    int frames;
    float volume;  // of EffectsVolume 0.35
  };
  // The rows run in order on one handle, so each starts from the level the row before left, and
  // has 10 frames, a third of a second, to settle. A quarter of full speed at half volume fits a
  // square root: 0.35 * sqrt(1 / 4) = 0.175. Creeping would give about 0.04 by that rule, yet is
  // expected to be silent.
  const Step steps[] = {
      {"resting", 0.0f, 10, 0.0f},
      {"full speed", 4.0f, 10, 0.35f},
      {"faster is no louder", 9.0f, 10, 0.35f},
      {"a quarter of full speed sounds at half", 1.0f, 10, 0.175f},
      // Settling on the point it reached is no stroke.
      {"creeping", 0.05f, 10, 0.0f},
      {"stopped", 0.0f, 10, 0.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (int i = 0; i < step.frames; ++i) {
      // Speed times the frame time is the distance for one frame, at full speed 4 / 30, or about
      // 0.13 units.
      handle->transform()->SetPosition(handle->transform()->position() +
                                       glm::vec3(step.speed * kFrame, 0, 0));
      runner.Step();
    }
    EXPECT_NEAR(source->volume(), step.volume, 0.01f);
    if (step.volume == 0.0f) {
      // Silence has to be exactly zero; the tolerance above would let a faint remainder through.
      EXPECT_EQ(source->volume(), 0.0f);
    }
  }
  EXPECT_TRUE(source->isPlaying());

  // Placed anew: a jump, whether the handle was hidden for it or not, makes no sound.
  handle->transform()->SetPosition({5, 3, 0});
  // The table left the handle at about x = 4.68, so this is a move of some 3 units in one frame,
  // or 90 units a second, ten times the fastest row. It has to count as a placement, not a stroke.
  runner.Step();
  EXPECT_EQ(source->volume(), 0.0f);
  handle->SetActive(false);
  // The move happens while the handle is inactive and it is shown again before the next frame, so
  // the old position must not be measured against the new one.
  handle->transform()->SetPosition({-3, 1, 0});
  handle->SetActive(true);
  runner.Step();
  EXPECT_EQ(source->volume(), 0.0f);

  GameSettings::EffectsVolume = 0.0f;
  for (int i = 0; i < 10; ++i) {
    handle->transform()->SetPosition(handle->transform()->position() + glm::vec3(4.0f * kFrame, 0, 0));
    runner.Step();
  }
  EXPECT_EQ(source->volume(), 0.0f);
  // The level follows the movement alone and the volume setting is applied afterwards, so at full
  // speed it reaches 1 even though nothing is heard.
  EXPECT_NEAR(drag->scribbleLevel(), 1.0f, 1e-3f);
}

TEST_F(LetterTracerDragTest, BareHandleSkipsWhatItLacks) {
  engine::GameObject* bare = runner.runtime().CreateGameObject("Bare");
  auto* plain = bare->AddComponent<LetterTracerDrag>();
  // With no source, collider or emitters, Initialize leaves the references null, and the calls
  // below must each pass over what is missing.
  plain->Initialize();
  EXPECT_EQ(plain->audioSource.get(), nullptr);
  EXPECT_EQ(plain->collider2d.get(), nullptr);
  plain->EnableEffects();
  plain->DisableEffects();
  plain->PressEffectPlay();
  plain->PlaySound();
  plain->StopSound();
  plain->IncreasePicth();
  plain->DecreasePicth();
  runner.Step();
  // Switching absent effects off must not fall back on the handle's own object.
  EXPECT_TRUE(bare->activeSelf());
}

std::string WriteDragScene(const std::string& name, const nlohmann::json& scene) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("penny_drag_test_" + std::to_string(::getpid())) / "scenes";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / (name + ".json")) << scene.dump(2);
  return dir.parent_path().string();
}

TEST(LetterTracerDragScene, ReadsItsFieldsFromAScene) {
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Drag", "components": [
      {"type": "CircleCollider2D"},
      {"type": "LetterTracerDrag", "audioSource": "Drag/Voice", "collider2d": "Drag",
       "Effects": "Drag/Effects", "PressEffect": "Drag/Press"}],
     "children": [{"name": "Voice", "components": [{"type": "AudioSource"}]},
                  {"name": "Effects", "components": [{"type": "ParticleSystem"}]},
                  {"name": "Press", "components": [{"type": "ParticleSystem"}]}]}]})");
  engine::HeadlessRunner runner{{1280, 720}, WriteDragScene("Drag_a", scene)};
  runner.platform().SetQuiet(true);
  // The scene names its components by type, so they must be registered before it is loaded.
  RegisterTracingComponents(runner.runtime().registry());
  const engine::LoadResult loaded = runner.LoadScene("Drag_a");
  // Cleaned up before the assert, which leaves the test on failure.
  std::filesystem::remove_all(runner.runtime().contentDir());  // read in full by now
  ASSERT_TRUE(loaded) << loaded.error;
  auto* drag = runner.Get<LetterTracerDrag>("Drag");
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->audioSource.get(), runner.Get<engine::AudioSource>("Drag/Voice"));
  // The scene names only the object; the field is of the base type Collider2D and picks up the
  // circle collider on it, as the fixture's box does in code.
  EXPECT_EQ(drag->collider2d.get(), runner.Get<engine::Collider2D>("Drag"));
  EXPECT_EQ(drag->Effects.get(), runner.Get<engine::ParticleSystem>("Drag/Effects"));
  EXPECT_EQ(drag->PressEffect.get(), runner.Get<engine::ParticleSystem>("Drag/Press"));
}

}  // namespace
}  // namespace penny
