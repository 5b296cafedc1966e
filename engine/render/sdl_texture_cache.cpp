#include "engine/render/sdl_texture_cache.h"

#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/platform/platform.h"
#include "engine/render/sprite_layout.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// SDL wants the top row first, ours is the bottom one: rows are copied in reverse, so an
// upright picture needs no flip on screen (SDL's flipped copies are not to be trusted).
bool Upload(SDL_Texture* sdl, const Texture& texture) {
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(sdl, nullptr, &target, &pitch) != 0) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(texture.width()) * sizeof(Color32);
  const Color32* rows = texture.pixels().data();
  for (int y = 0; y < texture.height(); ++y)
    std::memcpy(static_cast<Uint8*>(target) + static_cast<std::size_t>(y) * pitch,
                rows + static_cast<std::size_t>(texture.height() - 1 - y) * texture.width(), rowBytes);
  SDL_UnlockTexture(sdl);
  return true;
}

}  // namespace

SdlTextureCache::~SdlTextureCache() {
  for (auto& [id, entry] : entries_)
    if (entry.sdl) SDL_DestroyTexture(entry.sdl);
}

SDL_Texture* SdlTextureCache::Get(const Texture& texture) {
  auto [it, added] = entries_.try_emplace(texture.id());
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (added) {
    entry.version = texture.version();
    if (!HasPixels(texture)) {
      Log("SdlTextureCache: a " + std::to_string(texture.width()) + "x" + std::to_string(texture.height()) +
          " texture holds " + std::to_string(texture.pixels().size()) + " pixels; not drawn");
      return nullptr;
    }
    entry.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  texture.width(), texture.height());
    if (!entry.sdl) {
      Log("SdlTextureCache: cannot make a " + std::to_string(texture.width()) + "x" +
          std::to_string(texture.height()) + " texture: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.sdl, SDL_ScaleModeLinear);
    if (!Upload(entry.sdl, texture))
      Log(std::string("SdlTextureCache: cannot upload a texture: ") + SDL_GetError());
    return entry.sdl;
  }
  if (entry.sdl && entry.version != texture.version()) {
    if (!HasPixels(texture)) return nullptr;
    entry.version = texture.version();
    if (!Upload(entry.sdl, texture))
      Log(std::string("SdlTextureCache: cannot upload a texture: ") + SDL_GetError());
  }
  return entry.sdl;
}

void SdlTextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed >= kKeepFrames) {
      if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
