#include "engine/render/sdl_texture_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include <SDL.h>

#include "engine/platform/platform.h"
#include "engine/render/sprite_layout.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kBytesPerPixel = 4;

// A 32-bit format with alpha that SDL blits to `screen` on its fast paths; ours when the
// screen's is none of those (an offscreen target is RGBA32, like our textures).
Uint32 CopyFormatFor(Uint32 screen) {
  switch (screen) {
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGB888:
      return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGR888:
      return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_RGBX8888:
      return SDL_PIXELFORMAT_RGBA8888;
    case SDL_PIXELFORMAT_BGRA8888:
    case SDL_PIXELFORMAT_BGRX8888:
      return SDL_PIXELFORMAT_BGRA8888;
    default:
      return SDL_PIXELFORMAT_RGBA32;
  }
}

bool IsWhite(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// Tints the pixels as SDL's blitters modulate (channel * tint / 255, rounded down); true when
// every alpha comes out 255. Per byte of a pixel, in plain arithmetic the compiler vectorises.
bool TintPixels(void* pixels, int pitch, glm::ivec2 size, SDL_Color tint, const int (&shifts)[4]) {
  const Uint8 tints[4] = {tint.r, tint.g, tint.b, tint.a};
  Uint32 byteTints[4];
  for (int c = 0; c < 4; ++c) byteTints[shifts[c] / 8] = tints[c];
  const Uint32 alphaMask = Uint32{255} << shifts[3];
  Uint32 allAlpha = alphaMask;
  const auto times = [](Uint32 channel, Uint32 by) {
    const Uint32 x = channel * by;
    return (x + 1 + (x >> 8)) >> 8;  // x / 255 for x up to 255 * 255
  };
  for (int y = 0; y < size.y; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::size_t>(y) * pitch);
    if (IsWhite(tint)) {
      for (int x = 0; x < size.x; ++x) allAlpha &= row[x];
      continue;
    }
    for (int x = 0; x < size.x; ++x) {
      const Uint32 v = row[x];
      const Uint32 out = times(v & 255, byteTints[0]) | times((v >> 8) & 255, byteTints[1]) << 8 |
                         times((v >> 16) & 255, byteTints[2]) << 16 | times(v >> 24, byteTints[3]) << 24;
      row[x] = out;
      allAlpha &= out;
    }
  }
  return (allAlpha & alphaMask) == alphaMask;
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return;
  software_ = std::strcmp(info.name, "software") == 0;
  if (!software_) return;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  format_ = CopyFormatFor(window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_RGBA32});
  if (SDL_PixelFormat* format = SDL_AllocFormat(format_)) {
    const int shifts[4] = {format->Rshift, format->Gshift, format->Bshift, format->Ashift};
    std::copy(std::begin(shifts), std::end(shifts), shifts_);
    SDL_FreeFormat(format);
  } else {
    format_ = SDL_PIXELFORMAT_RGBA32;
  }
}

SdlTextureCache::~SdlTextureCache() {
  for (auto& [id, entry] : entries_)
    if (entry.sdl) SDL_DestroyTexture(entry.sdl);
  for (auto& [key, fitted] : fitted_)
    if (fitted.sdl) SDL_DestroyTexture(fitted.sdl);
}

