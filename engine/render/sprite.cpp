#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/assets/raster_worker.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// A stand-in has a quarter of the texels across (a sixteenth in all) of the picture it stands in
// for; only pictures at least this large get one; smaller ones are quick enough to wait for.
constexpr float kCoarseShare = 0.25f;
constexpr float kCoarseFromTexels = 512.0f * 512.0f;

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

bool Sprite::TakeSharper() {
  if (!pending || !pending->readyToDraw()) return false;
  if (texture) Bury(std::move(texture));
  texture = std::move(pending);
  texelsPerPixel = pendingTexelsPerPixel;
  return true;
}

bool Sprite::SharpenTo(float wanted) {
  bool changed = TakeSharper();
  if (!rasterise || pending) return changed;
  const bool sharper = std::isfinite(wanted) && wanted > texelsPerPixel && texelsPerPixel < maxTexelsPerPixel;
  // Whole eighths of an octave (9% apart): a picture that keeps growing (a balloon swelling, a
  // star popping) is drawn again a handful of times, not every frame, with at most a fifth more
  // texels than asked; shrinking never draws it again.
  const float step = sharper ? std::exp2(std::ceil(std::log2(wanted) * 8.0f - 1e-3f) / 8.0f) : 0.0f;
  const float next = sharper ? std::min(std::max(step, wanted), maxTexelsPerPixel) : 0.0f;
  const bool later = RasterWorker::swapWhenReady() && texture && texture->paintsAhead();

  const float full = next > texelsPerPixel ? next : texelsPerPixel;
  if (later && !texture->readyToDraw() && rect.z * rect.w * full * full >= kCoarseFromTexels) {
    // Nothing to show yet: the full raster (the sharper one when it is wanted) goes on elsewhere,
    // and a copy with a sixteenth of its texels stands in; it costs little and comes first.
    std::shared_ptr<Texture> coarse = rasterise(full * kCoarseShare);
    std::shared_ptr<Texture> whole = next > texelsPerPixel ? rasterise(next) : texture;
    if (!coarse || !whole) return changed;
    coarse->PaintAhead();
    whole->PaintAhead();
    texture = std::move(coarse);
    texelsPerPixel = full * kCoarseShare;
    pending = std::move(whole);
    pendingTexelsPerPixel = full;
    return true;
  }
  if (next <= texelsPerPixel) return changed;
  std::shared_ptr<Texture> drawn = rasterise(next);
  if (!drawn) return changed;
  if (later && drawn->paintsAhead() && texture->readyToDraw()) {
    drawn->PaintAhead();
    pending = std::move(drawn);
    pendingTexelsPerPixel = next;
    return changed;
  }
  if (texture) Bury(std::move(texture));
  texture = std::move(drawn);
  texelsPerPixel = next;
  return true;
}

}  // namespace engine
