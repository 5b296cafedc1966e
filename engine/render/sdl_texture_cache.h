#pragma once

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// The SDL copies of run-time textures, keyed by Texture::id (never by address, which a new
// texture may reuse). A copy is made on first use and updated when the texture's version moved
// on; copies not used for a while are dropped, so textures that are gone free their SDL side.
class SdlTextureCache {
 public:
  static constexpr std::uint64_t kKeepFrames = 300;

  explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // The SDL texture with `texture`'s pixels as of its current version; null when SDL refuses
  // it (logged once for that texture).
  SDL_Texture* Get(const Texture& texture);
  // Ends a frame: drops the copies no frame has used for kKeepFrames frames.
  void EndFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* sdl = nullptr;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
