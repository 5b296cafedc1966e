/*
 * Drives the component that keeps a paintable texture over a glyph and shows it through a sprite
 * mask. A fixture places one glyph off the origin, and the tests call Init to size the texture
 * from the glyph's picture, then stamp discs by pixel or by world point and read the pixels back.
 * Painting through Drawbrush changes pixels at once but leaves the upload to the next frame, while
 * Clear uploads immediately, so the tests watch the texture's version as well as its contents. The
 * last test loads the component from a scene file written to a temporary directory.
 */
#include "tracing/pages/letter_tracer_draw_mask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

using engine::Color32;
// The alpha of 50 keeps this apart from a zero-filled pixel, so a texture that was allocated but
// not filled would fail the cleared counts.
constexpr Color32 kCleared{0, 0, 0, 50};
constexpr Color32 kPainted{255, 255, 255, 255};

// A glyph picture of 240.7 x 300.2 logical pixels (the mask truncates to 240 x 300), pivot near
// the bottom middle, 100 pixels per unit, placed off the origin.
class LetterTracerDrawMaskTest : public ::testing::Test {
 protected:
  // The picture's 240.7 x 300.2 with the fractions dropped. The tests take these as the texture's
  // size, so they hold only while the fixture's rect is unchanged.
  static constexpr int kW = 240;
  static constexpr int kH = 300;

  // Init is left to the tests, so that they can change brushSize or the sprite first. The mask's
  // sm is not assigned here either, and the Init test expects it to end up at the SpriteMask on
  // the same object.
  LetterTracerDrawMaskTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
    engine::Runtime& rt = runner.runtime();
    glyphSprite = std::make_shared<engine::Sprite>();
    glyphSprite->texture = std::make_shared<engine::Texture>(241, 301);
    // The fractional size makes the texture and the picture differ slightly, so a mapping that
    // used picture pixels in place of texture pixels would give 240.7 where 240 is expected. The
    // pivot below is the fraction (0.5, 0.2) of it.
    glyphSprite->rect = {0.0f, 0.0f, 240.7f, 300.2f};
    glyphSprite->pivot = {120.35f, 60.04f};
    glyphSprite->pixelsPerUnit = 100.0f;
    glyphSprite->name = "glyphs/compose/fill/A";
    engine::GameObject* glyph = rt.CreateGameObject("Glyph");
    glyph->transform()->SetPosition(kGlyphAt);
    glyphRenderer = glyph->AddComponent<engine::SpriteRenderer>();
    glyphRenderer->sprite = glyphSprite;
    engine::GameObject* maskObject = rt.CreateGameObject("Mask");
    spriteMask = maskObject->AddComponent<engine::SpriteMask>();
    mask = maskObject->AddComponent<LetterTracerDrawMask>();
    mask->maskedSprite = glyphRenderer;
  }

  // The glyph's box worked out from its picture, apart from the renderer.
  glm::vec2 BoxMin() const { return glm::vec2(kGlyphAt) - glyphSprite->pivot / glyphSprite->pixelsPerUnit; }
  // With this fixture the box is 2.407 x 3.002 units and starts at (1 - 1.2035, -0.5 - 0.6004) =
  // (-0.2035, -1.1004).
  glm::vec2 BoxSize() const { return glm::vec2(glyphSprite->rect.z, glyphSprite->rect.w) / 100.0f; }

  Color32 Pixel(int x, int y) const { return mask->texture->GetPixel(x, y); }
  // Compares whole colours, so a blended or half-painted pixel counts as neither cleared nor
  // painted.
  int CountOf(Color32 colour) const {
    int n = 0;
    for (const Color32& p : mask->texture->pixels()) n += p == colour ? 1 : 0;
    return n;
  }
  // Every pixel is painted exactly when it lies in the disc of radius r about (cx, cy).
  void ExpectOnlyDisc(int cx, int cy, int r) const {
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Squares are taken in 64 bits because a centre may lie a million pixels away, and 1000000
        // squared does not fit in 32 bits.
        const std::int64_t dx = x - cx, dy = y - cy;
        // The rim is included: radius 0 covers the centre pixel alone. A negative radius needs its
        // own test, since its square is positive and would otherwise describe a disc.
        const bool inside = r >= 0 && dx * dx + dy * dy <= static_cast<std::int64_t>(r) * r;
        wrong += Pixel(x, y) == (inside ? kPainted : kCleared) ? 0 : 1;
      }
    // One check on the total keeps a bad stamp from printing up to 72000 separate failures.
    EXPECT_EQ(wrong, 0) << "disc at (" << cx << ", " << cy << ") radius " << r;
  }

  // Declared ahead of the other members and away from the origin, so a mapping that forgot the
  // glyph's position would miss by 100 pixels in x.
  const glm::vec3 kGlyphAt{1.0f, -0.5f, 0.0f};
  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  std::shared_ptr<engine::Sprite> glyphSprite;
  engine::SpriteRenderer* glyphRenderer = nullptr;
  engine::SpriteMask* spriteMask = nullptr;
  LetterTracerDrawMask* mask = nullptr;
};

