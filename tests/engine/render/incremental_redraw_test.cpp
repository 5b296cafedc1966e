// A frame drawn only where it differs from the last must give the pixels of a frame drawn whole.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtx/io.hpp>

#include "engine/particles/particle_system.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/material.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_composer.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Blends along the diagonal, so neighbours along a row or column differ and a copy that is shifted
// or scaled wrongly can show. For 64 x 32, t runs from 0 to 94 / 96 in the far corner.
std::shared_ptr<Texture> Gradient(int width, int height, Color32 from, Color32 to) {
  auto texture = std::make_shared<Texture>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float t = (x + y) / float(width + height);
      const glm::vec4 c = glm::mix(glm::vec4(from), glm::vec4(to), t);
      texture->SetPixel(x, y, Color32(c));
    }
  texture->Apply();
  return texture;
}

// Distances are taken from texel centres, hence the 0.5. For size 24 the radius is 12, and texels
// between 4.8 and 12 from the centre get the colour. The hole and the corners are transparent, so
// whatever lies behind must be redrawn there too.
std::shared_ptr<Texture> Ring(int size, Color32 colour) {
  auto texture = std::make_shared<Texture>(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      texture->SetPixel(x, y, d < r && d > r * 0.4f ? colour : Color32(0));
    }
  texture->Apply();
  return texture;
}

// Two renderers draw the same scene into targets of their own: `scene` redraws only what changed,
// and `whole` draws everything each time and serves as the reference.
class IncrementalRedrawTest : public RenderTest {
 protected:
  IncrementalRedrawTest() { whole.SetIncremental(false); }

  // Draws the frame both ways and says where they differ first.
  ::testing::AssertionResult Same(glm::ivec2 size = kScreen) {
    // Both draw the same state of the runtime, one after the other with no change between them, so
    // a difference can only come from how they draw.
    scene.Render(runtime, size);
    whole.Render(runtime, size);
    int differing = 0;
    std::string first;
    // Compares the full target even when `size` is smaller, so stale pixels outside a shrunken
    // screen are caught as well.
    for (int y = 0; y < kScreen.y; ++y)
      for (int x = 0; x < kScreen.x; ++x) {
        const Color32 a = target.PixelAt(x, y), b = wholeTarget.PixelAt(x, y);
        if (a == b) continue;
        // Text is built for the first differing pixel only; the rest are just counted.
        if (differing++ == 0) {
          std::ostringstream where;
          where << "(" << x << ", " << y << "): " << glm::ivec4(a) << " drawn in parts, " << glm::ivec4(b)
                << " whole";
          first = where.str();
        }
      }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first at " << first;
  }

  // Must be declared before `whole`, which draws through this target's renderer.
  OffscreenTarget wholeTarget{kScreen};
  SceneRenderer whole{wholeTarget.renderer()};
};

