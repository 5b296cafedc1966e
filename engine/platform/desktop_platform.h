#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/input/input.h"
#include "engine/platform/file_settings_store.h"
#include "engine/platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// Key presses go to the current runtime's keyboard; a lost focus lets go of every key. The web
// platform feeds its SDL events through it too.
void FeedKeyboard(const SDL_Event& event);

// Turns SDL mouse and finger events into touch events, in drawable pixels from the bottom-left.
// The left mouse button is finger Input::kMouseFingerId while it is held; each SDL finger gets
// the smallest free id from 2 up for as long as it is down. Losing the window's focus cancels
// every finger, as their lifts would never arrive.
class SdlTouchMapper {
 public:
  // `windowSize` is in SDL's window coordinates (the mouse's), `drawableSize` in pixels.
  void Map(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize,
           std::vector<TouchEvent>& out);

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    std::int32_t id;
    glm::vec2 position;
  };

  std::vector<Finger>::iterator FindFinger(SDL_TouchID touch, SDL_FingerID finger);
  std::int32_t FreeId() const;
  void CancelAll(std::vector<TouchEvent>& out);

  bool mouseDown_ = false;
  glm::vec2 mousePosition_{0.0f};
  std::vector<Finger> fingers_;
};

struct DesktopOptions {
  glm::ivec2 windowSize{1280, 720};
  bool fullscreen = false;
  std::string dataDir;  // "" → DefaultDataDir()
};

// The app's platform on a desktop: one resizable, high-DPI aware SDL window with an SDL renderer
// (accelerated, else software), mouse and touch input, settings in a file in the user's data
// folder. The screen size is the drawable size in pixels, which a high-DPI window makes larger
// than its size in window coordinates.
class DesktopPlatform final : public PlatformServices {
 public:
  // Null when there is no display to open a window on; `error` then says why.
  static std::unique_ptr<DesktopPlatform> Open(const DesktopOptions& options, std::string& error);
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // Queues this frame's touches on `input` and notes a request to close the window.
  void PumpEvents(Input& input);
  // What the frame is drawn with; shows it on PresentFrame.
  SDL_Renderer* renderer() const { return renderer_; }
  void PresentFrame();

  void Log(const std::string& line) override;
  void Quit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }
  void OpenURI(const std::string& uri) override;
  glm::ivec2 ScreenSize() const override;
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  int targetFrameRate() const override { return targetFrameRate_; }
  // SDL can only switch vsync on or off, so every count above 0 waits for each refresh.
  void SetVSyncCount(int count) override;
  int vSyncCount() const override { return vSyncCount_; }
  // Read on first use, so that a damaged file is reported through this platform's log.
  SettingsStore& settings() override;
  std::string dataDir() const override { return dataDir_; }

 private:
  DesktopPlatform(SDL_Window* window, SDL_Renderer* renderer, std::string dataDir);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::string dataDir_;
  std::string settingsPath_;
  std::optional<FileSettingsStore> settings_;
  SdlTouchMapper touches_;
  std::vector<TouchEvent> scratch_;
  bool quitRequested_ = false;
  int targetFrameRate_ = 30;
  int vSyncCount_ = 1;
};

}  // namespace engine