// Covers what Init builds and what a second Init does after the glyph's picture has changed.
TEST_F(LetterTracerDrawMaskTest, InitBuildsAClearedMaskOverTheGlyph) {
  mask->Init();
  ASSERT_NE(mask->texture, nullptr);
  EXPECT_EQ(mask->texture->width(), kW);
  EXPECT_EQ(mask->texture->height(), kH);
  EXPECT_EQ(CountOf(kCleared), kW * kH);
  EXPECT_EQ(mask->clearColors.size(), static_cast<std::size_t>(kW * kH));
  // A version above zero shows that the cleared pixels were uploaded during Init, without waiting
  // for a frame.
  EXPECT_GT(mask->texture->version(), 0u);

  ASSERT_NE(mask->s, nullptr);
  EXPECT_EQ(mask->sm.get(), spriteMask);
  EXPECT_EQ(spriteMask->sprite, mask->s);
  EXPECT_EQ(mask->s->texture, mask->texture);
  // The rect spans the truncated texture, not the 240.7 x 300.2 picture, so the mask's pivot has
  // to be rescaled: half of 240 is 120, and a fifth of 300 is 60.
  EXPECT_EQ(mask->s->rect, glm::vec4(0.0f, 0.0f, kW, kH));
  EXPECT_FLOAT_EQ(mask->s->pixelsPerUnit, 100.0f);
  EXPECT_FLOAT_EQ(mask->s->texelsPerPixel, 1.0f);
  // The same pivot fraction as the glyph's, so the mask lies over it.
  EXPECT_FLOAT_EQ(mask->s->pivot.x / kW, 120.35f / 240.7f);
  EXPECT_FLOAT_EQ(mask->s->pivot.y / kH, 60.04f / 300.2f);

  // A new glyph gets a fresh mask; the old one is not reused.
  const std::shared_ptr<engine::Texture> first = mask->texture;
  // Leaves paint on the old texture, which would show up in the cleared count if its pixels were
  // carried over.
  mask->Drawbrush(glm::vec2(kGlyphAt), false, 1.0f);
  // The sprite is edited in place and the mask still points at the same renderer, so the second
  // Init must read the rect afresh.
  glyphSprite->rect = {0.0f, 0.0f, 100.0f, 80.0f};
  mask->Init();
  EXPECT_NE(mask->texture, first);
  EXPECT_EQ(mask->texture->width(), 100);
  EXPECT_EQ(mask->texture->height(), 80);
  EXPECT_EQ(CountOf(kCleared), 100 * 80);
  EXPECT_EQ(spriteMask->sprite, mask->s);
}

// Stamps directly in pixel coordinates, with no glyph mapping and no frame step, and compares the
// whole texture with the expected disc.
TEST_F(LetterTracerDrawMaskTest, StampIsAHardDiscClippedToTheTexture) {
  struct Case {
    int x, y, r;
  };
  // The centre (243, 150) with radius 20 leaves a sliver, as column 239 is 4 away, while (270,
  // 150) leaves nothing, as that column is 31 away. Radius 400 about the middle covers the
  // texture, whose farthest corner is about 192 pixels off.
  const Case cases[] = {
      {100, 100, 20},
      {100, 100, 0},
      {100, 100, -1},
      {100, 100, 1},
      // At and past the edges: nothing wraps to the other side or leaves the texture.
      {2, 150, 20},
      {kW - 1, kH - 1, 20},
      {0, 0, 5},
      {-5, -5, 20},
      {kW + 3, 150, 20},
      {kW + 30, 150, 20},
      {120, 150, 400},
      {-1000000, 1000000, 30},
  };
  mask->Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") r " << c.r);
    // Without this the discs of earlier cases would remain and be counted as wrong pixels.
    mask->Clear();
    // The result is true even when no pixel is touched, as with radius -1 or a centre far outside.
    EXPECT_TRUE(LetterTracerDrawMask::DrawBrush(c.x, c.y, kPainted, *mask->texture, c.r));
    EXPECT_EQ(mask->texture->pixels().size(), static_cast<std::size_t>(kW * kH));
    ExpectOnlyDisc(c.x, c.y, c.r);
  }
  mask->Clear();
  LetterTracerDrawMask::DrawBrush(100, 100, kPainted, *mask->texture, 20);
  // The number of whole-number points within distance 20 of a centre. As a fixed figure it checks
  // the rim rule apart from the formula in ExpectOnlyDisc.
  EXPECT_EQ(CountOf(kPainted), 1257);
}

