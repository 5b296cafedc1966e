#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "tracing/glyphs/glyph_raster.h"

namespace penny::proof {

// An RGB picture drawn on the CPU with antialiased shapes, each shape laid over what is there with
// its coverage, so that a thick polyline does not darken where its segments meet. Coordinates are
// pixels, y down, pixel centres at +0.5.
class Canvas {
 public:
  Canvas(int width, int height, const glm::vec3& background);

  // Round caps and joins.
  void Polyline(const std::vector<glm::vec2>& points, float width, const glm::vec3& colour,
                float opacity = 1.0f);
  void Disc(const glm::vec2& centre, float radius, const glm::vec3& colour, float opacity = 1.0f);
  // Corners in either winding.
  void Triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec3& colour);
  void FillRect(int x, int y, int w, int h, const glm::vec3& colour);

  // An empty string on success, else the problem.
  std::string SavePng(const std::string& path) const;

 private:
  // Coverage over a window of the picture, kept as the maximum of the parts of one shape.
  struct Mask {
    int x0, y0, x1, y1;  // half-open pixel window
    std::vector<float> coverage;
  };
  Mask MaskFor(glm::vec2 low, glm::vec2 high) const;
  // The pen's coverage of every pixel of the mask.
  static void Cover(Mask& mask, const penny::StrokeDistanceField& field, float radius);
  void Composite(const Mask& mask, const glm::vec3& colour, float opacity);

  int width_;
  int height_;
  std::vector<glm::vec3> pixels_;
};

}  // namespace penny::proof
