#pragma once

#include <cstdint>
#include <span>

#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace penny {

// Operations on run-time textures that the drawing canvas needs.
struct TextureExtension {
  // A position in the fill's queue.
  struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
  };

  // Bucket fill from (aX, aY), x to the right and y upward from the bottom-left corner: the
  // 4-connected area of pixels of the start pixel's colour takes aFillColor. Pixels marked in
  // `walls` (one byte per pixel, row-major from the bottom row; empty for none) count as another
  // colour, so an outline laid over the canvas holds the paint. Writes the pixels, does not
  // upload; returns the rectangle that changed (empty when nothing did, as when the area
  // already has the colour or the start lies outside the texture).
  static engine::TexelRect FloodFillArea(engine::Texture& aTex, int aX, int aY, glm::vec4 aFillColor,
                                         std::span<const std::uint8_t> walls = {});

  // The same on a bare pixel array of width x height. Exposed for the benchmarks.
  static engine::TexelRect FillPixels(engine::Color32* pixels, int width, int height, int x, int y,
                                      glm::vec4 fillColor, std::span<const std::uint8_t> walls = {});

  // A float colour as the texture stores it: each channel clamped to 0-1 and rounded to 1/255.
  static engine::Color32 ToColor32(glm::vec4 color);
  // Colours compared as four floats: the sum of the squared differences below 1e-10.
  static bool SameColor(glm::vec4 a, glm::vec4 b);
  static glm::vec4 ToColor(engine::Color32 color) { return glm::vec4(color) / 255.0f; }
};

}  // namespace penny