// Turns a fraction of the glyph's box into a world point and expects the same fraction of the
// texture, cut to whole pixels.
TEST_F(LetterTracerDrawMaskTest, WorldPositionsMapThroughTheGlyphBox) {
  struct Case {
    glm::vec2 fraction;  // of the box, from its minimum corner
    float scale;
    std::pair<int, int> pixel;
  };
  // The fraction (-0.5, 1.5) gives (-120, 450). The fraction -0.001 gives -0.24, which becomes 0,
  // where rounding down would give -1. The far corner gives (240, 300), one past the last pixel,
  // so callers must clip.
  const Case cases[] = {
      {{0.0f, 0.0f}, 1.0f, {0, 0}},
      {{1.0f, 1.0f}, 1.0f, {kW, kH}},
      {{0.5f, 0.25f}, 1.0f, {kW / 2, kH / 4}},
      {{0.0f, 0.0f}, 2.0f, {0, 0}},
      {{1.0f, 1.0f}, 0.5f, {kW, kH}},
      // Outside the box the values go on, unclamped; truncation is toward zero.
      {{-0.5f, 1.5f}, 1.0f, {-kW / 2, kH * 3 / 2}},
      {{-0.001f, 0.0f}, 1.0f, {0, 0}},
  };
  mask->Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fraction.x << ", " << c.fraction.y << " scale " << c.scale);
    // The page hands over world positions already multiplied by its scale.
    const glm::vec2 world = (BoxMin() + BoxSize() * c.fraction) * c.scale;
    const auto [x, y] = mask->PixelPosition(glm::vec3(world, 0.0f), nullptr, glm::vec2(0.0f), c.scale);
    EXPECT_EQ(x, c.pixel.first);
    EXPECT_EQ(y, c.pixel.second);
  }
  // The renderer's own corners, as the page's positions come from the same floats.
  const engine::Bounds box = glyphRenderer->bounds();
  EXPECT_EQ(mask->PixelPosition(box.min(), nullptr, glm::vec2(0.0f), 1.0f), std::make_pair(0, 0));
  EXPECT_EQ(mask->PixelPosition(box.max(), nullptr, glm::vec2(0.0f), 1.0f), std::make_pair(kW, kH));
  // Moving in by 0.005 units is half a pixel at 100 pixels per unit, so about 239.5 and 299.5 are
  // cut to the last column and row.
  EXPECT_EQ(mask->PixelPosition(box.max() - glm::vec3(0.005f), nullptr, glm::vec2(0.0f), 1.0f),
            std::make_pair(kW - 1, kH - 1));
}

// Two strokes in one frame must share a single upload, and a frame without strokes must add none.
TEST_F(LetterTracerDrawMaskTest, DrawbrushPaintsAtTheWorldPointAndUploadsOncePerFrame) {
  mask->brushSize = 15;
  mask->Init();
  // Read after Init, whose own upload has already raised the version.
  const std::uint64_t before = mask->texture->version();
  const glm::vec2 centre = BoxMin() + BoxSize() * 0.5f;
  mask->Drawbrush(centre, false, 1.0f);
  mask->Drawbrush(centre + glm::vec2(0.3f, 0.0f), true, 1.0f);  // `clear` paints too
  EXPECT_EQ(Pixel(kW / 2, kH / 2), kPainted);
  EXPECT_EQ(Pixel(kW / 2 + 30, kH / 2), kPainted);
  // Lies 15 across and 14 up from the first centre: 225 + 196 = 421 exceeds 225, so a square brush
  // would paint it and a round one does not. The second disc misses it too.
  EXPECT_EQ(Pixel(kW / 2 + 15, kH / 2 + 14), kCleared);
  EXPECT_EQ(mask->texture->version(), before);
  runner.Step();
  EXPECT_EQ(mask->texture->version(), before + 1);
  runner.Step();
  EXPECT_EQ(mask->texture->version(), before + 1);

  // The top-right corner maps to (W, H): the stamp there keeps to the quarter on the texture.
  mask->Clear();
  mask->Drawbrush(BoxMin() + BoxSize(), false, 1.0f);
  // The centre is one past the last pixel both ways, so the nearest texel, (239, 299), is at
  // squared distance 2 and still gets painted.
  ExpectOnlyDisc(kW, kH, 15);
  EXPECT_EQ(Pixel(kW - 1, kH - 1), kPainted);
}

