#pragma once

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/sprite.h"
#include "tracing/glyphs/stroke_font.h"

namespace penny {

// What a glyph picture shows. All three kinds of one glyph and layout share rectangle, pivot and
// pixels per unit, so the tracing page can stack them under one mask.
enum class GlyphPictureKind {
  Fill,     // the letter painted with the font's pen, dots as discs
  Outline,  // a thin ring along the edge of the painted letter
  Dashed,   // the guide: a thin dashed line down the middle of every stroke
};

enum class GlyphLayout {
  // The glyph's box: advance wide, em box tall, pivot on the baseline at the middle of the advance.
  // Placing letters at their box centres (as words are composed) abuts boxes, and every letter
  // stands on the same baseline.
  Compose,
  // The ink's bounding box centred in a square at least an em tall (the same square for every glyph
  // of the shipped font, so tiles show letters at one size), pivot at the centre.
  Tile,
};

// Pictures of the stroke font's glyphs, made on first request and kept (their pixels are painted
// when first drawn or read): asking twice for one
// picture gives the same sprite, as pages compare sprites by identity. White, alpha the coverage.
//
// Sizes: a font unit is 0.25 logical pixels (an em is 250) at 87.5 pixels per unit, so the cap
// height (700 units) is 2 world units. Textures hold 2 texels per logical pixel at first, and are
// drawn again finer when the screen shows them larger (Sprite::SharpenTo); a sprite's rectangle is
// in logical pixels from the texture's bottom-left, and the texture is its rectangle rounded up
// to whole texels.
class GlyphPictures {
 public:
  static constexpr float kLogicalPixelsPerFontUnit = 0.25f;
  static constexpr float kPixelsPerUnit = 87.5f;
  static constexpr int kTexelsPerLogicalPixel = 2;
  // In font units. Dash and gap are measured along the centre line; round caps add to the dash.
  static constexpr float kOutlineWidth = 16.0f;
  static constexpr float kDashWidth = 24.0f;
  static constexpr float kDashLength = 50.0f;
  static constexpr float kDashGap = 60.0f;

  // A font that cannot be read or is unfit gets one log line, and every picture is then empty.
  explicit GlyphPictures(const std::string& fontPath = DefaultStrokeFontPath());
  // A font already loaded; `fontName` labels the log line should it be unfit.
  GlyphPictures(StrokeFont font, const std::string& fontName);

  bool usable() const { return usable_; }

  // Never null: a glyph the font lacks gives an empty sprite (no texture pixels, zero rectangle).
  std::shared_ptr<engine::Sprite> Get(char glyph, GlyphPictureKind kind, GlyphLayout layout);

  // A point in the glyph's font units as the sprite's local coordinates: world units from its pivot,
  // before any scale of the object showing it. None when there is no such picture.
  std::optional<glm::vec2> ToSpriteLocal(char glyph, GlyphLayout layout, const glm::vec2& fontPoint) const;

 private:
  // Where the picture's rectangle lies in font units.
  struct Frame {
    glm::vec2 origin{0.0f};  // the rectangle's bottom-left
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.0f};
  };
  struct Key {
    char glyph;
    GlyphPictureKind kind;
    GlyphLayout layout;
    auto operator<=>(const Key&) const = default;
  };

  void Adopt(StrokeFont font, const std::string& fontName);
  // The glyph when the font is fit and has it.
  const Glyph* Usable(char glyph) const;
  Frame FrameOf(const Glyph& glyph, GlyphLayout layout) const;
  std::shared_ptr<engine::Sprite> Render(const Glyph& glyph, GlyphPictureKind kind, GlyphLayout layout) const;

  StrokeFont font_;
  bool usable_ = false;
  std::map<Key, std::shared_ptr<engine::Sprite>> cache_;
};

}  // namespace penny
