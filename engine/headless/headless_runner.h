#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/scene_manager.h"

namespace engine {

class SettingsStore;

// Drives a runtime without a window: loads scenes or takes objects built in code, steps frames
// at a fixed 1/30 s, and injects touches through the same queue a real finger uses. Engine
// component types are registered; a caller adds its own layer's types to the registry.
class HeadlessRunner {
 public:
  static constexpr float kStep = 1.0f / 30.0f;

  explicit HeadlessRunner(glm::ivec2 screenSize = {1280, 720}, std::string contentDir = PENNY_CONTENT_DIR,
                          std::unique_ptr<SettingsStore> settings = nullptr);

  HeadlessPlatform& platform() { return platform_; }
  Runtime& runtime() { return *runtime_; }

  LoadResult LoadScene(const std::string& sceneName) { return runtime_->scenes().LoadNow(sceneName); }
  void Step(int frames = 1);

  // Screen pixels from the bottom-left.
  void TouchDown(glm::vec2 screen, int finger = 2) { Send(TouchEvent::Kind::Down, finger, screen); }
  void TouchMove(glm::vec2 screen, int finger = 2) { Send(TouchEvent::Kind::Move, finger, screen); }
  void TouchUp(glm::vec2 screen, int finger = 2) { Send(TouchEvent::Kind::Up, finger, screen); }
  // World points, through the main camera (as the screen shows them now).
  void TouchDownAt(glm::vec2 world, int finger = 2) { TouchDown(ToScreen(world), finger); }
  void TouchMoveAt(glm::vec2 world, int finger = 2) { TouchMove(ToScreen(world), finger); }
  void TouchUpAt(glm::vec2 world, int finger = 2) { TouchUp(ToScreen(world), finger); }
  // Down for one frame, then up for one frame.
  void TapAt(glm::vec2 world, int finger = 2);

  glm::vec2 ToScreen(glm::vec2 world) const;

  GameObject* Find(const std::string& pathOrName) const { return runtime_->Find(pathOrName); }
  template <class T> T* Get(const std::string& pathOrName) const {
    GameObject* o = Find(pathOrName);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  void Send(TouchEvent::Kind kind, int finger, glm::vec2 screen) {
    runtime_->input().Enqueue(TouchEvent{kind, finger, screen});
  }

  HeadlessPlatform platform_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine
