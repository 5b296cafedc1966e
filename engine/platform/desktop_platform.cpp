/*
 * Runs the engine in an SDL window: it opens the window and renderer, turns SDL events into engine
 * input and presents frames. Open does all the set-up that can fail and hands the finished window
 * and renderer to the object, whose destructor releases them. PumpEvents gives each event to the
 * keyboard feed and to the touch mapper, which treats the left mouse button as one more finger.
 * The mapper remembers what is pressed between events, so a touch that has begun ends with one Up
 * or Cancel.
 */
#include "engine/platform/desktop_platform.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <SDL.h>
#include <glm/common.hpp>

#include "engine/core/runtime.h"
#include "engine/input/keyboard.h"

namespace engine {
namespace {

// SDL's video drivers that show a window somewhere, in SDL's order of preference. Left to itself
// SDL falls back to drivers that draw nowhere, and a window nobody can see is no display.
std::string DisplayDrivers() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    // Without either variable libwayland has nowhere to look and complains on stderr.
    if (name == "wayland" && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("XDG_RUNTIME_DIR") == nullptr)
      continue;
    // SDL tries the names in a comma-separated list from left to right, so its own order of
    // preference is kept.
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

}  // namespace

void FeedKeyboard(const SDL_Event& event) {
  if (!Runtime::HasCurrent()) return;
  // A key let go while another window has the focus may not be reported here, so all are released
  // now.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
    Runtime::Current().Service<Keyboard>().ReleaseAll();
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  // The symbol follows the user's keyboard layout, not the key's place on the board. Keys that
  // KeyFromCharacter does not know are dropped.
  if (const std::optional<Key> key = KeyFromCharacter(event.key.keysym.sym))
    Runtime::Current().Service<Keyboard>().Enqueue(*key, event.type == SDL_KEYDOWN);
}

// Appends at most one touch per event, except on focus loss, which cancels all that are down.
// Positions are in drawable pixels with y pointing up from the bottom row, while SDL counts down
// from the top.
void SdlTouchMapper::Map(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                         std::vector<TouchEvent>& out) {
  // Mouse positions come in window units, which can be coarser than pixels. With a window of
  // 800x600 and a drawable of 1600x1200, (100, 50) becomes (200, 1099). The lower bound of 1
  // avoids dividing by zero.
  const auto mouseAt = [&](int x, int y) {
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
    return glm::vec2(x * scale.x, drawableSize.y - 1 - y * scale.y);
  };
  // SDL gives fingers as fractions of the window from 0 to 1: at a drawable height of 1200, y = 0
  // maps to 1199 and y = 1 to 0.
  const auto fingerAt = [&](float x, float y) {
    return glm::vec2(x * (drawableSize.x - 1), (1.0f - y) * (drawableSize.y - 1));
  };

  switch (event.type) {
    // SDL also reports touches as a pretend mouse (which == SDL_TOUCH_MOUSEID): the finger
    // events already carry them.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_)
        return;
      mouseDown_ = true;
      mousePosition_ = mouseAt(event.button.x, event.button.y);
      out.push_back({TouchEvent::Kind::Down, Input::kMouseFingerId, mousePosition_});
      return;
    case SDL_MOUSEMOTION:
      // Without the button held the mouse is only hovering, which is no touch.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      mousePosition_ = mouseAt(event.motion.x, event.motion.y);
      out.push_back({TouchEvent::Kind::Move, Input::kMouseFingerId, mousePosition_});
      return;
    case SDL_MOUSEBUTTONUP:
      // After CancelAll the touch has already ended, so the late release of the button is
      // swallowed here.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        return;
      mouseDown_ = false;
      mousePosition_ = mouseAt(event.button.x, event.button.y);
      out.push_back({TouchEvent::Kind::Up, Input::kMouseFingerId, mousePosition_});
      return;
    // And the mouse as a pretend finger (touchId == SDL_MOUSE_TOUCHID): it is already itself.
    case SDL_FINGERDOWN: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID || FindFinger(f.touchId, f.fingerId) != fingers_.end()) return;
      // FreeId looks through fingers_, so it has to run before this finger is added.
      const Finger finger{f.touchId, f.fingerId, FreeId(), fingerAt(f.x, f.y)};
      fingers_.push_back(finger);
      out.push_back({TouchEvent::Kind::Down, finger.id, finger.position});
      return;
    }
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      const auto finger = FindFinger(f.touchId, f.fingerId);
      // An unknown finger went down before a CancelAll; it stays ignored until it is put down
      // anew.
      if (finger == fingers_.end()) return;
      finger->position = fingerAt(f.x, f.y);
      out.push_back({TouchEvent::Kind::Move, finger->id, finger->position});
      return;
    }
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      const auto finger = FindFinger(f.touchId, f.fingerId);
      if (finger == fingers_.end()) return;
      // Reported before the erase, which makes the iterator invalid.
      out.push_back({TouchEvent::Kind::Up, finger->id, fingerAt(f.x, f.y)});
      fingers_.erase(finger);
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll(out);
      return;
    default:
      return;
  }
}