// SDL wants the top row first, ours is the bottom one: rows are copied in reverse, so an
// upright picture needs no flip on screen (SDL's flipped copies are not to be trusted).
bool SdlTextureCache::Upload(Entry& entry, const Texture& texture, const std::optional<TexelRect>& part) {
  const int width = texture.width();
  const int height = texture.height();
  const TexelRect rect = part ? *part : TexelRect{0, 0, width, height};
  if (rect.empty()) return true;
  const SDL_Rect sdlRect = {rect.x, height - rect.y - rect.h, rect.w, rect.h};
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(entry.sdl, &sdlRect, &target, &pitch) != 0) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(rect.w) * sizeof(Color32);
  const Color32* rows = texture.PixelsToCopy().data();
  bool opaque = true;
  for (int y = 0; y < rect.h; ++y) {
    const Color32* row = rows + static_cast<std::size_t>(height - 1 - (sdlRect.y + y)) * width +
                         static_cast<std::size_t>(rect.x);
    void* to = static_cast<Uint8*>(target) + static_cast<std::size_t>(y) * pitch;
    if (format_ == SDL_PIXELFORMAT_RGBA32)
      std::memcpy(to, row, rowBytes);
    else
      SDL_ConvertPixels(rect.w, 1, SDL_PIXELFORMAT_RGBA32, row, static_cast<int>(rowBytes), format_, to,
                        pitch);
    if (opaque) opaque = std::all_of(row, row + rect.w, [](Color32 c) { return c.a == 255; });
  }
  SDL_UnlockTexture(entry.sdl);
  // A part cannot tell whether the rest is opaque: it can only spoil what was.
  entry.opaque = part ? entry.opaque && opaque : opaque;
  return true;
}

SdlTextureCache::Entry* SdlTextureCache::Find(const Texture& texture) {
  auto [it, added] = entries_.try_emplace(texture.id());
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (added) {
    entry.version = texture.version();
    entry.life = texture.lifetime();
    if (!HasPixels(texture)) {
      Log("SdlTextureCache: a " + std::to_string(texture.width()) + "x" + std::to_string(texture.height()) +
          " texture holds " + std::to_string(texture.PixelsToCopy().size()) + " pixels; not drawn");
      return nullptr;
    }
    entry.sdl =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, texture.width(), texture.height());
    if (!entry.sdl) {
      Log("SdlTextureCache: cannot make a " + std::to_string(texture.width()) + "x" +
          std::to_string(texture.height()) + " texture: " + SDL_GetError());
      return nullptr;
    }
    entry.bytes = static_cast<std::size_t>(texture.width()) * texture.height() * sizeof(Color32);
    SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
    entry.point = texture.filter() == TextureFilter::Point;
    SDL_SetTextureScaleMode(entry.sdl, entry.point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (!Upload(entry, texture, std::nullopt))
      Log(std::string("SdlTextureCache: cannot upload a texture: ") + SDL_GetError());
    else
      // Pictures that can be painted again need no CPU copy beside this one.
      texture.ReleasePixels();
    return &entry;
  }
  if (!entry.sdl) return nullptr;
  if (entry.point != (texture.filter() == TextureFilter::Point)) {
    entry.point = !entry.point;
    SDL_SetTextureScaleMode(entry.sdl, entry.point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  if (entry.version != texture.version()) {
    if (!HasPixels(texture)) return nullptr;
    const std::optional<TexelRect> changed = texture.ChangedSince(entry.version);
    entry.version = texture.version();
    if (!Upload(entry, texture, changed))
      Log(std::string("SdlTextureCache: cannot upload a texture: ") + SDL_GetError());
  }
  return &entry;
}

std::size_t SdlTextureCache::textureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, entry] : entries_) bytes += entry.bytes;
  return bytes;
}

SDL_Texture* SdlTextureCache::Get(const Texture& texture) {
  Entry* entry = Find(texture);
  return entry ? entry->sdl : nullptr;
}

