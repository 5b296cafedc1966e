/*
 * Loads the tracing scenes and checks that they run without logging, have their parts set, draw in
 * the right order and fit the screen in several window shapes. The letter case is a static
 * setting, so a test that needs a certain case writes it before loading, and the fixture puts the
 * old value back. The layout tests reduce views, buttons, pictures and guide curves to flat boxes
 * in world units and then compare those for containment or overlap. Pages are stepped a few frames
 * after loading before they are inspected, so that they are measured as they run. The last suite
 * reaches a page through the menu, by tapping a balloon.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/render/draw_order.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "tests/scenes/shell_scene_fixture.h"
#include "tracing/pages/letter_tracer.h"
#include "tracing/pages/letter_tracer_auto.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/pages/letter_tracer_draw_mask.h"
#include "tracing/pages/letter_tracer_star.h"
#include "tracing/pages/word_tracer.h"
#include "tracing/path/simple_bezier_curve.h"

namespace penny {
namespace {

// Half the width of the pen the letters are painted with, per unit of glyph scale (world units).
constexpr float kInkHalfWidth = 40.0f / 350.0f;
// Letters kept this far from the screen's edges, so that they never look cut off.
constexpr float kEdgeMargin = 0.3f;

// The pages read the case the menu chose; every test leaves it as it found it.
class TracingScenes : public MenuTest {
 protected:
  // MenuTest is constructed before this member, so the saved value is the one in force after the
  // base's constructor. A failed ASSERT only returns from the test body, so the destructor still
  // restores the value and the next test does not depend on how this one ended.
  TracingScenes() : savedCase_(GameSettings::settingVal1) {}
  ~TracingScenes() override { GameSettings::settingVal1 = savedCase_; }

 private:
  int savedCase_;
};

// An axis-aligned rectangle in world x and y. The comparisons below expect min to be no greater
// than max on both axes.
struct TraceBox {
  glm::vec2 min, max;
};

// Depth is dropped: being in front or behind is checked through the draw order, never through
// boxes.
TraceBox TraceBoxOf(const engine::Bounds& b) { return {glm::vec2(b.min()), glm::vec2(b.max())}; }
// Gives a square with sides of 2r: p = (1, 2) and r = 0.5 give (0.5, 1.5) to (1.5, 2.5). Its
// corners reach further than a round pen tip would, so the layout checks are slightly stricter
// than the ink itself.
TraceBox Around(glm::vec3 p, float r) { return {glm::vec2(p) - r, glm::vec2(p) + r}; }
// A shared edge still counts as inside, so a board that exactly fills the view passes.
bool TraceInside(const TraceBox& inner, const TraceBox& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}
// The comparisons are strict, so boxes that only touch do not overlap: x ranges 0 to 1 and 1 to 2
// fail on 1 < 1.
bool TraceOverlap(const TraceBox& a, const TraceBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// orthographicSize is half the view's height, and the aspect ratio turns it into half the width.
// With a size of 5 and an aspect of 2 the half extents are (10, 5), and a margin of 0.3 makes them
// (9.7, 4.7), so the margin comes off all four sides. The main camera is used directly, so call
// this only after a scene with one has loaded.
TraceBox TraceView(float margin = 0.0f) {
  const engine::Camera* camera = engine::Camera::main();
  const glm::vec2 half(camera->orthographicSize * camera->aspect() - margin,
                       camera->orthographicSize - margin);
  const glm::vec2 eye(camera->transform()->position());
  return {eye - half, eye + half};
}

// Everything drawn under an object, as one box (the mascot is several sprites).
TraceBox TraceUnion(engine::GameObject* object) {
  // The box starts inside out, so the first sprite's box replaces both corners and later ones can
  // only widen it. If nothing under the object has a sprite, it stays inside out, with min above
  // max.
  TraceBox out{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (engine::SpriteRenderer* r : object->GetComponentsInChildren<engine::SpriteRenderer>()) {
    // A renderer without a sprite draws nothing, so its bounds must not widen the box.
    if (!r->sprite) continue;
    const TraceBox b = TraceBoxOf(r->bounds());
    out = {glm::min(out.min, b.min), glm::max(out.max, b.max)};
  }
  return out;
}

// Looks the buttons up by their paths under PageChrome. Each of the four has to exist with a
// SpriteRenderer, because the result is used without a null check.
std::vector<TraceBox> ChromeButtons(ShellScene& shell) {
  std::vector<TraceBox> out;
  for (const char* name : {"Home", "Replay", "Previous", "Next"})
    out.push_back(
        TraceBoxOf(shell.runner.Get<engine::SpriteRenderer>(std::string("PageChrome/") + name)->bounds()));
  return out;
}

// The ink of a guide path and of its dots, as the page places them with `scale`.
std::vector<TraceBox> InkOf(const std::vector<engine::Ref<LetterTracerSection>>& sections, float scale,
                            float inkHalfWidth) {
  // The stroke is sampled rather than outlined: one square for each curve point, as wide as the
  // pen. The result therefore follows the line closely where the curve's points lie close
  // together.
  std::vector<TraceBox> out;
  for (const engine::Ref<LetterTracerSection>& section : sections) {
    if (section->isDot) {
      // Multiplying a world position by the scale only gives the drawn place because the page sits
      // at the origin and scales about it. A page moved elsewhere would need its offset taken into
      // account here.
      out.push_back(Around(section->transform()->position() * scale, inkHalfWidth));
      continue;
    }
    // A section that is neither a dot nor a curve adds no ink, so a caller that needs some has to
    // check that there were sections.
    const auto* curve = section->GetComponent<SimpleBezierCurve>();
    if (!curve) continue;
    for (int i = 0; i < static_cast<int>(curve->CurvePoints.size()); ++i)
      out.push_back(Around(curve->GetCurvePointWorldPosition(i, glm::vec3(scale)), inkHalfWidth));
  }
  return out;
}

// The handle grows into place after the page sets up; it takes presses once it is there.
template <class Page>
bool StepUntilHandleReady(ShellScene& shell, const Page& page) {
  // Readiness is tested before each step, so a handle that is already there costs no frames, and
  // one that never comes ends the wait after 60. The result is returned rather than asserted so
  // that the calling test can stop itself.
  for (int i = 0; i < 60 && !page.DragReady; ++i) shell.runner.Step();
  return page.DragReady;
}

// Compares the engine's own sort keys instead of layers or depths picked by the test. Two equal
// keys give false in both directions, so a tie counts as a wrong order.
bool DrawnBefore(const engine::Renderer& a, const engine::Renderer& b) {
  return engine::DrawOrderKey::ForRenderer(a) < engine::DrawOrderKey::ForRenderer(b);
}

// An ASSERT in here leaves only this helper, and the calling test goes on with its remaining
// checks.
void ExpectHandleIsAFriendlyTarget(const LetterTracerDrag& drag) {
  ASSERT_NE(drag.collider2d.get(), nullptr);
  // The shorter side decides: a collider of 1.2 by 0.7 fails although it is long enough one way.
  const glm::vec3 size = drag.collider2d->bounds().size();
  EXPECT_GE(std::min(size.x, size.y), 0.8f) << "too small a target for a small finger";
  EXPECT_NE(drag.Effects.get(), nullptr);
  EXPECT_NE(drag.PressEffect.get(), nullptr);
  ASSERT_NE(drag.audioSource.get(), nullptr);
  EXPECT_NE(drag.audioSource->clip, nullptr);
  EXPECT_TRUE(drag.audioSource->loop) << "the scribble goes on while the finger does";
  // Starting on its own would make the scribble sound before any finger is down.
  EXPECT_FALSE(drag.audioSource->playOnAwake);
}

struct TraceSceneCase {
  const char* scene;
  int letterCase;  // GameSettings.settingVal1 as the menu sets it
};

class TracingSceneRuns : public TracingScenes, public ::testing::WithParamInterface<TraceSceneCase> {};

TEST_P(TracingSceneRuns, LoadsAndRunsTwoSecondsWithoutALogLine) {
  // Written before the scene loads, so that the page finds the chosen case from its first frame
  // on.
  GameSettings::settingVal1 = GetParam().letterCase;
  ShellScene shell;
  const engine::LoadResult loaded = shell.runner.LoadScene(GetParam().scene);
  ASSERT_TRUE(loaded) << loaded.error;
  // These sixty steps are the two seconds of the test's name.
  shell.runner.Step(60);
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the unexpected lines.
  EXPECT_EQ(shell.runner.platform().logLines(), std::vector<std::string>{});
}

// A scene is listed twice where the letter case matters, because the case comes from the setting
// and not from the scene file.
INSTANTIATE_TEST_SUITE_P(Pages, TracingSceneRuns,
                         ::testing::Values(TraceSceneCase{"TraceLetters_a", 2},
                                           TraceSceneCase{"TraceLetters_a", 0},
                                           TraceSceneCase{"TraceDigits_a", 0},
                                           TraceSceneCase{"TraceWords_a", 2},
                                           TraceSceneCase{"TraceWords_a", 0}));

class LetterPageParts : public TracingScenes, public ::testing::WithParamInterface<TraceSceneCase> {};

TEST_P(LetterPageParts, EveryPartIsSetAndTheCopiesShowTheFillOnlyWhereTraced) {
  GameSettings::settingVal1 = GetParam().letterCase;
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene(GetParam().scene));
  shell.runner.Step(3);
  auto* page = shell.runner.Get<LetterTracer>("Page");
  ASSERT_NE(page, nullptr);
  // The page scales the copies, the mask and the paths about the origin.
  EXPECT_EQ(page->transform()->position(), glm::vec3(0.0f));
  EXPECT_GT(page->scale, 1.0f);
  // The glyph is dereferenced further down, so the test has to stop here if there is none.
  ASSERT_TRUE(page->letter);
  // Pairs each field's name with whether it is set. The loop uses EXPECT, so a single run names
  // every missing part instead of stopping at the first.
  const std::vector<std::pair<const char*, bool>> parts = {
      {"Fill", page->Fill.get() != nullptr},
      {"Stroke", page->Stroke.get() != nullptr},
      {"Dashed", page->Dashed.get() != nullptr},
      {"mask", page->mask.get() != nullptr},
      {"auto", page->auto_.get() != nullptr},
      {"starPrefab", page->starPrefab.get() != nullptr},
      {"LetterTracerStarParent", page->LetterTracerStarParent.get() != nullptr},
      {"Clipart", page->Clipart.get() != nullptr},
      {"fireWorks", page->fireWorks.get() != nullptr},
      {"soundEffects", page->soundEffects.get() != nullptr},
      {"playSound", page->playSound.get() != nullptr},
      {"collectStarSound", page->collectStarSound != nullptr}};
  for (const auto& [name, set] : parts) EXPECT_TRUE(set) << name;
  ASSERT_TRUE(page->starPrefab && page->auto_);
  EXPECT_NE(page->starPrefab->effects.get(), nullptr) << "a star without its twinkle cannot be prepared";
  EXPECT_NE(page->auto_->effects.get(), nullptr);
  EXPECT_NE(page->auto_->PointParticles.get(), nullptr);
  ASSERT_NE(page->drag.get(), nullptr);
  // The handle has to finish growing before its collider is measured; a size taken earlier would
  // be that of a half-grown handle.
  ASSERT_TRUE(StepUntilHandleReady(shell, *page));
  ExpectHandleIsAFriendlyTarget(*page->drag);
  EXPECT_FALSE(page->stars.empty());

  // Three copies of one glyph lie on top of each other, and the mask decides which of them shows
  // at each spot.
  const engine::SpriteRenderer& fill = *page->Fill;
  const engine::SpriteRenderer& stroke = *page->Stroke;
  const engine::SpriteRenderer& dashed = *page->Dashed;
  EXPECT_EQ(fill.sprite, page->letter->Sprite());
  EXPECT_NE(stroke.sprite, fill.sprite) << "the outline copy shows the glyph's outline picture";
  EXPECT_NE(dashed.sprite, fill.sprite) << "the guide shows the glyph's dashed picture";
  // Fill and guide take opposite sides of the same mask, so painting a spot brings out the fill
  // and hides the dashes there in one go.
  EXPECT_EQ(fill.maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);
  // The guide goes where the finger has been; the outline always shows the letter's shape.
  EXPECT_EQ(dashed.maskInteraction, engine::SpriteMaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(stroke.maskInteraction, engine::SpriteMaskInteraction::None);
  EXPECT_NE(dashed.color, fill.color) << "the guide must look different from the traced part";
  EXPECT_EQ(stroke.color.a, 1.0f);
  EXPECT_EQ(dashed.color.a, 1.0f);

  const auto* spriteMask = page->mask->GetComponent<engine::SpriteMask>();
  ASSERT_NE(spriteMask, nullptr);
  // Cleared mask pixels (alpha 50) lie outside, painted ones (255) inside.
  EXPECT_GT(spriteMask->alphaCutoff, 50.0f / 255.0f);
  // 50/255 is about 0.196 and a painted pixel is 1.0, so a cutoff of 0.5 would separate them. Both
  // limits are strict, so neither alpha value may sit on the cutoff itself.
  EXPECT_LT(spriteMask->alphaCutoff, 1.0f);

  // backdrop < board < fill < outline < guide < stars < handle < chrome
  const auto* sky = shell.runner.Get<engine::SpriteRenderer>("SkyBackdrop/Sky");
  const auto* board = shell.runner.Get<engine::SpriteRenderer>("Board");
  const auto* star = page->stars.front()->GetComponent<engine::SpriteRenderer>();
  const auto* handle = page->drag->GetComponent<engine::SpriteRenderer>();
  const auto* home = shell.runner.Get<engine::SpriteRenderer>("PageChrome/Home");
  // Only neighbours are compared. The keys are ordered, so seven correct pairs among these eight
  // renderers put the whole chain in order, and a failure names the exact pair that is wrong.
  const std::vector<const engine::Renderer*> order = {sky,     board, &fill,  &stroke,
                                                      &dashed, star,  handle, home};
  // Writing i + 1 < size() avoids size() - 1, which would wrap round to a huge number for an empty
  // list.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    // DrawnBefore takes references, and the failure message reads both objects' paths, so neither
    // pointer may be null.
    ASSERT_NE(order[i], nullptr) << i;
    ASSERT_NE(order[i + 1], nullptr) << i + 1;
    EXPECT_TRUE(DrawnBefore(*order[i], *order[i + 1]))
        << order[i]->gameObject()->Path() << " is not behind " << order[i + 1]->gameObject()->Path();
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, LetterPageParts,
                         ::testing::Values(TraceSceneCase{"TraceLetters_a", 2},
                                           TraceSceneCase{"TraceLetters_a", 0},
                                           TraceSceneCase{"TraceDigits_a", 0}));

struct TraceScreenCase {
  const char* scene;
  int letterCase;
  glm::ivec2 size;
};

// Gives, for example, "TraceLetters_a case 2 at 1280x720". The screen tests put it into their
// messages because one run walks through many glyphs or words.
std::string Describe(const TraceScreenCase& c) {
  return std::string(c.scene) + " case " + std::to_string(c.letterCase) + " at " + std::to_string(c.size.x) +
         "x" + std::to_string(c.size.y);
}

class LetterPageOnScreen : public TracingScenes, public ::testing::WithParamInterface<TraceScreenCase> {};

TEST_P(LetterPageOnScreen, EveryGlyphSitsOnTheBoardInViewAndClearOfTheButtonsPictureAndMascot) {
  const TraceScreenCase c = GetParam();
  GameSettings::settingVal1 = c.letterCase;
  // The window size is given before the scene loads, so the camera's aspect and the page's layout
  // start out from it.
  ShellScene shell(c.size);
  ASSERT_TRUE(shell.runner.LoadScene(c.scene));
  shell.runner.Step(3);
  auto* page = shell.runner.Get<LetterTracer>("Page");
  ASSERT_NE(page, nullptr);
  // The view, board, buttons and mascot are measured once and taken as fixed, while the ink and
  // pictures are measured anew for each glyph.
  const TraceBox view = TraceView();
  const TraceBox board = TraceBoxOf(shell.runner.Get<engine::SpriteRenderer>("Board")->bounds());
  const std::vector<TraceBox> buttons = ChromeButtons(shell);
  const TraceBox mascot = TraceUnion(shell.runner.Find("Penny"));
  EXPECT_TRUE(TraceInside(board, view)) << Describe(c);
  EXPECT_TRUE(TraceInside(mascot, view)) << Describe(c);
  EXPECT_FALSE(TraceOverlap(mascot, board)) << Describe(c);
  for (const TraceBox& button : buttons) EXPECT_FALSE(TraceOverlap(mascot, button)) << Describe(c);

  float tallest = 0.0f;
  // The walk starts at the glyph the page shows after loading and moves on with GoNext at the end
  // of each round, so g only counts the rounds; the glyph itself is read from the page.
  for (std::size_t g = 0; g < page->_letters.size(); ++g) {
    const std::string where = Describe(c) + " glyph " + std::string(1, page->letter->letter);
    float low = 1e9f, high = -1e9f;
    // The scale is applied twice, to the positions and to the pen. At a scale of 2 the half width
    // is 2 * 40/350, about 0.23 units.
    for (const TraceBox& ink : InkOf(page->sections, page->scale, kInkHalfWidth * page->scale)) {
      low = std::min(low, ink.min.y);
      high = std::max(high, ink.max.y);
      // ASSERT ends the whole test at the first stray point; otherwise one badly placed stroke
      // would report every sample along it.
      ASSERT_TRUE(TraceInside(ink, board)) << where << " leaves the board";
      for (const TraceBox& button : buttons)
        ASSERT_FALSE(TraceOverlap(ink, button)) << where << " runs under a button";
    }
    // Keeps the greatest ink height over the whole set, because short glyphs may well stay under
    // the limit that is checked after the loop.
    tallest = std::max(tallest, high - low);
    std::vector<TraceBox> pictures;
    if (page->Clipart->sprite) pictures.push_back(TraceBoxOf(page->Clipart->bounds()));
    // A digit's counting pictures: as many as it says, beside the board like a letter's picture.
    engine::Transform* spot = page->Clipart->transform();
    // For '7' the difference '7' - '0' asks for seven children, and for '0' it asks for none.
    // Pictures left over from the previous digit would be caught too: three kept from '3' would
    // make seven at '4'.
    if (page->GetNumbersNotLetters) {
      EXPECT_EQ(spot->childCount(), page->letter->letter - '0') << where;
    }
    for (int i = 0; i < spot->childCount(); ++i)
      pictures.push_back(
          TraceBoxOf(spot->GetChild(i)->gameObject()->GetComponent<engine::SpriteRenderer>()->bounds()));
    for (const TraceBox& picture : pictures) {
      EXPECT_TRUE(TraceInside(picture, view)) << where;
      EXPECT_FALSE(TraceOverlap(picture, board)) << where;
      for (const TraceBox& button : buttons) EXPECT_FALSE(TraceOverlap(picture, button)) << where;
      EXPECT_FALSE(TraceOverlap(picture, mascot)) << where;
    }
    page->GoNext();
    // Gives the page a frame to settle on the next glyph before it is measured.
    shell.runner.Step();
  }
  // Big enough to trace with a whole finger: over half the screen's height.
  EXPECT_GT(tallest, 0.5f * (view.max.y - view.min.y)) << Describe(c);
}

// The sizes have aspects of about 1.78, 1.33 and 2.17. The narrow one leaves the least room beside
// the board, and the wide one stretches the distances most.
INSTANTIATE_TEST_SUITE_P(Shapes, LetterPageOnScreen,
                         ::testing::Values(TraceScreenCase{"TraceLetters_a", 2, {1280, 720}},
                                           TraceScreenCase{"TraceLetters_a", 2, {1024, 768}},
                                           TraceScreenCase{"TraceLetters_a", 2, {2340, 1080}},
                                           TraceScreenCase{"TraceLetters_a", 0, {1280, 720}},
                                           TraceScreenCase{"TraceLetters_a", 0, {1024, 768}},
                                           TraceScreenCase{"TraceLetters_a", 0, {2340, 1080}},
                                           TraceScreenCase{"TraceDigits_a", 0, {1280, 720}},
                                           TraceScreenCase{"TraceDigits_a", 0, {1024, 768}},
                                           TraceScreenCase{"TraceDigits_a", 0, {2340, 1080}}));

// Leaves the letter case as it finds it, because the upper and lower case templates are both
// checked in full.
TEST_F(TracingScenes, TheWordPageHasEveryPartAndTemplatesInAlphabeticalOrder) {
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("TraceWords_a"));
  shell.runner.Step(3);
  auto* page = shell.runner.Get<WordTracer>("Page");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->FillParent.get(), nullptr);
  EXPECT_EQ(page->FillParent->parent(), page->transform());
  for (const auto& material : {page->FillMaterial, page->StrokelMaterial, page->DashedMaterial})
    EXPECT_NE(material, nullptr);
  EXPECT_NE(page->Clipart.get(), nullptr);
  EXPECT_NE(page->starPrefab.get(), nullptr);
  EXPECT_NE(page->LetterTracerStarParent.get(), nullptr);
  EXPECT_NE(page->collectStarSound, nullptr);
  ASSERT_NE(page->drag.get(), nullptr);
  ASSERT_TRUE(StepUntilHandleReady(shell, *page));
  ExpectHandleIsAFriendlyTarget(*page->drag);

  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string lower = "abcdefghijklmnopqrstuvwxyz";
  // The sizes are asserted first because the loop below indexes both lists with the same i.
  ASSERT_EQ(page->alllettersUppercase.size(), upper.size());
  ASSERT_EQ(page->alllettersLowercase.size(), lower.size());
  // Place i has to hold the letter i steps after 'A' or 'a', so index 2 is 'C' in one list and 'c'
  // in the other. A swapped or missing template fails at its own index.
  for (std::size_t i = 0; i < upper.size(); ++i) {
    ASSERT_TRUE(page->alllettersUppercase[i]) << i;
    ASSERT_TRUE(page->alllettersLowercase[i]) << i;
    EXPECT_EQ(page->alllettersUppercase[i]->letter, upper[i]);
    EXPECT_EQ(page->alllettersLowercase[i]->letter, lower[i]);
  }

  // The built row sits above the backdrop, the stars above the row, the handle above the stars.
  ASSERT_FALSE(page->Dasheds.empty());
  ASSERT_FALSE(page->_stars.empty());
  const auto* sky = shell.runner.Get<engine::SpriteRenderer>("SkyBackdrop/Sky");
  // In the built row a dashed copy is a child of its fill, so the fill is reached through the
  // parent.
  const auto* fill = page->Dasheds.front()->transform()->parent()->GetComponent<engine::SpriteRenderer>();
  const auto* star = page->_stars.front()->GetComponent<engine::SpriteRenderer>();
  const auto* handle = page->drag->GetComponent<engine::SpriteRenderer>();
  const auto* home = shell.runner.Get<engine::SpriteRenderer>("PageChrome/Home");
  const std::vector<const engine::Renderer*> order = {sky,  fill,   page->Dasheds.front().get(),
                                                      star, handle, home};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    ASSERT_NE(order[i], nullptr) << i;
    EXPECT_TRUE(DrawnBefore(*order[i], *order[i + 1]))
        << order[i]->gameObject()->Path() << " is not behind " << order[i + 1]->gameObject()->Path();
  }
}

class WordPageOnScreen : public TracingScenes, public ::testing::WithParamInterface<TraceScreenCase> {};

TEST_P(WordPageOnScreen, EveryWordFitsInViewClearOfTheButtonsPictureAndMascot) {
  const TraceScreenCase c = GetParam();
  GameSettings::settingVal1 = c.letterCase;
  ShellScene shell(c.size);
  ASSERT_TRUE(shell.runner.LoadScene(c.scene));
  // Two frames are enough here because each word is built again by Restart in the loop below.
  shell.runner.Step(2);
  auto* page = shell.runner.Get<WordTracer>("Page");
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->_words.empty());
  const TraceBox view = TraceView();
  // Ink has to stay within this smaller box, while the picture and mascot may reach the full
  // view's edge.
  const TraceBox paper = TraceView(kEdgeMargin);
  const std::vector<TraceBox> buttons = ChromeButtons(shell);
  const TraceBox mascot = TraceUnion(shell.runner.Find("Penny"));
  EXPECT_TRUE(TraceInside(mascot, view)) << Describe(c);
  // Here the pen grows with the row's parent instead of a page scale. It is read once, so the loop
  // relies on Restart leaving that scale alone.
  const float inkHalfWidth = kInkHalfWidth * page->FillParent->localScale.x;

  for (std::size_t w = 0; w < page->_words.size(); ++w) {
    // Jumps straight to a word instead of playing through the ones before it. No frame is stepped
    // in this loop, so the checks see exactly what Restart has built by the time it returns.
    page->wordIndex = static_cast<int>(w);
    page->Restart();
    const std::string where = Describe(c) + " word \"" + page->word->Word + "\"";
    // Without sections the ink loop would run zero times and the word would pass unchecked.
    ASSERT_FALSE(page->_sections.empty()) << where;
    const TraceBox picture = TraceBoxOf(page->Clipart->bounds());
    EXPECT_TRUE(TraceInside(picture, view)) << where;
    // The scale is 1 because these sections' world positions are used as they stand; only the pen
    // width carries the row's scale.
    for (const TraceBox& ink : InkOf(page->_sections, 1.0f, inkHalfWidth)) {
      ASSERT_TRUE(TraceInside(ink, paper)) << where << " runs to the screen's edge";
      ASSERT_FALSE(TraceOverlap(ink, picture)) << where << " runs into its picture";
      ASSERT_FALSE(TraceOverlap(ink, mascot)) << where << " runs into the mascot";
      for (const TraceBox& button : buttons)
        ASSERT_FALSE(TraceOverlap(ink, button)) << where << " runs under a button";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WordPageOnScreen,
                         ::testing::Values(TraceScreenCase{"TraceWords_a", 2, {1280, 720}},
                                           TraceScreenCase{"TraceWords_a", 2, {1024, 768}},
                                           TraceScreenCase{"TraceWords_a", 2, {2340, 1080}},
                                           TraceScreenCase{"TraceWords_a", 0, {1280, 720}},
                                           TraceScreenCase{"TraceWords_a", 0, {1024, 768}},
                                           TraceScreenCase{"TraceWords_a", 0, {2340, 1080}}));

// The scene is named without its "_a" ending, which the test adds. Balloon and scene are separate
// fields because two balloons open the same word scene and differ only in the case they choose.
struct TraceBalloonCase {
  const char* menuPage;
  const char* balloon;
  const char* scene;
  char firstGlyph;  // of the page's glyph list or word templates
};

class MenuOpensTracing : public TracingScenes, public ::testing::WithParamInterface<TraceBalloonCase> {};

TEST_P(MenuOpensTracing, TheBalloonOpensItsTracingPageInTheCaseItChose) {
  const TraceBalloonCase c = GetParam();
  // Set before the menu loads, so that it starts from the page whose balloon is tapped.
  GameSettings::LastPageName = c.menuPage;
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step(2);
  shell.Tap(std::string(c.menuPage) + "/" + c.balloon);
  // The change of scene does not come with the tap itself, so it is waited for, with a limit that
  // turns a dead balloon into a failure instead of an endless loop.
  ASSERT_TRUE(shell.StepUntilScene(std::string(c.scene) + "_a", 200)) << c.balloon;
  shell.runner.Step(5);
  // The page found decides what is checked: the glyph on show for letters and digits, or the first
  // letter template for words. Either one tells capitals from small letters, as 'A' against 'a'.
  if (auto* letters = shell.runner.runtime().FindFirstObjectOfType<LetterTracer>()) {
    ASSERT_TRUE(letters->letter);
    EXPECT_EQ(letters->letter->letter, c.firstGlyph);
  } else {
    auto* words = shell.runner.runtime().FindFirstObjectOfType<WordTracer>();
    ASSERT_NE(words, nullptr);
    ASSERT_FALSE(words->allletters.empty());
    EXPECT_EQ(words->allletters.front()->letter, c.firstGlyph);
  }
  EXPECT_EQ(shell.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Balloons, MenuOpensTracing,
    ::testing::Values(TraceBalloonCase{"PageCapitals", "TraceLetters", "TraceLetters", 'A'},
                      TraceBalloonCase{"PageSmall", "TraceLetters", "TraceLetters", 'a'},
                      TraceBalloonCase{"PageNumbers", "TraceDigits", "TraceDigits", '0'},
                      TraceBalloonCase{"PageWords", "TraceWordsCapitals", "TraceWords", 'A'},
                      TraceBalloonCase{"PageWords", "TraceWordsSmall", "TraceWords", 'a'}));

}  // namespace
}  // namespace penny
