/*
 * Checks the sprites that are made on request for "words/" and "letters/" paths by comparing them
 * with the glyph sprites they are built from. Sizes, pivots, textures and sampled pixels are
 * compared, and repeated requests must give the same sprite. A path that cannot be drawn yields a
 * sprite without a texture and one log line.
 */
#include "games/word_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/sprite_assets.h"
#include "engine/headless/headless_runner.h"
#include "tracing/glyphs/glyph_sprite_source.h"

namespace penny {
namespace {

class WordPicturesTest : public ::testing::Test {
 protected:
  // Both sources are registered before the first Get, since the tests ask for glyph paths as well
  // as word and letter paths.
  WordPicturesTest() {
    runner.platform().SetQuiet(true);
    AddGlyphSpriteSource(runner.runtime());
    AddWordSpriteSource(runner.runtime());
  }
  std::shared_ptr<engine::Sprite> Get(const std::string& path) {
    return runner.runtime().Service<engine::SpriteAssets>().Get(path);
  }
  engine::HeadlessRunner runner;
};

TEST_F(WordPicturesTest, AWordIsItsLettersSideBySideOnTheirBaseline) {
  const auto word = Get("words/BUS");
  ASSERT_TRUE(word && word->texture);
  float width = 0.0f;
  for (char c : std::string("BUS")) width += Get(std::string("glyphs/compose/fill/") + c)->worldSize().x;
  const auto b = Get("glyphs/compose/fill/B");
  EXPECT_NEAR(word->worldSize().x, width, 0.05f);
  EXPECT_NEAR(word->worldSize().y, b->worldSize().y, 0.02f);
  EXPECT_FLOAT_EQ(word->pivot.y, b->pivot.y);
  // The B's ink lands at the left of the word, as in the B's own picture.
  const engine::Texture& from = *b->texture;
  // Every seventh pixel in both directions is enough. The same coordinates serve both textures
  // because the B starts at the word's left edge, and the check that follows on inked keeps a
  // blank glyph from passing.
  int same = 0, inked = 0;
  for (int y = 0; y < from.height(); y += 7)
    for (int x = 0; x < from.width(); x += 7) {
      const bool ink = from.GetPixel(x, y).a > 128;
      inked += ink;
      same += ink && word->texture->GetPixel(x, y).a > 128;
    }
  ASSERT_GT(inked, 10);
  EXPECT_EQ(same, inked);
  // One picture a word: asked again, the same sprite.
  EXPECT_EQ(Get("words/BUS"), word);
  EXPECT_EQ(runner.platform().logLines(), std::vector<std::string>{});
}

TEST_F(WordPicturesTest, ALetterIsTheTileGlyphHalfAUnitTall) {
  const auto letter = Get("letters/E");
  const auto tile = Get("glyphs/tile/fill/E");
  ASSERT_TRUE(letter && letter->texture);
  // The texture is shared with the tile glyph, so the letter's own height comes from the sprite
  // and not from new pixels.
  EXPECT_EQ(letter->texture, tile->texture);
  EXPECT_NEAR(letter->worldSize().y, kLetterSize, 1e-5f);
  EXPECT_EQ(Get("letters/E"), letter);
}

TEST_F(WordPicturesTest, AWordOrLetterTheFontLacksHasNoPictureAndSaysSo) {
  // An unknown character inside a word, an unknown letter name and an empty word.
  for (const std::string path : {"words/B?S", "letters/??", "words/"}) {
    const auto sprite = Get(path);
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_EQ(sprite->texture, nullptr) << path;
    // The search includes both quotation marks, so "words/" does not also match the line about
    // "words/B?S".
    int said = 0;
    for (const std::string& line : runner.platform().logLines())
      said += line.find('"' + path + '"') != std::string::npos;
    EXPECT_EQ(said, 1) << path;
  }
}

}  // namespace
}  // namespace penny
