/*
 * Runs SpriteAssets over the art fixtures and over content folders the tests write themselves. A
 * path goes to Get, which returns a sprite laid out from its folder's manifest or from the
 * picture, and the tests compare layout, texels and logged lines. Sprites are cached per runtime
 * and let go after a scene load once nothing holds them; the copies a SceneRenderer uploads are
 * counted apart from that. The later tests follow vector art as it is rasterised on demand and
 * sharpened, partly on the shared RasterWorker, whose swap setting outlives a test and has to be
 * put back.
 */
#include "engine/assets/sprite_assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/raster_worker.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/assets/assets_fixture.h"

namespace engine::testing {
namespace {

// The texel under a logical point of a sprite (from its bottom-left).
Color32 At(const Sprite& sprite, glm::vec2 logical) {
  // Logical pixels times texels per pixel, cut down to whole texels: (5, 15) at 3 texels a pixel
  // is texel (15, 45). Since the point is logical, the same probe works at any sharpness.
  const glm::ivec2 texel(logical * sprite.texelsPerPixel);
  return sprite.texture->GetPixel(texel.x, texel.y);
}

// Transparent texels may keep a colour (the rasteriser bleeds edges into them); only alpha counts.
::testing::AssertionResult Same(Color32 actual, Color32 expected) {
  // With an expected alpha of 0 only the actual alpha is compared; otherwise all four channels
  // must match exactly.
  if (expected.a == 0 ? actual.a == 0 : actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                       << int(actual.b) << ", " << int(actual.a) << ")";
}

struct TexelProbe {
  glm::vec2 logical;
  Color32 colour;
};

struct LoadCase {
  const char* path;
  // Left, bottom, width and height in logical pixels, not texels.
  glm::vec4 rect;
  // In logical pixels, where the manifest gives fractions of the size: the centre of a 30 x 10
  // picture is (15, 5).
  glm::vec2 pivot;
  float pixelsPerUnit;
  float texelsPerPixel;
  glm::vec4 border;
  // Size of the texture, which is the rect's size times texelsPerPixel: 40 x 20 at 3 gives 120 x
  // 60.
  glm::ivec2 texels;
  std::vector<TexelProbe> probes;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.path; }

// AssetsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SpriteLoadTest : public AssetsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SpriteLoadTest, TakesItsLayoutFromTheManifestOrThePicture) {
  const LoadCase& c = GetParam();
  const std::shared_ptr<Sprite> sprite = assets().Get(c.path);
  ASSERT_NE(sprite, nullptr);
  // Without a texture the checks below would dereference null. The last logged line is shown as
  // the likely reason.
  ASSERT_NE(sprite->texture, nullptr) << (log().empty() ? "" : log().back());
  // A good picture must load without a word, so a new warning in the loader also fails this test.
  EXPECT_TRUE(log().empty()) << log().front();
  EXPECT_EQ(sprite->name, c.path);
  EXPECT_EQ(sprite->rect, c.rect);
  EXPECT_EQ(sprite->pivot, c.pivot);
  EXPECT_EQ(sprite->pixelsPerUnit, c.pixelsPerUnit);
  EXPECT_FLOAT_EQ(sprite->texelsPerPixel, c.texelsPerPixel);
  EXPECT_EQ(sprite->border, c.border);
  EXPECT_EQ(sprite->texture->format(), TextureFormat::RGBA32);
  EXPECT_EQ(glm::ivec2(sprite->texture->width(), sprite->texture->height()), c.texels);
  for (const TexelProbe& probe : c.probes)
    EXPECT_TRUE(Same(At(*sprite, probe.logical), probe.colour))
        << "at " << probe.logical.x << ", " << probe.logical.y;
}

// The PNG probes trace like this: tiles.png has 2 texels a pixel, so the point (1.5, 0.5) is texel
// (3, 1), the right end of the upper row. In plain.svg the point (0.2, 0.2) is texel (0, 0), a
// corner the shape leaves transparent.
INSTANTIATE_TEST_SUITE_P(Fixtures, SpriteLoadTest,
                         ::testing::Values(
                             // Every key of an entry; quarters coral and leaf on top, deep sky and sun below.
                             LoadCase{"art/quads.svg",
                                      {0, 0, 40, 20},
                                      {10, 0},
                                      50,
                                      3,
                                      {4, 2, 6, 3},
                                      {120, 60},
                                      {{{5, 5}, {0x4B, 0xA3, 0xE3, 255}},
                                       {{35, 5}, {0xFF, 0xD2, 0x3F, 255}},
                                       {{5, 15}, {0xFF, 0x6F, 0x59, 255}},
                                       {{35, 15}, {0x3B, 0xB2, 0x73, 255}}}},
                             // No entry: the viewBox's size, centre pivot, 100 ppu, twice as sharp.
                             LoadCase{"art/plain.svg",
                                      {0, 0, 30, 10},
                                      {15, 5},
                                      100,
                                      2,
                                      {0, 0, 0, 0},
                                      {60, 20},
                                      {{{15, 5}, {0x9B, 0x5D, 0xE5, 255}}, {{0.2f, 0.2f}, {0, 0, 0, 0}}}},
                             // 4x2 pixels declared 2x1: two texels per pixel; straight alpha kept as stored.
                             LoadCase{"art/tiles.png",
                                      {0, 0, 2, 1},
                                      {2, 1},
                                      100,
                                      2,
                                      {0, 0, 0, 0},
                                      {4, 2},
                                      {{{0, 0.5f}, {255, 0, 0, 255}},
                                       {{0, 0}, {0, 0, 255, 255}},
                                       {{1, 0}, {255, 255, 255, 255}},
                                       {{1.5f, 0.5f}, {255, 128, 0, 128}},
                                       {{1.5f, 0}, {0, 0, 0, 0}}}},
                             // RGB without alpha, no entry: its pixels are its logical size.
                             LoadCase{"art/dots.png",
                                      {0, 0, 3, 1},
                                      {1.5f, 0.5f},
                                      100,
                                      1,
                                      {0, 0, 0, 0},
                                      {3, 1},
                                      {{{0, 0}, Color32(29, 53, 87, 255)},
                                       {{2, 0}, Color32(241, 91, 181, 255)}}}));

TEST_F(AssetsTest, APathGivesTheSameSpriteForTheRuntimesLife) {
  const std::shared_ptr<Sprite> first = assets().Get("art/quads.svg");
  // Frames passing without a scene load must not empty the cache.
  runner.Step(3);
  EXPECT_EQ(assets().Get("art/quads.svg"), first);
  // Other spellings of a path lead to the same cache entry, so a picture is not loaded twice for a
  // stray "./" or "//".
  EXPECT_EQ(assets().Get("art/./quads.svg"), first);
  EXPECT_EQ(assets().Get("art//quads.svg"), first);
  EXPECT_NE(assets().Get("art/plain.svg"), first);

  // The cache belongs to a runtime, not to the process: a second runtime over the same folder
  // makes its own sprite and its own texture.
  HeadlessRunner other({1280, 720}, PENNY_TEST_FIXTURES);
  other.platform().SetQuiet(true);
  const std::shared_ptr<Sprite> theirs = other.runtime().Service<SpriteAssets>().Get("art/quads.svg");
  EXPECT_NE(theirs, first);
  EXPECT_NE(theirs->texture->id(), first->texture->id());
}

// After a scene load the cache lets go of what nothing holds; what a loaded object or a kept
// root shows stays the same sprite, and a missing picture is still logged once.
TEST_F(TempContentTest, AfterALoadOnlyPicturesSomethingHoldsStay) {
  // Builds the JSON of one scene object with a SpriteRenderer for the picture; kept adds the key
  // that carries the object over into the next scene.
  const auto shows = [](const char* name, const char* picture, bool kept = false) {
    return std::string(R"({"name": ")") + name + R"(", )" + (kept ? R"("keepAcrossLoads": true, )" : "") +
           R"("components": [{"type": "SpriteRenderer", "sprite": ")" + picture + R"("}]})";
  };
  content.Write("scenes/First_a.json", R"({"objects": [)" + shows("Left", "art/quads.svg") + ", " +
                                           shows("Both", "art/plain.svg") + ", " +
                                           shows("Kept", "art/dots.png", true) + ", " +
                                           shows("Lost", "art/nowhere.svg") + "]}");
  content.Write("scenes/Second_a.json", R"({"objects": [)" + shows("Both", "art/plain.svg") + ", " +
                                            shows("Lost", "art/nowhere.svg") + "]}");
  ASSERT_TRUE(runner.LoadScene("First_a"));
  runner.Step(2);
  // Weak pointers, because a shared_ptr in the test would itself count as a holder and keep the
  // picture in the cache.
  const std::weak_ptr<Sprite> left = assets().Get("art/quads.svg");
  const std::weak_ptr<Sprite> both = assets().Get("art/plain.svg");
  const std::weak_ptr<Sprite> kept = assets().Get("art/dots.png");
  // Watched apart from its sprite: the sprite could go while something else still held the texels.
  const std::weak_ptr<Texture> leftTexture = left.lock()->texture;
  ASSERT_NE(leftTexture.lock(), nullptr);
  EXPECT_EQ(Logged("art/nowhere.svg"), 1);

  // Not within the frame of the load: the scene left is freed at its end.
  runner.runtime().scenes().LoadScene("Second_a");
  runner.Step(1);
  EXPECT_TRUE(left.expired());
  EXPECT_TRUE(leftTexture.expired());
  ASSERT_FALSE(both.expired());
  // An expired weak_ptr does not come back, so this shows that plain.svg was held right through
  // the load and not read a second time.
  EXPECT_EQ(assets().Get("art/plain.svg"), both.lock());
  // Second_a does not mention dots.png; only the object kept from the first scene still holds it.
  ASSERT_FALSE(kept.expired());
  EXPECT_EQ(assets().Get("art/dots.png"), kept.lock());

  // Asked for again, a picture let go is read again, whole.
  const std::shared_ptr<Sprite> again = assets().Get("art/quads.svg");
  ASSERT_NE(again->texture, nullptr);
  // At 3 texels a pixel the lower left quarter is 60 x 30 texels, so (10, 10) lies well inside the
  // sky colour.
  EXPECT_EQ(again->texture->GetPixel(10, 10), Color32(0x4B, 0xA3, 0xE3, 255));
  runner.runtime().scenes().LoadScene("First_a");
  runner.Step(2);
  // This time the test holds the sprite itself, so the load must leave it in the cache.
  EXPECT_EQ(assets().Get("art/quads.svg"), again);
  // The missing picture has now been asked for by three scene loads and is still logged once: the
  // note of a failure survives the clearing that follows a load.
  EXPECT_EQ(Logged("art/nowhere.svg"), 1);
}

// The first frame drawn after a load frees the copies of every picture it did not draw, those
// still held (by a kept object) too; the pictures the new page shares stay uploaded.
TEST_F(TempContentTest, TheFirstFrameOfANewPageFreesTheCopiesOfTheOldOnesPictures) {
  const std::string camera =
      R"({"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]})";
  content.Write(
      "scenes/First_a.json",
      R"({"objects": [)" + camera +
          R"(, {"name": "Old", "components": [{"type": "SpriteRenderer", "sprite": "art/quads.svg"}]},
                    {"name": "Both", "components": [{"type": "SpriteRenderer", "sprite": "art/plain.svg"}]},
                    {"name": "Kept", "keepAcrossLoads": true,
                     "components": [{"type": "SpriteRenderer", "sprite": "art/dots.png"}]}]})");
  content.Write(
      "scenes/Second_a.json",
      R"({"objects": [)" + camera +
          R"(, {"name": "Both", "components": [{"type": "SpriteRenderer", "sprite": "art/plain.svg"}]}]})");
  OffscreenTarget target({200, 100});
  SceneRenderer scene(target.renderer());
  // One step of the runtime, then one draw. The scene change asked for before it is carried out in
  // the step, so this draw is already the new page's first.
  const auto frame = [&] {
    runner.Step(1);
    scene.Render(runner.runtime(), target.size());
  };
  ASSERT_TRUE(runner.LoadScene("First_a"));
  frame();
  // One copy each for quads.svg, plain.svg and dots.png.
  ASSERT_EQ(scene.cachedTextureCount(), 3u);
  // No longer drawn, but held: a copy of it would otherwise stay for a while.
  runner.Get<SpriteRenderer>("Kept")->SetEnabled(false);
  frame();
  // Without a scene load a picture that is no longer drawn keeps its copy, so the drop to 1
  // further down comes from the load.
  ASSERT_EQ(scene.cachedTextureCount(), 3u);

  // Kept for comparing addresses only; it neither holds the texture nor is dereferenced.
  const Texture* shared = assets().Get("art/plain.svg")->texture.get();
  runner.runtime().scenes().LoadScene("Second_a");
  frame();
  // Only plain.svg is drawn on the new page. The copy of dots.png goes too, although the kept
  // object still holds its sprite.
  EXPECT_EQ(scene.cachedTextureCount(), 1u);
  EXPECT_EQ(assets().Get("art/plain.svg")->texture.get(), shared);
  // Drawn again, a picture let go is uploaded again.
  runner.Get<SpriteRenderer>("Kept")->SetEnabled(true);
  frame();
  // plain.svg and, uploaded anew, dots.png.
  EXPECT_EQ(scene.cachedTextureCount(), 2u);
}

