/*
 * Renders the runtime's scene offscreen and saves it as a PNG. Take goes through Draw, and both
 * share one target and renderer, which are rebuilt together when the size changes.
 */
#include "app/screenshot_taker.h"

#include <cstdio>
#include <filesystem>

#include "engine/assets/raster_worker.h"
#include "engine/core/runtime.h"
#include "engine/render/scene_renderer.h"

namespace app {

// Defined here because the header only forward-declares the types its unique_ptrs must be able to
// delete.
ScreenshotTaker::ScreenshotTaker() = default;
ScreenshotTaker::~ScreenshotTaker() = default;

bool ScreenshotTaker::Take(engine::Runtime& runtime, glm::ivec2 size, const std::string& path,
                           std::string& error) {
  // A saved picture shows every picture finished, however far the raster threads have got.
  engine::RasterWorker::Shared().Settle();
  if (!Draw(runtime, size, error)) {
    // Draw knows no file name, so it is added here.
    error += " for '" + path + "'";
    return false;
  }
  // The target's own message names the file.
  return target_->SavePNG(path, error);
}

bool ScreenshotTaker::Draw(engine::Runtime& runtime, glm::ivec2 size, std::string& error) {
  if (!target_ || target_->size() != size) {
    // The old renderer must go while the target it draws with still exists; assigning target_
    // destroys that one.
    renderer_.reset();
    target_ = std::make_unique<engine::OffscreenTarget>(size);
    if (!target_->ok()) {
      target_.reset();
      error = "cannot make a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " picture";
      return false;
    }
    renderer_ = std::make_unique<engine::SceneRenderer>(target_->renderer());
  }
  renderer_->Render(runtime, size);
  return true;
}

std::string NumberedScreenshotPath(const std::string& dir, int framesRun) {
  char name[32];
  // Zero padding keeps the files in frame order when sorted by name, up to frame 999999.
  std::snprintf(name, sizeof name, "frame_%06d.png", framesRun);
  return (std::filesystem::path(dir) / name).string();
}

}  // namespace app
