/*
 * Checks the scene renderer from end to end: each fixture test arranges objects, renders a frame
 * and compares pixels with colours worked out by hand. Several tests render again after one
 * change, to show what the renderer keeps between frames, such as uploaded textures and the
 * warning it has already logged. Others feed it broken input and expect only the broken part to
 * vanish. The last two tests leave the fixture aside and try the offscreen target itself, first
 * with a usable size and then with an empty one.
 */
#include <SDL_image.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "engine/render/render_context.h"
#include "engine/render/sdl_texture_cache.h"
#include "engine/scene/schema.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Draws plain-coloured triangles, as renderers without a texture do.
class Shape : public Renderer {
 public:
  // Handed over untransformed, so the positions are world coordinates.
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
  static void Fields(Schema&) {}
  // Default bounds say nothing of where the vertices lie, so the test counts on Shape being drawn
  // all the same.
  Bounds bounds() const override { return {}; }
  void Draw(RenderContext& context) const override { context.DrawTriangles(nullptr, vertices, indices); }
};

// White at half alpha over the background gives 0.5 * 255 + 0.5 * 51 = 153. The point (-1.8, 1.8)
// lies inside the triangle's bounding box but outside the triangle, so filling the box would fail.
// In the overlapping halves, both slanted edges pass through (0, 0), which leaves (0, 0.9) bare.
TEST_F(RenderTest, UntexturedTrianglesDrawPlainColour) {
  const glm::vec4 blue{0, 0, 1, 1}, halfWhite{1, 1, 1, 0.5f}, green{0, 1, 0, 1};
  const struct {
    const char* name;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    std::vector<std::pair<glm::vec2, Color32>> expected;
  } cases[] = {
      {"a triangle",
       {{{-2, -2}, blue, {}}, {{2, -2}, blue, {}}, {{0, 2}, blue, {}}},
       {0, 1, 2},
       {{{0.0f, -1.0f}, kBlue}, {{-1.8f, 1.8f}, kBackground}}},
      {"see-through",
       {{{-2, -2}, halfWhite, {}}, {{2, -2}, halfWhite, {}}, {{0, 2}, halfWhite, {}}},
       {0, 1, 2},
       {{{0.0f, -1.0f}, {153, 153, 153, 255}}}},
      {"an upright rectangle",
       {{{-3, -1}, green, {}}, {{3, -1}, green, {}}, {{-3, 1}, green, {}}, {{3, 1}, green, {}}},
       {0, 1, 3, 0, 3, 2},
       {{{-2.9f, -0.9f}, kGreen},
        {{2.9f, 0.9f}, kGreen},
        {{0.0f, 1.1f}, kBackground},
        {{3.1f, 0.0f}, kBackground}}},
      // Two triangles sharing an edge, not a diagonal, overlap: no rectangle is made of them.
      {"overlapping halves",
       {{{-3, -1}, green, {}}, {{3, -1}, green, {}}, {{-3, 1}, green, {}}, {{3, 1}, green, {}}},
       {0, 1, 2, 0, 1, 3},
       {{{0.0f, -0.5f}, kGreen},
        {{-2.8f, 0.5f}, kGreen},
        {{2.8f, 0.5f}, kGreen},
        {{0.0f, 0.9f}, kBackground}}},
      {"indices out of range draw nothing",
       {{{-2, -2}, blue, {}}, {{2, -2}, blue, {}}, {{0, 2}, blue, {}}},
       {0, 1, 3},
       {{{0.0f, -1.0f}, kBackground}}},
  };
  Shape* shape = runtime.CreateGameObject("Shape")->AddComponent<Shape>();
  // One Shape serves all cases, so each frame must also clear the last one: the final case expects
  // background where the case before it drew green.
  for (const auto& c : cases) {
    shape->vertices = c.vertices;
    shape->indices = c.indices;
    Render();
    for (const auto& [point, colour] : c.expected)
      EXPECT_TRUE(Near(At(point), colour)) << c.name << " at (" << point.x << ", " << point.y << ")";
  }
}

