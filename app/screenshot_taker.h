#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Runtime;
class OffscreenTarget;
class SceneRenderer;
}  // namespace engine

namespace app {

// Draws the scene into an offscreen software target and saves it as a PNG. Headless runs render
// only here; the window takes its shots the same way rather than reading back a presented frame,
// so a shot shows the same pixels with or without a window. The target is kept while the size
// stays, so a numbered series does not upload every texture again for each picture.
class ScreenshotTaker {
 public:
  ScreenshotTaker();
  ~ScreenshotTaker();
  ScreenshotTaker(const ScreenshotTaker&) = delete;
  ScreenshotTaker& operator=(const ScreenshotTaker&) = delete;

  // False, with one line naming the file in `error`, when the picture cannot be made or written.
  bool Take(engine::Runtime& runtime, glm::ivec2 size, const std::string& path, std::string& error);
  // Draws the frame into the target without saving it (a profiled run draws every frame). False,
  // with one line in `error`, when there is no target of that size.
  bool Draw(engine::Runtime& runtime, glm::ivec2 size, std::string& error);

 private:
  // The renderer holds textures of the target's SDL renderer, so it goes first.
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
};

// DIR/frame_000030.png for the picture taken after 30 frames.
std::string NumberedScreenshotPath(const std::string& dir, int framesRun);

}  // namespace app