TEST_F(IncrementalRedrawTest, EveryKindOfChangeGivesTheWholeFramesPixels) {
  // With both renderers in the same mode, the comparisons below would pass without testing
  // anything.
  ASSERT_TRUE(scene.incremental());
  ASSERT_FALSE(whole.incremental());
  // A sky stretched over the screen (a fitted copy), boards, a turned picture (triangles), a sliced
  // panel, a masked picture and a desaturated one.
  SpriteRenderer* sky =
      AddSprite("Sky", SpriteOf(Gradient(64, 32, {90, 160, 230, 255}, {200, 230, 255, 255})), {0, 0, 5});
  sky->transform()->localScale = {3.2f, 3.2f, 1.0f};
  SpriteRenderer* board =
      AddSprite("Board", SpriteOf(SolidTexture(40, 30, {240, 200, 120, 255})), {-4, 0, 1});
  SpriteRenderer* mover = AddSprite("Mover", SpriteOf(Ring(24, kRed)), {-8, -3, 0});
  mover->sortingOrder = 2;
  SpriteRenderer* turned = AddSprite("Turned", SpriteOf(QuartersTexture(16)), {5, 2, 0});
  turned->transform()->SetLocalEulerAngles({0, 0, 30});
  SpriteRenderer* panel = AddSprite("Panel", SpriteOf(Gradient(12, 12, kGreen, kBlue)), {4, -3, 0});
  panel->sprite->border = {4, 4, 4, 4};
  panel->drawMode = SpriteDrawMode::Sliced;
  panel->size = {4.0f, 2.0f};
  SpriteRenderer* masked = AddSprite("Masked", SpriteOf(SolidTexture(30, 30, kBlue)), {-4, 0, 0});
  masked->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  SpriteMask* mask = AddMask("Mask", SpriteOf(Ring(20, kWhite)), {-5, 0, 0});
  SpriteRenderer* grey = AddSprite("Grey", SpriteOf(QuartersTexture(20)), {7, -2, 0});
  // A material of its own, so the later saturation step reaches this picture alone.
  grey->material = std::make_shared<Material>();
  const auto other = SpriteOf(Ring(18, kYellow));
  // Filled in by the step that starts the sparkles; the steps after it use the pointer.
  ParticleSystem* sparkles = nullptr;

  // The steps run in this order and build on one another, so the scene is not reset between them.
  // A step moved or removed can change what the later ones cover: the sparkle steps need "sparkles
  // start" before them, and nothing after "an object is destroyed" may use `grey`.
  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"the first frame", [] {}},
      {"nothing changes", [] {}},
      {"a picture moves",
       [&] {
         mover->transform()->localPosition = {-6, -2.5f, 0};
       }},
      {"it moves across a board and the masked picture",
       [&] {
         mover->transform()->localPosition = {-4.3f, 0.2f, 0};
       }},
      {"it turns and grows",
       [&] {
         mover->transform()->SetLocalEulerAngles({0, 0, 17});
         mover->transform()->localScale = {1.4f, 1.2f, 1};
       }},
      {"it fades", [&] { mover->color.a = 0.5f; }},
      {"it is tinted",
       [&] {
         mover->color = {1, 0.5f, 0.2f, 0.8f};
       }},
      {"it changes picture", [&] { mover->sprite = other; }},
      {"it goes", [&] { mover->gameObject()->SetActive(false); }},
      {"it comes back", [&] { mover->gameObject()->SetActive(true); }},
      {"it is switched off", [&] { mover->SetEnabled(false); }},
      {"and on", [&] { mover->SetEnabled(true); }},
      {"it goes under the board", [&] { mover->sortingOrder = -1; }},
      {"the board goes over the turned picture",
       [&] {
         // Moves and changes its order in one step, so both the place it left and the place it now
         // covers must be drawn again.
         board->transform()->localPosition = {4.5f, 2, 1};
         board->sortingOrder = 1;
       }},
      {"the mask moves",
       [&] {
         mask->transform()->localPosition = {-3.5f, 0.5f, 0};
       }},
      {"the mask is painted",
       [&] {
         // These texels lie in the ring's hole: for size 20 the hole reaches 4 from the centre,
         // and the farthest of them is about 2.1 away. Painting them white opens the mask where it
         // was closed.
         Texture& paint = *mask->sprite->texture;
         for (int y = 8; y < 12; ++y)
           for (int x = 8; x < 12; ++x) paint.SetPixel(x, y, kWhite);
         // Names only the painted texels, from 8 up to 11 both ways. The rectangle must cover all
         // that was written, since it tells the renderer how much to refresh.
         paint.Apply(TexelRect{8, 8, 4, 4});
       }},
      {"the mask is switched off", [&] { mask->SetEnabled(false); }},
      {"the masked one shows outside",
       [&] {
         mask->SetEnabled(true);
         masked->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
       }},
      {"a picture loses its colour", [&] { grey->material->SetFloat("_Saturation", 0.2f); }},
      {"a texture is written over",
       [&] {
         Texture& texels = *board->sprite->texture;
         for (int x = 0; x < 10; ++x) texels.SetPixel(x, 5, kBlack);
         // No rectangle is given, so the whole texture counts as changed although only ten texels
         // are.
         texels.Apply();
       }},
      {"a corner of the stretched sky is painted",
       [&] {
         Texture& texels = *sky->sprite->texture;
         for (int y = 2; y < 6; ++y)
           for (int x = 3; x < 9; ++x) texels.SetPixel(x, y, kRed);
         // Matches the loops: x from 3 to 8 is 6 wide and y from 2 to 5 is 4 high. The sky is
         // stretched, so these few texels cover a larger patch of the screen.
         texels.Apply(TexelRect{3, 2, 6, 4});
       }},
      {"a corner of the turned picture is painted",
       [&] {
         Texture& texels = *turned->sprite->texture;
         for (int y = 10; y < 14; ++y)
           for (int x = 1; x < 4; ++x) texels.SetPixel(x, y, kWhite);
         // Here the texel rectangle lands turned on the screen, so the area to redraw has to
         // contain the tilted patch and not just a box of the same size.
         texels.Apply(TexelRect{1, 10, 3, 4});
       }},
      {"the sliced panel grows",
       [&] {
         panel->size = {5.5f, 2.5f};
       }},
      {"the turned picture flips", [&] { turned->flipX = true; }},
      {"a group lifts the panel over everything",
       [&] {
         // The group changes the drawing order without touching the panel's own sortingOrder, and
         // the move puts the panel over the board's old place and the masked picture.
         panel->gameObject()->AddComponent<SortingGroup>()->sortingOrder = 5;
         panel->transform()->localPosition = {-3.8f, 0.2f, 0};
       }},
      {"sparkles start",
       [&] {
         GameObject* object = runtime.CreateGameObject("Sparkles");
         object->transform()->localPosition = {2, 0, 0};
         sparkles = object->AddComponent<ParticleSystem>();
         sparkles->rateOverTime = 60.0f;
         sparkles->startLifetime = 0.5f;
         sparkles->startSize = 0.6f;
         sparkles->sortingOrder = 3;
         // Five frames are a sixth of a second, time for about ten particles at 60 a second, so
         // there is something to see before the first comparison.
         for (int i = 0; i < 5; ++i) runtime.Frame(1.0f / 30.0f);
       }},
      {"sparkles fly", [&] { runtime.Frame(1.0f / 30.0f); }},
      {"sparkles fly on", [&] { runtime.Frame(1.0f / 30.0f); }},
      {"sparkles end",
       [&] {
         sparkles->Stop(true, true);
         // One more frame after the stop, so the system has run its update before the frames are
         // compared.
         runtime.Frame(1.0f / 30.0f);
       }},
      {"an object is destroyed",
       [&] {
         runtime.DestroyImmediate(grey->gameObject());
         // The renderer went with its object, so the pointer is cleared rather than left dangling
         // for the steps that follow.
         grey = nullptr;
       }},
      {"the camera pans",
       [&] {
         // Moving the camera shifts the whole picture, though no object in the scene has changed.
         camera->transform()->localPosition = {0.7f, -0.3f, -10};
       }},
      {"the background colour changes",
       [&] {
         camera->backgroundColor = {0.1f, 0.3f, 0.2f, 1};
       }},
      {"the sky goes", [&] { sky->gameObject()->SetActive(false); }},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_TRUE(Same()) << step.name;
  }
  // The comparison means something only if frames were drawn in parts, and a still frame draws
  // nothing.
  EXPECT_GT(scene.partialFrames(), 10u);
  // A still frame counts as one drawn in parts, with no parts: the counter goes up by one and no
  // pixels are drawn.
  const std::uint64_t partial = scene.partialFrames();
  EXPECT_TRUE(Same());
  EXPECT_EQ(scene.partialFrames(), partial + 1);
  EXPECT_EQ(scene.lastDrawnPixels(), 0);
}

