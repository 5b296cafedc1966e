#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// A picture drawn afresh replaces one that another renderer may have drawn earlier in this frame:
// the scene renderer holds what was drawn until the frame is on the screen, so the old texture
// lives a few frames more.
void Bury(std::shared_ptr<Texture> old) {
  static std::deque<std::pair<std::uint64_t, std::shared_ptr<Texture>>> graves;
  // Without a runtime (a tool), the last few are kept.
  const bool timed = Runtime::HasCurrent();
  const std::uint64_t now = timed ? Time::frameCount() : 0;
  while (!graves.empty() && (timed ? graves.front().first + 2 < now : graves.size() >= 16))
    graves.pop_front();
  graves.emplace_back(now, std::move(old));
}

}  // namespace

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
  if (texture) Bury(std::move(texture));
  texture = std::move(drawn);
  texelsPerPixel = next;
  return true;
}

}  // namespace engine
