#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/art_manifest.h"
#include "engine/render/sprite.h"

namespace engine {

class Runtime;

// Sprites of the art files under the content folder, by path relative to it ("art/star.svg"),
// or under the generated folder. PNG and SVG; the rectangle, pivot, pixels per unit, border and
// SVG raster scale come from the manifest.json beside the picture (see art_manifest.h).
// Each file is decoded once; the same path gives the same Sprite object for as long as anything
// holds it, so pages may compare sprites by identity. After a scene load the pictures nothing
// holds any more (no loaded object, no kept prefab) are let go, and read again when asked for.
// An SVG's sprite can be rasterised again finer for a larger screen (Sprite::rasterise), up to
// kMaxTexels a side. A missing, unreadable or refused file logs one line naming it and gives an
// empty sprite (no texture), kept for good so it logs once.
class SpriteAssets {
 public:
  // No side of a rasterised SVG goes beyond this; a larger ask is rasterised coarser.
  static constexpr int kMaxTexels = 4096;

  explicit SpriteAssets(Runtime& runtime);

  std::shared_ptr<Sprite> Get(const std::string& path);

  // Pictures made in code rather than read from files: paths under `folder` ("glyphs/") are
  // asked of `make` with the rest of the path; null means there is no such picture (logged, empty
  // sprite). What it makes is cached like a file's picture.
  using Source = std::function<std::shared_ptr<Sprite>(const std::string& rest)>;
  void AddSource(const std::string& folder, Source make);

  // Lets go of the pictures only this cache holds; run after every scene load. Empty sprites
  // of missing files stay, so each is logged once.
  void ReleaseUnused();

 private:
  std::shared_ptr<Sprite> Load(const std::string& path);
  // The manifest of a folder, read (and its problems logged) on first use.
  const ArtManifest& ManifestOf(const std::string& folder);
  void Warn(const std::string& path, const std::string& problem);

  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> cache_;
  std::unordered_map<std::string, ArtManifest> manifests_;
  std::vector<std::pair<std::string, Source>> sources_;
};

}  // namespace engine
