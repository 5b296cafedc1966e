#include "engine/platform/web_platform.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/input/keyboard.h"
#include "engine/platform/atomic_file.h"
#endif

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' not followed by two hex digits is kept as it stands, as browsers do.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> ArgumentsFromQuery(std::string_view query, std::vector<std::string>* ignored) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> args;
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, end);
    query.remove_prefix(std::min(end + 1, query.size()));
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const std::string key = PercentDecoded(pair.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string value = hasValue ? PercentDecoded(pair.substr(eq + 1)) : std::string();
    if (key == "scene" || key == "seed") {
      // "--scene=" keeps an empty or dash-led value as the value, for the command line to judge.
      args.push_back("--" + key + "=" + value);
    } else if (key == "autoplay") {
      if (value.empty() || value == "1" || value == "true" || value == "yes")
        args.push_back("--autoplay");
      else if (value != "0" && value != "false" && value != "no")
        args.push_back("--autoplay=" + value);
    } else if (ignored != nullptr) {
      ignored->push_back(key);
    }
  }
  return args;
}

void StorageSync::Request() {
  if (running_) {
    pending_ = true;
    return;
  }
  running_ = true;
  pending_ = false;
  start_();
}

void StorageSync::Finished(const std::string& error) {
  running_ = false;
  if (!error.empty()) {
    if (!failing_)
      Log("the browser's storage did not take the app's data (" + error +
          "); it is kept in this tab and stored again after the next change");
    failing_ = true;
  } else {
    failing_ = false;
  }
  if (pending_) Request();
}

glm::ivec2 CanvasPixels(glm::vec2 cssSize, double pixelRatio) {
  // A zero, negative or NaN ratio (a browser mid-zoom) counts as 1; a canvas is never empty.
  const double ratio = pixelRatio > 0.0 && std::isfinite(pixelRatio) ? pixelRatio : 1.0;
  const auto side = [&](float css) {
    const double pixels = std::isfinite(css) ? std::round(static_cast<double>(css) * ratio) : 1.0;
    return static_cast<int>(std::clamp(pixels, 1.0, 16384.0));
  };
  return {side(cssSize.x), side(cssSize.y)};
}

#ifdef __EMSCRIPTEN__

namespace {

constexpr const char* kCanvas = "#canvas";

StorageSync* storageSync = nullptr;

// The bodies are JavaScript, which the C++ formatter would mangle.
// clang-format off
// Copies the data folder (mounted on IndexedDB by the page) out to the database, in one
// transaction: a tab closed mid-copy leaves the database as it was before.
// `pennyStoring` tells a test when it may reload without cutting a copy short.
EM_JS(void, penny_start_storage_sync, (), {
  window.pennyStoring = true;
  FS.syncfs(false, function(err) {
    if (err) console.error('pennypen: storing the data folder failed', err);
    window.pennyStoring = false;
    _penny_storage_synced(err ? 0 : 1);
  });
});

// The first drawn frame's time since the page began loading, and the time each frame took from
// its events to its present (the last few hundred), for the page's tests and a person's console.
EM_JS(void, penny_note_frame, (double workMs), {
  if (window.pennyFirstFrame === null || window.pennyFirstFrame === undefined)
    window.pennyFirstFrame = performance.now();
  var times = window.pennyFrameWork || (window.pennyFrameWork = []);
  times.push(workMs);
  if (times.length > 600) times.splice(0, times.length - 600);
});

EM_JS(double, penny_inner_width, (), { return window.innerWidth; });
EM_JS(double, penny_inner_height, (), { return window.innerHeight; });

EM_JS(void, penny_set_canvas_css, (int width, int height), {
  var canvas = Module['canvas'] || document.getElementById('canvas');
  if (!canvas) return;
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
});

EM_JS(void, penny_publish_report, (const char* json), { window.pennyReportText = UTF8ToString(json); });

EM_JS(void, penny_open_uri, (const char* uri), { window.open(UTF8ToString(uri), '_blank', 'noopener'); });

// Copies the page's query into `out` (at most `size` bytes with the final 0); gives the bytes the
// whole query needs, final 0 included.
EM_JS(int, penny_page_query, (char* out, int size), {
  var query = window.location.search || "";
  if (size > 0) stringToUTF8(query, out, size);
  return lengthBytesUTF8(query) + 1;
});

// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void penny_storage_synced(int ok) {
  if (storageSync != nullptr) storageSync->Finished(ok ? "" : "see the browser console");
}

