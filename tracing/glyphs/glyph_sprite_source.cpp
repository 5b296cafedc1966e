/*
 * Answers sprite requests by path with glyph pictures, and finds a picture's siblings by swapping
 * the kind within that path. The path does double duty: the source writes it into the sprite's
 * name, and GlyphSpriteOfKind later reads it back from there. All requests to one source share a
 * single GlyphPictures.
 */
#include "tracing/glyphs/glyph_sprite_source.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/sprite_assets.h"
#include "engine/core/runtime.h"
#include "tracing/glyphs/glyph_pictures.h"

namespace penny {
namespace {

std::optional<GlyphLayout> LayoutNamed(const std::string& name) {
  if (name == "compose") return GlyphLayout::Compose;
  if (name == "tile") return GlyphLayout::Tile;
  return std::nullopt;
}

constexpr const char* kFolder = "glyphs/";

// Read in both directions, by KindNamed and NameOf, so the two cannot disagree.
constexpr std::pair<GlyphPictureKind, const char*> kKindNames[] = {{GlyphPictureKind::Fill, "fill"},
                                                                   {GlyphPictureKind::Outline, "outline"},
                                                                   {GlyphPictureKind::Dashed, "dashed"}};

std::optional<GlyphPictureKind> KindNamed(const std::string& name) {
  for (const auto& [kind, kindName] : kKindNames)
    if (name == kindName) return kind;
  return std::nullopt;
}

const char* NameOf(GlyphPictureKind kind) {
  for (const auto& [k, kindName] : kKindNames)
    if (k == kind) return kindName;
  return "";
}

struct GlyphPath {
  std::string layout;
  std::string kind;
  char glyph;
};

// "<layout>/<kind>/<c>" below the folder.
std::optional<GlyphPath> ParseGlyphPath(const std::string& rest) {
  const std::size_t first = rest.find('/');
  const std::size_t second = first == std::string::npos ? first : rest.find('/', first + 1);
  // Exactly one char must follow the second slash. "tile/fill/7" has slashes at 4 and 9 and size
  // 11, so it passes; a character of several bytes does not.
  if (second == std::string::npos || rest.size() != second + 2) return std::nullopt;
  return GlyphPath{rest.substr(0, first), rest.substr(first + 1, second - first - 1), rest.back()};
}

}  // namespace

void AddGlyphSpriteSource(engine::Runtime& runtime) {
  // The extra shared pointer lets copies of the lambda fill and use the same GlyphPictures.
  auto pictures = std::make_shared<std::unique_ptr<GlyphPictures>>();
  runtime.Service<engine::SpriteAssets>().AddSource(
      kFolder, [pictures](const std::string& rest) -> std::shared_ptr<engine::Sprite> {
        const auto path = ParseGlyphPath(rest);
        if (!path) return nullptr;
        const auto layout = LayoutNamed(path->layout);
        const auto kind = KindNamed(path->kind);
        if (!layout || !kind) return nullptr;
        // Reached after the path has been checked, so a malformed one does not cause the font to
        // be read.
        if (*pictures == nullptr) *pictures = std::make_unique<GlyphPictures>();
        std::shared_ptr<engine::Sprite> sprite = (*pictures)->Get(path->glyph, *kind, *layout);
        // Get answers a missing glyph with an empty sprite, which is turned into null here.
        if (!sprite->texture || sprite->texture->width() == 0) return nullptr;
        // Named by its path, so that its pictures of other kinds can be found from it.
        sprite->name = kFolder + rest;
        return sprite;
      });
}

std::shared_ptr<engine::Sprite> GlyphSpriteOfKind(engine::Runtime& runtime,
                                                  const std::shared_ptr<engine::Sprite>& sprite,
                                                  GlyphPictureKind kind) {
  const std::string folder = kFolder;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (!sprite || sprite->name.rfind(folder, 0) != 0) return sprite;
  const auto path = ParseGlyphPath(sprite->name.substr(folder.size()));
  if (!path || !KindNamed(path->kind)) return sprite;
  std::shared_ptr<engine::Sprite> sibling = runtime.Service<engine::SpriteAssets>().Get(
      folder + path->layout + "/" + NameOf(kind) + "/" + std::string(1, path->glyph));
  // Falls back to the sprite passed in when the sibling cannot be had.
  return sibling && sibling->texture ? sibling : sprite;
}

}  // namespace penny