TEST_F(IncrementalRedrawTest, ASmallerScreenAndANewSceneAreDrawnWhole) {
  SpriteRenderer* picture = AddSprite("Picture", SpriteOf(Ring(30, kGreen)), {2, 1, 0});
  AddSprite("Back", SpriteOf(SolidTexture(100, 50, {200, 100, 50, 255})), {0, 0, 1});
  EXPECT_TRUE(Same());
  // A partial frame first, so that the renderer holds a remembered frame when the size changes.
  picture->transform()->localPosition = {1, 1, 0};
  EXPECT_TRUE(Same());
  // The screen shrinks to part of the target and grows back: all of it is drawn again.
  EXPECT_TRUE(Same({120, 80}));
  // A move at the smaller size, so drawing in parts is checked there too, before the screen grows
  // back.
  picture->transform()->localPosition = {0, 0, 0};
  EXPECT_TRUE(Same({120, 80}));
  EXPECT_TRUE(Same());
  // Everything is replaced, as a scene load does.
  const std::vector<GameObject*> roots = runtime.roots();
  // Walks over a copy of the list, because destroying a root changes the runtime's own. The camera
  // stays, since there would be nothing to draw with otherwise.
  for (GameObject* root : roots)
    if (!root->GetComponent<Camera>()) runtime.DestroyImmediate(root);
  // New objects may be given the addresses of destroyed ones, so the renderer must not take this
  // picture for one it remembers.
  AddSprite("New", SpriteOf(Ring(40, kBlue)), {-3, 0, 0});
  EXPECT_TRUE(Same());
}

