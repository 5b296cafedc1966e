/*
 * Checks where SpriteRenderer puts a picture, how it colours it and what bounds it reports. The
 * pixel tests build sprites through the fixture, render, and compare the colours at world points;
 * placement, tint and slicing do so from tables of parameters, with each row run as its own test.
 * The bounds table renders nothing and gives each row a fresh runtime. Pictures are mostly 20 x 20
 * at ten pixels a unit, so an untransformed one covers -1..1.
 */
#include <cmath>
#include <vector>

#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// The defaults describe an upright picture at the origin, so a case names only what it changes.
// Those cases use designated initialisers, which must follow the order of declaration here: moving
// a field can stop the table from compiling.
struct Pose {
  glm::vec3 position{0.0f};
  float angle = 0.0f;  // degrees about z
  glm::vec2 scale{1.0f};
  bool flipX = false;
  bool flipY = false;
  glm::vec2 pivot{10.0f, 10.0f};  // logical pixels of the 20 x 20 picture
  float parentAngle = 0.0f;
};

using Probes = std::vector<std::pair<glm::vec2, Color32>>;  // colours expected at world points

// The name labels failures and also becomes part of the test's name, so it has to stay distinct
// from the others once its punctuation is replaced.
struct PlacementCase {
  const char* name;
  Pose pose;
  Probes expected;
};

class SpritePlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

// Flip and scale act about the pivot, then the object's turn and position apply, then the parent's
// turn. With the parent at 90 degrees, a local position of (2, 0) lands at (0, 2) and the colours
// turn along with it.
TEST_P(SpritePlacementTest, QuartersLandWhereTheTransformPutsThem) {
  const PlacementCase& c = GetParam();
  GameObject* parent = runtime.CreateGameObject("Parent");
  parent->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.pose.parentAngle});
  auto sprite = SpriteOf(QuartersTexture(20));
  // The pivot is the picture's point that sits on the object's position. With the pivot at (0, 0)
  // the picture covers 0..2, and flipX swings it over to -2..0.
  sprite->pivot = c.pose.pivot;
  SpriteRenderer* renderer = AddSprite("Picture", sprite, c.pose.position, parent->transform());
  renderer->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.pose.angle});
  renderer->transform()->localScale = glm::vec3(c.pose.scale, 1.0f);
  renderer->flipX = c.pose.flipX;
  renderer->flipY = c.pose.flipY;
  Render();
  for (const auto& [point, colour] : c.expected)
    EXPECT_TRUE(Near(At(point), colour)) << c.name << " at (" << point.x << ", " << point.y << ")";
}

// The colours expected half a unit down-left, down-right, up-left and up-right of a point.
Probes Quarters(glm::vec2 centre, Color32 bottomLeft, Color32 bottomRight, Color32 topLeft,
                Color32 topRight) {
  // Each quarter of the picture is 1 unit wide, so these offsets hit the quarters' centres when
  // the picture is neither stretched nor turned off the axes.
  return {{centre + glm::vec2(-0.5f, -0.5f), bottomLeft},
          {centre + glm::vec2(0.5f, -0.5f), bottomRight},
          {centre + glm::vec2(-0.5f, 0.5f), topLeft},
          {centre + glm::vec2(0.5f, 0.5f), topRight}};
}

Probes With(Probes probes, const Probes& more) {
  // The first list is taken by value, so appending changes only this copy.
  probes.insert(probes.end(), more.begin(), more.end());
  return probes;
}

const glm::vec2 kOrigin{0.0f};

