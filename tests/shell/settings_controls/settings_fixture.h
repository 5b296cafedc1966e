/*
 * Gives the settings tests a headless stage: a page that builds a camera and working sliders in
 * code, and a guard that undoes changes to the app's static settings. A test makes the page, asks
 * it for sliders, adds the controls it needs, then steps the runner so that touches given in world
 * units reach the knobs. The sliders live in the page's runtime, so their pointers must not be
 * used after the page is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/memory_settings_store.h"
#include "engine/platform/settings_store.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "shell/settings_controls/settings_slider.h"

namespace penny::testing {

// Puts back the static settings a test changes.
class SettingsGuard {
 public:
  ~SettingsGuard() {
    GameSettings::EffectsVolume = effects_;
    GameSettings::VoiceVolume = voice_;
    GameSettings::SubstractionsStyle = style_;
    GameSettings::ServeAds = serveAds_;
  }

 private:
  // The initialisers copy the statics when the guard is built, so it must be declared before any
  // line that changes them.
  float effects_ = GameSettings::EffectsVolume;
  float voice_ = GameSettings::VoiceVolume;
  std::int32_t style_ = GameSettings::SubstractionsStyle;
  std::int32_t serveAds_ = GameSettings::ServeAds;
};

// A settings page in code: camera of size 5 at the origin (72 pixels a unit on 1280x720), and
// sliders whose track runs between two end markers.
class SettingsPage {
 public:
  explicit SettingsPage(
      std::unique_ptr<engine::SettingsStore> store = std::make_unique<engine::MemorySettingsStore>())
      : runner_({1280, 720}, PENNY_CONTENT_DIR, std::move(store)) {
    runner_.platform().SetQuiet(true);
    RegisterShellComponents(runtime().registry());
    engine::GameObject* camera = runtime().CreateGameObject("Main Camera");
    camera->transform()->localPosition = {0, 0, -10};
    camera->AddComponent<engine::Camera>();
  }

  engine::HeadlessRunner& runner() { return runner_; }
  engine::Runtime& runtime() { return runner_.runtime(); }
  engine::SettingsStore& store() { return runner_.platform().settings(); }

  // The knob (a 0.6-unit box) starts at `from`; the slider component sits on it.
  SettingsSlider* Slider(const char* name, glm::vec3 from, glm::vec3 to) {
    engine::GameObject* track = runtime().CreateGameObject(name);
    engine::GameObject* min = runtime().CreateGameObject("min", track->transform());
    min->transform()->localPosition = from;
    engine::GameObject* max = runtime().CreateGameObject("max", track->transform());
    max->transform()->localPosition = to;
    engine::GameObject* knob = runtime().CreateGameObject("knob", track->transform());
    knob->transform()->localPosition = from;
    // A press counts within 0.3 units of the knob's centre on each axis: with the knob at x = -2 a
    // press at x = 1 misses it.
    knob->AddComponent<engine::BoxCollider2D>()->size = {0.6f, 0.6f};
    auto* slider = knob->AddComponent<SettingsSlider>();
    // The ends are known only from here on, so a value can be set or read only after these two
    // lines.
    slider->min = min->transform();
    slider->max = max->transform();
    return slider;
  }

 private:
  engine::HeadlessRunner runner_;
};

inline glm::vec3 KnobOf(const SettingsSlider& slider) { return slider.transform()->position(); }

}  // namespace penny::testing