// A mask painted in a rectangle remakes only the texels under it: the copy must be what a copy
// made from scratch gives, for a sprite turned and scaled against its mask and for a sliced one.
TEST_F(RenderTest, AMaskPaintedInPartsGivesTheCopyMadeWhole) {
  auto source = Gradient(40, 30, kRed, kBlue);
  auto sprite = SpriteOf(source);
  // The border matters only to the sliced layout, where corners, edges and middle are scaled
  // differently and a dab must be mapped through each piece.
  sprite->border = {6, 5, 6, 5};
  auto paint = std::make_shared<Texture>(32, 32);
  paint->Apply();
  SpriteMask* mask = AddMask("Mask", SpriteOf(paint), {0.5f, -0.3f, 0});
  mask->transform()->SetLocalEulerAngles({0, 0, 20});
  mask->transform()->localScale = {1.3f, 0.9f, 1};
  const SpriteMask* masks[] = {mask};
  glm::mat3 world(1.0f);
  // The columns turn the sprite by about 24 degrees and shrink it slightly, and the third moves
  // it. The mask is turned by 20 degrees and scaled unevenly, so a rectangle on the mask is not a
  // rectangle on the sprite.
  world[0] = {0.9f, 0.4f, 0};
  world[1] = {-0.4f, 0.9f, 0};
  world[2] = {0.2f, 0.1f, 1};
  const struct {
    const char* name;
    SpriteLayout layout;
    bool inside;
  } layouts[] = {
      {"simple, inside", SpriteLayout::Simple(*sprite, false, false), true},
      {"mirrored, outside", SpriteLayout::Simple(*sprite, true, false), false},
      {"sliced", SpriteLayout::Sliced(*sprite, {6.0f, 2.5f}, false, true), true},
  };
  // The third dab runs off the mask: 28 + 10 is 38 on a texture 32 wide. The fourth touches the
  // last row, 31, so edges are covered as well.
  const TexelRect dabs[] = {{3, 4, 6, 6}, {14, 20, 5, 9}, {28, 0, 10, 4}, {0, 29, 3, 3}, {12, 12, 8, 8}};
  for (const auto& l : layouts) {
    // The layouts share one mask texture, so it is emptied before each; the dabs then add up
    // within a layout.
    for (Color32& p : paint->pixels()) p = Color32(0);
    paint->Apply();
    // Kept across all dabs of a layout, so it can reuse its earlier copy and remake only the part
    // under each dab.
    SpriteComposer kept;
    const CompositionInput input{source.get(), l.layout.ClippedTo({40, 30}), world, 1.0f, true, l.inside,
                                 masks};
    // The first composition, on an empty mask, gives the copy that the dabs then patch.
    kept.Compose(input);
    for (const TexelRect& dab : dabs) {
      for (int y = dab.y; y < dab.y + dab.h; ++y)
        for (int x = dab.x; x < dab.x + dab.w; ++x) paint->SetPixel(x, y, kWhite);
      paint->Apply(dab);
      const std::uint64_t before = kept.compositions();
      const std::vector<Color32> partly = kept.Compose(input).pixels();
      // Has no earlier copy, so it must compose everything and gives the reference.
      SpriteComposer fresh;
      EXPECT_EQ(partly, fresh.Compose(input).pixels()) << l.name << ", dab at " << dab.x << ", " << dab.y;
      // Exactly one more composition: the dab was noticed, and it was handled in a single pass.
      EXPECT_EQ(kept.compositions(), before + 1) << l.name;
    }
  }
}

