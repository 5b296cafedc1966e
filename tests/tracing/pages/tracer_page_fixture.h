#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "shell/sound/fire_works.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/pages/letter_tracer_star.h"
#include "tracing/register_components.h"
#include "tracing/path/simple_bezier_curve.h"

namespace penny {

// What the letter and the word page tests share: a runtime with every component and a camera,
// the scene parts a page finds around it, and what a finger does on the page.
template <class Page>
class TracerPageFixture : public ::testing::Test {
 protected:
  TracerPageFixture() {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(rt().registry());
    RegisterRecordsComponents(rt().registry());
    RegisterTracingComponents(rt().registry());
    engine::GameObject* camera = rt().CreateGameObject("Camera");
    camera->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    camera->AddComponent<engine::Camera>();
  }
  ~TracerPageFixture() override { GameSettings::settingVal1 = savedSetting; }

  engine::Runtime& rt() { return runner.runtime(); }

  engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return rt().CreateGameObject(name, parent->transform());
  }

  engine::ParticleSystem* Emitter(engine::GameObject* object) {
    auto* emitter = object->AddComponent<engine::ParticleSystem>();
    emitter->playOnAwake = false;
    return emitter;
  }

  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(800, 0.1f), 8000, 1);
  }

  // The celebration the page finds in the scene, and a hidden star template to clone.
  LetterTracerStar* CelebrationAndStarTemplate() {
    engine::GameObject* celebration = rt().CreateGameObject("FireWorks");
    Emitter(celebration);
    fireWorks = celebration->AddComponent<FireWorks>();

    engine::GameObject* starTemplate = rt().CreateGameObject("StarTemplate");
    starTemplate->AddComponent<engine::SpriteRenderer>();
    auto* starPrefab = starTemplate->AddComponent<LetterTracerStar>();
    starPrefab->effects = Emitter(Child(starTemplate, "Effects"));
    starTemplate->SetActive(false);
    return starPrefab;
  }

  // The handle with its looping sound, the stars parent and the picture, under the page object.
  void HandleStarsAndClipart(engine::GameObject* pageObject, float handleRadius) {
    engine::GameObject* handle = Child(pageObject, "Drag");
    handle->AddComponent<engine::CircleCollider2D>()->radius = handleRadius;
    engine::GameObject* sound = Child(handle, "Scribble");
    auto* scribble = sound->AddComponent<engine::AudioSource>();
    scribble->playOnAwake = false;
    scribble->loop = true;
    scribble->clip = Clip("scribble");
    handle->AddComponent<LetterTracerDrag>();
    Child(pageObject, "Stars");
    engine::GameObject* clipart = Child(pageObject, "Clipart");
    clipart->AddComponent<engine::SpriteRenderer>();
  }

  // Steps until the handle takes input again; false if it never does.
  bool WaitReady(int maxFrames = 60) {
    for (int i = 0; i < maxFrames && !page->DragReady; ++i) runner.Step();
    return page->DragReady;
  }

  glm::vec2 Handle() const { return glm::vec2(page->drag->transform()->position()); }
  glm::vec2 Point(int i) const { return glm::vec2(page->curve->GetCurvePointWorldPosition(i)); }

  // Presses the handle, then leads it point by point to the end of a stroke, or lets the press
  // end a dot.
  void TraceSection(int finger) {
    ASSERT_TRUE(WaitReady());
    const int section = page->currentSectionIndex;
    runner.TouchDownAt(Handle(), finger);
    runner.Step();
    for (int i = 0; i < 100 && page->currentSectionIndex == section && page->curve; ++i) {
      runner.TouchMoveAt(Point(page->curvePosition + 1), finger);
      runner.Step();
    }
    runner.TouchUpAt(Handle(), finger);
    runner.Step();
  }

  int savedSetting = GameSettings::settingVal1;
  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  Page* page = nullptr;
  FireWorks* fireWorks = nullptr;
};

}  // namespace penny