TEST_F(LetterTracerDrawMaskTest, ClearRestoresEveryPixelAndUploads) {
  mask->Init();
  mask->Drawbrush(BoxMin() + BoxSize() * 0.5f, false, 1.0f);
  // Paints the texture behind the component's back, so Clear must restore pixels that did not come
  // through Drawbrush.
  LetterTracerDrawMask::DrawBrush(0, 0, kPainted, *mask->texture, 30);
  ASSERT_GT(CountOf(kPainted), 0);
  const std::uint64_t before = mask->texture->version();
  mask->Clear();
  EXPECT_EQ(CountOf(kCleared), kW * kH);
  EXPECT_EQ(mask->texture->version(), before + 1);

  // ClearTexture fills without uploading, whatever the texture's size.
  engine::Texture other(10, 10);
  other.SetPixel(3, 3, kPainted);
  mask->ClearTexture(other);
  for (const Color32& p : other.pixels()) EXPECT_EQ(p, kCleared);
  EXPECT_EQ(other.version(), 0u);
}

// An incomplete object must survive Init, a stroke and a frame without a texture, and must name
// itself in the log.
TEST_F(LetterTracerDrawMaskTest, MissingPartsAreLoggedAndLeaveNoMask) {
  struct Case {
    const char* what;
    bool withSprite, withMask;
    const char* logged;
  };
  const Case cases[] = {
      {"no sprite", false, true, "maskedSprite has no sprite"},
      {"no sprite mask", true, false, "no SpriteMask"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* object = runner.runtime().CreateGameObject(std::string("Broken ") + c.what);
    if (c.withMask) object->AddComponent<engine::SpriteMask>();
    auto* broken = object->AddComponent<LetterTracerDrawMask>();
    if (c.withSprite) broken->maskedSprite = glyphRenderer;
    broken->Init();
    broken->Drawbrush({0.0f, 0.0f}, false, 1.0f);
    runner.Step();
    EXPECT_EQ(broken->texture, nullptr);
    bool found = false;
    // Both the object's name and the reason must stand in the same line, so a message about
    // another object does not count.
    for (const std::string& line : runner.platform().logLines())
      found =
          found || (line.find(object->name) != std::string::npos && line.find(c.logged) != std::string::npos);
    EXPECT_TRUE(found);
  }
}

// Returns the directory above "scenes", which serves as the runner's content directory. The
// process id in the path keeps test processes running at the same time apart.
std::string WriteScene(const std::string& name, const nlohmann::json& scene) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("penny_mask_test_" + std::to_string(::getpid())) / "scenes";
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a runner reads it.
  std::ofstream(dir / (name + ".json")) << scene.dump(2);
  return dir.parent_path().string();
}

TEST(LetterTracerDrawMaskScene, ReadsItsFieldsFromAScene) {
  // References are written as object names, and the field's type picks the component: "Mask" gives
  // sm its SpriteMask although that object also holds the mask component.
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Glyph", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Mask", "components": [
      {"type": "SpriteMask"},
      {"type": "LetterTracerDrawMask", "maskedSprite": "Glyph", "sm": "Mask", "s": null, "brushSize": 15}]}]})");
  engine::HeadlessRunner runner{{1280, 720}, WriteScene("Mask_a", scene)};
  runner.platform().SetQuiet(true);
  RegisterTracingComponents(runner.runtime().registry());
  const engine::LoadResult loaded = runner.LoadScene("Mask_a");
  // Comes before the assertion, which would leave the test early on a failed load and keep the
  // files on disk.
  std::filesystem::remove_all(runner.runtime().contentDir());  // read in full by now
  ASSERT_TRUE(loaded) << loaded.error;
  auto* mask = runner.Get<LetterTracerDrawMask>("Mask");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->maskedSprite.get(), runner.Get<engine::SpriteRenderer>("Glyph"));
  EXPECT_EQ(mask->sm.get(), runner.Get<engine::SpriteMask>("Mask"));
  EXPECT_EQ(mask->s, nullptr);
  EXPECT_EQ(mask->brushSize, 15);
}

}  // namespace
}  // namespace penny