TEST(DamageBetween, BoxesOfWhatChangedCameOrWentOrSwapped) {
  // Made-up addresses that serve only as identities. They point to no object, so neither this test
  // nor DamageBetween may read through them.
  const Renderer* a = reinterpret_cast<const Renderer*>(0x10);
  const Renderer* b = reinterpret_cast<const Renderer*>(0x20);
  const Renderer* c = reinterpret_cast<const Renderer*>(0x30);
  // The boxes are apart from one another, so each expected rectangle can be traced to one item.
  const PixelRect boxA{0, 0, 10, 10}, boxB{50, 50, 10, 10}, boxC{100, 0, 10, 10}, moved{0, 30, 10, 10};
  using Items = std::vector<DrawnItem>;
  // The fingerprint stands for everything about an item's look: the same number means unchanged.
  // Fields not set here keep their defaults.
  const auto Item = [](const Renderer* renderer, std::uint64_t print, PixelRect box) {
    DrawnItem item;
    item.renderer = renderer;
    item.fingerprint = print;
    item.box = box;
    return item;
  };
  // Moving needs the old box and the new one, while coming or going needs only one. When two items
  // swap, one of their boxes is enough, because any pixel where the order matters lies in both.
  // When c goes from last to first, the boxes of a and b are expected, since c's overlap with
  // either lies inside them.
  const struct {
    const char* name;
    Items before, after;
    std::vector<PixelRect> damage;
  } cases[] = {
      {"nothing changed", {Item(a, 1, boxA), Item(b, 2, boxB)}, {Item(a, 1, boxA), Item(b, 2, boxB)}, {}},
      {"one changed", {Item(a, 1, boxA), Item(b, 2, boxB)}, {Item(a, 1, boxA), Item(b, 3, boxB)}, {boxB}},
      {"one moved",
       {Item(a, 1, boxA), Item(b, 2, boxB)},
       {Item(a, 1, moved), Item(b, 2, boxB)},
       {boxA, moved}},
      {"one came", {Item(a, 1, boxA)}, {Item(a, 1, boxA), Item(c, 5, boxC)}, {boxC}},
      {"one went", {Item(a, 1, boxA), Item(c, 5, boxC)}, {Item(a, 1, boxA)}, {boxC}},
      {"two swapped",
       {Item(a, 1, boxA), Item(b, 2, boxB), Item(c, 3, boxC)},
       {Item(b, 2, boxB), Item(a, 1, boxA), Item(c, 3, boxC)},
       {boxA}},
      {"the last went first",
       {Item(a, 1, boxA), Item(b, 2, boxB), Item(c, 3, boxC)},
       {Item(c, 3, boxC), Item(a, 1, boxA), Item(b, 2, boxB)},
       {boxA, boxB}},
  };
  for (const auto& c : cases) {
    std::vector<PixelRect> damage = DamageBetween(c.before, c.after);
    // The order of the result is not part of what is checked, so both lists are sorted. Two boxes
    // share x = 0, and y then decides between them.
    auto order = [](const PixelRect& p, const PixelRect& q) {
      return std::tie(p.x, p.y) < std::tie(q.x, q.y);
    };
    std::sort(damage.begin(), damage.end(), order);
    std::vector<PixelRect> expected = c.damage;
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(damage, expected) << c.name;
  }
}

// Every pixel of `inputs` is in exactly one of `merged`.
void ExpectCoveredOnce(const std::vector<PixelRect>& inputs, const std::vector<PixelRect>& merged,
                       const char* name) {
  // Takes in the merged rectangles too, so that one reaching beyond the inputs still falls inside
  // the grids below.
  PixelRect all;
  for (const PixelRect& r : inputs) all = all.United(r);
  for (const PixelRect& r : merged) all = all.United(r);
  // One cell for each pixel of `all`: `wanted` is a yes or no, `drawn` a count.
  std::vector<int> wanted(static_cast<std::size_t>(all.area()), 0), drawn(wanted.size(), 0);
  const auto mark = [&all](std::vector<int>& grid, const PixelRect& r, bool count) {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        // Row by row from the corner of `all`. With the corner at 0, 0 and a width of 388, pixel
        // 5, 2 is cell 2 x 388 + 5 = 781.
        int& cell = grid[static_cast<std::size_t>(y - all.y) * all.w + (x - all.x)];
        // Inputs may overlap, so they just set 1; merged rectangles are counted, so an overlap
        // between them gives 2.
        cell = count ? cell + 1 : 1;
      }
  };
  for (const PixelRect& r : inputs) mark(wanted, r, false);
  for (const PixelRect& r : merged) mark(drawn, r, true);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // A pixel that no input covers may be drawn once, as merging can take in gaps, but not twice.
    EXPECT_LE(drawn[i], 1) << name << ": a pixel drawn twice";
    if (wanted[i]) {
      EXPECT_EQ(drawn[i], 1) << name << ": a changed pixel left out";
    }
    // Stops at the first bad pixel, as one wrong rectangle would otherwise report thousands.
    if (drawn[i] > 1 || (wanted[i] && !drawn[i])) return;
  }
}

// Adds the areas up, so it equals the pixels covered only when the rectangles do not overlap. The
// sum is a long long to leave room for many large ones.
long long AreaOf(const std::vector<PixelRect>& rects) {
  long long area = 0;
  for (const PixelRect& r : rects) area += r.area();
  return area;
}

