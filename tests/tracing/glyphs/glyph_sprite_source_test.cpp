/*
 * Checks that sprite paths made of a layout, a picture kind and a character resolve through the
 * ordinary asset lookup, and that a served picture can be exchanged for another kind of the same
 * glyph. The fixture registers the glyph source on its runner's runtime, and the tests then
 * request everything from that runtime's SpriteAssets service. Most comparisons are between
 * returned pointers, so they prove that one shared sprite is handed out and not merely an equal
 * one.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/sprite_assets.h"
#include "engine/headless/headless_runner.h"
#include "tracing/glyphs/glyph_sprite_source.h"

namespace penny {
namespace {

class GlyphSprites : public ::testing::Test {
 public:
  GlyphSprites() {
    runner.platform().SetQuiet(true);
    // The source has to be registered before the first Get, because the tests ask for glyph paths
    // straight away.
    AddGlyphSpriteSource(runner.runtime());
  }
  engine::SpriteAssets& assets() { return runner.runtime().Service<engine::SpriteAssets>(); }
  engine::HeadlessRunner runner;
};

TEST_F(GlyphSprites, PathsNameLayoutKindAndCharacter) {
  for (const char* path : {"glyphs/compose/fill/A", "glyphs/compose/outline/g", "glyphs/compose/dashed/7",
                           "glyphs/tile/fill/z"}) {
    const auto sprite = assets().Get(path);
    ASSERT_NE(sprite->texture, nullptr) << path;
    EXPECT_GT(sprite->texture->width(), 0) << path;
    EXPECT_EQ(assets().Get(path), sprite) << path;
  }
  // Kinds of one glyph share their rectangle, so the tracing page can stack them.
  EXPECT_EQ(assets().Get("glyphs/compose/fill/A")->rect, assets().Get("glyphs/compose/dashed/A")->rect);
}

TEST_F(GlyphSprites, OtherKindsOfAServedGlyphShareItsLayout) {
  const auto fill = assets().Get("glyphs/tile/fill/g");
  EXPECT_EQ(GlyphSpriteOfKind(runner.runtime(), fill, GlyphPictureKind::Outline),
            assets().Get("glyphs/tile/outline/g"));
  EXPECT_EQ(GlyphSpriteOfKind(runner.runtime(), fill, GlyphPictureKind::Dashed), assets().Get("glyphs/tile/dashed/g"));
  EXPECT_EQ(GlyphSpriteOfKind(runner.runtime(), assets().Get("glyphs/compose/dashed/g"), GlyphPictureKind::Fill),
            assets().Get("glyphs/compose/fill/g"));
  // Pictures that are not glyphs, and no picture, come back as they are.
  auto art = std::make_shared<engine::Sprite>();
  art->name = "art/star.svg";
  EXPECT_EQ(GlyphSpriteOfKind(runner.runtime(), art, GlyphPictureKind::Dashed), art);
  EXPECT_EQ(GlyphSpriteOfKind(runner.runtime(), nullptr, GlyphPictureKind::Dashed), nullptr);
}

TEST_F(GlyphSprites, AMalformedOrUnknownPathIsAnEmptySpriteAndOneLogLine) {
  for (const char* path : {"glyphs/compose/fill/", "glyphs/compose/fill/AB", "glyphs/round/fill/A",
                           "glyphs/compose/bold/A", "glyphs/compose/fill/%", "glyphs/A"}) {
    // The count is taken again for each path, so each bad request must add exactly one line. The
    // paths cover an empty character, two characters, an unknown layout, an unknown kind, a
    // character without a glyph and too few parts.
    const std::size_t before = runner.platform().logLines().size();
    EXPECT_EQ(assets().Get(path)->texture, nullptr) << path;
    EXPECT_EQ(runner.platform().logLines().size(), before + 1) << path;
  }
}

}  // namespace
}  // namespace penny
