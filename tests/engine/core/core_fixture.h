#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"

namespace engine::testing {

// A runtime over a quiet headless platform, stepped at 1/30 s.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() { platform.SetQuiet(true); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(1.0f / 30.0f);
  }

  std::vector<std::string> log;  // declared first: recorders write to it while the runtime tears down
  HeadlessPlatform platform;
  Runtime runtime{platform};
};

// Writes "tag:Callback" to a shared log for every lifecycle call.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* log, std::string tag) : log(log), tag(std::move(tag)) {}

  std::vector<std::string>* log;
  std::string tag;

  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void Update() override { Write("Update"); }
  void FixedUpdate() override { Write("FixedUpdate"); }
  void LateUpdate() override { Write("LateUpdate"); }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }

 private:
  void Write(const char* what) {
    log->push_back(tag + ":" + what);
  }
};

}  // namespace engine::testing