TEST(MergeRects, OverlapsBecomeOneAndTheListStaysShort) {
  // Overlapping and touching rectangles merge; apart ones stay apart.
  EXPECT_EQ(MergeRects({{0, 0, 10, 10}, {5, 5, 10, 10}}, 8), (std::vector<PixelRect>{{0, 0, 15, 15}}));
  // These share the edge at x = 10 without overlapping. Their union is exactly the two together,
  // so joining them draws no extra pixel.
  EXPECT_EQ(MergeRects({{0, 0, 10, 10}, {10, 0, 5, 10}}, 8), (std::vector<PixelRect>{{0, 0, 15, 10}}));
  // The empty rectangle must vanish: it neither counts towards the two nor stretches one of them
  // to the origin.
  EXPECT_EQ(MergeRects({{0, 0, 10, 10}, {50, 0, 10, 10}, {}}, 8).size(), 2u);
  // Past the limit the nearest go together, and what is left never overlaps.
  std::vector<PixelRect> many;
  // Each is 8 wide and starts 20 after the last, so none touch. Getting from twenty to four is
  // then due to the limit alone.
  for (int i = 0; i < 20; ++i) many.push_back({i * 20, (i % 3) * 40, 8, 8});
  const std::vector<PixelRect> merged = MergeRects(many, 4);
  EXPECT_LE(merged.size(), 4u);
  ExpectCoveredOnce(many, merged, "twenty small ones");
}

TEST(MergeRects, LargeBoxesThatOverlapALittleAreNotDrawnAsTheirUnion) {
  // Things floating side by side: their boxes overlap at the edges, and the union of them all
  // would be most of the screen.
  std::vector<PixelRect> row;
  // Neighbours share 10 columns and 140 rows. Together they cover 713000 pixels, while their
  // union, 1750 x 660, has 1155000.
  for (int i = 0; i < 6; ++i) row.push_back({i * 290, (i % 2) * 260, 300, 400});
  std::vector<PixelRect> crowd;
  // Three rows of four, with every second row shifted by 300. Boxes in one row are 120 apart, and
  // rows overlap by 30, so each box meets only its neighbours above and below.
  for (int i = 0; i < 12; ++i) crowd.push_back({(i % 4) * 600 + (i / 4) * 300, (i / 4) * 330, 480, 360});
  const struct {
    const char* name;
    std::vector<PixelRect> rects;
    // With 16 allowed there is room to split overlapping boxes into pieces. With 6 for the crowd
    // of twelve, some gaps have to be drawn, so that row is held only to the limit and to covering
    // each pixel once.
    std::size_t maxRects;
    bool tight;  // few enough that nothing needs merging
  } cases[] = {
      {"two across a corner", {{0, 0, 100, 100}, {90, 90, 100, 100}}, 16, true},
      {"a cross", {{0, 40, 200, 20}, {90, 0, 20, 100}}, 16, true},
      {"a row of six", row, 16, true},
      {"a crowd of twelve", crowd, 16, true},
      {"a crowd of twelve, few rectangles", crowd, 6, false},
  };
  for (const auto& c : cases) {
    const std::vector<PixelRect> merged = MergeRects(c.rects, c.maxRects);
    EXPECT_LE(merged.size(), c.maxRects) << c.name;
    ExpectCoveredOnce(c.rects, merged, c.name);
    PixelRect all;
    for (const PixelRect& r : c.rects) all = all.United(r);
    // Well under their union: the gaps between them are not drawn.
    if (c.tight) {
      // For the cross, the bars cover 4000 + 2000 - 400 = 5600 pixels of a union of 20000, far
      // below the 18000 allowed here.
      EXPECT_LT(AreaOf(merged), all.area() * 9 / 10) << c.name;
    }
  }
  // Two barely overlapping: what is drawn is the pixels they cover, not their union's.
  const std::vector<PixelRect> corner = MergeRects({{0, 0, 100, 100}, {90, 90, 100, 100}}, 16);
  // Two squares of 10000 less the shared 10 x 10 give 19900, while the union, 190 x 190, would be
  // 36100. The small overlapping pair in the test above does become its union, 225 pixels for 175
  // covered, so the choice depends on how much is wasted.
  EXPECT_EQ(AreaOf(corner), 2 * 100 * 100 - 10 * 10);
}

}  // namespace
}  // namespace engine::testing