TEST_F(RenderTest, WithoutACameraTheScreenIsBlackAndThatIsLoggedOnce) {
  AddSprite("Picture", SpriteOf(SolidTexture(20, 20, kWhite)));
  camera->SetEnabled(false);
  for (int i = 0; i < 3; ++i) Render();
  // Two opposite corners and the centre, where the white picture would show if it were drawn.
  for (glm::ivec2 pixel : {glm::ivec2(0, 0), glm::ivec2(100, 50), glm::ivec2(199, 99)})
    EXPECT_TRUE(Near(target.PixelAt(pixel.x, pixel.y), kBlack, 0));
  int lines = 0;
  for (const std::string& line : platform.logLines())
    lines += line.find("no enabled camera") != std::string::npos;
  EXPECT_EQ(lines, 1);

  camera->SetEnabled(true);
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kWhite));
}

// The viewport is given in fractions of the screen: x 0.25 and width 0.5 of 200 pixels cover
// columns 50 to 149. The checks at 49, 50, 149 and 150 pin both edges to the pixel.
TEST_F(RenderTest, ViewportLeavesBlackBarsThatNothingDrawsInto) {
  // The middle half of the screen: 100 x 100 pixels, still ten pixels a unit, x from -5 to 5.
  camera->viewportRect = {0.25f, 0.0f, 0.5f, 1.0f};
  // Larger than the 10 x 10 units in view, so it would spill into the bars if drawing were not
  // clipped.
  SpriteRenderer* wall = AddSprite("Wall", SpriteOf(SolidTexture(300, 200, kRed)));  // 30 x 20 units
  (void)wall;
  AddSprite("Corner", SpriteOf(SolidTexture(10, 10, kGreen)), {4.5f, 4.5f, 0.0f});
  Render();
  EXPECT_TRUE(Near(target.PixelAt(10, 50), kBlack, 0));
  EXPECT_TRUE(Near(target.PixelAt(49, 50), kBlack, 0));
  EXPECT_TRUE(Near(target.PixelAt(50, 50), kRed));
  EXPECT_TRUE(Near(target.PixelAt(149, 50), kRed));
  EXPECT_TRUE(Near(target.PixelAt(150, 50), kBlack, 0));
  EXPECT_TRUE(Near(target.PixelAt(145, 95), kGreen));  // world (4.5, 4.5)

  // A lower band: bars above and below, the background where nothing is drawn.
  camera->viewportRect = {0.0f, 0.0f, 1.0f, 0.5f};
  // With the wall gone the band shows bare background. The wall pointer must not be used after
  // this.
  runtime.DestroyImmediate(wall->gameObject());
  Render();
  // Half of 100 rows is 50, so row 25 lies in the band and row 75 above it.
  EXPECT_TRUE(Near(target.PixelAt(100, 25), kBackground));
  EXPECT_TRUE(Near(target.PixelAt(100, 75), kBlack, 0));
}

// Camera and picture share the point (3, 1), so the picture is centred on pixel (100, 50). Its 2
// units become 40 pixels, columns 80 to 119 and rows 30 to 69, which puts column 125 just outside.
TEST_F(RenderTest, CameraPositionAndSizeMoveTheWorld) {
  AddSprite("Picture", SpriteOf(QuartersTexture(20)), {3, 1, 0});
  camera->transform()->localPosition = {3.0f, 1.0f, -10.0f};
  camera->orthographicSize = 2.5f;  // twenty pixels a unit
  Render();
  EXPECT_TRUE(Near(target.PixelAt(90, 40), kRed));
  EXPECT_TRUE(Near(target.PixelAt(110, 60), kYellow));
  EXPECT_TRUE(Near(target.PixelAt(125, 50), kBackground));
}

TEST_F(RenderTest, TextureChangesShowAfterApply) {
  auto sprite = SpriteOf(SolidTexture(20, 20, kRed));
  AddSprite("Picture", sprite);
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kRed));
  // The red version has been drawn already, so the next frame shows whether the renderer keeps it
  // until Apply.
  for (Color32& p : sprite->texture->pixels()) p = kBlue;
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kRed));  // written, not yet applied
  sprite->texture->Apply();
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kBlue));
}

