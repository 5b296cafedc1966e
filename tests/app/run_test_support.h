#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace app {

// A fresh folder for one test, gone after it. The process id keeps two builds' test runs apart.
class TempFolder {
 public:
  // `name` may be a test's name, '/' and all.
  explicit TempFolder(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = std::filesystem::path(testing::TempDir()) / ("pennypen_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

inline std::optional<nlohmann::json> ReadJson(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

// A PNG read back: its size and its pixels as RGBA from the top-left, as the file holds them.
struct Picture {
  glm::ivec2 size{0};
  std::vector<SDL_Color> pixels;

  SDL_Color At(int x, int yFromTop) const { return pixels[static_cast<std::size_t>(yFromTop * size.x + x)]; }
};

inline std::optional<Picture> ReadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return std::nullopt;
  Picture picture{{rgba->w, rgba->h}, {}};
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      picture.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  SDL_FreeSurface(rgba);
  return picture;
}

}  // namespace app
