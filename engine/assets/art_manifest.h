#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// How one picture is laid out, declared once in the manifest.json of the folder that holds it
// (content/art/manifest.json, and the same name in any other folder of pictures):
//
//   {
//     "star.svg":   {"size": [64, 64], "pivot": [0.5, 0], "pixelsPerUnit": 100, "rasterScale": 3},
//     "button.svg": {"size": [120, 60], "border": [20, 20, 20, 20]},
//     "photo.png":  {"size": [50, 50]}
//   }
//
//   size           [w, h] logical pixels; default: the picture's own size (an SVG's width and
//                  height, or its viewBox; a PNG's pixels)
//   pivot          [fx, fy] fraction of the rectangle from its bottom-left; default [0.5, 0.5]
//   pixelsPerUnit  logical pixels per world unit; default 100
//   border         [left, bottom, right, top] logical pixels kept by sliced drawing; default 0
//   rasterScale    SVG only: texels per logical pixel, so vector art is drawn sharper without
//                  changing its rectangle; default 2, at most 8. The least it is held at: shown
//                  larger on the screen, it is rasterised again finer (Sprite::SharpenTo)
//
// Keys are file names in that folder. A picture without an entry takes every default. An SVG
// gives its own size (width and height, or a viewBox) even when its entry sets another.
struct ArtEntry {
  std::optional<glm::vec2> size;
  glm::vec2 pivot{0.5f};
  float pixelsPerUnit = 100.0f;
  glm::vec4 border{0.0f};
  float rasterScale = 2.0f;
};

// One folder's manifest. Problems come back as one line each, naming the file: a malformed file
// declares nothing, a bad entry is left out, and their pictures take the defaults.
class ArtManifest {
 public:
  static constexpr float kMaxRasterScale = 8.0f;

  // A missing file is an empty manifest, without a problem.
  static ArtManifest Load(const std::string& file, std::vector<std::string>& problems);
  // `file` names the manifest in problems.
  static ArtManifest Parse(const std::string& text, const std::string& file,
                           std::vector<std::string>& problems);

  // The entry of a file name, or the defaults.
  const ArtEntry& Find(const std::string& fileName) const;

 private:
  std::unordered_map<std::string, ArtEntry> entries_;
};

}  // namespace engine