TEST_F(RenderTest, TexturesNoLongerDrawnAreDroppedAfterAWhile) {
  SpriteRenderer* kept = AddSprite("Kept", SpriteOf(SolidTexture(20, 20, kRed)), {-2, 0, 0});
  SpriteRenderer* gone = AddSprite("Gone", SpriteOf(SolidTexture(20, 20, kGreen)), {2, 0, 0});
  (void)kept;
  Render();
  EXPECT_EQ(scene.cachedTextureCount(), 2u);
  gone->SetEnabled(false);
  // Renders kKeepFrames - 1 frames without the green texture, one short of the limit; the single
  // Render after the loop reaches it. Were the limit 3, two frames here would keep the texture and
  // the third would drop it.
  for (std::uint64_t i = 0; i + 1 < SdlTextureCache::kKeepFrames; ++i) Render();
  EXPECT_EQ(scene.cachedTextureCount(), 2u);
  Render();
  EXPECT_EQ(scene.cachedTextureCount(), 1u);
  // Drawn again, it is uploaded again.
  gone->SetEnabled(true);
  Render();
  EXPECT_TRUE(Near(At({2.0f, 0.0f}), kGreen));
  EXPECT_EQ(scene.cachedTextureCount(), 2u);
}

// The same scales go to a plain sprite and to a mask, since either could spoil the rest of the
// frame. The green sprite at the origin must survive both.
TEST_F(RenderTest, BrokenTransformsDropTheirOwnDrawOnly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SpriteRenderer* broken = AddSprite("Broken", SpriteOf(SolidTexture(20, 20, kRed)), {-3, 0, 0});
  SpriteRenderer* masked = AddSprite("Masked", SpriteOf(SolidTexture(20, 20, kRed)), {3, 0, 0});
  // Shows only where no mask covers it, so red at (3, 0) proves that the mask there had no effect.
  masked->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  SpriteMask* mask = AddMask("Mask", SpriteOf(SolidTexture(20, 20, kWhite)), {3, 0, 0});
  AddSprite("Fine", SpriteOf(SolidTexture(20, 20, kGreen)));
  for (const glm::vec3 scale : {glm::vec3(nan, 1, 1), glm::vec3(1e9f, 1e9f, 1)}) {
    broken->transform()->localScale = scale;
    mask->transform()->localScale = scale;
    Render();
    EXPECT_TRUE(Near(At({-3.0f, 0.0f}), kBackground)) << scale.x;
    EXPECT_TRUE(Near(At({0.0f, 0.0f}), kGreen)) << scale.x;
  }
  // A broken mask covers nothing, so what shows outside masks shows.
  mask->transform()->localScale = glm::vec3(nan, 1, 1);
  Render();
  EXPECT_TRUE(Near(At({3.0f, 0.0f}), kRed));
  EXPECT_TRUE(Logged("off the screen"));
}