SDL_Texture* SdlTextureCache::ForCopy(const Texture& texture, const SDL_FRect& texels, glm::ivec2 size,
                                      SDL_Color tint, SDL_Rect& source) {
  Entry* entry = Find(texture);
  if (!entry) return nullptr;
  source = {static_cast<int>(texels.x), static_cast<int>(texels.y), static_cast<int>(texels.w),
            static_cast<int>(texels.h)};
  const bool whole =
      source.x == texels.x && source.y == texels.y && source.w == texels.w && source.h == texels.h;
  if (software_ && !(whole && source.w == size.x && source.h == size.y && IsWhite(tint))) {
    const FittedKey key{texture.id(),
                        std::bit_cast<std::uint32_t>(texels.x),
                        std::bit_cast<std::uint32_t>(texels.y),
                        std::bit_cast<std::uint32_t>(texels.w),
                        std::bit_cast<std::uint32_t>(texels.h),
                        size.x,
                        size.y,
                        Uint32{tint.r} | Uint32{tint.g} << 8 | Uint32{tint.b} << 16 | Uint32{tint.a} << 24};
    auto it = fitted_.find(key);
    const std::size_t bytes =
        static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * kBytesPerPixel;
    if (it == fitted_.end() && MakeRoom(bytes)) it = fitted_.try_emplace(key).first;
    if (it != fitted_.end()) {
      Fitted& fitted = it->second;
      Touch(fitted);
      const bool point = texture.filter() == TextureFilter::Point;
      const std::optional<TexelRect> changed =
          fitted.sdl ? texture.ChangedSince(fitted.version) : std::optional<TexelRect>();
      if ((changed && changed->empty()) ||
          Fit(fitted, entry->sdl, texels, size, tint, point, texture.height(), changed)) {
        fitted.version = texture.version();
        if (uses_) uses_->push_back(key);
        source = {0, 0, size.x, size.y};
        return fitted.sdl;
      }
      Drop(it);
    }
    // Past the budget a copy is left to SDL, from the nearest whole texels when the rectangle lies
    // between them: less than half a texel off, where SDL's triangles would be slower still and
    // leave out parts of a large picture.
    if (!whole) {
      const int x0 = static_cast<int>(std::lround(texels.x)), y0 = static_cast<int>(std::lround(texels.y));
      const int x1 = static_cast<int>(std::lround(texels.x + texels.w));
      const int y1 = static_cast<int>(std::lround(texels.y + texels.h));
      source = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
    }
  }
  SDL_SetTextureBlendMode(
      entry->sdl, software_ && entry->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(entry->sdl, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(entry->sdl, tint.a);
  return entry->sdl;
}

void SdlTextureCache::FitNearest(const void* from, int fromPitch, glm::ivec2 baseSize, void* to, int toPitch,
                                 const SDL_FRect& texels, glm::ivec2 size, const SDL_Rect* changed,
                                 SDL_Color tint, bool& opaque) {
  // The nearest texel to each pixel's centre; both maps only grow, so the pixels over a changed
  // rectangle of texels are a rectangle too.
  columns_.resize(static_cast<std::size_t>(size.x));
  for (int x = 0; x < size.x; ++x)
    columns_[x] = std::clamp(static_cast<int>(std::floor(texels.x + (x + 0.5f) * texels.w / size.x)), 0,
                             baseSize.x - 1);
  rows_.resize(static_cast<std::size_t>(size.y));
  for (int y = 0; y < size.y; ++y)
    rows_[y] = std::clamp(static_cast<int>(std::floor(texels.y + (y + 0.5f) * texels.h / size.y)), 0,
                          baseSize.y - 1);
  int x0 = 0, x1 = size.x, y0 = 0, y1 = size.y;
  if (changed) {
    x0 = static_cast<int>(std::lower_bound(columns_.begin(), columns_.end(), changed->x) - columns_.begin());
    x1 = static_cast<int>(std::lower_bound(columns_.begin(), columns_.end(), changed->x + changed->w) -
                          columns_.begin());
    y0 = static_cast<int>(std::lower_bound(rows_.begin(), rows_.end(), changed->y) - rows_.begin());
    y1 = static_cast<int>(std::lower_bound(rows_.begin(), rows_.end(), changed->y + changed->h) -
                          rows_.begin());
  }
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) +
                                                     static_cast<std::size_t>(rows_[y]) * fromPitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) + static_cast<std::size_t>(y) * toPitch);
    for (int x = x0; x < x1; ++x) out[x] = in[columns_[x]];
  }
  void* first = static_cast<Uint8*>(to) + static_cast<std::size_t>(y0) * toPitch +
                static_cast<std::size_t>(x0) * kBytesPerPixel;
  const bool partOpaque = TintPixels(first, toPitch, {x1 - x0, y1 - y0}, tint, shifts_);
  opaque = changed ? opaque && partOpaque : partOpaque;
}

