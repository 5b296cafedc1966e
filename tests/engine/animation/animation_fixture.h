#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/controller_assets.h"
#include "engine/headless/headless_runner.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/schema.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine::testing {

// Counts the clip events it receives and what the animated object looked like at each.
class EventProbe : public Component {
 public:
  std::vector<std::uint64_t> endFrames;  // frame of each EndAnimation
  std::vector<float> scaleAtEnd;         // local scale x at each EndAnimation
  int starts = 0;
  // What EndAnimation does to the object, to see the animator survive it.
  enum class OnEnd { Nothing, Deactivate, Destroy, Replay } onEnd = OnEnd::Nothing;

  void EndAnimation() {
    endFrames.push_back(Time::frameCount());
    scaleAtEnd.push_back(transform()->localScale.x);
    switch (onEnd) {
      case OnEnd::Nothing:
        break;
      case OnEnd::Deactivate:
        gameObject()->SetActive(false);
        break;
      case OnEnd::Destroy:
        DestroyImmediate(gameObject());
        break;
      case OnEnd::Replay:
        GetComponent<Animator>()->Play("Go");
        break;
    }
  }
  void Begin() { ++starts; }

  static void Fields(Schema& schema) {
    schema.Method("EndAnimation", &EventProbe::EndAnimation).Method("Begin", &EventProbe::Begin);
  }
};

// A headless runtime whose content folder is a fresh temp folder the test writes controllers to.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    runner.platform().SetQuiet(true);
    runtime().registry().Register<EventProbe>("EventProbe");
  }

  Runtime& runtime() { return runner.runtime(); }
  void Step(int frames = 1) { runner.Step(frames); }

  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = std::filesystem::path(content.path()) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::shared_ptr<AnimatorController> Controller(const std::string& json,
                                                 const std::string& path = "anims/Test.json") {
    Write(path, json);
    return runtime().Service<ControllerAssets>().Get(path);
  }
  // A new root object with an animator playing `json`, which must load.
  Animator* Animate(const std::string& json, const std::string& name = "Thing") {
    std::shared_ptr<AnimatorController> loaded = Controller(json, "anims/" + name + ".json");
    EXPECT_NE(loaded, nullptr) << LogText();
    Animator* animator = runtime().CreateGameObject(name)->AddComponent<Animator>();
    animator->controller = loaded;
    return animator;
  }

  int LogCount(const std::string& text) {
    int count = 0;
    for (const std::string& line : runner.platform().logLines())
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }
  std::string LogText() {
    std::string all;
    for (const std::string& line : runner.platform().logLines()) all += line + "\n";
    return all;
  }

  TempFolder content;  // before the runner, which reads it
  HeadlessRunner runner{{1280, 720}, content.path()};
};

}  // namespace engine::testing
