#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/file_settings_store.h"
#include "engine/platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The page address's query as command-line arguments: `?scene=NAME&autoplay=1&seed=N` gives
// {"--scene", "NAME", "--autoplay", "--seed", "N"}. Values are percent-decoded ('+' is a space);
// `autoplay` is on for "1", "true", "yes" or no value, off for "0", "false", "no", and passed on
// as "--autoplay=VALUE" otherwise so that the command line reports it. Other keys are left out
// and named in `ignored` (when given): a shared link may carry anything.
std::vector<std::string> ArgumentsFromQuery(std::string_view query,
                                            std::vector<std::string>* ignored = nullptr);

// Copies of the data folder to the browser's lasting storage, one at a time. A request while a
// copy runs is folded into one more copy after it, so the last state written is always the one
// stored, however many saves came while a copy was running. `start` begins a copy; whoever runs
// it calls Finished when it ends.
class StorageSync {
 public:
  explicit StorageSync(std::function<void()> start) : start_(std::move(start)) {}

  void Request();
  // `error` is empty on success. A failure is logged (once per run of failures) and the next
  // request tries again; memory still holds everything.
  void Finished(const std::string& error);

  bool running() const { return running_; }
  bool pending() const { return pending_; }
  bool failing() const { return failing_; }

 private:
  std::function<void()> start_;
  bool running_ = false;
  bool pending_ = false;
  bool failing_ = false;
};

// The drawable size for a canvas of `cssSize` CSS pixels at `pixelRatio` device pixels each.
glm::ivec2 CanvasPixels(glm::vec2 cssSize, double pixelRatio);

// The folder the browser keeps for the app (IndexedDB, mounted by the page before main).
inline constexpr const char* kWebDataDir = "/data";

#ifdef __EMSCRIPTEN__

// The app's platform in a browser: the page's canvas as an SDL window, filling the browser
// window at the device's pixel ratio and following it as it rotates or resizes; mouse and touch
// as fingers exactly as on the desktop; sound opened on the first touch (browsers refuse it
// before one; until then sounds go to the silent recorder and nothing waits on them); settings
// and the kept drawing in kWebDataDir, copied to IndexedDB after each save.
class WebPlatform final : public PlatformServices {
 public:
  // Null when SDL cannot make the canvas a window; `error` then says why.
  static std::unique_ptr<WebPlatform> Open(std::string& error);
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // Follows the browser window's size, queues this frame's touches on `input`, and opens the
  // sound device (of the current runtime) at the first finger down.
  void PumpEvents(Input& input);
  SDL_Renderer* renderer() const { return renderer_; }
  void PresentFrame();
  // What the page's `pennyReport()` gives (a JSON text, parsed there).
  void PublishReport(const std::string& json);

  void Log(const std::string& line) override;
  // A page cannot close its tab, and a child must never land on a dead page: logged only.
  void Quit() override;
  bool quitRequested() const override { return false; }
  void OpenURI(const std::string& uri) override;
  glm::ivec2 ScreenSize() const override;
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  int targetFrameRate() const override { return targetFrameRate_; }
  // The browser paces frames to the display; the count is kept for whoever asks.
  void SetVSyncCount(int count) override { vSyncCount_ = count < 0 ? 0 : count; }
  int vSyncCount() const override { return vSyncCount_; }
  SettingsStore& settings() override;
  std::string dataDir() const override { return kWebDataDir; }

  // The page's query (`location.search`) as command-line arguments; keys it ignores are logged.
  static std::vector<std::string> PageArguments();

 private:
  WebPlatform(SDL_Window* window, SDL_Renderer* renderer);
  void FollowWindowSize();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::optional<FileSettingsStore> settings_;
  SdlTouchMapper touches_;
  std::vector<TouchEvent> scratch_;
  bool soundOpened_ = false;
  double frameStart_ = 0.0;  // ms, emscripten_get_now()
  int targetFrameRate_ = 60;
  int vSyncCount_ = 1;
};

#endif

}  // namespace engine