bool SdlTextureCache::Fit(Fitted& fitted, SDL_Texture* base, const SDL_FRect& texels, glm::ivec2 size,
                          SDL_Color tint, bool point, int textureHeight,
                          const std::optional<TexelRect>& changed) {
  const bool made = fitted.sdl != nullptr;
  if (!fitted.sdl) {
    fitted.sdl = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    if (!fitted.sdl) return false;
    fitted.bytes = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * kBytesPerPixel;
    fittedBytes_ += fitted.bytes;
  }
  int width = 0;
  int height = 0;
  void* from = nullptr;
  void* to = nullptr;
  int fromPitch = 0;
  int toPitch = 0;
  if (SDL_QueryTexture(base, nullptr, nullptr, &width, &height) != 0 ||
      SDL_LockTexture(base, nullptr, &from, &fromPitch) != 0)
    return false;
  if (SDL_LockTexture(fitted.sdl, nullptr, &to, &toPitch) != 0) {
    SDL_UnlockTexture(base);
    return false;
  }
  const SDL_Rect source = {static_cast<int>(texels.x), static_cast<int>(texels.y), static_cast<int>(texels.w),
                           static_cast<int>(texels.h)};
  const bool whole =
      source.x == texels.x && source.y == texels.y && source.w == texels.w && source.h == texels.h;
  bool done = false;
  bool opaque = fitted.opaque;
  if (!whole || point) {
    // A texture known to have changed only in a rectangle is refitted only there.
    SDL_Rect part{};
    const bool partial = made && changed.has_value();
    if (partial) part = {changed->x, textureHeight - changed->y - changed->h, changed->w, changed->h};
    FitNearest(from, fromPitch, {width, height}, to, toPitch, texels, size, partial ? &part : nullptr, tint,
               opaque);
    done = true;
  } else if (source.w == size.x && source.h == size.y) {
    // Texel for pixel: a change in a rectangle is copied and tinted there only.
    SDL_Rect part{0, 0, size.x, size.y};
    if (made && changed) {
      const SDL_Rect texels{changed->x - source.x, textureHeight - changed->y - changed->h - source.y,
                            changed->w, changed->h};
      if (!SDL_IntersectRect(&part, &texels, &part)) part = {0, 0, 0, 0};
    }
    for (int y = part.y; y < part.y + part.h; ++y)
      std::memcpy(static_cast<Uint8*>(to) + static_cast<std::size_t>(y) * toPitch +
                      static_cast<std::size_t>(part.x) * kBytesPerPixel,
                  static_cast<const Uint8*>(from) + static_cast<std::size_t>(source.y + y) * fromPitch +
                      static_cast<std::size_t>(source.x + part.x) * kBytesPerPixel,
                  static_cast<std::size_t>(part.w) * kBytesPerPixel);
    if (part.w > 0 && part.h > 0) {
      void* first = static_cast<Uint8*>(to) + static_cast<std::size_t>(part.y) * toPitch +
                    static_cast<std::size_t>(part.x) * kBytesPerPixel;
      const bool partOpaque = TintPixels(first, toPitch, {part.w, part.h}, tint, shifts_);
      const bool whole = part.w == size.x && part.h == size.y;
      opaque = whole ? partOpaque : opaque && partOpaque;
    }
    done = true;
  } else {
    // The stretch SDL itself makes of a linear-scaled copy.
    SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(from, width, height, 32, fromPitch, format_);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(to, size.x, size.y, 32, toPitch, format_);
    done = in && out && SDL_SoftStretchLinear(in, &source, out, nullptr) == 0;
    SDL_FreeSurface(in);
    SDL_FreeSurface(out);
    opaque = done && TintPixels(to, toPitch, size, tint, shifts_);
  }
  fitted.opaque = done && opaque;
  SDL_UnlockTexture(fitted.sdl);
  SDL_UnlockTexture(base);
  SDL_SetTextureBlendMode(fitted.sdl, fitted.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return done;
}

bool SdlTextureCache::MakeRoom(std::size_t bytes) {
  if (bytes > kFittedBudget) return false;
  while (fittedBytes_ + bytes > kFittedBudget) {
    // The copy on the screen in the fewest frames goes first, of those the oldest: a size drawn
    // once (a picture growing) goes before one drawn every other frame (two sizes in turn).
    auto oldest = fitted_.end();
    for (auto it = fitted_.begin(); it != fitted_.end(); ++it)
      if (it->second.lastUsed != frame_ &&
          (oldest == fitted_.end() || it->second.framesUsed < oldest->second.framesUsed ||
           (it->second.framesUsed == oldest->second.framesUsed &&
            it->second.lastUsed < oldest->second.lastUsed)))
        oldest = it;
    // Everything held is on this frame's screen.
    if (oldest == fitted_.end()) return false;
    Drop(oldest);
  }
  return true;
}

void SdlTextureCache::Touch(Fitted& fitted) {
  if (fitted.framesUsed == 0 || fitted.lastUsed != frame_) ++fitted.framesUsed;
  fitted.lastUsed = frame_;
}

void SdlTextureCache::Drop(std::map<FittedKey, Fitted>::iterator it) {
  if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
  fittedBytes_ -= it->second.bytes;
  fitted_.erase(it);
}

void SdlTextureCache::Keep(const Texture& texture) {
  if (auto it = entries_.find(texture.id()); it != entries_.end()) it->second.lastUsed = frame_;
}

void SdlTextureCache::Keep(const std::vector<FittedKey>& fitted) {
  for (const FittedKey& key : fitted)
    if (auto it = fitted_.find(key); it != fitted_.end()) Touch(it->second);
}

void SdlTextureCache::DropUnusedThisFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed != frame_) {
      if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = fitted_.begin(); it != fitted_.end();) {
    const auto next = std::next(it);
    if (it->second.lastUsed != frame_) Drop(it);
    it = next;
  }
}

