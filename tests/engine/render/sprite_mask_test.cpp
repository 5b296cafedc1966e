/*
 * Renders small scenes and reads colours back at world points to check how masks cut sprites. Most
 * tests pair a white sprite over -2..2 with a mask whose left half is opaque, so white at a probe
 * means shown and the background colour means cut away. Objects stay in the runtime between
 * renders, so a table-driven test either sets again what its cases vary or destroys the case's
 * objects; the copy test lets its changes pile up on purpose. That test counts compositions
 * instead of looking at pixels.
 */
#include <functional>

#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// A mask picture 20 x 20 logical pixels (-1..1 at ten pixels a unit) whose left half is opaque.
std::shared_ptr<Sprite> LeftHalfMask(float texelsPerPixel = 1.0f, std::uint8_t alpha = 255) {
  // The texel count grows with the resolution so that the logical size stays put: at 3 texels a
  // pixel this is 60 x 60 texels with 30 opaque columns, still 2 units across.
  const int size = static_cast<int>(20 * texelsPerPixel);
  auto texture = std::make_shared<Texture>(size, size, TextureFormat::Alpha8);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size / 2; ++x) texture->SetPixel(x, y, {255, 255, 255, alpha});
  texture->Apply();
  return SpriteOf(texture, 10.0f, texelsPerPixel);
}

class SpriteMaskTest : public RenderTest {
 protected:
  // A white 40 x 40 sprite over -2..2.
  SpriteRenderer* AddMasked(SpriteMaskInteraction interaction, float texelsPerPixel = 1.0f) {
    // At 3 texels a pixel, 120 texels make 40 logical pixels, which is 4 units at ten pixels a
    // unit.
    const int size = static_cast<int>(40 * texelsPerPixel);
    SpriteRenderer* renderer =
        AddSprite("Masked", SpriteOf(SolidTexture(size, size, kWhite), 10.0f, texelsPerPixel));
    renderer->maskInteraction = interaction;
    return renderer;
  }
};

// Each case probes three regions: the mask's opaque half, its transparent half, and points beyond
// its rectangle to the left and above. The last two must agree, since a transparent mask texel
// counts the same as no mask there.
TEST_F(SpriteMaskTest, InteractionDecidesWhichSideOfTheMaskShows) {
  const struct {
    SpriteMaskInteraction interaction;
    Color32 insideMask, maskedOut, outsideMaskRect;
  } cases[] = {
      {SpriteMaskInteraction::None, kWhite, kWhite, kWhite},
      {SpriteMaskInteraction::VisibleInsideMask, kWhite, kBackground, kBackground},
      {SpriteMaskInteraction::VisibleOutsideMask, kBackground, kWhite, kWhite},
  };
  SpriteRenderer* renderer = AddMasked(SpriteMaskInteraction::None);
  AddMask("Mask", LeftHalfMask());
  for (const auto& c : cases) {
    renderer->maskInteraction = c.interaction;
    Render();
    const int mode = static_cast<int>(c.interaction);
    EXPECT_TRUE(Near(At({-0.5f, 0.0f}), c.insideMask)) << mode;
    EXPECT_TRUE(Near(At({0.5f, 0.0f}), c.maskedOut)) << mode;
    EXPECT_TRUE(Near(At({-1.5f, 0.0f}), c.outsideMaskRect)) << mode;
    EXPECT_TRUE(Near(At({-0.5f, 1.5f}), c.outsideMaskRect)) << mode;
  }
}

// The comparison is strict, as the rows on the boundary show: alpha 51 is exactly 0.2 of 255 and
// does not cover at a cut-off of 0.2, while 52 does. Likewise alpha 0 stays uncovered even at a
// cut-off of 0.
TEST_F(SpriteMaskTest, MaskCoversWhereItsAlphaIsAboveTheCutoff) {
  const struct {
    std::uint8_t alpha;
    float cutoff;
    bool covered;
  } cases[] = {
      {100, 0.2f, true}, {100, 0.5f, false}, {51, 0.2f, false},
      {52, 0.2f, true},  {0, 0.0f, false},   {1, 0.0f, true},
  };
  SpriteRenderer* renderer = AddMasked(SpriteMaskInteraction::VisibleInsideMask);
  (void)renderer;
  for (const auto& c : cases) {
    SpriteMask* mask = AddMask("Mask", LeftHalfMask(1.0f, c.alpha));
    mask->alphaCutoff = c.cutoff;
    Render();
    EXPECT_TRUE(Near(At({-0.5f, 0.0f}), c.covered ? kWhite : kBackground))
        << "alpha " << int(c.alpha) << " cut-off " << c.cutoff;
    // Masks add up, so a covering mask left from one case would keep the probe white in the next,
    // where it should be cut.
    runtime.DestroyImmediate(mask->gameObject());
  }
}

