/*
 * Registers a source for the "glyphs/" prefix that splits the rest of an asset name into layout,
 * kind and character and asks GlyphPictures for the sprite. Malformed names are turned away before
 * the pictures are created, so they never cause the font to be read.
 */
#include "tracing/glyph_sprite_source.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/sprite_assets.h"
#include "engine/core/runtime.h"
#include "tracing/glyph_pictures.h"

namespace penny {
namespace {

std::optional<GlyphLayout> LayoutNamed(const std::string& name) {
  if (name == "compose") return GlyphLayout::Compose;
  if (name == "tile") return GlyphLayout::Tile;
  return std::nullopt;
}

std::optional<GlyphPictureKind> KindNamed(const std::string& name) {
  if (name == "fill") return GlyphPictureKind::Fill;
  if (name == "outline") return GlyphPictureKind::Outline;
  if (name == "dashed") return GlyphPictureKind::Dashed;
  return std::nullopt;
}

}  // namespace

void AddGlyphSpriteSource(engine::Runtime& runtime) {
  // The shared holder starts out null and lives as long as the source does. Copies of the callback
  // share it, so they all use one GlyphPictures and its cache.
  auto pictures = std::make_shared<std::unique_ptr<GlyphPictures>>();
  runtime.Service<engine::SpriteAssets>().AddSource(
      "glyphs/", [pictures](const std::string& rest) -> std::shared_ptr<engine::Sprite> {
        const std::size_t first = rest.find('/');
        const std::size_t second = first == std::string::npos ? first : rest.find('/', first + 1);
        // Exactly one character must follow the second slash: in "tile/fill/7" that slash is at 9
        // and the size is 11.
        if (second == std::string::npos || rest.size() != second + 2) return nullptr;
        const auto layout = LayoutNamed(rest.substr(0, first));
        const auto kind = KindNamed(rest.substr(first + 1, second - first - 1));
        if (!layout || !kind) return nullptr;
        if (*pictures == nullptr) *pictures = std::make_unique<GlyphPictures>();
        std::shared_ptr<engine::Sprite> sprite = (*pictures)->Get(rest.back(), *kind, *layout);
        // GlyphPictures answers an unusable glyph with a 0 by 0 texture; here that becomes null,
        // meaning no such sprite.
        return sprite->texture && sprite->texture->width() > 0 ? sprite : nullptr;
      });
}

}  // namespace penny
