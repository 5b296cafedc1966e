#include "tracing/glyphs/glyph_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "engine/platform/headless_platform.h"
#include "tests/engine/platform/temp_folder.h"

namespace penny {
namespace {

const std::string kAllGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr float kTexels = static_cast<float>(GlyphPictures::kTexelsPerLogicalPixel);

GlyphPictures& ShippedPictures() {
  static GlyphPictures pictures;
  return pictures;
}

const StrokeFont& ShippedFont() {
  static const StrokeFontLoad load = LoadStrokeFont(DefaultStrokeFontPath());
  return load.font;
}

// The texel of a sprite under a point given in the sprite's local world units.
glm::ivec2 TexelAt(const engine::Sprite& sprite, const glm::vec2& local) {
  const glm::vec2 logical =
      local * sprite.pixelsPerUnit + sprite.pivot + glm::vec2(sprite.rect.x, sprite.rect.y);
  return glm::ivec2(glm::floor(logical * kTexels));
}

int Alpha(const engine::Sprite& sprite, const glm::ivec2& texel) {
  return sprite.texture->GetPixel(texel.x, texel.y).a;
}

// Local world x or y of a texel's centre.
glm::vec2 LocalOf(const engine::Sprite& sprite, int x, int y) {
  const glm::vec2 logical = (glm::vec2(x, y) + 0.5f) / kTexels;
  return (logical - sprite.pivot) / sprite.pixelsPerUnit;
}

struct InkBox {
  glm::ivec2 low{std::numeric_limits<int>::max()};
  glm::ivec2 high{std::numeric_limits<int>::min()};
  bool empty() const { return low.x > high.x; }
};

InkBox InkOf(const engine::Sprite& sprite) {
  InkBox box;
  const engine::Texture& t = *sprite.texture;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (t.GetPixel(x, y).a > 0) {
        box.low = glm::min(box.low, glm::ivec2(x, y));
        box.high = glm::max(box.high, glm::ivec2(x, y));
      }
  return box;
}

std::shared_ptr<engine::Sprite> Picture(char c, GlyphPictureKind kind,
                                        GlyphLayout layout = GlyphLayout::Compose) {
  return ShippedPictures().Get(c, kind, layout);
}

// ---------------------------------------------------------------------------------------------
// The cache

TEST(GlyphPicturesCache, GivesTheSameSpriteForTheSamePictureOnly) {
  GlyphPictures pictures;
  const auto fill = pictures.Get('a', GlyphPictureKind::Fill, GlyphLayout::Compose);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill, pictures.Get('a', GlyphPictureKind::Fill, GlyphLayout::Compose));
  EXPECT_NE(fill, pictures.Get('a', GlyphPictureKind::Outline, GlyphLayout::Compose));
  EXPECT_NE(fill, pictures.Get('a', GlyphPictureKind::Fill, GlyphLayout::Tile));
  EXPECT_NE(fill, pictures.Get('A', GlyphPictureKind::Fill, GlyphLayout::Compose));
  const auto unknown = pictures.Get('?', GlyphPictureKind::Fill, GlyphLayout::Compose);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown, pictures.Get('?', GlyphPictureKind::Fill, GlyphLayout::Compose));
  EXPECT_EQ(unknown->rect.z, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// What the pictures show

struct LayoutCase {
  GlyphLayout layout;
  const char* name;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
class GlyphPicturesInk : public ::testing::TestWithParam<LayoutCase> {};

// The guide path the page builds from the same strokes runs on solid paint, and the dashed guide
// is drawn on it too, at the place ToSpriteLocal gives.
TEST_P(GlyphPicturesInk, CentreLineLiesOnSolidFillAndDashesStayOnIt) {
  const GlyphLayout layout = GetParam().layout;
  ASSERT_TRUE(ShippedPictures().usable());
  for (char c : kAllGlyphs) {
    SCOPED_TRACE(std::string("glyph ") + c);
    const auto fill = Picture(c, GlyphPictureKind::Fill, layout);
    const auto dashed = Picture(c, GlyphPictureKind::Dashed, layout);
    const auto outline = Picture(c, GlyphPictureKind::Outline, layout);
    const Glyph* glyph = ShippedFont().Find(c);
    ASSERT_NE(glyph, nullptr);
    int onDash = 0, inGap = 0;
    for (const GlyphStroke& stroke : glyph->strokes)
      for (const glm::vec2& p : StrokePolyline(stroke, 5)) {
        const std::optional<glm::vec2> local = ShippedPictures().ToSpriteLocal(c, layout, p);
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(Alpha(*fill, TexelAt(*fill, *local)), 255) << "at " << p.x << ", " << p.y;
        EXPECT_EQ(Alpha(*outline, TexelAt(*outline, *local)), 0) << "at " << p.x << ", " << p.y;
        (Alpha(*dashed, TexelAt(*dashed, *local)) > 0 ? onDash : inGap) += 1;
      }
    EXPECT_GT(onDash, 0);
    const engine::Texture& f = *fill->texture;
    const engine::Texture& d = *dashed->texture;
    ASSERT_EQ(f.width(), d.width());
    ASSERT_EQ(f.height(), d.height());
    int dashInk = 0;
    for (int y = 0; y < d.height(); ++y)
      for (int x = 0; x < d.width(); ++x)
        if (d.GetPixel(x, y).a > 0) {
          ++dashInk;
          ASSERT_EQ(f.GetPixel(x, y).a, 255) << "dash ink off the fill at texel " << x << ", " << y;
        }
    EXPECT_GT(dashInk, 0);
    if (c == 'l' || c == 'I') {
      EXPECT_GT(inGap, 0) << "a long straight stroke has gaps in its guide";
    }
  }
}

// Every outline texel has both solid paint and paint that is not solid close by (not always bare
// paper: where a counter nearly closes, as at the top of A, the edge is only a dip), and the fill's
// soft edge is covered by the outline.
TEST_P(GlyphPicturesInk, OutlineRunsAlongTheEdgeOfTheFill) {
  const GlyphLayout layout = GetParam().layout;
  // The ring reaches further into sharp inner corners, as an offset edge does; three half widths
  // covers the corners of A (it still finds a ring drawn over the body of a stroke).
  const int near = static_cast<int>(std::ceil(1.5f * GlyphPictures::kOutlineWidth *
                                              GlyphPictures::kLogicalPixelsPerFontUnit * kTexels)) +
                   2;
  for (char c : std::string("AaBgOo8ij")) {
    SCOPED_TRACE(std::string("glyph ") + c);
    const engine::Texture& f = *Picture(c, GlyphPictureKind::Fill, layout)->texture;
    const engine::Texture& o = *Picture(c, GlyphPictureKind::Outline, layout)->texture;
    ASSERT_EQ(f.width(), o.width());
    int ink = 0;
    for (int y = 0; y < o.height(); ++y)
      for (int x = 0; x < o.width(); ++x) {
        const int fillAlpha = f.GetPixel(x, y).a;
        if (fillAlpha > 0 && fillAlpha < 255) {
          ASSERT_GT(o.GetPixel(x, y).a, 0) << "edge not outlined at " << x << ", " << y;
        }
        if (o.GetPixel(x, y).a == 0) continue;
        ++ink;
        bool thin = false, solid = false;
        for (int dy = -near; dy <= near && !(thin && solid); ++dy)
          for (int dx = -near; dx <= near; ++dx) {
            const int a = f.GetPixel(x + dx, y + dy).a;
            thin = thin || a < 255;
            solid = solid || a == 255;
          }
        ASSERT_TRUE(thin && solid) << "outline away from the edge at " << x << ", " << y;
      }
    EXPECT_GT(ink, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GlyphPicturesInk,
                         ::testing::Values(LayoutCase{GlyphLayout::Compose, "Compose"},
                                           LayoutCase{GlyphLayout::Tile, "Tile"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Layouts

// Capitals and small letters stand on one line: the lowest paint of flat-bottomed letters lies half a
// pen below the sprite's pivot height, whatever their size.
// Shown larger than its 2 texels a pixel, a glyph is painted again finer: the same letter over the
// same logical rectangle, so the tracing page's mask and path still fit it.
TEST(GlyphPicturesSharper, PaintedAgainFinerOverTheSameRectangle) {
  GlyphPictures pictures;  // its own: the shared one's sprites stay at 2 texels a pixel
  for (GlyphPictureKind kind :
       {GlyphPictureKind::Fill, GlyphPictureKind::Outline, GlyphPictureKind::Dashed}) {
    const std::shared_ptr<engine::Sprite> sprite = pictures.Get('b', kind, GlyphLayout::Compose);
    const glm::vec4 rect = sprite->rect;
    const glm::vec2 pivot = sprite->pivot;
    const auto inkShare = [&sprite] {
      const engine::Texture& t = *sprite->texture;
      int ink = 0;
      for (const engine::Color32& p : t.pixels()) ink += p.a >= 128;
      return static_cast<float>(ink) / static_cast<float>(t.width() * t.height());
    };
    const float coarse = inkShare();
    ASSERT_TRUE(sprite->SharpenTo(8.0f));
    EXPECT_FLOAT_EQ(sprite->texelsPerPixel, 8.0f);
    EXPECT_EQ(sprite->texture->width(), static_cast<int>(std::ceil(rect.z * 8.0f - 1e-3f)));
    EXPECT_EQ(sprite->rect, rect);
    EXPECT_EQ(sprite->pivot, pivot);
    EXPECT_NEAR(inkShare(), coarse, 0.1f * coarse) << "the same letter, only finer";
  }
  // The stick's centre line is solid in the finer fill.
  const std::shared_ptr<engine::Sprite> fill =
      pictures.Get('b', GlyphPictureKind::Fill, GlyphLayout::Compose);
  const Glyph* b = ShippedFont().Find('b');
  ASSERT_NE(b, nullptr);
  for (const glm::vec2& p : StrokePolyline(b->strokes[0], 5)) {
    const glm::vec2 local = *pictures.ToSpriteLocal('b', GlyphLayout::Compose, p);
    const glm::ivec2 texel(glm::floor((local * fill->pixelsPerUnit + fill->pivot) * fill->texelsPerPixel));
    EXPECT_EQ(Alpha(*fill, texel), 255) << p.x << ", " << p.y;
  }
}

// Once a renderer holds a copy the pixels are let go; read again, they are painted the same.
TEST(GlyphPicturesRepaint, PixelsLetGoArePaintedAgainTheSame) {
  GlyphPictures pictures;
  for (GlyphPictureKind kind :
       {GlyphPictureKind::Fill, GlyphPictureKind::Outline, GlyphPictureKind::Dashed}) {
    const engine::Texture& texture = *pictures.Get('g', kind, GlyphLayout::Tile)->texture;
    const std::vector<engine::Color32> first = texture.PixelsToCopy();
    ASSERT_TRUE(texture.ReleasePixels());
    EXPECT_TRUE(texture.pixels() == first) << "kind " << static_cast<int>(kind);
  }
}

TEST(GlyphPicturesCompose, LettersShareTheBaseline) {
  const float halfPen = 0.5f * ShippedFont().metrics.strokeWidth * GlyphPictures::kLogicalPixelsPerFontUnit /
                        GlyphPictures::kPixelsPerUnit;
  const float texel = 1.0f / (kTexels * GlyphPictures::kPixelsPerUnit);
  for (char c : std::string("AEHLxzkn1")) {
    SCOPED_TRACE(std::string("glyph ") + c);
    const auto fill = Picture(c, GlyphPictureKind::Fill);
    const InkBox ink = InkOf(*fill);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(LocalOf(*fill, 0, ink.low.y).y, -halfPen, 1.5f * texel);
  }
}

// "apple" composed as the pages do it (each letter at the middle of its width, widths summed):
// boxes touch, and paint keeps about 100 font units of paper between letters.
TEST(GlyphPicturesCompose, AppleAbutsWithoutOverlap) {
  const std::string word = "apple";
  const float unit = GlyphPictures::kLogicalPixelsPerFontUnit / GlyphPictures::kPixelsPerUnit;
  float sum = 0.0f;
  float previousRight = -std::numeric_limits<float>::max();
  float previousBoxRight = 0.0f;
  for (std::size_t i = 0; i < word.size(); ++i) {
    SCOPED_TRACE(std::string("letter ") + word[i]);
    const auto fill = Picture(word[i], GlyphPictureKind::Fill);
    const float w = fill->rect.z / fill->pixelsPerUnit;
    EXPECT_NEAR(w, ShippedFont().Find(word[i])->advance * unit, 1e-4f);
    sum += w / 2;
    const float x = sum;
    sum += w / 2;
    const float boxLeft = x - fill->pivot.x / fill->pixelsPerUnit;
    const InkBox ink = InkOf(*fill);
    const float left = x + LocalOf(*fill, ink.low.x, 0).x;
    const float right = x + LocalOf(*fill, ink.high.x, 0).x;
    if (i > 0) {
      EXPECT_NEAR(boxLeft, previousBoxRight, 1e-4f);
      EXPECT_GT(left, previousRight);
      EXPECT_NEAR((left - previousRight) / unit, 100.0f, 8.0f);
    }
    previousRight = right;
    previousBoxRight = boxLeft + w;
  }
}

TEST(GlyphPicturesTile, InkIsCentredOnThePivotOfASquare) {
  const float tolerance = 1.5f / (kTexels * GlyphPictures::kPixelsPerUnit);
  for (char c : kAllGlyphs) {
    SCOPED_TRACE(std::string("glyph ") + c);
    const auto tile = Picture(c, GlyphPictureKind::Fill, GlyphLayout::Tile);
    EXPECT_FLOAT_EQ(tile->rect.z, tile->rect.w);
    EXPECT_NEAR(tile->pivot.x, 0.5f * tile->rect.z, 1e-3f);
    EXPECT_NEAR(tile->pivot.y, 0.5f * tile->rect.w, 1e-3f);
    const InkBox ink = InkOf(*tile);
    ASSERT_FALSE(ink.empty());
    const glm::vec2 centre =
        0.5f * (LocalOf(*tile, ink.low.x, ink.low.y) + LocalOf(*tile, ink.high.x, ink.high.y));
    EXPECT_NEAR(centre.x, 0.0f, tolerance);
    EXPECT_NEAR(centre.y, 0.0f, tolerance);
  }
}

TEST(GlyphPicturesSize, CapitalIsAboutTwoWorldUnitsTall) {
  const auto fill = Picture('H', GlyphPictureKind::Fill);
  const InkBox ink = InkOf(*fill);
  const float unit = GlyphPictures::kLogicalPixelsPerFontUnit / GlyphPictures::kPixelsPerUnit;
  const float height = LocalOf(*fill, 0, ink.high.y).y - LocalOf(*fill, 0, ink.low.y).y;
  EXPECT_NEAR(height, 2.0f + ShippedFont().metrics.strokeWidth * unit, 0.02f);
}

// ---------------------------------------------------------------------------------------------
// Bad fonts

class GlyphPicturesBadFont : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.SetQuiet(true);
    engine::SetCurrentPlatform(&platform_);
  }
  void TearDown() override { engine::SetCurrentPlatform(nullptr); }

  // One log line naming `name`, and nothing but empty sprites.
  void ExpectEmptyEverywhere(GlyphPictures& pictures, const std::string& name) {
    EXPECT_FALSE(pictures.usable());
    ASSERT_EQ(platform_.logLines().size(), 1u);
    EXPECT_NE(platform_.logLines().front().find(name), std::string::npos) << platform_.logLines().front();
    for (GlyphLayout layout : {GlyphLayout::Compose, GlyphLayout::Tile})
      for (GlyphPictureKind kind :
           {GlyphPictureKind::Fill, GlyphPictureKind::Outline, GlyphPictureKind::Dashed})
        for (char c : std::string("aZ5")) {
          const auto sprite = pictures.Get(c, kind, layout);
          ASSERT_NE(sprite, nullptr);
          ASSERT_NE(sprite->texture, nullptr);
          EXPECT_EQ(sprite->texture->width() * sprite->texture->height(), 0);
          EXPECT_EQ(sprite->rect, glm::vec4(0.0f));
        }
    EXPECT_FALSE(pictures.ToSpriteLocal('a', GlyphLayout::Compose, {0.0f, 0.0f}).has_value());
    EXPECT_EQ(platform_.logLines().size(), 1u);
  }

  engine::HeadlessPlatform platform_;
  engine::testing::TempFolder folder_;
};

TEST_F(GlyphPicturesBadFont, UnreadableFilesGiveEmptyPictures) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
  };
  for (const Case& file : {Case{"missing.json", nullptr},
                           Case{"cut.json", "{\"metrics\": {\"unitsPerEm\": 10"}, Case{"empty.json", ""}}) {
    SCOPED_TRACE(file.name);
    platform_.ClearLog();
    const std::string path = folder_ / file.name;
    if (file.text != nullptr) std::ofstream(path) << file.text;
    GlyphPictures pictures(path);
    ExpectEmptyEverywhere(pictures, path);
  }
}

TEST_F(GlyphPicturesBadFont, UnfitFontGivesEmptyPictures) {
  StrokeFont font = ShippedFont();
  font.glyphs.erase(font.glyphs.begin());
  GlyphPictures pictures(font, "short_font.json");
  ExpectEmptyEverywhere(pictures, "short_font.json");
}

}  // namespace
}  // namespace penny