struct FailureCase {
  const char* path;
  // Part of the logged line; the rest of the line may change without breaking the test.
  const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class SpriteFailureTest : public AssetsTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed picture is a sprite without texture and with a zero rect, not a null pointer, so
// callers test sprite->texture.
TEST_P(SpriteFailureTest, LogsOnceAndGivesAnEmptySprite) {
  const FailureCase& c = GetParam();
  const std::shared_ptr<Sprite> sprite = assets().Get(c.path);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, nullptr);
  EXPECT_EQ(sprite->rect, glm::vec4(0.0f));
  EXPECT_EQ(sprite->name, c.path);
  // Exactly one line, which also rules out a second report from the manifest lookup.
  ASSERT_EQ(log().size(), 1u);
  EXPECT_NE(log()[0].find(std::string("sprite \"") + c.path + "\""), std::string::npos) << log()[0];
  EXPECT_NE(log()[0].find(c.reason), std::string::npos) << log()[0];

  // The empty sprite is cached like a good one. That is what keeps the log at one line however
  // often the path is asked for.
  EXPECT_EQ(assets().Get(c.path), sprite);
  EXPECT_EQ(log().size(), 1u);
}

// These fail at different stages: the path is refused by its text, the file is not found, its kind
// is not a picture, or its content cannot be read. Each stage has its own reason, and all of them
// end in the same empty sprite.
INSTANTIATE_TEST_SUITE_P(Paths, SpriteFailureTest,
                         ::testing::Values(FailureCase{"art/missing.svg", "no such file"},
                                           FailureCase{"../x.svg", "refused: a path that climbs out"},
                                           FailureCase{"art/../../CMakeLists.txt",
                                                       "refused: a path that climbs out"},
                                           FailureCase{"/etc/passwd", "refused: an absolute path"},
                                           FailureCase{"", "refused: an empty path"},
                                           FailureCase{"art/manifest.json", "not a PNG or SVG picture"},
                                           FailureCase{"art/broken.svg", "no <svg> element"},
                                           FailureCase{"art/scribble.svg", "no <svg> element"},
                                           FailureCase{"art/broken.png", "cannot decode"}));

