#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/register_components.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/platform/settings_store.h"
#include "shell/game_settings.h"
#include "shell/menu/ballon_menu.h"
#include "shell/menu/ballons_page.h"

namespace penny {

// The shipped content, run headless with every feature's components, as the app runs it.
class ShellScene {
 public:
  // Settings in memory, or in `settings` (a file, say) when given.
  explicit ShellScene(glm::ivec2 screen = {1280, 720},
                      std::unique_ptr<engine::SettingsStore> settings = nullptr)
      : runner(screen, PENNY_CONTENT_DIR, std::move(settings)) {
    runner.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner.runtime().registry());
    app::AddPictureSources(runner.runtime());
  }

  const std::string& Scene() { return runner.runtime().scenes().activeSceneName(); }

  // A finger down on the object's collider for one frame, then lifted on the next.
  void Tap(const std::string& path) {
    engine::GameObject* object = runner.Find(path);
    ASSERT_NE(object, nullptr) << path;
    const glm::vec3 p = object->GetComponent<engine::Collider2D>()->bounds().center;
    runner.TouchDownAt(glm::vec2(p));
    runner.Step();
    runner.TouchUpAt(glm::vec2(p));
    runner.Step();
  }

  // Steps until the active scene is `scene`, at most `frames` frames; true when it got there.
  bool StepUntilScene(const std::string& scene, int frames) {
    for (int i = 0; i < frames && Scene() != scene; ++i) runner.Step();
    return Scene() == scene;
  }

  std::vector<std::string> LinesWith(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : runner.platform().logLines())
      if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
  }

  engine::HeadlessRunner runner;
};

inline bool SceneFileExists(const std::string& logicalName) {
  return std::filesystem::is_regular_file(std::string(PENNY_CONTENT_DIR) + "/scenes/" + logicalName +
                                          "_a.json");
}

// Restores the menu's remembered page, which lives across runtimes.
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() { GameSettings::LastPageName = BallonsPage::kMainPageName; }
  ~MenuTest() override { GameSettings::LastPageName = BallonsPage::kMainPageName; }
};

}  // namespace penny