TEST_F(SpriteMaskTest, MasksAddUpAndOnlyActiveEnabledOnesCount) {
  AddMasked(SpriteMaskInteraction::VisibleInsideMask);
  SpriteMask* left = AddMask("Left", LeftHalfMask(), {-1, 0, 0});   // opaque over -2..-1
  SpriteMask* right = AddMask("Right", LeftHalfMask(), {1, 0, 0});  // opaque over 0..1
  Render();
  EXPECT_TRUE(Near(At({-1.5f, 0.0f}), kWhite));
  EXPECT_TRUE(Near(At({-0.5f, 0.0f}), kBackground));
  EXPECT_TRUE(Near(At({0.5f, 0.0f}), kWhite));
  EXPECT_TRUE(Near(At({1.5f, 0.0f}), kBackground));

  // One mask is switched off through its component and the other through its object, so both ways
  // of dropping out are covered.
  left->SetEnabled(false);
  right->gameObject()->SetActive(false);
  Render();
  // Inside no mask at all: nothing of it shows.
  for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) EXPECT_TRUE(Near(At({x, 0.0f}), kBackground)) << x;
}

// The masked sprite stays still while the mask's pose changes. A quarter turn left takes (x, y) to
// (-y, x), so the opaque x < 0 half ends up at y < 0; a stretch by 2 widens it to -2..0.
TEST_F(SpriteMaskTest, MaskFollowsItsOwnTransform) {
  AddMasked(SpriteMaskInteraction::VisibleInsideMask);
  SpriteMask* mask = AddMask("Mask", LeftHalfMask());
  const struct {
    const char* name;
    float angle;
    glm::vec2 scale;
    glm::vec2 shown, hidden;
  } cases[] = {
      {"upright", 0, {1, 1}, {-0.5f, 0.5f}, {0.5f, 0.5f}},
      // A quarter turn left puts the opaque half at the bottom.
      {"turned", 90, {1, 1}, {0.5f, -0.5f}, {0.5f, 0.5f}},
      {"mirrored", 0, {-1, 1}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
      {"stretched", 0, {2, 1}, {-1.5f, 0.5f}, {0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    // Angle and scale are both set for each case, so no pose leaks into the next one.
    mask->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.angle});
    mask->transform()->localScale = glm::vec3(c.scale, 1.0f);
    Render();
    EXPECT_TRUE(Near(At(c.shown), kWhite)) << c.name;
    EXPECT_TRUE(Near(At(c.hidden), kBackground)) << c.name;
  }
}

TEST_F(SpriteMaskTest, TexelResolutionOfEitherPictureDoesNotMoveTheCut) {
  const struct { float spriteTexels, maskTexels; } cases[] = {{1, 1}, {2, 1}, {1, 3}, {3, 2}};
  for (const auto& c : cases) {
    SpriteRenderer* renderer = AddMasked(SpriteMaskInteraction::VisibleInsideMask, c.spriteTexels);
    SpriteMask* mask = AddMask("Mask", LeftHalfMask(c.maskTexels));
    Render();
    // The probes sit half a logical pixel (0.05 units) either side of the mask's outer edge at -1
    // and its cut at 0, so a shift of one logical pixel at any of the resolutions would show.
    for (float y : {-0.9f, 0.0f, 0.9f}) {
      EXPECT_TRUE(Near(At({-0.95f, y}), kWhite)) << c.spriteTexels << " " << c.maskTexels;
      EXPECT_TRUE(Near(At({-0.05f, y}), kWhite)) << c.spriteTexels << " " << c.maskTexels;
      EXPECT_TRUE(Near(At({0.05f, y}), kBackground)) << c.spriteTexels << " " << c.maskTexels;
      EXPECT_TRUE(Near(At({-1.05f, y}), kBackground)) << c.spriteTexels << " " << c.maskTexels;
    }
    runtime.DestroyImmediate(renderer->gameObject());
    runtime.DestroyImmediate(mask->gameObject());
  }
}

TEST_F(SpriteMaskTest, SlicedSpriteIsCutWhereItIsDrawn) {
  SpriteRenderer* renderer = AddMasked(SpriteMaskInteraction::VisibleInsideMask);
  // Borders of 10 logical pixels take 1 unit at each end, so the middle 20 pixels spread over the
  // remaining 6 units, -3..3. The mask must cut by where the stretched pixels land, not by where
  // they lie in the picture.
  renderer->sprite->border = {10, 10, 10, 10};
  renderer->drawMode = SpriteDrawMode::Sliced;
  renderer->size = {8.0f, 2.0f};               // -4..4: the middle of the picture stretched
  AddMask("Mask", LeftHalfMask(), {1, 0, 0});  // opaque over 0..1
  Render();
  // The middle's texels are 0.3 units wide here; the probes sit on their centres.
  EXPECT_TRUE(Near(At({0.1f, 0.0f}), kWhite));
  EXPECT_TRUE(Near(At({0.7f, 0.0f}), kWhite));
  EXPECT_TRUE(Near(At({-0.2f, 0.0f}), kBackground));
  EXPECT_TRUE(Near(At({1.0f, 0.0f}), kBackground));
  EXPECT_TRUE(Near(At({-3.5f, 0.0f}), kBackground));
}

// The cases run in order on the same objects and build on each other: the pixel written in one row
// is what the next row applies. Moving the common parent keeps the mask's pose relative to the
// sprite, so the copy stays valid, and a tint does not enter into it.
TEST_F(SpriteMaskTest, CopyIsRemadeExactlyWhenWhatItDependsOnChanges) {
  SpriteRenderer* renderer = AddMasked(SpriteMaskInteraction::VisibleInsideMask);
  SpriteMask* mask = AddMask("Mask", LeftHalfMask());
  GameObject* both = runtime.CreateGameObject("Both");
  renderer->transform()->SetParent(both->transform());
  mask->transform()->SetParent(both->transform());

  const struct {
    const char* name;
    std::function<void()> change;
    bool remade;
  } cases[] = {
      {"nothing", [] {}, false},
      {"both moved together", [&] { both->transform()->localPosition += glm::vec3(1.0f, 0.5f, 0.0f); },
       false},
      {"mask pixels written but not applied", [&] { mask->sprite->texture->SetPixel(15, 10, kWhite); },
       false},
      {"mask pixels applied", [&] { mask->sprite->texture->Apply(); }, true},
      {"mask moved", [&] { mask->transform()->localPosition.x += 0.3f; }, true},
      {"masked sprite turned",
       [&] {
         renderer->transform()->SetLocalEulerAngles({0, 0, 10});
       },
       true},
      {"cut-off changed", [&] { mask->alphaCutoff = 0.9f; }, true},
      {"sprite pixels applied", [&] { renderer->sprite->texture->Apply(); }, true},
      {"tint changed",
       [&] {
         renderer->color = {1, 0, 0, 1};
       },
       false},
      {"flipped", [&] { renderer->flipX = true; }, true},
  };
  // Makes the first copy up front; otherwise the "nothing" case would count it.
  Render();
  for (const auto& c : cases) {
    const std::uint64_t before = renderer->composer().compositions();
    c.change();
    // The second render must reuse what the first one made, so a remade case counts exactly one
    // composition and not two.
    Render();
    Render();
    EXPECT_EQ(renderer->composer().compositions() - before, c.remade ? 1u : 0u) << c.name;
  }
}

TEST_F(SpriteMaskTest, PaintedMaskShowsOnTheNextFrame) {
  AddMasked(SpriteMaskInteraction::VisibleInsideMask);
  SpriteMask* mask = AddMask("Mask", LeftHalfMask());
  // Rendering before painting means a cut copy already exists, so the later probe shows that the
  // applied pixels replace it.
  Render();
  EXPECT_TRUE(Near(At({0.5f, 0.5f}), kBackground));
  // Paint the right half's top quarter, as a finger does on the tracing page.
  Texture& texture = *mask->sprite->texture;
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) texture.SetPixel(x, y, kWhite);
  texture.Apply();
  Render();
  EXPECT_TRUE(Near(At({0.5f, 0.5f}), kWhite));
  EXPECT_TRUE(Near(At({0.5f, -0.5f}), kBackground));
}

// The mask's picture is opaque red and no sprite is there to be cut, so any trace of the mask
// being drawn would show at the centre.
TEST_F(SpriteMaskTest, MasksDrawNothingOfTheirOwn) {
  AddMask("Mask", SpriteOf(SolidTexture(20, 20, kRed)));
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kBackground));
}

}  // namespace
}  // namespace engine::testing