// Both pictures share one folder and so one manifest. Its problem must be logged when it is first
// read, not again for the second picture.
TEST_F(AssetsTest, ABrokenManifestIsLoggedOnceAndItsPicturesTakeTheDefaults) {
  const std::shared_ptr<Sprite> star = assets().Get("art/broken_manifest/star.svg");
  const std::shared_ptr<Sprite> moon = assets().Get("art/broken_manifest/moon.svg");
  ASSERT_EQ(log().size(), 1u);
  EXPECT_NE(log()[0].find("art/broken_manifest/manifest.json: malformed JSON"), std::string::npos)
      << log()[0];
  for (const std::shared_ptr<Sprite>& sprite : {star, moon}) {
    ASSERT_NE(sprite->texture, nullptr);
    // The pictures' own size of 16 x 16, with the pivot at its centre, (8, 8).
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 16, 16));
    EXPECT_EQ(sprite->pivot, glm::vec2(8, 8));
    EXPECT_EQ(sprite->texelsPerPixel, 2.0f);
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
  }
}

// The rasteriser takes x2="1" as one pixel of user space: the whole shape is the end colour.
TEST_F(AssetsTest, AGradientInPlainFractionsIsWarnedAboutAndIsDrawnFlat) {
  const std::shared_ptr<Sprite> flat = assets().Get("art/gradient_fraction.svg");
  ASSERT_EQ(Logged("sprite \"art/gradient_fraction.svg\": gradient \"sunset\": x1=\"0\" y1=\"0\" x2=\"1\" "
                   "y2=\"0\" as plain numbers"),
            1)
      << log().size();
  ASSERT_NE(flat->texture, nullptr);
  // Two points near opposite ends of the gradient have the same colour, so the picture really is
  // flat, as the warning says.
  EXPECT_EQ(At(*flat, {6, 5}), At(*flat, {34, 5}));

  const std::shared_ptr<Sprite> smooth = assets().Get("art/gradient_percent.svg");
  // Still the one line from the first picture: percentages bring no warning.
  EXPECT_EQ(log().size(), 1u);
  const Color32 left = At(*smooth, {6, 5});
  const Color32 right = At(*smooth, {34, 5});
  // Red on the left and blue on the right. The bounds are loose because the points lie a little
  // inside the ends, where the colours are already mixed.
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 60);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 60);
}