void SdlTextureCache::EndFrame() {
  // A texture that is gone is never drawn again: its copies go at once (a page left behind frees
  // its pictures with it).
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed >= kKeepFrames || it->second.life.expired()) {
      if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Copies of one rectangle of texels sit side by side in the map. When this frame drew (or kept)
  // one of them, the others it did not are mostly a picture that grew, shrank or faded: each size
  // or tint is drawn once, and the old ones would fill the budget.
  const auto texels = [](const FittedKey& key) {
    return std::make_tuple(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key),
                           std::get<4>(key));
  };
  for (auto group = fitted_.begin(); group != fitted_.end();) {
    auto end = group;
    bool drawn = false;
    for (; end != fitted_.end() && texels(end->first) == texels(group->first); ++end)
      drawn = drawn || end->second.lastUsed == frame_;
    const bool gone = !entries_.contains(std::get<0>(group->first));
    for (auto it = group; it != end;) {
      const auto next = std::next(it);
      const std::uint64_t age = frame_ - it->second.lastUsed;
      // A look shown in several frames and skipped in this one alone is a picture drawn at two
      // sizes in turn; it stays.
      const bool inTurn = age == 1 && it->second.framesUsed >= 2;
      if (gone || age >= kKeepFittedFrames || (drawn && age > 0 && !inTurn)) Drop(it);
      it = next;
    }
    group = end;
  }
  ++frame_;
}

}  // namespace engine