std::vector<SdlTouchMapper::Finger>::iterator SdlTouchMapper::FindFinger(SDL_TouchID touch,
                                                                         SDL_FingerID finger) {
  return std::find_if(fingers_.begin(), fingers_.end(),
                      [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
}

// The lowest id above the mouse's that no finger holds. Ids are reused: with two fingers down,
// lifting the first frees its id for the next one, while the second keeps its own.
std::int32_t SdlTouchMapper::FreeId() const {
  std::int32_t id = Input::kMouseFingerId + 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
  return id;
}

// Cancels at the last known positions and forgets everything, so later moves and releases of these
// touches find no match in Map.
void SdlTouchMapper::CancelAll(std::vector<TouchEvent>& out) {
  if (mouseDown_) out.push_back({TouchEvent::Kind::Cancel, Input::kMouseFingerId, mousePosition_});
  mouseDown_ = false;
  for (const Finger& finger : fingers_) out.push_back({TouchEvent::Kind::Cancel, finger.id, finger.position});
  fingers_.clear();
}

// Returns null with `error` set on failure, after undoing whatever had been set up by then.
std::unique_ptr<DesktopPlatform> DesktopPlatform::Open(const DesktopOptions& options, std::string& error) {
  // Keeps SDL from making up mouse events from touches and the reverse. Map still filters both
  // kinds, should any arrive.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL_VIDEODRIVER, when set, is the user's choice and is left alone.
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    const std::string drivers = DisplayDrivers();
    if (drivers.empty()) {
      error = "this SDL has no video driver for a window system";
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow("Penny Pen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowSize.x, options.windowSize.y, flags);
  SDL_Renderer* renderer = nullptr;
  if (window != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer that waits for the display, drawing in software still gives
    // a usable window.
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  // Also covers a failed window, since no renderer was tried then. The error is read first because
  // the clean-up calls may change it.
  if (renderer == nullptr) {
    error = SDL_GetError();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  return std::unique_ptr<DesktopPlatform>(new DesktopPlatform(window, renderer, dataDir));
}

// settingsPath_ is made from the member, because the parameter has been moved from by then. This
// needs dataDir_ to be declared before settingsPath_.
DesktopPlatform::DesktopPlatform(SDL_Window* window, SDL_Renderer* renderer, std::string dataDir)
    : window_(window),
      renderer_(renderer),
      dataDir_(std::move(dataDir)),
      settingsPath_(SettingsFileIn(dataDir_)) {}

DesktopPlatform::~DesktopPlatform() {
  // In the reverse order of creation: the renderer draws into the window, and both need SDL
  // running.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void DesktopPlatform::PumpEvents(Input& input) {
  glm::ivec2 windowSize;
  SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
  glm::ivec2 drawableSize = ScreenSize();

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
      quitRequested_ = true;
    // Refreshed in the middle of the queue, so that touches after a resize are mapped with the new
    // sizes.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
      drawableSize = ScreenSize();
    }
    FeedKeyboard(event);
    // Map only appends, so touches of the previous event would be sent twice without this. Reusing
    // the vector saves an allocation per event.
    scratch_.clear();
    touches_.Map(event, windowSize, drawableSize, scratch_);
    for (const TouchEvent& touch : scratch_) input.Enqueue(touch);
  }
}

void DesktopPlatform::PresentFrame() { SDL_RenderPresent(renderer_); }

void DesktopPlatform::Log(const std::string& line) { std::cout << "pennypen: " << line << std::endl; }

void DesktopPlatform::OpenURI(const std::string& uri) {
  if (SDL_OpenURL(uri.c_str()) != 0) Log("could not open " + uri + ": " + SDL_GetError());
}

// In pixels, which can outnumber the window's own units on a high-density display; PumpEvents
// therefore passes both sizes to the mapper.
glm::ivec2 DesktopPlatform::ScreenSize() const {
  glm::ivec2 size{0};
  SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
  return size;
}

// SDL is only told on or off here: a count of 2 is remembered as 2 but switches on the same wait
// as 1. Negative counts become 0.
void DesktopPlatform::SetVSyncCount(int count) {
  vSyncCount_ = std::max(count, 0);
  SDL_RenderSetVSync(renderer_, vSyncCount_ > 0 ? 1 : 0);
}

// Created on first use and then kept, so the reference stays valid for as long as the platform
// lives.
SettingsStore& DesktopPlatform::settings() {
  if (!settings_) settings_.emplace(settingsPath_);
  return *settings_;
}

}  // namespace engine