// Layout problems found once the picture is decoded, in a content folder of the test's own.
struct LayoutCase {
  // Also becomes the last part of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  const char* file;     // under art/ of the content folder
  const char* picture;  // SVG text; null: a copy of tiles.png
  const char* entry;    // manifest entry, JSON
  const char* logged;   // part of the one line logged; null: nothing is
  // The whole texture, including clear bands around a picture that does not fill the declared
  // size.
  glm::ivec2 texels;
  float texelsPerPixel;
  glm::vec4 border;
  // Positions are in texels from the bottom-left, not logical pixels as in TexelProbe.
  std::vector<std::pair<glm::ivec2, Color32>> texelColours;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class SpriteLayoutTest : public TempContentTest, public ::testing::WithParamInterface<LayoutCase> {};

// Twice as wide as high, so that a square size in the manifest cannot fit it.
constexpr const char* kRedBar =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' "
    "fill='#FF0000'/></svg>";

TEST_P(SpriteLayoutTest, KeepsTheRectangleDeclaredAndSaysWhatItChanged) {
  const LayoutCase& c = GetParam();
  // Written before the picture for a reason: Write creates art/sub, and copy_file further down
  // does not create folders. The entry is keyed by the bare file name, since a manifest speaks for
  // its own folder.
  content.Write("art/sub/manifest.json", std::string("{\"") + c.file + "\": " + c.entry + "}");
  if (c.picture)
    content.Write(std::string("art/sub/") + c.file, c.picture);
  else
    std::filesystem::copy_file(content.path() + "/art/tiles.png", content.path() + "/art/sub/" + c.file);

  // Manifest and picture must both be in place by now, because the result of the first Get is
  // cached.
  const std::shared_ptr<Sprite> sprite = assets().Get(std::string("art/sub/") + c.file);
  ASSERT_NE(sprite->texture, nullptr) << (log().empty() ? "" : log().back());
  // A case with a text expects that one line; a null means the layout was taken without any
  // remark.
  if (c.logged) {
    ASSERT_EQ(log().size(), 1u);
    EXPECT_NE(log()[0].find(c.logged), std::string::npos) << log()[0];
  } else {
    EXPECT_TRUE(log().empty()) << log().front();
  }
  // Sizes that come out broken are rounded up: 33 x 17 at 1.5 is 49.5 x 25.5 and gives 50 x 26
  // texels.
  EXPECT_EQ(glm::ivec2(sprite->texture->width(), sprite->texture->height()), c.texels);
  // Normally the manifest's scale or the default of 2, but lowered where the texture would exceed
  // 4096 texels. A width of 5000 at 2 would need 10000, so the scale becomes 4096 / 5000 = 0.8192,
  // and the height of 10 gives 8.192, rounded up to 9.
  EXPECT_FLOAT_EQ(sprite->texelsPerPixel, c.texelsPerPixel);
  // A border whose opposite sides do not fit is dropped whole: 25 + 20 = 45 is more than the width
  // of 40, so all four become 0. Sides that fill the picture exactly, 20 + 20 = 40 and 10 + 10 =
  // 20, are kept.
  EXPECT_EQ(sprite->border, c.border);
  for (const auto& [texel, colour] : c.texelColours)
    EXPECT_TRUE(Same(sprite->texture->GetPixel(texel.x, texel.y), colour)) << texel.x << ", " << texel.y;
}

constexpr Color32 kRed(255, 0, 0, 255);
// Same compares only the alpha for this one, so a clear texel may hold any colour.
constexpr Color32 kClear(0, 0, 0, 0);

// The square cases put the picture in the middle of the declared size. The 40 x 20 bar in 40 x 40
// is 80 x 40 texels in a texture of 80 x 80, leaving 20 clear rows below and above, so rows 5 and
// 75 are clear and row 40 is red. The 4 x 2 PNG in 4 x 4 fills rows 1 and 2, with rows 0 and 3
// clear.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteLayoutTest,
    ::testing::Values(
        LayoutCase{
            "SquareForAWideSvg",
            "bar.svg",
            kRedBar,
            "{\"size\": [40, 40]}",
            "the size 40x40 does not keep the picture's proportions (40x20); it is drawn centred inside",
            {80, 80},
            2,
            {0, 0, 0, 0},
            {{{40, 40}, kRed}, {{40, 5}, kClear}, {{40, 75}, kClear}}},
        LayoutCase{"SquareForAWidePng",
                   "tiles.png",
                   nullptr,
                   "{\"size\": [4, 4]}",
                   "does not keep the picture's proportions",
                   {4, 4},
                   1,
                   {0, 0, 0, 0},
                   {{{0, 2}, kRed}, {{0, 1}, Color32(0, 0, 255, 255)}, {{0, 0}, kClear}, {{0, 3}, kClear}}},
        LayoutCase{"RoundingSaysNothing",
                   "odd.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='33' height='17'>"
                   "<rect width='33' height='17' fill='#FF0000'/></svg>",
                   "{\"rasterScale\": 1.5}",
                   nullptr,
                   {50, 26},
                   1.5f,
                   {0, 0, 0, 0},
                   {{{25, 13}, kRed}}},
        LayoutCase{"BorderWiderThanThePicture",
                   "bar.svg",
                   kRedBar,
                   "{\"border\": [25, 0, 20, 0]}",
                   "the border is wider than the picture (40x20)",
                   {80, 40},
                   2,
                   {0, 0, 0, 0},
                   {}},
        LayoutCase{"BorderThatFits",
                   "bar.svg",
                   kRedBar,
                   "{\"border\": [20, 10, 20, 10]}",
                   nullptr,
                   {80, 40},
                   2,
                   {20, 10, 20, 10},
                   {}},
        LayoutCase{"TooLargeToRasteriseAsAsked",
                   "long.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='5000' height='10'>"
                   "<rect width='5000' height='10' fill='#FF0000'/></svg>",
                   "{}",
                   "more than 4096 texels across; rasterised at 0.8192",
                   {4096, 9},
                   0.8192f,
                   {0, 0, 0, 0},
                   {{{4000, 4}, kRed}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(AssetsTest, AnSvgIsRasterisedWhenItsPixelsAreFirstNeeded) {
  const std::shared_ptr<Sprite> sprite = assets().Get("art/quads.svg");
  ASSERT_NE(sprite->texture, nullptr);
  // Get has laid the sprite out and given it a texture, but nothing has been rasterised yet.
  EXPECT_FALSE(sprite->texture->painted());
  EXPECT_GT(sprite->texture->width(), 0);
  // Called for its effect only: reading a texel makes the texture paint itself.
  sprite->texture->GetPixel(0, 0);
  EXPECT_TRUE(sprite->texture->painted());
}

// Renderers ask for finer copies of vector art (Sprite::SharpenTo); the copy shows the same
// picture over the same logical rectangle, within the texel cap. A PNG is what it is.
TEST_F(AssetsTest, AnSvgIsDrawnAgainFinerWithinTheTexelCapAndAPngIsNot) {
  const std::shared_ptr<Sprite> quads = assets().Get("art/quads.svg");  // 40 x 20 at 3 texels a pixel
  ASSERT_TRUE(quads->rasterise);
  // The cap counts texels along the longer side, here 40, so the finest scale is kMaxTexels / 40.
  EXPECT_FLOAT_EQ(quads->maxTexelsPerPixel, SpriteAssets::kMaxTexels / 40.0f);
  const glm::vec4 rect = quads->rect;
  const glm::vec2 pivot = quads->pivot;
  // 40 x 20 at 8 texels a pixel gives 320 x 160. Rect and pivot are logical and must not move, or
  // the sprite would change its place or size on the screen.
  ASSERT_TRUE(quads->SharpenTo(8.0f));
  EXPECT_EQ(glm::ivec2(quads->texture->width(), quads->texture->height()), glm::ivec2(320, 160));
  EXPECT_EQ(quads->rect, rect);
  EXPECT_EQ(quads->pivot, pivot);
  // Top-left coral, bottom-right green, as at the manifest's scale (texels from the bottom-left).
  EXPECT_TRUE(Same(quads->texture->GetPixel(40, 120), Color32(0xFF, 0x6F, 0x59, 255)));
  // Texel (280, 40) at 8 texels a pixel is the logical point (35, 5), and (40, 120) above is (5,
  // 15).
  EXPECT_TRUE(Same(quads->texture->GetPixel(280, 40), Color32(0xFF, 0xD2, 0x3F, 255)));
  // Asking for more than the cap allows still succeeds while there is room to grow, and stops at
  // the cap. Once there, a further request returns false and changes nothing.
  ASSERT_TRUE(quads->SharpenTo(1000.0f));
  EXPECT_EQ(quads->texture->width(), SpriteAssets::kMaxTexels);
  EXPECT_FALSE(quads->SharpenTo(2000.0f)) << "at the cap";

  EXPECT_FALSE(assets().Get("art/tiles.png")->rasterise);
}

// Pictures rasterised on the worker threads, the frame not waiting for them.
class SwappedWhenReadyTest : public TempContentTest {
 protected:
  // A static setting, shared by every test in the process, so the destructor has to undo it.
  SwappedWhenReadyTest() { RasterWorker::SetSwapWhenReady(true); }
  ~SwappedWhenReadyTest() override {
    // Settled first, so that no job of this test is still under way when the setting changes back
    // and the runner and its folder are taken down.
    RasterWorker::Shared().Settle();
    RasterWorker::SetSwapWhenReady(false);
  }
  // The probes are logical points, so one helper checks both the coarse and the sharp texture.
  static void ExpectQuadsCorners(const Sprite& sprite) {
    EXPECT_TRUE(Same(At(sprite, {5, 15}), Color32(0xFF, 0x6F, 0x59, 255))) << "top-left";
    EXPECT_TRUE(Same(At(sprite, {35, 5}), Color32(0xFF, 0xD2, 0x3F, 255))) << "bottom-right";
  }
};

TEST_F(SwappedWhenReadyTest, ALargePictureIsShownCoarseFirstThenSwappedForTheSharpOneWhenDone) {
  const std::shared_ptr<Sprite> quads = assets().Get("art/quads.svg");
  const glm::vec4 rect = quads->rect;
  // 40 x 20 at 24 texels a pixel and more: large enough that the first frame should not wait.
  ASSERT_TRUE(quads->SharpenTo(24.0f));
  ASSERT_TRUE(quads->sharpening());
  // May be finer than the 24 asked for, so the later checks are worked out from this value.
  const float sharp = quads->pendingTexelsPerPixel;
  EXPECT_GE(sharp, 24.0f);
  // The coarse copy has a quarter of the texels each way: with 24 pending it would have 6 a pixel
  // and be 240 texels wide.
  EXPECT_FLOAT_EQ(quads->texelsPerPixel, sharp / 4.0f);
  // The small amount taken off before rounding up keeps float noise from adding a texel: 240.0001
  // must give 240, not 241.
  EXPECT_EQ(quads->texture->width(), static_cast<int>(std::ceil(40 * sharp / 4.0f - 1e-3f)));
  ExpectQuadsCorners(*quads);
  const std::uint64_t coarseId = quads->texture->id();
  EXPECT_FALSE(quads->SharpenTo(48.0f)) << "nothing more is asked while a copy is on its way";

  // Settle only waits for the raster to be finished; TakeSharper then puts it into the sprite.
  RasterWorker::Shared().Settle();
  EXPECT_TRUE(quads->TakeSharper());
  EXPECT_FALSE(quads->sharpening());
  EXPECT_NE(quads->texture->id(), coarseId) << "a new texture, so a redraw sees the swap";
  EXPECT_FLOAT_EQ(quads->texelsPerPixel, sharp);
  EXPECT_EQ(quads->texture->width(), static_cast<int>(std::ceil(40 * sharp - 1e-3f)));
  EXPECT_EQ(quads->rect, rect);
  ExpectQuadsCorners(*quads);

  // Shown, its pixels let go as a renderer holds them: never coarse again, nor rasterised afresh.
  ASSERT_TRUE(quads->texture->ReleasePixels());
  const std::shared_ptr<Texture> shown = quads->texture;
  // The sharpness asked for is already there, so neither a new texture nor a new job may come of
  // it.
  EXPECT_FALSE(quads->SharpenTo(sharp));
  EXPECT_EQ(quads->texture, shown);
  EXPECT_FALSE(quads->sharpening());

  // It stays on the screen until the sharper copy is done.
  EXPECT_FALSE(quads->SharpenTo(48.0f));
  EXPECT_EQ(quads->texture, shown);
  EXPECT_TRUE(quads->sharpening());
  RasterWorker::Shared().Settle();
  EXPECT_TRUE(quads->TakeSharper());
  EXPECT_GE(quads->texelsPerPixel, 48.0f);
}

TEST_F(SwappedWhenReadyTest, ASmallPictureIsWaitedForAndNeverShownCoarse) {
  const std::shared_ptr<Sprite> quads = assets().Get("art/quads.svg");
  // 320 x 160 is 51,200 texels, against at least 960 x 480 = 460,800 in the test above. At this
  // size SharpenTo waits, and the sharp texture is in place when it returns.
  ASSERT_TRUE(quads->SharpenTo(8.0f));  // 320 x 160 texels
  EXPECT_FALSE(quads->sharpening());
  EXPECT_EQ(quads->texture->width(), 320);
  ExpectQuadsCorners(*quads);
}

TEST_F(AssetsTest, ASourceMakesThePicturesOfItsFolderOnceAndNamesWhatItLacks) {
  int made = 0;
  // The function gets the path without the prefix: "made/dot" arrives as "dot". Returning null
  // says that the source has no such picture.
  assets().AddSource("made/", [&made](const std::string& rest) -> std::shared_ptr<Sprite> {
    if (rest != "dot") return nullptr;
    ++made;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>(2, 2);
    return sprite;
  });
  const std::shared_ptr<Sprite> dot = assets().Get("made/dot");
  // The path is tidied before the source is asked, and the sprite is cached like one from a file,
  // so the function makes it only once.
  EXPECT_EQ(assets().Get("made/./dot"), dot);
  EXPECT_NE(dot->texture, nullptr);
  EXPECT_EQ(made, 1);

  // A name the source lacks ends like a missing file: an empty sprite, not null, and one logged
  // line with the path.
  const std::shared_ptr<Sprite> lacking = assets().Get("made/star");
  ASSERT_NE(lacking, nullptr);
  EXPECT_EQ(lacking->texture, nullptr);
  EXPECT_EQ(Logged("made/star"), 1);
  // Other folders still come from files.
  EXPECT_EQ(Logged("art/"), 0);
}

}  // namespace
}  // namespace engine::testing
