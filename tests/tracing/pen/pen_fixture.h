#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/input/keyboard.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "shell/register_components.h"
#include "tracing/register_components.h"

namespace penny::testing {

// A headless runtime with the shell and tracing components, and helpers to build mascot rigs
// in code. Sprites are bare named records: the tests compare identities, nothing is drawn.
class PenTest : public ::testing::Test {
 protected:
  PenTest() {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runtime().registry());
    RegisterTracingComponents(runtime().registry());
    engine::Random::InitState(7);
  }

  engine::Runtime& runtime() { return runner.runtime(); }

  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
    return runtime().CreateGameObject(name, parent ? parent->transform() : nullptr);
  }

  std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
  }

  // An animator whose controller has one float parameter, so its value can be read back.
  engine::Animator* AnimatorWithFloat(engine::GameObject* object, const std::string& parameter) {
    const nlohmann::json file = {{"parameters", {{{"name", parameter}, {"type", "Float"}, {"default", 0}}}},
                                 {"clips", {{"Still", {{"curves", nlohmann::json::array()}, {"length", 1}}}}},
                                 {"states", {{{"name", "Still"}, {"clip", "Still"}, {"loop", true}}}}};
    const engine::ControllerParse parsed = engine::ParseAnimatorController(file, "test", runtime());
    EXPECT_NE(parsed.controller, nullptr) << parsed.error;
    auto* animator = object->AddComponent<engine::Animator>();
    animator->controller = parsed.controller;
    return animator;
  }

  void Press(engine::Key key) {
    runtime().Service<engine::Keyboard>().Enqueue(key, true);
    runner.Step();
    runtime().Service<engine::Keyboard>().Enqueue(key, false);
  }

  // Frames of 1/30 s for about `seconds`.
  void StepSeconds(float seconds) {
    runner.Step(static_cast<int>(seconds / engine::HeadlessRunner::kStep + 0.5f));
  }

  engine::HeadlessRunner runner;
};

}  // namespace penny::testing