// For a quarter turn left, (x, y) goes to (-y, x): red moves from bottom left to bottom right. At
// 45 degrees the probe (0.95, 0.95) lies inside the upright square but about 1.34 from the centre
// along the diagonal, past the turned edge at 1, so it must show the background.
INSTANTIATE_TEST_SUITE_P(
    Placements, SpritePlacementTest,
    ::testing::Values(
        PlacementCase{
            "upright", {}, With(Quarters(kOrigin, kRed, kGreen, kBlue, kYellow), {{{1.5f, 0}, kBackground}})},
        PlacementCase{"moved",
                      {.position = {3, 2, 0}},
                      With(Quarters({3, 2}, kRed, kGreen, kBlue, kYellow), {{{0.5f, 0.5f}, kBackground}})},
        PlacementCase{
            "turned a quarter left", {.angle = 90}, Quarters(kOrigin, kBlue, kRed, kYellow, kGreen)},
        PlacementCase{"turned half round", {.angle = 180}, Quarters(kOrigin, kYellow, kBlue, kGreen, kRed)},
        PlacementCase{"turned 45 degrees",
                      {.angle = 45},
                      {{{0, -0.9f}, kRed},
                       {{0.9f, 0}, kGreen},
                       {{-0.9f, 0}, kBlue},
                       {{0, 0.9f}, kYellow},
                       {{0.95f, 0.95f}, kBackground}}},
        PlacementCase{"stretched along x",
                      {.scale = {2, 1}},
                      {{{-1.5f, -0.5f}, kRed},
                       {{1.5f, 0.5f}, kYellow},
                       {{2.5f, 0}, kBackground},
                       {{0, 1.5f}, kBackground}}},
        PlacementCase{
            "x scale -1 mirrors", {.scale = {-1, 1}}, Quarters(kOrigin, kGreen, kRed, kYellow, kBlue)},
        PlacementCase{"flipX mirrors like x scale -1",
                      {.flipX = true},
                      Quarters(kOrigin, kGreen, kRed, kYellow, kBlue)},
        PlacementCase{
            "flipY turns it upside down", {.flipY = true}, Quarters(kOrigin, kBlue, kYellow, kRed, kGreen)},
        PlacementCase{
            "y scale -1 matches flipY", {.scale = {1, -1}}, Quarters(kOrigin, kBlue, kYellow, kRed, kGreen)},
        PlacementCase{"flipX undoes x scale -1",
                      {.scale = {-1, 1}, .flipX = true},
                      Quarters(kOrigin, kRed, kGreen, kBlue, kYellow)},
        // Mirrored, then turned: the picture comes out transposed.
        PlacementCase{"turned a quarter right and mirrored",
                      {.angle = -90, .flipX = true},
                      Quarters(kOrigin, kRed, kBlue, kGreen, kYellow)},
        PlacementCase{"flips about a corner pivot",
                      {.flipX = true, .pivot = {0, 0}},
                      {{{-0.5f, 0.5f}, kRed}, {{-1.5f, 0.5f}, kGreen}, {{0.5f, 0.5f}, kBackground}}},
        PlacementCase{"a turned parent carries its child",
                      {.position = {2, 0, 0}, .parentAngle = 90},
                      With(Quarters({0, 2}, kBlue, kRed, kYellow, kGreen), {{{2, 0}, kBackground}})}),
    [](const auto& info) {
      std::string name = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "flipX undoes x
      // scale -1" becomes flipX_undoes_x_scale__1. The cast is needed because isalnum is undefined
      // for a negative char.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

struct TintCase {
  glm::vec4 tint;
  Color32 texel;
  Color32 expected;
};

class SpriteTintTest : public RenderTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(SpriteTintTest, TintMultipliesAndAlphaBlendsOverTheBackground) {
  const TintCase& c = GetParam();
  // Upright, drawn as a copy of the texture; turned, as triangles: both tint alike.
  auto sprite = SpriteOf(SolidTexture(20, 20, c.texel));
  AddSprite("Upright", sprite, {-3, 0, 0})->color = c.tint;
  SpriteRenderer* turned = AddSprite("Turned", sprite, {3, 0, 0});
  turned->color = c.tint;
  turned->transform()->SetLocalEulerAngles({0, 0, 30});
  Render();
  // The tolerance of 4 leaves room for rounding, which may differ between the two ways of drawing.
  EXPECT_TRUE(Near(At({-3.0f, 0.0f}), c.expected, 4));
  EXPECT_TRUE(Near(At({3.0f, 0.0f}), c.expected, 4));
}

// A tint of 0.5 on a full channel gives 127.5, expected as 128. A texel alpha of 128 must blend
// like a tint alpha of 0.5: 128/255 of 255 plus the rest of 51 comes to about 153.
INSTANTIATE_TEST_SUITE_P(Tints, SpriteTintTest,
                         ::testing::Values(TintCase{{1, 1, 1, 1}, kWhite, kWhite},
                                           TintCase{{1, 0.5f, 0, 1}, kWhite, {255, 128, 0, 255}},
                                           TintCase{{0.5f, 1, 1, 1}, kYellow, {128, 255, 0, 255}},
                                           // Half alpha: halfway between the picture and the background (51).
                                           TintCase{{1, 1, 1, 0.5f}, kWhite, {153, 153, 153, 255}},
                                           TintCase{{1, 1, 1, 1}, {255, 255, 255, 128}, {153, 153, 153, 255}},
                                           TintCase{{1, 1, 1, 0}, kWhite, kBackground}));

// The untinted sprite sits between two tinted ones on the same texture, so a tint carried over
// from one draw to another would colour it.
TEST_F(RenderTest, RenderersSharingATextureKeepTheirOwnTints) {
  auto sprite = SpriteOf(SolidTexture(20, 20, kWhite));
  AddSprite("Red", sprite, {-2, 0, 0})->color = {1, 0, 0, 1};
  AddSprite("Plain", sprite, {0, 0, 0});
  AddSprite("Blue", sprite, {2, 0, 0})->color = {0, 0, 1, 1};
  Render();
  EXPECT_TRUE(Near(At({-2.0f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kWhite));
  EXPECT_TRUE(Near(At({2.0f, 0.0f}), kBlue));
}

// A 30 x 30 picture: a red frame 10 texels wide round a green middle.
std::shared_ptr<Sprite> FramedSprite() {
  // The green square fills exactly the middle slice left by the 10-pixel borders, so a probe's
  // colour tells whether it hit the border or the middle.
  auto texture = SolidTexture(30, 30, kRed);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) texture->SetPixel(x, y, kGreen);
  texture->Apply();
  auto sprite = SpriteOf(texture);
  sprite->border = {10, 10, 10, 10};
  return sprite;
}

struct SlicedCase {
  const char* name;
  SpriteDrawMode mode;
  // World units while the object's scale is 1; it matters only when the mode is sliced.
  glm::vec2 size;
  Probes expected;
};

class SlicedTest : public RenderTest, public ::testing::WithParamInterface<SlicedCase> {};

// Every case draws the same 3 x 3 unit framed picture, so differences in the result come from the
// mode and size alone.
TEST_P(SlicedTest, BordersKeepTheirSizeAndTheMiddleStretches) {
  const SlicedCase& c = GetParam();
  SpriteRenderer* renderer = AddSprite("Panel", FramedSprite());
  renderer->drawMode = c.mode;
  renderer->size = c.size;
  Render();
  for (const auto& [point, colour] : c.expected)
    EXPECT_TRUE(Near(At(point), colour)) << c.name << " at (" << point.x << ", " << point.y << ")";
}

// The panel's half size is 3.665 by 1.635, so both walks stay inside it. The horizontal one
// crosses the two vertical joins and the vertical one the two horizontal joins.
TEST_F(RenderTest, SlicesMeetWithoutASeamOffThePixelGrid) {
  // Edges of the nine slices fall between pixels here; a pixel of background between two
  // slices is a visible line through the panel.
  SpriteRenderer* renderer = AddSprite("Panel", FramedSprite(), {0.37f, 0.23f, 0.0f});
  renderer->drawMode = SpriteDrawMode::Sliced;
  renderer->size = {7.33f, 3.27f};
  Render();
  // A tolerance of 0 makes only the exact background colour count as a seam, so blended red and
  // green at a join is accepted.
  for (float x = 0.37f - 3.5f; x < 0.37f + 3.5f; x += 0.1f)
    EXPECT_FALSE(Near(At({x, 0.23f}), kBackground, 0)) << "seam at x " << x;
  for (float y = 0.23f - 1.5f; y < 0.23f + 1.5f; y += 0.1f)
    EXPECT_FALSE(Near(At({0.37f, y}), kBackground, 0)) << "seam at y " << y;
}

// If the wide panel were simply scaled from 3 x 3 to 8 x 4, green would end at x 1.33 and y 0.67,
// so green at (2.8, 0.8) shows that the borders kept their size. At 1 x 1 the borders, which want
// 2 units, shrink to 0.5 each, and the probes sit in the corner slices.
INSTANTIATE_TEST_SUITE_P(
    DrawModes, SlicedTest,
    ::testing::Values(
        // Borders stay 1 unit wide; the middle fills -3..3 by -1..1.
        SlicedCase{"wide",
                   SpriteDrawMode::Sliced,
                   {8, 4},
                   {{{-3.5f, 0.0f}, kRed},
                    {{3.5f, 0.0f}, kRed},
                    {{0.0f, 1.5f}, kRed},
                    {{0.0f, -1.5f}, kRed},
                    {{0.0f, 0.0f}, kGreen},
                    {{2.8f, 0.8f}, kGreen},
                    {{-2.8f, -0.8f}, kGreen},
                    {{4.3f, 0.0f}, kBackground},
                    {{0.0f, 2.3f}, kBackground}}},
        // Smaller than its borders: they shrink to share the size, no middle is left.
        SlicedCase{"smaller than the borders",
                   SpriteDrawMode::Sliced,
                   {1, 1},
                   {{{-0.25f, -0.25f}, kRed}, {{0.25f, 0.25f}, kRed}, {{0.7f, 0.0f}, kBackground}}},
        SlicedCase{"simple ignores the size",
                   SpriteDrawMode::Simple,
                   {8, 4},
                   {{{0.0f, 0.0f}, kGreen}, {{1.2f, 0.0f}, kRed}, {{1.7f, 0.0f}, kBackground}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// With the pivot in the bottom-left corner, the 6 x 2 panel covers 0..6 by 0..2 instead of being
// centred on the object. The two 1-unit borders use up the whole height, so no green is left.
TEST_F(RenderTest, SlicedSpritePlacesItsSizeAboutThePivot) {
  auto sprite = FramedSprite();
  sprite->pivot = {0.0f, 0.0f};  // bottom-left
  SpriteRenderer* renderer = AddSprite("Panel", sprite);
  renderer->drawMode = SpriteDrawMode::Sliced;
  renderer->size = {6.0f, 2.0f};
  Render();
  EXPECT_TRUE(Near(At({0.5f, 1.0f}), kRed));
  EXPECT_TRUE(Near(At({3.0f, 1.0f}), kRed));  // the middle is squashed to nothing in y
  EXPECT_TRUE(Near(At({5.5f, 0.5f}), kRed));
  EXPECT_TRUE(Near(At({-0.5f, 1.0f}), kBackground));
  EXPECT_TRUE(Near(At({6.5f, 1.0f}), kBackground));
  // The bounds follow the drawn rectangle and not the object's position, which is still the
  // origin.
  EXPECT_EQ(renderer->bounds().center, glm::vec3(3.0f, 1.0f, 0.0f));
}

// At two texels a pixel the texture is 40 x 20 logical pixels, so the rectangle starting at 20
// covers texels 40..80, all green. Read as texels, the same numbers would pick a red area.
TEST_F(RenderTest, SpriteReadsItsRectangleOfTheTextureInLogicalPixels) {
  // 80 x 40 texels at two texels per logical pixel: the left half red, the right half green.
  auto texture = SolidTexture(80, 40, kRed);
  for (int y = 0; y < 40; ++y)
    for (int x = 40; x < 80; ++x) texture->SetPixel(x, y, kGreen);
  texture->Apply();
  auto right = std::make_shared<Sprite>();
  right->texture = texture;
  right->texelsPerPixel = 2.0f;
  right->pixelsPerUnit = 10.0f;
  right->rect = {20, 0, 20, 20};
  right->pivot = {10, 10};
  SpriteRenderer* renderer = AddSprite("Right", right);
  Render();
  EXPECT_TRUE(Near(At({-0.9f, 0.0f}), kGreen));
  EXPECT_TRUE(Near(At({0.9f, 0.9f}), kGreen));
  EXPECT_TRUE(Near(At({1.1f, 0.0f}), kBackground));
  EXPECT_EQ(renderer->bounds().extents, glm::vec3(1.0f, 1.0f, 0.0f));

  // A rectangle that reaches past its texture shows the part on it, and the draw still happens.
  right->rect = {30, 0, 20, 20};
  Render();
  EXPECT_TRUE(Near(At({-0.5f, 0.0f}), kGreen));
  EXPECT_TRUE(Near(At({0.5f, 0.0f}), kBackground));
}

struct BoundsCase {
  const char* name;
  glm::vec3 position;
  float angle;
  glm::vec2 scale;
  bool flipX;
  glm::vec2 pivot;
  SpriteDrawMode mode;
  // Centre and then extents, which are half sizes: an upright 2 x 2 picture has extents of 1.
  Bounds expected;
};

TEST(SpriteRendererBounds, FitTheTransformedRectangle) {
  const float diagonal = std::sqrt(2.0f);
  // Turned by 45 degrees, the corners lie on the axes at the square root of 2 from the centre.
  // With scale (-1, -2) about a corner, 0..2 becomes -2..0 in x and -4..0 in y, so the centre
  // turns negative while the extents stay positive.
  const BoundsCase cases[] = {
      {"upright", {}, 0, {1, 1}, false, {10, 10}, SpriteDrawMode::Simple, {{0, 0, 0}, {1, 1, 0}}},
      {"moved and stretched",
       {3, 2, 4},
       0,
       {2, 1},
       false,
       {10, 10},
       SpriteDrawMode::Simple,
       {{3, 2, 4}, {2, 1, 0}}},
      {"turned 45 degrees",
       {},
       45,
       {1, 1},
       false,
       {10, 10},
       SpriteDrawMode::Simple,
       {{0, 0, 0}, {diagonal, diagonal, 0}}},
      {"mirrored about a corner pivot",
       {},
       0,
       {1, 1},
       true,
       {0, 0},
       SpriteDrawMode::Simple,
       {{-1, 1, 0}, {1, 1, 0}}},
      {"negative scale about a corner",
       {},
       0,
       {-1, -2},
       false,
       {0, 0},
       SpriteDrawMode::Simple,
       {{-1, -2, 0}, {1, 2, 0}}},
      {"sliced to its size",
       {1, 0, 0},
       0,
       {1, 1},
       false,
       {10, 10},
       SpriteDrawMode::Sliced,
       {{1, 0, 0}, {4, 1, 0}}},
  };
  for (const BoundsCase& c : cases) {
    // The runtime is built on the platform, so the platform is declared first and is destroyed
    // last.
    HeadlessPlatform platform;
    platform.SetQuiet(true);
    Runtime runtime(platform);
    GameObject* object = runtime.CreateGameObject("Picture");
    object->transform()->localPosition = c.position;
    object->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.angle});
    object->transform()->localScale = glm::vec3(c.scale, 1.0f);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = SpriteOf(SolidTexture(20, 20, kWhite));
    renderer->sprite->pivot = c.pivot;
    renderer->flipX = c.flipX;
    renderer->drawMode = c.mode;
    // Set for the simple cases too, whose expected extents show that it has no effect there.
    renderer->size = {8.0f, 2.0f};
    const Bounds b = renderer->bounds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.center[i], c.expected.center[i], 1e-4f) << c.name;
      EXPECT_NEAR(b.extents[i], c.expected.extents[i], 1e-4f) << c.name;
    }
  }
}

// The objects stand 3 units apart and the pictures are 2 wide, so no probe can catch a neighbour.
// The one visible sprite comes last and proves that the frame was drawn and that the earlier ones
// did not stop it.
TEST_F(RenderTest, NothingIsDrawnForAnEmptySpriteADisabledRendererOrAnInactiveObject) {
  // This sprite exists but has no texture set, while the next renderer has no sprite at all; the
  // two are separate cases.
  SpriteRenderer* empty = AddSprite("Empty", std::make_shared<Sprite>(), {-5, 0, 0});
  SpriteRenderer* none = AddSprite("None", nullptr, {-2, 0, 0});
  SpriteRenderer* disabled = AddSprite("Disabled", SpriteOf(SolidTexture(20, 20, kWhite)), {1, 0, 0});
  disabled->SetEnabled(false);
  SpriteRenderer* hidden = AddSprite("Hidden", SpriteOf(SolidTexture(20, 20, kWhite)), {4, 0, 0});
  hidden->gameObject()->SetActive(false);
  AddSprite("Shown", SpriteOf(SolidTexture(20, 20, kWhite)), {7, 0, 0});
  Render();
  for (float x : {-5.0f, -2.0f, 1.0f, 4.0f}) EXPECT_TRUE(Near(At({x, 0.0f}), kBackground)) << x;
  EXPECT_TRUE(Near(At({7.0f, 0.0f}), kWhite));
  // With nothing to draw, the bounds shrink to the object's own position.
  EXPECT_EQ(empty->bounds().center, glm::vec3(-5.0f, 0.0f, 0.0f));
  EXPECT_EQ(empty->bounds().extents, glm::vec3(0.0f));
  EXPECT_EQ(none->bounds().center, glm::vec3(-2.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace engine::testing
