/*
 * Registers two sprite sources that build lettering on request. Both answer with a new sprite, or
 * with null when a glyph is missing, and both fetch their glyphs through the same asset service
 * they are added to. A word gets a texture of its own with the glyphs' texels copied side by side,
 * while a single letter keeps the glyph's texture and changes only its scale.
 */
#include "games/word_pictures.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite_assets.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace penny {
namespace {

constexpr const char* kFolder = "words/";
constexpr const char* kLettersFolder = "letters/";

// The texel rectangle of a sprite in its texture.
struct TexelRect {
  int x, y, w, h;
};

// The rectangle is held in logical pixels, so it is scaled to texels and rounded to the nearest: a
// width of 10.5 at 2 texels per pixel is 21.
TexelRect TexelsOf(const engine::Sprite& s) {
  const float k = s.texelsPerPixel;
  return {static_cast<int>(std::lround(s.rect.x * k)), static_cast<int>(std::lround(s.rect.y * k)),
          static_cast<int>(std::lround(s.rect.z * k)), static_cast<int>(std::lround(s.rect.w * k))};
}

}  // namespace

void AddWordSpriteSource(engine::Runtime& runtime) {
  engine::SpriteAssets& assets = runtime.Service<engine::SpriteAssets>();
  assets.AddSource(kFolder, [&assets](const std::string& word) -> std::shared_ptr<engine::Sprite> {
    // The glyph list must not be empty, because its first entry sets the layout below.
    if (word.empty() || word.find('/') != std::string::npos) return nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> glyphs;
    for (char c : word) {
      std::shared_ptr<engine::Sprite> glyph = assets.Get(std::string("glyphs/compose/fill/") + c);
      if (!glyph || !glyph->texture) return nullptr;
      glyphs.push_back(glyph);
    }
    const engine::Sprite& first = *glyphs.front();
    int texelWidth = 0;
    int texelHeight = 0;
    for (const auto& glyph : glyphs) {
      // One font, one layout: every glyph has the first one's height, baseline and resolution.
      if (glyph->texelsPerPixel != first.texelsPerPixel || glyph->pixelsPerUnit != first.pixelsPerUnit ||
          glyph->rect.w != first.rect.w || glyph->pivot.y != first.pivot.y)
        return nullptr;
      texelWidth += TexelsOf(*glyph).w;
      texelHeight = std::max(texelHeight, TexelsOf(*glyph).h);
    }
    auto sprite = std::make_shared<engine::Sprite>();
    // The painter holds the glyphs by value, which keeps their textures alive for as long as it
    // may run. `left` moves on by each glyph's width, so widths of 20 and 30 fill columns 0-19 and
    // 20-49.
    sprite->texture =
        std::make_shared<engine::Texture>(texelWidth, texelHeight, [glyphs](engine::Texture& into) {
          int left = 0;
          for (const auto& glyph : glyphs) {
            const TexelRect r = TexelsOf(*glyph);
            const engine::Texture& from = *glyph->texture;
            for (int y = 0; y < r.h; ++y)
              for (int x = 0; x < r.w; ++x) into.SetPixel(left + x, y, from.GetPixel(r.x + x, r.y + y));
            left += r.w;
          }
        });
    sprite->rect = glm::vec4(0.0f, 0.0f, static_cast<float>(texelWidth) / first.texelsPerPixel,
                             static_cast<float>(texelHeight) / first.texelsPerPixel);
    sprite->pivot = glm::vec2(sprite->rect.z / 2.0f, first.pivot.y);
    sprite->pixelsPerUnit = first.pixelsPerUnit;
    sprite->texelsPerPixel = first.texelsPerPixel;
    sprite->name = kFolder + word;
    return sprite;
  });
  assets.AddSource(kLettersFolder, [&assets](const std::string& rest) -> std::shared_ptr<engine::Sprite> {
    if (rest.size() != 1) return nullptr;
    const std::shared_ptr<engine::Sprite> glyph = assets.Get(std::string("glyphs/tile/fill/") + rest);
    if (!glyph || !glyph->texture || glyph->rect.w <= 0.0f) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>(*glyph);
    // Fewer pixels per unit draw a picture larger: a glyph 64 pixels tall gets 128, hence 0.5
    // units. The height check above keeps this from being zero.
    sprite->pixelsPerUnit = glyph->rect.w / kLetterSize;
    sprite->name = kLettersFolder + rest;
    return sprite;
  });
}

}  // namespace penny
