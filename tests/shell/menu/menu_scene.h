#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"
#include "shell/menu/ballon_menu.h"
#include "shell/menu/ballons_page.h"
#include "shell/register_components.h"

namespace penny {

// Stands in for an exercise page: remembers the page parameters it found when it started.
class SettingsProbe : public engine::Component {
 public:
  static inline int started = 0;
  static inline int seen1 = -1;
  static inline int seen2 = -1;

  static void Fields(engine::Schema&) {}
  void Start() override {
    ++started;
    seen1 = GameSettings::settingVal1;
    seen2 = GameSettings::settingVal2;
  }
};

// The menu of tests/shell/menu/content/scenes/Menu_a.json: pages "PageMain" and "PageLetters";
// balloons that open "Lesson", a missing scene, a broken one, one behind a curtain, and two that
// switch pages.
class MenuSceneTest : public ::testing::Test {
 protected:
  static constexpr const char* kContent = PENNY_TEST_FIXTURES "/../shell/menu/content";

  MenuSceneTest() : runner({1280, 720}, kContent) {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runner.runtime().registry());
    runner.runtime().registry().Register<SettingsProbe>("SettingsProbe");
    GameSettings::LastPageName = "PageMain";
    GameSettings::settingVal1 = 0;
    GameSettings::settingVal2 = 0;
    GameSettings::EffectsVolume = 0.4f;
    SettingsProbe::started = 0;
    SettingsProbe::seen1 = SettingsProbe::seen2 = -1;
  }
  ~MenuSceneTest() override { GameSettings::LastPageName = "PageMain"; }

  void LoadMenu() {
    const engine::LoadResult loaded = runner.LoadScene("Menu_a");
    ASSERT_TRUE(loaded) << loaded.error;
    runner.Step();
  }
  BallonMenu* Balloon(const std::string& path) { return runner.Get<BallonMenu>(path); }
  BallonsPage* Page(const std::string& name) { return runner.Get<BallonsPage>(name); }
  glm::vec3 At(const std::string& path) { return runner.Find(path)->transform()->position(); }

  // A finger down on the balloon for one frame (the frame it reacts in), then lifted.
  void Tap(const std::string& path) {
    const glm::vec3 p = At(path);
    runner.TouchDownAt(glm::vec2(p));
    runner.Step();
    runner.TouchUpAt(glm::vec2(p));
  }
  const std::string& Scene() { return runner.runtime().scenes().activeSceneName(); }
  int LogLinesWith(const std::string& text) {
    int n = 0;
    for (const std::string& line : runner.platform().logLines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  engine::HeadlessRunner runner;
};

}  // namespace penny
