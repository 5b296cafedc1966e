#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Sprite::SharpenTo(float wanted) {
  if (!rasterise || !std::isfinite(wanted) || wanted <= texelsPerPixel || texelsPerPixel >= maxTexelsPerPixel)
    return false;
  // Whole eighths of an octave (9% apart): a picture that keeps growing (a balloon swelling, a
  // star popping) is drawn again a handful of times, not every frame, with at most a fifth more
  // texels than asked; shrinking never draws it again.
  const float step = std::exp2(std::ceil(std::log2(wanted) * 8.0f - 1e-3f) / 8.0f);
  const float next = std::min(std::max(step, wanted), maxTexelsPerPixel);
  if (next <= texelsPerPixel) return false;
  std::shared_ptr<Texture> drawn = rasterise(next);
  if (!drawn) return false;
  texture = std::move(drawn);
  texelsPerPixel = next;
  return true;
}

}  // namespace engine