TEST_F(RenderTest, TextureThatLostItsPixelsIsNotDrawn) {
  // pixels() is writable: a texture emptied by mistake must not be read past its end.
  auto sprite = SpriteOf(SolidTexture(20, 20, kRed));
  AddSprite("Plain", sprite, {-3, 0, 0});
  SpriteRenderer* masked = AddSprite("Masked", SpriteOf(SolidTexture(20, 20, kGreen)), {3, 0, 0});
  masked->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  SpriteMask* mask = AddMask("Mask", SpriteOf(SolidTexture(20, 20, kWhite)), {3, 0, 0});
  // A first frame with whole textures, so that the next one meets broken pixels in textures
  // already drawn. The mask still works here and hides the green sprite.
  Render();
  EXPECT_TRUE(Near(At({-3.0f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({3.0f, 0.0f}), kBackground));
  sprite->texture->pixels().clear();
  sprite->texture->Apply();
  // Leaves 7 pixels where 20 x 20 = 400 belong: too few, yet not empty, unlike the cleared texture
  // above.
  mask->sprite->texture->pixels().resize(7);
  mask->sprite->texture->Apply();
  Render();
  EXPECT_TRUE(Near(At({-3.0f, 0.0f}), kBackground));
  EXPECT_TRUE(Near(At({3.0f, 0.0f}), kGreen));  // the broken mask covers nothing
  // Broken before it was ever drawn: nothing either.
  AddSprite("Fresh", SpriteOf(std::make_shared<Texture>(4, 4)), {-6, 0, 0})
      ->sprite->texture->pixels()
      .clear();
  Render();
  EXPECT_TRUE(Near(At({-6.0f, 0.0f}), kBackground));
}

TEST(OffscreenTargetTest, ReadsPixelsFromTheBottomLeftAndSavesThemAsPNG) {
  HeadlessPlatform platform;
  platform.SetQuiet(true);
  OffscreenTarget target({4, 3});
  ASSERT_TRUE(target.ok());
  SDL_SetRenderDrawColor(target.renderer(), 0, 0, 0, 255);
  SDL_RenderClear(target.renderer());
  SDL_SetRenderDrawColor(target.renderer(), 255, 0, 0, 255);
  SDL_RenderDrawPoint(target.renderer(), 0, 2);  // SDL's bottom-left, counting rows from the top
  EXPECT_TRUE(Near(target.PixelAt(0, 0), kRed, 0));
  EXPECT_TRUE(Near(target.PixelAt(0, 2), kBlack, 0));
  // Points outside the target, here one column too far right and one row too low, read as all
  // zeroes instead of failing.
  EXPECT_EQ(target.PixelAt(4, 0), Color32(0));
  EXPECT_EQ(target.PixelAt(0, -1), Color32(0));

  TempFolder folder;
  std::string error;
  ASSERT_TRUE(target.SavePNG(folder / "shot.png", error)) << error;
  SDL_Surface* loaded = IMG_Load((folder / "shot.png").c_str());
  ASSERT_NE(loaded, nullptr);
  // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, so index 0 below
  // is red whatever format the PNG loaded as.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 4);
  EXPECT_EQ(rgba->h, 3);
  // The surface holds its top row first, so the bottom of three rows is row 2. Stepping by pitch
  // allows for padding at the end of a row.
  const auto* bottomLeft = static_cast<const Uint8*>(rgba->pixels) + 2 * rgba->pitch;
  EXPECT_EQ(bottomLeft[0], 255);
  EXPECT_EQ(bottomLeft[1], 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);

  // SavePNG does not create folders; the error has to name the path that failed.
  EXPECT_FALSE(target.SavePNG(folder / "no/such/folder/shot.png", error));
  EXPECT_NE(error.find("no/such/folder/shot.png"), std::string::npos) << error;
}

TEST(OffscreenTargetTest, EmptySizeIsReportedNotCrashed) {
  HeadlessPlatform platform;
  platform.SetQuiet(true);
  // The target is not handed a platform, so this one must be current before the target is built
  // for its message to land in this log.
  SetCurrentPlatform(&platform);
  OffscreenTarget target({0, 10});
  EXPECT_FALSE(target.ok());
  EXPECT_EQ(target.PixelAt(0, 0), Color32(0));
  std::string error;
  EXPECT_FALSE(target.SavePNG("/tmp/never.png", error));
  EXPECT_FALSE(error.empty());
  // Only building the target logs; the failed read and save above add no lines of their own.
  ASSERT_EQ(platform.logLines().size(), 1u);
  EXPECT_NE(platform.logLines()[0].find("0x10"), std::string::npos);
  // Cleared while the platform still exists, so that no pointer to a local object outlives the
  // test.
  SetCurrentPlatform(nullptr);
  // A scene renderer over no target draws nothing and does not crash.
  HeadlessPlatform other;
  Runtime runtime(other);
  SceneRenderer scene(target.renderer());
  scene.Render(runtime, {0, 10});
}

}  // namespace
}  // namespace engine::testing