std::unique_ptr<WebPlatform> WebPlatform::Open(std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Not SDL_WINDOW_RESIZABLE: this platform follows the browser window itself (FollowWindowSize),
  // at the current pixel ratio, where SDL would keep the ratio it started with.
  const glm::ivec2 css{std::max(1, static_cast<int>(penny_inner_width())),
                       std::max(1, static_cast<int>(penny_inner_height()))};
  SDL_Window* window = SDL_CreateWindow("Penny Pen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, css.x,
                                        css.y, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = nullptr;
  if (window != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    error = SDL_GetError();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<WebPlatform> platform(new WebPlatform(window, renderer));
  platform->FollowWindowSize();
  return platform;
}

WebPlatform::WebPlatform(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
  static StorageSync sync([] { penny_start_storage_sync(); });
  storageSync = &sync;
  SetFileWrittenHook([](const std::string& path) {
    // Only what lives in the mounted folder has anywhere lasting to go.
    if (path.rfind(std::string(kWebDataDir) + "/", 0) == 0 && storageSync != nullptr) storageSync->Request();
  });
}

WebPlatform::~WebPlatform() {
  SetFileWrittenHook({});
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void WebPlatform::FollowWindowSize() {
  const glm::vec2 css{static_cast<float>(penny_inner_width()), static_cast<float>(penny_inner_height())};
  const glm::ivec2 cssPixels = glm::max(glm::ivec2(glm::round(css)), glm::ivec2(1));
  const glm::ivec2 wanted = CanvasPixels(css, emscripten_get_device_pixel_ratio());
  glm::ivec2 windowSize;
  SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
  int canvasW = 0, canvasH = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasW, &canvasH);
  if (windowSize == cssPixels && glm::ivec2(canvasW, canvasH) == wanted) return;
  // SDL sizes the canvas by the ratio it noted at the start; the exact size is set after it, and
  // the renderer's viewport taken again from what the canvas now is.
  if (windowSize != cssPixels) SDL_SetWindowSize(window_, cssPixels.x, cssPixels.y);
  emscripten_set_canvas_element_size(kCanvas, wanted.x, wanted.y);
  penny_set_canvas_css(cssPixels.x, cssPixels.y);
  SDL_RenderSetViewport(renderer_, nullptr);
}

void WebPlatform::PumpEvents(Input& input) {
  frameStart_ = emscripten_get_now();
  FollowWindowSize();
  glm::ivec2 windowSize;
  SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
  const glm::ivec2 drawableSize = ScreenSize();

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    FeedKeyboard(event);
    scratch_.clear();
    touches_.Map(event, windowSize, drawableSize, scratch_);
    for (const TouchEvent& touch : scratch_) {
      input.Enqueue(touch);
      // The browser lets a page sound only after a touch; the device is opened in the frame of
      // the first one, which counts as that touch's doing.
      if (touch.kind == TouchEvent::Kind::Down && !soundOpened_ && Runtime::HasCurrent()) {
        soundOpened_ = true;
        Runtime::Current().Service<Audio>().OpenDevice();
      }
    }
  }
}

void WebPlatform::PresentFrame() {
  SDL_RenderPresent(renderer_);
  penny_note_frame(frameStart_ > 0.0 ? emscripten_get_now() - frameStart_ : 0.0);
}

void WebPlatform::PublishReport(const std::string& json) { penny_publish_report(json.c_str()); }

void WebPlatform::Log(const std::string& line) { std::cout << "pennypen: " << line << std::endl; }

void WebPlatform::Quit() { Log("Exit asked for; a browser page stays open, so the app goes on"); }

void WebPlatform::OpenURI(const std::string& uri) { penny_open_uri(uri.c_str()); }

glm::ivec2 WebPlatform::ScreenSize() const {
  glm::ivec2 size{0};
  SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
  return size;
}

SettingsStore& WebPlatform::settings() {
  if (!settings_) settings_.emplace(SettingsFileIn(kWebDataDir));
  return *settings_;
}

std::vector<std::string> WebPlatform::PageArguments() {
  std::string query(256, '\0');
  const int needed = penny_page_query(query.data(), static_cast<int>(query.size()));
  if (needed > static_cast<int>(query.size())) {
    query.assign(static_cast<std::size_t>(needed), '\0');
    penny_page_query(query.data(), needed);
  }
  query.resize(std::char_traits<char>::length(query.c_str()));
  std::vector<std::string> ignored;
  std::vector<std::string> args = ArgumentsFromQuery(query, &ignored);
  for (const std::string& key : ignored)
    engine::Log("page address: \"" + key + "\" is not an option; ignored");
  return args;
}

#endif

}  // namespace engine
