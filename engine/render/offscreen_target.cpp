/*
 * Makes an in-memory RGBA surface with a software SDL renderer drawing into it, and reads the
 * result back as single pixels or a PNG. The constructor enters the pair in a locked map,
 * SurfaceOf looks it up there, and the destructor takes it out. Both readers flush SDL's queue
 * first.
 */
#include <mutex>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/platform.h"
#include "engine/render/scene_renderer.h"

namespace engine {
namespace {

// Which surface each offscreen target's renderer draws into: SDL does not tell.
std::mutex surfacesLock;
// Callers hold surfacesLock for as long as they use the map; this function does not take it.
std::unordered_map<SDL_Renderer*, SDL_Surface*>& Surfaces() {
  static std::unordered_map<SDL_Renderer*, SDL_Surface*> surfaces;
  return surfaces;
}

}  // namespace

SDL_Surface* OffscreenTarget::SurfaceOf(SDL_Renderer* renderer) {
  const std::lock_guard lock(surfacesLock);
  const auto it = Surfaces().find(renderer);
  return it == Surfaces().end() ? nullptr : it->second;
}

OffscreenTarget::OffscreenTarget(glm::ivec2 size) : size_(size) {
  const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
  if (size.x <= 0 || size.y <= 0) {
    Log("OffscreenTarget: cannot make a " + name + " target");
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    Log("OffscreenTarget: cannot make a " + name + " surface: " + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log("OffscreenTarget: cannot make a software renderer for " + name + ": " + SDL_GetError());
    SDL_FreeSurface(surface_);
    // Null again, or the destructor would free the surface a second time.
    surface_ = nullptr;
    return;
  }
  const std::lock_guard lock(surfacesLock);
  Surfaces()[renderer_] = surface_;
}

OffscreenTarget::~OffscreenTarget() {
  if (renderer_) {
    {
      const std::lock_guard lock(surfacesLock);
      // Taken out before the renderer is destroyed: a later renderer may get the same address and
      // would find a stale surface.
      Surfaces().erase(renderer_);
    }
    SDL_DestroyRenderer(renderer_);
  }
  if (surface_) SDL_FreeSurface(surface_);
}

Color32 OffscreenTarget::PixelAt(int x, int y) const {
  if (!ok() || x < 0 || y < 0 || x >= size_.x || y >= size_.y) return Color32(0);
  // Drawing may still be queued.
  SDL_RenderFlush(renderer_);
  // y counts up from the bottom while the surface stores its top row first: at height 10, y = 0
  // reads stored row 9.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + (size_.y - 1 - y) * surface_->pitch;
  const Uint8* p = row + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool OffscreenTarget::SavePNG(const std::string& path, std::string& error) const {
  if (!ok()) {
    error = "the offscreen target could not be made";
    return false;
  }
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    error = "cannot write " + path + ": " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
