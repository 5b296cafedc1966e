#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/core/clock.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "shell/game_settings.h"
#include "shell/navigation/i_next_previous.h"
#include "shell/register_components.h"
#include "tests/engine/platform/temp_folder.h"

namespace penny::testing {

// A page manager that notes the frame of every step.
class CountingPage : public INextPrevious {
 public:
  std::vector<std::uint64_t> nextFrames, previousFrames, restartFrames;

  void GoNext() override { nextFrames.push_back(engine::Time::frameCount()); }
  void GoPrevious() override { previousFrames.push_back(engine::Time::frameCount()); }
  void Restart() override { restartFrames.push_back(engine::Time::frameCount()); }
};

// A headless app over a content folder of its own, holding the scene files a test writes, with a
// camera of size 5 at the origin. Restores the static settings it may change.
class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() : runner_({1280, 720}, content_.path()) {
    runner_.platform().SetQuiet(true);
    RegisterShellComponents(runtime().registry());
    std::filesystem::create_directories(content_ / "scenes");
    AddCamera();
  }
  ~NavigationTest() override { GameSettings::ServeAds = savedServeAds_; }

  engine::HeadlessRunner& runner() { return runner_; }
  engine::Runtime& runtime() { return runner_.runtime(); }
  engine::HeadlessPlatform& platform() { return runner_.platform(); }

  void AddCamera() {
    engine::GameObject* camera = runtime().CreateGameObject("Main Camera");
    camera->transform()->localPosition = {0, 0, -10};
    camera->AddComponent<engine::Camera>();
  }
  // A scene file `<name>.json` with one marker object of the same name.
  void WriteScene(const std::string& fileName) {
    std::ofstream(content_ / ("scenes/" + fileName + ".json"))
        << R"({"objects": [{"name": ")" << fileName << R"("}]})";
  }
  // An object with a unit box collider.
  engine::GameObject* Button(const std::string& name, glm::vec3 at) {
    engine::GameObject* o = runtime().CreateGameObject(name);
    o->transform()->localPosition = at;
    o->AddComponent<engine::BoxCollider2D>();
    return o;
  }
  std::uint64_t frame() { return engine::Time::frameCount(); }
  int LogLinesWith(const std::string& text) {
    const auto& lines = platform().logLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

 private:
  engine::testing::TempFolder content_;
  engine::HeadlessRunner runner_;
  std::int32_t savedServeAds_ = GameSettings::ServeAds;
};

}  // namespace penny::testing
